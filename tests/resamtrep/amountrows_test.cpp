// The report's lines as data: which lines the model's cells make, their
// keys, texts and order in the row list, and which are left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/amountrows.h"
#include "rowsample.h"

namespace mirelo {
namespace {

using resamtrep::TAmountData;
using resamtrep::TAmountRows;
using resamtrep::TRowList;

// Builds the padding used in resource-line keys, where the group name fills 20 columns: "A"
// followed by 19 blanks.
std::string Blanks(int n) { return std::string(n, ' '); }

class AmountRows : public ::testing::Test {
 protected:
  // Each test starts from the sample model and may change model.Price.Groups before it calls
  // Build.
  void SetUp() override { test::SampleModel(model); }
  // Adds the sample cache to any resources the test passed in, so a test's extra resources sit
  // beside the sample ones. In the example the result is 3, one for each kind-1 line.
  int Build(TCacheTables tables = {}) {
    test::SampleCache(tables);
    data.SetTables(std::move(tables));
    // The list is emptied here so that each Build's texts hold only the rows of that call.
    list.clear();
    return rows.BuildRows(model, data, list);
  }
  // Collects each entry's key text, which is what the order checks compare.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& entry : list) texts.push_back(entry.text);
    return texts;
  }
  TPriceControl model;
  TDatabaseData data;
  TAmountRows rows;
  TRowList list;
};

TEST_F(AmountRows, TheExampleListsEverySectionInKeyOrder) {
  // The keys start with "00000" for group lines, "11111" for resource lines and "22222" for order
  // lines, and Kind() gives 0, 1 and 2 to match. The total's key is "00000" alone, and its line
  // follows the group lines.
  EXPECT_EQ(Build(), 3);
  // A resource key is the group padded to 20 columns, a four-digit display number and the resource
  // id. An order key is the display number and resource id, then \x01, then the order id.
  const std::string a = "A" + Blanks(19), b = "B" + Blanks(19);
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "00000A", "00000B", "00000",
                         "11111" + a + "0001R1", "11111" + a + "0003R2", "11111" + b + "0010R3",
                         "22222" "0001R1\x01O1", "22222" "0001R1\x01O2", "22222" "0003R2\x01O1",
                         "22222" "0003R2\x01O3", "22222" "0010R3\x01O4"}));
  std::vector<int> kinds;
  for (const auto& entry : list) kinds.push_back(entry.Kind());
  EXPECT_EQ(kinds, (std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2, 2, 2, 2}));
  EXPECT_EQ(TAmountRows::ResourceRowKey("A", test::SampleResource("R2", 3, "")), a + "0003R2");

  // The lines' texts and sums (the adjusted cells: no cell here is cut).
  const TAmountData& total = list[2].line;
  EXPECT_EQ(total.Head, "合計金額");
  EXPECT_EQ(total.Tag, -1);
  // The sample cells appear scaled by 60: (9000 + 1000 + 2000 + 3000 + 4000) * 60 = 1,140,000.
  EXPECT_DOUBLE_EQ(total.Data.ChargeBudget.InPeriod, (9000 + 1000 + 2000 + 3000 + 4000) * 60);
  const TAmountData& groupA = list[0].line;
  EXPECT_EQ(groupA.Head, "A");
  // Group and order lines carry DispId -1, and only resource lines carry their display number.
  EXPECT_EQ(groupA.DispId, -1);
  EXPECT_DOUBLE_EQ(groupA.Data.ChargeResult.InPeriod, (10000 + 500 + 2000 + 1000) * 60);
  const TAmountData& r2 = list[4].line;
  EXPECT_EQ(r2.Head, "A");
  EXPECT_EQ(r2.Code, "R2");
  EXPECT_EQ(r2.DispId, 3);
  // R2 has an empty remark and shows as a single blank name.
  EXPECT_EQ(r2.Name, " ");
  const TAmountData& r1o1 = list[6].line;
  EXPECT_EQ(r1o1.Head, "R1");
  EXPECT_EQ(r1o1.Code, "O1");
  EXPECT_EQ(r1o1.Tag, 1);
  EXPECT_EQ(r1o1.ResourceName, "旋盤");
  EXPECT_EQ(r1o1.Name, "製品1");
  EXPECT_EQ(r1o1.DispId, -1);
  // R2 has a blank remark, so its order line O3 shows five blanks as the resource name.
  EXPECT_EQ(list[9].line.ResourceName, "     ") << "a blank remark";
  EXPECT_EQ(list[9].line.Name, "") << "an order without product name";
}

