// The order amount model over a data file of its own through the real
// dbbridge.so: planned pieces over the operating time (own resources
// forward, group steps backward from the due day), actual results, budgets
// and the rows of the amount table.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "core/database.h"
#include "core/query.h"
#include "core/sqlhelpers.h"
#include "core/textformat.h"
#include "datafile.h"
#include "model/databasedata.h"
#include "model/orderamount.h"
#include "shopgen/shopgen.h"

namespace mirelo {
namespace {

// M1: 6000 under T1, 1200 under T2 from the 10th. M2 and M3 share display
// number 5. N1 works nights only (22:00-24:00, 00:00-05:00), cheaper from
// the 6th. Group G1 holds
// the outside A9 first, then M4 (60 under A, 120 under B from the 6th).
// O2 and O3 are two-step lots without resource, due on the 6th in both
// stored forms; O4 a night job; O5 crosses a change of M1's history and has
// actuals; O6 holds only an unplanned-work job.
const char kShop[] = R"(
INSERT INTO M_RESOURCE (RES_ID, OUT_FG, DISP_ID, DISP_CL, REMARK) VALUES
  ('M1', 0, 1, 0, '旋盤'), ('M2', 0, 5, 0, 'フライス２'), ('M3', 0, 5, 0, 'フライス３'), ('N1', 0, 6, 0, '夜間'),
  ('M4', 0, 7, 0, NULL), ('A9', 1, 8, 0, '外注'), ('S1', 1, 9, 0, '外注メッキ');
INSERT INTO M_RESDETAIL (RES_ID, APP_DT, RES_CG, TTL_ID) VALUES
  ('M1', '20060101', 6000, 'T1'), ('M1', '20060110', 1200, 'T2'), ('M2', '20060101', 3000, 'T1'),
  ('M3', '20060101', 3000, 'T1'), ('N1', '20060101', 6000, 'T1'), ('N1', '20060106', 3000, 'T2'), ('M4', '20060101', 60, 'A'),
  ('M4', '20060106', 120, 'B'), ('A9', '20060101', 9000, 'X'), ('S1', '20060101', 9000, 'X');
INSERT INTO M_RESFRAME (RES_ID, APP_DT, ST_TM, DN_FG, OPE_LN) VALUES
  ('M1', '20060101', '200601010800', 0, 240), ('M1', '20060101', '200601011300', 0, 240),
  ('M1', '20060110', '200601100800', 0, 240), ('M1', '20060110', '200601101300', 0, 240),
  ('M2', '20060101', '200601010800', 0, 240), ('M3', '20060101', '200601010800', 0, 240),
  ('N1', '20060101', '200601012200', 1, 120), ('N1', '20060101', '200601020000', 1, 300),
  ('N1', '20060106', '200601062200', 1, 120), ('N1', '20060106', '200601070000', 1, 300),
  ('M4', '20060101', '200601010800', 0, 240), ('M4', '20060101', '200601011300', 0, 240),
  ('M4', '20060106', '200601060800', 0, 240), ('M4', '20060106', '200601061300', 0, 240),
  ('A9', '20060101', '200601010800', 0, 600), ('S1', '20060101', '200601010800', 0, 600);
INSERT INTO M_RESGROUP (RESGRP_ID, DISP_ID, REMARK) VALUES ('G1', 1, '組立');
INSERT INTO M_RESGRPDETAIL (RESGRP_ID, RES_ID, RES_AV, RES_PR) VALUES ('G1', 'A9', 1.0, 1), ('G1', 'M4', 1.0, 2);
INSERT INTO T_ORDER (ODR_ID, PR_NM, PAY_DT, BUD_CT, QTY_CT, STS_FG) VALUES
  ('O1', '製品1', '20060131', 100000, 1, 1), ('O2', '製品2', '20060106', 0, 1, 0),
  ('O3', '製品3', '200601060000', 0, 1, 0), ('O4', '製品4', '20060131', 0, 1, 0),
  ('O5', '製品5', '20060131', 0, 1, 1), ('O6', '製品6', '20060131', 50000, 1, 1), ('A 1', '製品7', '20060131', 0, 1, 0);
INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, PAY_DT, QTY_CT, STS_FG) VALUES
  ('O1', 'D1', '部品', '20060131', 1, 1), ('O2', 'D1', '部品', '20060106', 1, 0),
  ('O3', 'D1', '部品', '200601060000', 1, 0), ('O4', 'D1', '部品', '20060131', 1, 0),
  ('O5', 'D1', '部品', '20060131', 1, 1), ('O6', 'D1', '部品', '20060131', 1, 1), ('A 1', 'D1', '部品', '20060131', 1, 0);
INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID, RES_ID,
                       ST_TM, ED_TM, DN_FG, STS_FG, RLT_FG) VALUES
  ('O1', 'D1', 1, 10, 0, 'J11', 'J11', 1, 60, 'G1', 'M1', '200601050800', '200601050900', 0, 0, 0),
  ('O1', 'D1', 2, 10, 0, 'J12', 'J12', 1, 30, 'G1', 'M2', '200601050800', '200601050830', 0, 0, 0),
  ('O1', 'D1', 3, 10, 0, 'J13', 'J13', 1, 30, 'G1', 'M3', '200601050800', '200601050830', 0, 0, 0),
  ('O2', 'D1', 1, 10, 0, 'J21', 'J21', 1, 180, 'G1', NULL, NULL, NULL, 0, 0, 0),
  ('O2', 'D1', 1, 20, 0, 'J22', 'J22', 1, 360, 'G1', NULL, NULL, NULL, 0, 0, 0),
  ('O3', 'D1', 1, 10, 0, 'J31', 'J31', 1, 180, 'G1', NULL, NULL, NULL, 0, 0, 0),
  ('O3', 'D1', 1, 20, 0, 'J32', 'J32', 1, 360, 'G1', NULL, NULL, NULL, 0, 0, 0),
  ('O4', 'D1', 1, 10, 0, 'J41', 'J41', 1, 120, 'G1', 'N1', '200601052300', '200601060100', 1, 0, 0),
  ('O5', 'D1', 1, 10, 0, 'J51', 'J51', 1, 480, 'G1', 'M1', '200601091300', '200601101200', 0, 1, 0),
  ('O6', 'D1', 0, 0, 0, 'J61', 'J61', 1, 60, 'G1', 'M1', '200601050800', '200601050900', 0, 1, 1);
