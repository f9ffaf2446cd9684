// The deliverable plug-ins' file names sort into the button order of the
// host's bar and of each group container: every loader sorts the names it
// finds and keeps those of its own group.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/commatext.h"

namespace {

struct Plugin {
  const char* group;
  const char* caption;
};

// Each deliverable's group (first item of its InternalName) and caption;
// of the two amount plug-ins of a group, the one by resource is その１.
const std::map<std::string, Plugin> kPlugins = {
    {"guide", {"DefaultPlugin", "操作手順"}},
    {"orderentry", {"DefaultPlugin", "受注情報"}},
    {"routemaker", {"DefaultPlugin", "工順作成"}},
    {"planner", {"DefaultPlugin", "計画立案"}},
    {"mastermenu", {"DefaultPlugin", "基本情報"}},
    {"actuals", {"DefaultPlugin", "実績入力"}},
    {"graphmenu", {"DefaultPlugin", "各種グラフ"}},
    {"reportmenu", {"DefaultPlugin", "各種帳票"}},
    {"retirer", {"DefaultPlugin", "データ退役"}},
    {"aboutbox", {"DefaultPlugin", "バージョン"}},
    {"resentry", {"Masters", "リソース"}},
    {"calentry", {"Masters", "カレンダ"}},
    {"hoursentry", {"Masters", "稼動時間"}},
    {"loadgraph", {"Graphs", "負荷グラフ"}},
    {"resamtgraph", {"Graphs", "金額その１"}},
    {"ordamtgraph", {"Graphs", "金額その２"}},
    {"orderlistrep", {"Reports", "受注一覧"}},
    {"loadrep", {"Reports", "山積表"}},
    {"procrep", {"Reports", "工程表"}},
    {"instrrep", {"Reports", "指示書"}},
    {"resamtrep", {"Reports", "金額その１"}},
    {"ordamtrep", {"Reports", "金額その２"}},
};

// The order each bar must show.
const std::map<std::string, std::vector<std::string>> kOrder = {
    {"DefaultPlugin",
     {"操作手順", "受注情報", "工順作成", "計画立案", "基本情報", "実績入力", "各種グラフ", "各種帳票", "データ退役",
      "バージョン"}},
    {"Masters", {"リソース", "カレンダ", "稼動時間"}},
    {"Graphs", {"負荷グラフ", "金額その１", "金額その２"}},
    {"Reports", {"受注一覧", "山積表", "工程表", "指示書", "金額その１", "金額その２"}},
};

TEST(PluginFiles, SortIntoTheButtonOrderOfEveryBar) {
  std::vector<std::string> files = mirelo::FromCommaText(MIRELO_PLUGIN_FILES);
  ASSERT_EQ(files.size(), kPlugins.size());
  std::sort(files.begin(), files.end());
  std::map<std::string, std::vector<std::string>> bars;
  for (const std::string& file : files) {
    ASSERT_GE(file.size(), 3u);
    EXPECT_TRUE(isdigit(static_cast<unsigned char>(file[0])) && isdigit(static_cast<unsigned char>(file[1]))) << file;
    auto it = kPlugins.find(file.substr(2));
    ASSERT_NE(it, kPlugins.end()) << file << " is not a deliverable plug-in";
    bars[it->second.group].push_back(it->second.caption);
  }
  EXPECT_EQ(bars, kOrder);
}

}  // namespace