// The resource id in the key keeps two resources with display number 5 apart.
TEST_F(AmountRows, ResourcesSharingADisplayNumberKeepALineEach) {
  TCacheTables tables;
  tables.AddResource(test::SampleResource("R4", 5, "四"));
  tables.AddResource(test::SampleResource("R5", 5, "五"));
  model.Price.Groups["B"]["R4"]["O4"] = test::SampleCell(100, 100);
  model.Price.Groups["B"]["R5"]["O4"] = test::SampleCell(200, 200);
  // Five resource lines (R1 to R5) and seven order lines (the sample's five plus R4/O4 and R5/O4).
  EXPECT_EQ(Build(std::move(tables)), 5);
  EXPECT_EQ(rows.FResourceRows.size(), 5u);
  EXPECT_EQ(rows.FOrderRows.size(), 7u);
  const TAmountData& r5 = rows.FResourceRows.at("B" + Blanks(19) + "0005R5");
  EXPECT_EQ(r5.Name, "五");
  EXPECT_DOUBLE_EQ(r5.Data.ChargeBudget.InPeriod, 200 * 60);
  EXPECT_DOUBLE_EQ(rows.FOrderRows.at("0005R4\x01O4").Data.ChargeBudget.InPeriod, 100 * 60);
  // A longer id with a shorter order number never meets another line.
  EXPECT_NE(TAmountRows::OrderRowKey(test::SampleResource("R1", 1, ""), "0001"),
            TAmountRows::OrderRowKey(test::SampleResource("R10", 1, ""), "001"));
}

// The same order of one resource under groups A and B gives two resource lines but one order line,
// whose key has no group. Its budget is (9000 + 500) * 60.
TEST_F(AmountRows, OneResourceUnderTwoGroupsHasOneOrderLine) {
  model.Price.Groups["B"]["R1"]["O1"] = test::SampleCell(500, 700);
  Build();
  EXPECT_EQ(rows.FResourceRows.count("A" + Blanks(19) + "0001R1"), 1u);
  EXPECT_EQ(rows.FResourceRows.count("B" + Blanks(19) + "0001R1"), 1u);
  const TAmountData& line = rows.FOrderRows.at("0001R1\x01O1");
  EXPECT_EQ(line.Head, "R1");
  EXPECT_DOUBLE_EQ(line.Data.ChargeBudget.InPeriod, (9000 + 500) * 60);
}

// Plan only, or work only before the period, leaves a line out. Work in the period without a plan
// keeps the line.
TEST_F(AmountRows, LinesWithoutAnAmountInThePeriodAreLeftOut) {
  TPriceData planOnly;
  planOnly.ChargeBudget.Total = planOnly.ChargeBudget.InPeriod = 6000;
  TPriceData workBefore;
  workBefore.ChargeResult.Total = workBefore.ChargeResult.BeforePeriod = 6000;
  TPriceData workWithoutPlan;
  workWithoutPlan.ChargeResult.Total = workWithoutPlan.ChargeResult.InPeriod = 6000;
  model.Price.Groups.clear();
  model.Price.Groups["C"]["R1"]["O1"] = planOnly;
  model.Price.Groups["D"]["R2"]["O2"] = workBefore;
  model.Price.Groups["E"]["R3"]["O4"] = workWithoutPlan;
  Build();
  EXPECT_EQ(rows.FGroupRows.size(), 3u) << "every group has its line in the map";
  EXPECT_EQ(Texts(), (std::vector<std::string>{"00000E", "00000", "11111E" + Blanks(19) + "0010R3",
                                               "22222" "0010R3\x01O4"}));
  // The cell had no plan, so its 6000 of work appears among the unplanned members on group E's
  // line.
  EXPECT_DOUBLE_EQ(list[0].line.Data.ChargeResult.UnplannedInPeriod, 6000);

  // An empty model lists nothing, the total included; a rebuild clears.
  model.Price.Groups.clear();
  Build();
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(rows.FGroupRows.empty());
  // After a rebuild the total is zeroed but keeps its heading.
  EXPECT_EQ(rows.FTotalRow.Data, TPriceData());
  EXPECT_EQ(rows.FTotalRow.Head, "合計金額");
}

// R9 is not in the cache, so its display number becomes 0000 and its texts stay empty.
TEST_F(AmountRows, AMissingResourceOrOrderKeepsItsIdWithEmptyTexts) {
  model.Price.Groups["A"]["R9"]["O9"] = test::SampleCell(100, 100);
  Build();
  const TAmountData& resource = rows.FResourceRows.at("A" + Blanks(19) + "0000R9");
  EXPECT_EQ(resource.Code, "R9");
  EXPECT_EQ(resource.Name, "");
  const TAmountData& order = rows.FOrderRows.at("0000R9\x01O9");
  EXPECT_EQ(order.ResourceName, "     ");
  EXPECT_EQ(order.Name, "");
}

}  // namespace
}  // namespace mirelo