INSERT INTO T_MNFDATA (SPC_ID, ST_TM, ODR_ID, DRW_ID, RES_ID, ED_TM, MNF_SM, MNF_CT, MNF_TM, STS_FG) VALUES
  ('J51', '200601091300', 'O5', 'D1', 'M1', '200601091330', 30, 1, 480, 1),
  ('J51', '200601091400', 'O5', 'D1', 'M2', '200601091410', 10, 1, 480, 1),
  ('J51', '200601091500', 'O5', 'D1', 'S1', '200601091600', 60, 1, 480, 1),
  ('J51', '200512201000', 'O5', 'D1', 'M1', '200512201100', 60, 1, 480, 1),
  ('J61', '200601050800', 'O6', 'D1', 'M1', '200601050900', 60, 1, 60, 1);
)";

// Parses the 12-digit yyyymmddhhnn form that the fixture's windows are written in.
TDateTimeEx At(const char* text) { return TDateTimeEx::Parse(text); }

// The suite makes its data file once. Each test then opens it and reads resources, groups, orders,
// a time table and the job links into data before model.Calculate runs over them.
class OrderAmount : public ::testing::Test {
 protected:
  // One file serves the whole suite because every test only reads it. If it could not be made,
  // SetUp fails each test on the empty file_ instead of opening a missing file.
  static void SetUpTestSuite() {
    std::string error;
    file_ = test::MakeDataFile("orderamount", {kShop}, &error);
    ASSERT_FALSE(file_.empty()) << error;
  }
  void SetUp() override {
    ASSERT_FALSE(file_.empty());
    ASSERT_EQ(db.OpenDatabase(file_), "");
    // Each reader returns 1 on success; otherwise LastError holds the reason.
    ASSERT_EQ(data.ReadResource(db), 1) << data.LastError();
    ASSERT_EQ(data.ReadResGroup(db), 1) << data.LastError();
    ASSERT_EQ(data.ReadOrder(db,
                             "SELECT ODR_ID, PR_NM, PAY_DT, BUD_CT, CST_NM, INC_DT, QTY_CT, AMT_CT, STS_FG, REMARK "
                             "FROM T_ORDER",
                             "SELECT ODR_ID, DRW_ID, PT_NM, PAY_DT, QTY_CT, COM_DT, IND_FG, STS_FG, REMARK FROM "
                             "T_ODRDETAIL"),
              1)
        << data.LastError();
    // The time table runs from 2005-12-15 so that J51's actual of 2005-12-20 falls inside it. M1
    // has no history for that day, so the actual can add nothing.
    ASSERT_EQ(data.BuildTime(db, At("200512150000"), At("200601310000")), 1) << data.LastError();
    std::string error;
    ASSERT_TRUE(data.LinkNodeManager.Read(db, "SELECT * FROM T_MNFINFO", false, &error)) << error;
  }
  void TearDown() override { db.ForceCloseDatabase(); }

