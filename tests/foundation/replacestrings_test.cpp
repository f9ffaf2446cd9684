// The terminology map read from the real value store, the order its pairs
// act in, and the plug-in filter.
#include <gtest/gtest.h>

#include "core/commatext.h"
#include "core/replacestrings.h"
#include "core/valstorecall.h"

using mirelo::FilterPlugins;
using mirelo::ToCommaText;
using mirelo::TReplaceStrings;
using mirelo::TValStoreCall;

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// REPLACE_STRINGS as the login writes it: a comma text of "old,new" comma texts.
std::string Published(const std::vector<std::vector<std::string>>& rows) {
  std::vector<std::string> items;
  for (const auto& row : rows) items.push_back(ToCommaText(row));
  return ToCommaText(items);
}

class Replace : public ::testing::Test {
 protected:
  void SetUp() override { store.ClearValue(); }
  void Publish(const std::vector<std::vector<std::string>>& rows) {
    store.SetValue("REPLACE_STRINGS", Published(rows));
  }
  TValStoreCall store;
};

}  // namespace

// Each pair acts on what the ones before it produced, in key order.
TEST_F(Replace, PairsActInKeyOrder) {
  Publish({{"B", "C"}, {"A", "B"}});
  EXPECT_EQ(TReplaceStrings(&store).Replace("A + B"), "C + C");
  // Code page 932 order: full-width Ａ sorts before あ there (not in UTF-8),
  // so Ａ becomes あ first and then い.
  Publish({{"あ", "い"}, {"Ａ", "あ"}});
  TReplaceStrings r(&store);
  EXPECT_EQ(r.Pairs(), (Pairs{{"Ａ", "あ"}, {"あ", "い"}}));
  EXPECT_EQ(r.Replace("Ａ"), "い");
}

TEST_F(Replace, FirstPairOfAnOldTextWinsAndMalformedItemsAreSkipped) {
  Publish({{"受注", "注文"}, {"受注", "オーダー"}, {"x"}, {"a", "b", "c"}, {"", "empty"}, {"工程", "作業"}});
  TReplaceStrings r(&store);
  EXPECT_EQ(r.Replace("受注の工程"), "注文の作業");
  EXPECT_EQ(r.Replace("abc x"), "abc x");
}

// All occurrences, ASCII letters without regard to case; quoted items
// (blanks, commas, quotes) come back whole.
TEST_F(Replace, EveryOccurrenceIgnoringCase) {
  Publish({{"lot", "ロット"}, {"受注 番号", "注文,\"番号\""}});
  TReplaceStrings r(&store);
  EXPECT_EQ(r.Replace("Lot LOT lOt slot"), "ロット ロット ロット sロット");
  EXPECT_EQ(r.Replace("受注 番号: 1"), "注文,\"番号\": 1");
}

TEST_F(Replace, WithoutValueOrStoreTextsStay) {
  EXPECT_EQ(TReplaceStrings(&store).Replace("受注"), "受注");
  Publish({{"受注", "注文"}});
  EXPECT_EQ(TReplaceStrings(nullptr).Replace("受注"), "受注");
}

TEST_F(Replace, FilterPluginsKeepsNamedFiles) {
  std::vector<std::string> all = {"/p/10guide.qmx", "/p/20OrderEntry.qmx", "/p/30planner.qmx", "/p/40actuals.qmx"};
  store.SetValue("USER_OPERATION", "10GUIDE.QMX,20ORDERENTRY.QMX,40actuals.qmx");
  std::vector<std::string> paths = all;
  FilterPlugins(paths, &store);
  EXPECT_EQ(paths, (std::vector<std::string>{"/p/10guide.qmx", "/p/20OrderEntry.qmx", "/p/40actuals.qmx"}));

  paths = all;
  FilterPlugins(paths, nullptr);
  EXPECT_TRUE(paths.empty());
  store.DeleteValue("USER_OPERATION");
  paths = all;
  FilterPlugins(paths, &store);
  EXPECT_TRUE(paths.empty());
}
