// The guide's chart as data: the texts as the page gives them, and a layout
// in which no label, picture or button box of the left column covers
// another.
#include <gtest/gtest.h>

#include <algorithm>

#include "chart/guidechart.h"

using namespace mirelo::guide;

namespace {

bool Has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

struct TRect {
  int x, y, w, h;
  bool Meets(const TRect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

}  // namespace

TEST(GuideChart, HoldsTheTextsOfTheFlow) {
  std::vector<std::string> texts = GuideTexts();
  for (const char* t : {"システムの流れ", "基本的な登録業務", "(一番最初に登録します)", "日々の業務", "(日常的に行う作業です)",
                        "数ヶ月～一年に一度の業務", "(システムの動作が遅くなってきた時に行う作業です)", "リソース", "グループ",
                        "カレンダ", "受注情報", "工順作成", "稼働時間", "計画立案", "各種帳票", "実績入力", "データ退役",
                        "基本情報", "1. リソースを登録します。", "6. 作業実績を入力します。",
                        "旋盤(1時間)→マシニングセンタ(2時間)→ボール盤(15分)といった工程の渡り歩きを登録します。",
                        "また、完了した工程の予定計画からの削除も行うことができます。"})
    EXPECT_TRUE(Has(texts, t)) << t;
  // The left column's ten boxes, top to bottom.
  std::vector<std::pair<int, std::string>> left;
  for (const TChartItem& item : GuideChart())
    if (item.kind == TItemKind::Label && item.x == 40 && item.width == 65) left.push_back({item.y, item.text});
  std::sort(left.begin(), left.end());
  std::vector<std::string> captions;
  for (const auto& [y, text] : left) captions.push_back(text);
  EXPECT_EQ(captions, (std::vector<std::string>{"リソース", "グループ", "カレンダ", "受注情報", "工順作成", "稼働時間", "計画立案",
                                                "各種帳票", "実績入力", "データ退役"}));
}

TEST(GuideChart, NothingOfTheLeftColumnCoversAnother) {
  std::vector<std::pair<TRect, std::string>> items;
  for (const TChartItem& item : GuideChart()) {
    if (item.x >= kLeftWidth) continue;
    // A picture's 20 x 20 pixels sit in the middle of its area.
    if (item.kind == TItemKind::Picture)
      items.push_back({{item.x + (item.width - 20) / 2, item.y + (item.height - 20) / 2, 20, 20}, item.text});
    if (item.kind == TItemKind::Label) items.push_back({{item.x, item.y, item.width, item.height}, item.text});
  }
  for (size_t i = 0; i < items.size(); ++i)
    for (size_t j = i + 1; j < items.size(); ++j)
      EXPECT_FALSE(items[i].first.Meets(items[j].first)) << items[i].second << " / " << items[j].second;
}

TEST(GuideChart, OnlyTheRightPartWidens) {
  for (const TChartItem& item : GuideChart()) {
    if (!item.stretch) continue;
    EXPECT_GE(item.x, kRightLeft) << item.text;
    EXPECT_EQ(item.x + item.width, kDesignWidth - 8 - (item.kind == TItemKind::StepBox ? 8 : 0)) << item.text;
  }
}