  // Sets the order filter and recalculates over January 2006. With addSelected, filtered orders
  // that have no jobs still get an entry.
  void Calculate(std::vector<std::string> filter, bool addSelected = false) {
    model.FOrderFilter = std::move(filter);
    EXPECT_TRUE(model.Calculate(db, data, At("200601010000"), At("200601312359"), addSelected));
  }

  static std::string file_;
  TDatabase db;
  TDatabaseData data;
  TAmountManager model;
};
std::string OrderAmount::file_;

// One amount of an order: its total (""), a resource ("r:" display key and
// number) or a group ("g:" TTL_ID).
double Amount(const TAmountOrder* order, const std::string& where, const std::string& field) {
  // Each failed lookup returns its own huge negative value (no order, no resource, no group,
  // unknown field). A failing EXPECT_NEAR then shows which lookup missed, not just a wrong amount.
  if (order == nullptr) return -1e300;
  const TAmount* a = &order->FTotal;
  // A resource key is the four-digit display number followed by the resource id, e.g. "0005M2". A
  // group key is the TTL_ID of the rate in force, e.g. "T1".
  if (where.rfind("r:", 0) == 0) {
    auto it = order->FResources.find(where.substr(2));
    if (it == order->FResources.end()) return -2e300;
    a = &it->second->FTotal;
  } else if (where.rfind("g:", 0) == 0) {
    auto it = order->FGroups.find(where.substr(2));
    if (it == order->FGroups.end()) return -3e300;
    a = it->second.get();
  }
  if (field == "BudgetCharge") return a->BudgetCharge;
  if (field == "ResultCharge") return a->ResultCharge;
  if (field == "PlannedWorkCharge") return a->PlannedWorkCharge;
  if (field == "UnplannedWorkCharge") return a->UnplannedWorkCharge;
  if (field == "BudgetInput") return a->BudgetInput;
  if (field == "ResultInput") return a->ResultInput;
  if (field == "UnplannedWorkInput") return a->UnplannedWorkInput;
  return -4e300;
}

TEST_F(OrderAmount, PlansActualsAndBudgetsOverTheDataFile) {
  Calculate({"O1", "O2", "O3", "O4", "O5", "O6"});
  struct Case {
    const char* order;
    const char* where;
    const char* field;
    double yen;
    const char* why;
  };
  // O1's rates give 60 min × 6000/h = 6000 on M1 and 30 min × 3000/h = 1500 each on M2 and M3,
  // 9000 in all. The budget of 100000 is then split by share: 6000/9000 × 100000 = 66666.67 and
  // 1500/9000 × 100000 = 16666.67.
  const Case cases[] = {
      {"O1", "r:0001M1", "BudgetCharge", 6000, "60 minutes at 6000 an hour"},
      {"O1", "r:0005M2", "BudgetCharge", 1500, "one display number, two rows"},
      {"O1", "r:0005M3", "BudgetCharge", 1500, "one display number, two rows"},
      {"O1", "", "BudgetInput", 100000, "the total's input is the budget"},
      {"O1", "r:0001M1", "BudgetInput", 66666.666666666667, "each resource by its share"},
      {"O1", "r:0005M2", "BudgetInput", 16666.666666666667, "each resource by its share"},
      // Last step 360 min: 13:00-17:00 and 10:00-12:00 of the 6th (120 an
      // hour); the earlier one ends at 10:00: 08:00-10:00 of the 6th, then
      // 16:00-17:00 of the 5th (60 an hour, group A).
      {"O2", "g:A", "BudgetCharge", 60, "the earlier step reaches back into the 5th"},
      {"O2", "g:B", "BudgetCharge", 960, "both steps' minutes on the due day"},
      {"O2", "r:0007M4", "BudgetCharge", 1020, "the in-house member after the outside one"},
      {"O3", "g:A", "BudgetCharge", 60, "due date stored as yyyymmdd0000"},
      {"O3", "g:B", "BudgetCharge", 960, "due date stored as yyyymmdd0000"},
      // 23:00-24:00 and 00:00-01:00 of the 5th's night (6000 under T1), not
      // the 6th's night (3000 under T2).
      {"O4", "", "BudgetCharge", 12000, "a frame ending at midnight"},
      {"O4", "g:T1", "BudgetCharge", 12000, "the night goes on past midnight"},
      {"O5", "g:T1", "BudgetCharge", 24000, "240 minutes of the 9th at 6000"},
      {"O5", "g:T2", "BudgetCharge", 4800, "240 minutes of the 10th at 1200"},
      {"O5", "", "PlannedWorkCharge", 3000, "30 minutes on the planned resource"},
      {"O5", "r:0005M2", "UnplannedWorkCharge", 500, "10 minutes on another resource"},
      {"O5", "", "ResultCharge", 3500, "outside resource and day without history add nothing"},
      {"O5", "", "UnplannedWorkCharge", 500, "only the other resource is unplanned"},
      {"O6", "", "BudgetCharge", 0, "unplanned-work job adds no planned charge"},
      {"O6", "r:0001M1", "BudgetCharge", 0, "but its resource appears"},
      {"O6", "", "UnplannedWorkCharge", 6000, "its actual counts as unplanned"},
      {"O6", "", "BudgetInput", 50000, "no planned charge: the budget itself"},
      {"O6", "", "ResultInput", 0, "no planned charge: no rate"},
      {"O6", "r:0001M1", "BudgetInput", 0, "no planned charge: no rate"},
  };
  // Amounts are doubles built from per-hour rates and shares. A tolerance of 1e-6 yen absorbs
  // rounding such as the thirds in O1's shares.
  for (const Case& c : cases)
    EXPECT_NEAR(Amount(model.FindOrder(c.order), c.where, c.field), c.yen, 1e-6)
        << c.order << " " << c.where << " " << c.field << ": " << c.why;

  const TAmountOrder* o1 = model.FindOrder("O1");
  ASSERT_NE(o1, nullptr);
  // O1's three jobs sit on M1, M2 and M3. M2 and M3 share display number 5 yet stay separate
  // entries because the key also holds the resource id.
  EXPECT_EQ(o1->FResources.size(), 3u);
  double sum = 0;
  // The shares of the budget must add back to the whole 100000, so no yen is lost or counted
  // twice.
  for (const auto& [key, res] : o1->FResources) sum += res->FTotal.BudgetInput;
  EXPECT_NEAR(sum, 100000, 1e-6);

  // The outside result, and the day without history, create no groups.
  const TAmountOrder* o5 = model.FindOrder("O5");
  ASSERT_NE(o5, nullptr);
  // Only T1 (the 9th) and T2 (the 10th) come from O5's planned job. Its results on S1 and on
  // 2005-12-20 must not add a group.
  EXPECT_EQ(o5->FGroups.size(), 2u);
  EXPECT_EQ(o5->FResources.count("0009S1"), 0u);
  // Orders outside the filter stay out.
  EXPECT_EQ(model.FindOrder("O4")->FGroups.count("T2"), 0u);
  // "A 1" has a detail row but is outside the filter. Without addSelected it gets no entry, and
  // the count stays at the six filtered orders.
  EXPECT_EQ(model.FindOrder("A 1"), nullptr);
  EXPECT_EQ(model.OrderCount(), 6u);
}

TEST_F(OrderAmount, TheSelectedOrderIsFoundWithoutJobs) {
  // addSelected builds an entry for "A 1" even though T_MNFINFO holds no job for it; every amount
  // of that entry stays zero.
  Calculate({"A 1"}, true);
  const TAmountOrder* order = model.FindOrder("A 1");
  ASSERT_NE(order, nullptr);
  for (const char* field : {"BudgetCharge", "ResultCharge", "BudgetInput", "ResultInput"})
    EXPECT_EQ(Amount(order, "", field), 0) << field;
  EXPECT_EQ(model.OrderCount(), 1u);
  // Recalculating starts from nothing.
  Calculate({"O1"});
  EXPECT_EQ(model.FindOrder("A 1"), nullptr);
  // O1's budget charges 6000 + 1500 + 1500 = 9000, and the entry for "A 1" from the previous run
  // is gone.
  EXPECT_NEAR(Amount(model.FindOrder("O1"), "", "BudgetCharge"), 9000, 1e-6);
}

// ---- The model's statements for a few orders against those that read
// every order, whose rows of other orders the model drops.

const char kEveryResultSql[] =
    "SELECT SPC_ID, ST_TM, ODR_ID, DRW_ID, RES_ID, MNF_SM, REMARK, STS_FG FROM T_MNFDATA WHERE (SPC_ID IN (SELECT "
    "DISTINCT SPC_ID FROM T_MNFDATA WHERE (ST_TM BETWEEN %s AND %s))) ORDER BY ODR_ID, SPC_ID, ST_TM";
// The every-order flag statement reads all jobs. The test filters its pairs by each job's order to
// build the expected map.
const char kEveryRltFlagSql[] = "SELECT SPC_ID, RLT_FG FROM T_MNFINFO";

// The result rows of the orders, all columns, in the statement's order.
std::vector<std::string> ResultRows(TDatabase& db, const std::string& sql, const std::set<std::string>& orders) {
  // Rows of orders outside the set are skipped, so both statements can be compared on the wanted
  // orders only. Each row joins all eight columns with '|', so any differing column or a changed
  // row order shows up.
  std::vector<std::string> rows;
  TQuery q(&db);
  EXPECT_TRUE(q.OpenRecordSet(sql)) << sql;
  for (; !q.IsEOF(); q.MoveNext()) {
    if (orders.count(q.Fetch("ODR_ID")) == 0) continue;
    std::string row;
    for (const char* column : {"SPC_ID", "ST_TM", "ODR_ID", "DRW_ID", "RES_ID", "MNF_SM", "REMARK", "STS_FG"})
      row += q.Fetch(column) + "|";
    rows.push_back(row);
  }
  return rows;
}

// A later row with the same key overwrites an earlier one; SPC_ID is taken as unique per job here.
std::map<std::string, std::string> Pairs(TDatabase& db, const std::string& sql, const char* key, const char* value) {
  std::map<std::string, std::string> pairs;
  TQuery q(&db);
  EXPECT_TRUE(q.OpenRecordSet(sql)) << sql;
  for (; !q.IsEOF(); q.MoveNext()) pairs[q.Fetch(key)] = q.Fetch(value);
  return pairs;
}

// How many rows the orders' results held; the statements must agree on
// every row and its place, and on the flag of every job of the orders.
size_t ExpectSameReads(TDatabase& db, const std::vector<std::string>& orders, TDateTimeEx from, TDateTimeEx to) {
  // The short statement must differ from the every-order one, or the comparison below would
  // compare a statement with itself. Its rows must then equal the every-order rows kept for the
  // same orders, in the same sequence.
  const std::set<std::string> wanted(orders.begin(), orders.end());
  const std::string few = TAmountManager::ResultSql(orders, from, to);
  const std::string every =
      Format(kEveryResultSql, {QuoteSql(from.YYYYMMDDHHNN()), QuoteSql(to.YYYYMMDDHHNN())});
  EXPECT_NE(few, every);
  const std::vector<std::string> rows = ResultRows(db, few, wanted);
  EXPECT_EQ(rows, ResultRows(db, every, wanted)) << few;

  const auto flags = Pairs(db, TAmountManager::RltFlagSql(orders), "SPC_ID", "RLT_FG");
  const auto allFlags = Pairs(db, kEveryRltFlagSql, "SPC_ID", "RLT_FG");
  // For each job of a wanted order, its RLT_FG is taken from the full flag map. The short flag
  // statement must give exactly these pairs, no more and no fewer.
  std::map<std::string, std::string> expected;
  for (const auto& [spcId, odrId] : Pairs(db, "SELECT SPC_ID, ODR_ID FROM T_MNFINFO", "SPC_ID", "ODR_ID"))
    if (wanted.count(odrId) != 0) expected[spcId] = allFlags.at(spcId);
  EXPECT_EQ(flags, expected) << TAmountManager::RltFlagSql(orders);
  return rows.size();
}

TEST_F(OrderAmount, AFewOrdersReadTheRowsThatEveryOrdersStatementsGiveThem) {
  // The filters include an order without jobs ("A 1") and an id no order has ("none"). The third
  // window is a single minute at which no result starts, so both statements must read nothing for
  // it.
  const std::vector<std::vector<std::string>> filters = {
      {"O5"}, {"O5", "O6"}, {"A 1"}, {"O1", "O2", "O3", "O4", "O5", "O6"}, {"O6", "none"}};
  // The first window leaves out J51's December actual, which still counts
  // because the job has results inside; the second holds only that one.
  const std::pair<const char*, const char*> windows[] = {
      {"200601010000", "200601312359"}, {"200512010000", "200512312359"}, {"200601050900", "200601050900"}};
  size_t rows = 0;
  for (const auto& filter : filters)
    for (const auto& [from, to] : windows) rows += ExpectSameReads(db, filter, At(from), At(to));
  // More than 10 rows over all cases, so the equalities above were not all between empty lists.
  EXPECT_GT(rows, 10u);
  // With the December window, J51 qualifies through its row of 2005-12-20. All four of its rows
  // are then read, the January ones too, ordered by start. The empty REMARK shows as nothing
  // between two bars.
  EXPECT_EQ(ResultRows(db, TAmountManager::ResultSql({"O5"}, At("200512010000"), At("200512312359")), {"O5"}),
            std::vector<std::string>({"J51|200512201000|O5|D1|M1|60||1|", "J51|200601091300|O5|D1|M1|30||1|",
                                      "J51|200601091400|O5|D1|M2|10||1|", "J51|200601091500|O5|D1|S1|60||1|"}));
}

// The same agreement as above, over a generated shop of 2000 jobs. Orders are chosen for their
// edge cases: the smallest id, the one with the most results, one with none, and one whose job has
// results on more than one day.
TEST(OrderAmountStatements, AFewOrdersOfAShopWithHistoryReadWhatEveryOrdersStatementsGiveThem) {
  shopgen::TShopParams params;
  params.jobs = 2000;
  std::string error;
  const std::string file = test::MakeDataFile("orderamount-shop", {shopgen::GenerateShop(params)}, &error);
  ASSERT_FALSE(file.empty()) << error;
  TDatabase db;
  ASSERT_EQ(db.OpenDatabase(file), "");
  auto value = [&](const std::string& sql) {
    TQuery q(&db);
    EXPECT_TRUE(q.OpenRecordSet(sql)) << sql;
    return q.IsEOF() ? std::string() : q.Fetch("V");
  };
  const std::string first = value("SELECT MIN(ODR_ID) AS V FROM T_ODRDETAIL");
  // Ties in result count go to the smallest ODR_ID, so the choice is the same on every run over
  // the same file.
  const std::string busiest = value("SELECT ODR_ID AS V FROM T_MNFDATA GROUP BY ODR_ID ORDER BY COUNT(*) DESC, ODR_ID");
  const std::string idle = value("SELECT ODR_ID AS V FROM T_ODRDETAIL WHERE ODR_ID NOT IN (SELECT ODR_ID FROM T_MNFDATA)");
  // A job whose results begin before a window that holds its last one.
  const std::string split = value(
      "SELECT SPC_ID AS V FROM T_MNFDATA GROUP BY SPC_ID HAVING MIN(ST_TM) < SUBSTR(MAX(ST_TM), 1, 8) ORDER BY SPC_ID");
  ASSERT_FALSE(split.empty());
  const std::string splitOrder = value("SELECT ODR_ID AS V FROM T_MNFDATA WHERE SPC_ID = " + QuoteSql(split));
  // The window starts at the day of the split job's last result, so its earlier results lie before
  // the window.
  const TDateTimeEx splitDay = TDateTimeEx::Parse(value("SELECT MAX(ST_TM) AS V FROM T_MNFDATA WHERE SPC_ID = " +
                                                        QuoteSql(split))).DayStart();
  std::vector<std::string> twenty;
  {
    TQuery q(&db);
    // The twenty largest order ids that have results give a mid-sized filter alongside the single
    // orders and the hundreds below.
    ASSERT_TRUE(q.OpenRecordSet("SELECT DISTINCT ODR_ID FROM T_MNFDATA ORDER BY ODR_ID DESC"));
    for (; !q.IsEOF() && twenty.size() < 20; q.MoveNext()) twenty.push_back(q.Fetch("ODR_ID"));
  }
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(busiest.empty());
  ASSERT_FALSE(idle.empty());
  ASSERT_EQ(twenty.size(), 20u);
  // Hundreds of orders: the unfinished ones (the amount table's filter of
  // 未着手 and 仕掛中) and every order with actuals.
  auto orders = [&](const char* sql) {
    std::vector<std::string> ids;
    TQuery q(&db);
    EXPECT_TRUE(q.OpenRecordSet(sql)) << sql;
    for (; !q.IsEOF(); q.MoveNext()) ids.push_back(q.Fetch("ODR_ID"));
    return ids;
  };
  const std::vector<std::string> unfinished = orders("SELECT ODR_ID FROM T_ORDER WHERE STS_FG IN (0, 1) ORDER BY ODR_ID");
  const std::vector<std::string> withActuals = orders("SELECT DISTINCT ODR_ID FROM T_MNFDATA ORDER BY ODR_ID");
  ASSERT_GT(unfinished.size(), 20u);
  ASSERT_GT(withActuals.size(), 100u);

  const std::vector<std::vector<std::string>> filters = {{first}, {busiest}, {idle}, {splitOrder}, {busiest, first},
                                                         twenty, unfinished, withActuals};
  // A wide span, one year, the split job's week, and one day of 1999 that none of the other
  // windows reach.
  const std::pair<TDateTimeEx, TDateTimeEx> windows[] = {
      {At("202201010000"), At("202801010000")},
      {At("202512130000"), At("202612150000")},
      {splitDay, splitDay.AddDays(7)},
      {At("199901010000"), At("199901020000")}};
  size_t rows = 0;
  for (const auto& filter : filters)
    for (const auto& [from, to] : windows) rows += ExpectSameReads(db, filter, from, to);
  // More than 100 rows over all cases, so the comparisons covered real data.
  EXPECT_GT(rows, 100u);
  // The split job's results before the window are read with it.
  const auto splitRows = ResultRows(db, TAmountManager::ResultSql({splitOrder}, splitDay, splitDay.AddDays(7)),
                                    {splitOrder});
  // At least one row of the split job must start before splitDay. This proves that whole jobs are
  // read, not just their rows inside the window.
  EXPECT_TRUE(std::any_of(splitRows.begin(), splitRows.end(), [&](const std::string& row) {
    return row.rfind(split + "|", 0) == 0 && row.substr(split.size() + 1, 12) < splitDay.YYYYMMDDHHNN();
  }));
  // More orders than the statements list read every order's results with
  // the long statements.
  std::vector<std::string> many;
  // 2001 ids, X00000 to X02000. The first 2000 still get a statement of their own, while all 2001
  // fall back to the every-order statements.
  for (int i = 0; i <= 2000; ++i) many.push_back(Format("X%05d", {i}));
  EXPECT_NE(TAmountManager::RltFlagSql(std::vector<std::string>(many.begin(), many.end() - 1)), kEveryRltFlagSql);
  // With too many orders, the result statement must be exactly the every-order text for the same
  // window, so the model's row filtering is what keeps other orders out.
  EXPECT_EQ(TAmountManager::ResultSql(many, splitDay, splitDay),
            Format(kEveryResultSql, {QuoteSql(splitDay.YYYYMMDDHHNN()), QuoteSql(splitDay.YYYYMMDDHHNN())}));
  EXPECT_EQ(TAmountManager::RltFlagSql(many), kEveryRltFlagSql);
  db.ForceCloseDatabase();
}

// Builds the model from rows added directly, with no database, and checks the layout of the amount
// table. The expected rows list every order's total first, sorted by id ("P 3" comes before P1
// because a space sorts before '1'). Then, per order, come its resources by display number and
// then its groups. Ids containing a space are quoted.
TEST(OrderAmountRows, ThreeOrdersTwoResourcesOneGroupEach) {
  TAmountManager model;
  for (const char* odr : {"P2", "P1", "P 3"}) {
    for (const char* res : {"R2", "R1"}) {
      TODRAmount work;
      work.ODR_ID = odr;
      work.PR_NM = std::string("品 ") + odr;
      work.STS_FG = 1;
      work.RES_ID = res;
      // R2 has an empty remark; in its table row it appears as four quoted blanks.
      work.RES_REMARK = std::string(res) == "R1" ? "旋盤" : "";
      work.DISP_ID = std::string(res) == "R1" ? 1 : 2;
      work.TTL_ID = "T1";
      work.BudgetChargeMin = 600;
      model.Add(work);
    }
  }
  std::vector<std::string> texts;
  // MakeRows pairs each text row with a pointer to an amount; only the texts are compared here.
  for (const auto& [text, amount] : model.MakeRows()) texts.push_back(text);
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "\"P 3\",2,\"品 P 3\",1,2", "P1,2,\"品 P1\",1,2", "P2,2,\"品 P2\",1,2",
                       "\"P 3\",0,R1,旋盤,0", "\"P 3\",0,R2,\"    \",0", "\"P 3\",1,T1,,1",
                       "P1,0,R1,旋盤,0", "P1,0,R2,\"    \",0", "P1,1,T1,,1",
                       "P2,0,R1,旋盤,0", "P2,0,R2,\"    \",0", "P2,1,T1,,1"}));
  // The first row's pointer is the very FTotal of "P 3" held by the model, not a copy of it.
  EXPECT_EQ(model.MakeRows()[0].second, &model.FindOrder("P 3")->FTotal);
  EXPECT_EQ(model.ResourceRows("P1").size(), 2u);
  // A group the order does not have, or an unknown order, gives an empty list rather than a
  // failure.
  EXPECT_TRUE(model.ResourceRowsOfGroup("P1", "T9").empty());
  EXPECT_TRUE(model.ResourceRows("none").empty());
}

}  // namespace
}  // namespace mirelo
