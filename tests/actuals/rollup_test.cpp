// The roll-up of result flags and statuses on a real data file: the easy
// mode's save from status changes to orders inside one transaction (undone
// to the last byte by a rollback), the roll-up rules as tables of cases, and
// failing statements (also a failing count) reported as failures.
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "actualsfixture.h"
#include "core/textformat.h"
#include "model/databasedata.h"
#include "model/statusrollup.h"
#include "model/worklist.h"
#include "shopgen/shopgen.h"

namespace mirelo {
namespace {

using test::Exec;
using test::Rows;

std::vector<std::string> Orders(TDatabase& db) {
  return Rows(db, "SELECT ODR_ID, STS_FG, UD_FNC FROM T_ORDER ORDER BY ODR_ID", {"ODR_ID", "STS_FG", "UD_FNC"});
}

std::vector<std::string> Lines(TDatabase& db) {
  return Rows(db, "SELECT ODR_ID, DRW_ID, STS_FG, IND_FG, UD_FNC FROM T_ODRDETAIL ORDER BY ODR_ID, DRW_ID",
              {"ODR_ID", "DRW_ID", "STS_FG", "IND_FG", "UD_FNC"});
}

std::vector<std::string> Jobs(TDatabase& db) {
  return Rows(db,
              "SELECT SPC_ID, STS_FG, RLT_FG, UD_FNC FROM T_MNFINFO WHERE SPC_ID IS NOT NULL ORDER BY ODR_ID, "
              "DRW_ID, CNT_ID, MNF_ID, DTL_ID",
              {"SPC_ID", "STS_FG", "RLT_FG", "UD_FNC"});
}

class RollUp : public test::ActualsDb {};

// The easy mode's save: the status UPDATEs of the toggled works, then
// UpdateOrders with their orders; then the result flags of the lots and
// IND_FG of the lines as a detail save rolls them up.
TEST_F(RollUp, EasyModeSaveRollsUpToOrdersAndARollbackLeavesTheFileAsItWas) {
  OpenFixture();
  TDatabaseData data;
  ASSERT_EQ(data.ReadResource(db), 1);
  ASSERT_EQ(data.ReadOrder(db, "SELECT * FROM T_ORDER", "SELECT * FROM T_ODRDETAIL"), 1);
  ASSERT_TRUE(data.LinkNodeManager.Read(db, "SELECT * FROM T_MNFINFO", false));
  const std::string before = FileBytes();
  ASSERT_FALSE(before.empty());
  ASSERT_TRUE(db.BeginTrans());

  TWorkManager list(db, data);
  list.Build({{}, {}, 0, "R1", ""}, {OrderLineKey("O1", "D1"), OrderLineKey("O1", "D2"), OrderLineKey("O2", "D1")});
  const std::map<std::string, int> toggles = {{"S13", 1}, {"S32", 2}, {"S33", 2}};
  for (TDrwData* row : list.Rows) {
    for (const auto& work : row->Works) {
      auto toggle = toggles.find(work->SPC_ID);
      if (toggle != toggles.end()) work->NewSTS_FG = toggle->second;
      const std::string sql = work->MakeUpdateSQL(clock.Now());
      if (!sql.empty()) {
        ASSERT_EQ(Exec(db, sql), "") << sql;
      }
    }
  }
  TStatusUpdate status(db, clock);
  ASSERT_TRUE(status.UpdateOrders({"O1", "O2"})) << status.ErrorText;
  EXPECT_TRUE(status.OrderChanged);
  EXPECT_TRUE(status.OdrDetailChanged);
  EXPECT_EQ(status.ErrorText, "");
  // O1/D1: jobs 1, 2, 1, 1; O1/D2: 2, 2, 2; O2/D1: 2, 2. O3 is not asked for.
  EXPECT_EQ(Lines(db), (std::vector<std::string>{"O1|D1|1|1|TStatusUpdate::UpdateOdrDetail",
                                                 "O1|D2|2|0|TStatusUpdate::UpdateOdrDetail",
                                                 "O2|D1|2|0|TStatusUpdate::UpdateOdrDetail", "O3|D1|0|0|OLD"}));
  EXPECT_EQ(Orders(db), (std::vector<std::string>{"O1|1|TStatusUpdate::UpdateOrder", "O2|2|TStatusUpdate::UpdateOrder",
                                                  "O3|0|OLD"}));
  EXPECT_EQ(Rows(db, "SELECT UD_DT, UD_MOD, UD_USR FROM T_ORDER WHERE ODR_ID = 'O2'", {"UD_DT", "UD_MOD", "UD_USR"}),
            std::vector<std::string>{"2026/12/16 09:15:00|actuals_test::stsclasses|CLERK"});

  // Nothing left to roll up: no UPDATE is sent.
  ASSERT_TRUE(status.UpdateOrders({"O1", "O2"})) << status.ErrorText;
  EXPECT_FALSE(status.OrderChanged);
  EXPECT_FALSE(status.OdrDetailChanged);

  TRltFlgControl flags(db, clock);
  const struct {
    TInfoKey lot;
    bool changed;
  } lots[] = {{{"O1", "D1", 0}, false}, {{"O1", "D1", 1}, true}, {{"O1", "D2", 1}, true}, {{"O2", "D1", 1}, false}};
  for (const auto& lot : lots) {
    SCOPED_TRACE(lot.lot.ODR_ID + "/" + lot.lot.DRW_ID + "/" + std::to_string(lot.lot.CNT_ID));
    ASSERT_TRUE(flags.UpdateMnfInfoRTL(lot.lot)) << flags.ErrorText;
    EXPECT_EQ(flags.MnfInfoChanged, lot.changed);
    EXPECT_FALSE(flags.OdrDetailChanged);
  }
  const struct {
    const char* odr;
    const char* drw;
    bool changed;
  } lines[] = {{"O1", "D1", true}, {"O1", "D2", false}, {"O2", "D1", true}, {"O3", "D1", true}};
  for (const auto& line : lines) {
    SCOPED_TRACE(std::string(line.odr) + "/" + line.drw);
    ASSERT_TRUE(flags.UpdateOrderIND(line.odr, line.drw)) << flags.ErrorText;
    EXPECT_EQ(flags.OdrDetailChanged, line.changed);
    EXPECT_FALSE(flags.MnfInfoChanged);
  }
  // Released up to the first flagged job of each lot; IND_FG 1 where a line
  // has jobs and none is flagged (O2/D1, O3/D1).
  EXPECT_EQ(Jobs(db), (std::vector<std::string>{
                          "S01|1|1|OLD", "S11|2|0|OLD", "S12|1|0|OLD", "S13|1|0|TRltFlgControl::UpdateMnfInfoRTL",
                          "S31|2|0|TRltFlgControl::UpdateMnfInfoRTL", "S32|2|1|TSpcData::MakeUpdateSQL",
                          "S33|2|4|TSpcData::MakeUpdateSQL", "S41|2|0|OLD", "S42|2|0|OLD"}));
  EXPECT_EQ(Lines(db), (std::vector<std::string>{
                           "O1|D1|1|0|TRltFlgControl::UpdateOrderIND", "O1|D2|2|0|TStatusUpdate::UpdateOdrDetail",
                           "O2|D1|2|1|TRltFlgControl::UpdateOrderIND", "O3|D1|0|1|TRltFlgControl::UpdateOrderIND"}));

  // Only the first order of the run changes: still reported.
  ASSERT_EQ(Exec(db, "UPDATE T_MNFINFO SET STS_FG = 2 WHERE ODR_ID = 'O1'"), "");
  ASSERT_TRUE(status.UpdateOrders({"O1", "O2"})) << status.ErrorText;
  EXPECT_TRUE(status.OrderChanged);
  EXPECT_TRUE(status.OdrDetailChanged);
  EXPECT_EQ(Orders(db)[0], "O1|2|TStatusUpdate::UpdateOrder");

  ASSERT_TRUE(db.RollbackTrans());
  EXPECT_TRUE(FileBytes() == before) << "the data file changed";
  EXPECT_EQ(Orders(db), (std::vector<std::string>{"O1|0|OLD", "O2|1|OLD", "O3|0|OLD"}));
}

TEST(MergeStatus, EqualStatusesStayAnyOtherPairIsInProgress) {
  const int cases[][3] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 1, 1}, {0, 2, 1}, {2, 1, 1}, {1, 0, 1}};
  for (const auto& c : cases) EXPECT_EQ(TStatusUpdate::MergeStatus(c[0], c[1]), c[2]) << c[0] << "," << c[1];
}

TEST(ResultFlags, HelpersSetTheirBitAndClearHeld) {
  EXPECT_EQ(TRltFlgControl::UnplannedFlag(0), 1);
  EXPECT_EQ(TRltFlgControl::DeficientFlag(0), 2);
  EXPECT_EQ(TRltFlgControl::DeficientFlag(TRltFlgControl::UnplannedFlag(0)), 3);
  EXPECT_EQ(TRltFlgControl::UnplannedFlag(RLT_HELD), 1);
  EXPECT_EQ(TRltFlgControl::DeficientFlag(RLT_HELD | 1), 3);
  EXPECT_EQ(TRltFlgControl::NoFlag(), 0);
}

// One order per case; every stored line and order status is 5, which no
// roll-up gives, so that each one is seen to be written.
struct OrderCase {
  const char* what;
  std::vector<std::vector<int>> lines;  // job statuses per order line
  const char* lineStatuses;             // after the roll-up, in line order
  int order;
};

const OrderCase kOrderCases[] = {
    {"all jobs 0", {{0, 0}}, "0", 0},
    {"all jobs 2", {{2, 2, 2}}, "2", 2},
    {"all jobs 1", {{1, 1}}, "1", 1},
    {"jobs 0 and 2", {{0, 2}}, "1", 1},
    {"jobs 1 and 0", {{1, 0}}, "1", 1},
    {"jobs 2, 1 and 2", {{2, 1, 2}}, "1", 1},
    {"a line without jobs", {{}}, "0", 0},
    {"an order without lines", {}, "", 0},
    {"lines all 2", {{2}, {2, 2}}, "2 2", 2},
    {"lines 2 and 0", {{2}, {0, 0}}, "2 0", 1},
    {"a finished line and one without jobs", {{2}, {}}, "2 0", 1},
};

std::string OrderId(size_t i) { return Format("M%.2d", {static_cast<int>(i)}); }

std::string OrderCaseSql() {
  std::string sql;
  for (size_t i = 0; i < std::size(kOrderCases); ++i) {
    const std::string odr = OrderId(i);
    sql += "INSERT INTO T_ORDER (ODR_ID, STS_FG) VALUES ('" + odr + "', 5);\n";
    for (size_t l = 0; l < kOrderCases[i].lines.size(); ++l) {
      const std::string drw = "L" + std::to_string(l);
      sql += "INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, STS_FG) VALUES ('" + odr + "', '" + drw + "', 5);\n";
      const std::vector<int>& jobs = kOrderCases[i].lines[l];
      for (size_t j = 0; j < jobs.size(); ++j) {
        sql += Format(
            "INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, SPC_ID, STS_FG) VALUES ('%s', '%s', 1, "
            "%d, '%s-%s-%d', %d);\n",
            {odr, drw, static_cast<int>(j + 1) * 10, odr, drw, static_cast<int>(j), jobs[j]});
      }
    }
  }
  return sql;
}

TEST_F(RollUp, OrderLinesAndOrdersRollUpTheirStatuses) {
  OpenOwnFile({OrderCaseSql()});
  TStatusUpdate status(db, clock);
  for (size_t i = 0; i < std::size(kOrderCases); ++i) {
    const OrderCase& c = kOrderCases[i];
    SCOPED_TRACE(c.what);
    const std::string odr = OrderId(i);
    ASSERT_TRUE(status.UpdateOrder(odr, -1)) << status.ErrorText;
    EXPECT_TRUE(status.OrderChanged);
    EXPECT_EQ(status.OdrDetailChanged, !c.lines.empty());
    std::string lines;
    for (const std::string& row :
         Rows(db, "SELECT STS_FG FROM T_ODRDETAIL WHERE ODR_ID = '" + odr + "' ORDER BY DRW_ID", {"STS_FG"}))
      lines += (lines.empty() ? "" : " ") + row;
    EXPECT_EQ(lines, c.lineStatuses);
    EXPECT_EQ(test::Value(db, "SELECT STS_FG AS V FROM T_ORDER WHERE ODR_ID = '" + odr + "'"), std::to_string(c.order));
    // A second run finds nothing to write.
    ASSERT_TRUE(status.UpdateOrder(odr, -1)) << status.ErrorText;
    EXPECT_FALSE(status.OrderChanged);
    EXPECT_FALSE(status.OdrDetailChanged);
  }

  // The line on its own, and the stored order status as the caller gives it.
  int line = -1;
  ASSERT_TRUE(status.UpdateOdrDetail("M03", "L0", line, 1));
  EXPECT_EQ(line, 1);
  ASSERT_EQ(Exec(db, "UPDATE T_ORDER SET STS_FG = 5 WHERE ODR_ID = 'M00'"), "");
  ASSERT_TRUE(status.UpdateOrder("M00", 0));  // taken as stored: nothing to write
  EXPECT_FALSE(status.OrderChanged);
  EXPECT_EQ(test::Value(db, "SELECT STS_FG AS V FROM T_ORDER WHERE ODR_ID = 'M00'"), "5");
  // An order that does not exist: nothing to read, nothing written.
  ASSERT_TRUE(status.UpdateOrder("NONE", -1)) << status.ErrorText;
  EXPECT_FALSE(status.OrderChanged);
}

// One lot per case on one order line; the lot 99 beside them is held
// throughout and must stay so.
struct LotCase {
  const char* what;
  std::vector<std::array<int, 3>> jobs;  // MNF_ID, DTL_ID, RLT_FG
  const char* after;                     // RLT_FG in (MNF_ID, DTL_ID) order
  bool changed;
};

const LotCase kLotCases[] = {
    {"no flagged job, all released", {{10, 0, 0}, {20, 0, 0}}, "0 0", false},
    {"no flagged job, some held", {{10, 0, 4}, {20, 0, 0}, {30, 0, 4}}, "0 0 0", true},
    {"flagged first job", {{10, 0, 2}, {20, 0, 4}, {30, 0, 4}}, "2 4 4", false},
    {"flagged later job", {{10, 0, 4}, {10, 1, 4}, {20, 0, 1}, {30, 0, 0}, {40, 0, 4}}, "0 0 1 0 4", true},
    {"same step, smaller and larger sub-step",
     {{10, 0, 4}, {20, 0, 4}, {20, 1, 3}, {20, 2, 4}, {30, 0, 4}},
     "0 0 3 4 4",
     true},
    {"held is not flagged", {{10, 0, 4}, {20, 0, 4}, {30, 0, 2}}, "0 0 2", true},
};

std::string LotCaseSql() {
  std::string sql =
      "INSERT INTO T_ORDER (ODR_ID) VALUES ('O9');\n"
      "INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID) VALUES ('O9', 'D9');\n"
      "INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, RLT_FG) VALUES ('O9', 'D9', 99, 10, 4), "
      "('O9', 'D9', 99, 20, 4);\n";
  for (size_t i = 0; i < std::size(kLotCases); ++i) {
    for (const auto& job : kLotCases[i].jobs)
      sql += Format(
          "INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, RLT_FG) VALUES ('O9', 'D9', %d, %d, "
          "%d, %d);\n",
          {static_cast<int>(i), job[0], job[1], job[2]});
  }
  return sql;
}

std::string LotFlags(TDatabase& db, int lot) {
  std::string out;
  for (const std::string& row :
       Rows(db, Format("SELECT RLT_FG FROM T_MNFINFO WHERE CNT_ID = %d ORDER BY MNF_ID, DTL_ID", {lot}), {"RLT_FG"}))
    out += (out.empty() ? "" : " ") + row;
  return out;
}

TEST_F(RollUp, LotsAreReleasedUpToTheirFirstFlaggedJob) {
  OpenOwnFile({LotCaseSql()});
  TRltFlgControl flags(db, clock);
  for (size_t i = 0; i < std::size(kLotCases); ++i) {
    const LotCase& c = kLotCases[i];
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(flags.UpdateMnfInfoRTL({"O9", "D9", static_cast<int>(i)})) << flags.ErrorText;
    EXPECT_EQ(flags.MnfInfoChanged, c.changed);
    EXPECT_EQ(LotFlags(db, static_cast<int>(i)), c.after);
    EXPECT_EQ(LotFlags(db, 99), "4 4");
  }
}

TEST_F(RollUp, AFailingCountIsAFailureAndWritesNothing) {
  OpenFixture();
  std::string error = "untouched";
  EXPECT_EQ(CheckUpdateData(db, "SELECT COUNT(*) AS DATA_CNT FROM T_MNFINFO WHERE ODR_ID = 'O1'", error), 7);
  EXPECT_EQ(CheckUpdateData(db, "SELECT 3 AS DATA_CNT FROM T_ORDER WHERE 1 = 0", error), -1);
  EXPECT_EQ(CheckUpdateData(db, "SELECT 'many' AS DATA_CNT FROM T_ORDER", error), 0);
  EXPECT_EQ(error, "untouched");
  EXPECT_EQ(CheckUpdateData(db, "SELECT COUNT(*) AS DATA_CNT FROM NO_SUCH_TABLE", error), std::nullopt);
  EXPECT_NE(error.find("NO_SUCH_TABLE"), std::string::npos) << error;

  // A library without the entry points fails every statement without a
  // text: still a failure, and still a text for the caller to show.
  TDatabase wrong;
  wrong.OpenDll(test::TestBinDir() + "valstore.so");
  error.clear();
  EXPECT_EQ(CheckUpdateData(wrong, "SELECT COUNT(*) AS DATA_CNT FROM T_ORDER", error), std::nullopt);
  EXPECT_FALSE(error.empty());
  TRltFlgControl noFlags(wrong, clock);
  EXPECT_FALSE(noFlags.UpdateMnfInfoRTL({"O1", "D1", 1}));
  EXPECT_FALSE(noFlags.ErrorText.empty());
  EXPECT_FALSE(noFlags.UpdateOrderIND("O1", "D1"));
  EXPECT_FALSE(noFlags.ErrorText.empty());
  TStatusUpdate noStatus(wrong, clock);
  EXPECT_FALSE(noStatus.UpdateOrders({"O1"}));
  EXPECT_FALSE(noStatus.ErrorText.empty());

  // Within a roll-up: the job counts of O2/D1 succeed, then the count of
  // its line fails (T_ODRDETAIL is hidden behind a view without its
  // columns). The line needs IND_FG 1, but nothing is written.
  ASSERT_TRUE(db.BeginTrans());
  ASSERT_EQ(Exec(db, "CREATE TEMP VIEW T_ODRDETAIL AS SELECT 1 AS NOTHING"), "");
  TRltFlgControl flags(db, clock);
  EXPECT_FALSE(flags.UpdateOrderIND("O2", "D1"));
  EXPECT_NE(flags.ErrorText.find("ODR_ID"), std::string::npos) << flags.ErrorText;
  EXPECT_FALSE(flags.OdrDetailChanged);
  ASSERT_EQ(Exec(db, "DROP VIEW temp.T_ODRDETAIL"), "");
  EXPECT_EQ(Lines(db)[2], "O2|D1|1|0|OLD");
  ASSERT_TRUE(db.RollbackTrans());
}

// A generated shop keeps its statuses and flags as the roll-up does: rolled
// up again, nothing of it changes.
TEST_F(RollUp, AGeneratedShopIsAlreadyRolledUp) {
  shopgen::TShopParams params;
  params.jobs = 600;
  OpenOwnFile({shopgen::GenerateShop(params)});
  std::vector<std::string> orders;
  for (const std::string& row : Rows(db, "SELECT ODR_ID FROM T_ORDER ORDER BY ODR_ID", {"ODR_ID"}))
    orders.push_back(row);
  TStatusUpdate status(db, clock);
  ASSERT_TRUE(status.UpdateOrders(orders)) << status.ErrorText;
  EXPECT_FALSE(status.OrderChanged);
  EXPECT_FALSE(status.OdrDetailChanged);

  TRltFlgControl flags(db, clock);
  const auto lines = Rows(db, "SELECT ODR_ID, DRW_ID FROM T_ODRDETAIL", {"ODR_ID", "DRW_ID"});
  for (const std::string& line : lines) {
    const size_t bar = line.find('|');
    ASSERT_TRUE(flags.UpdateOrderIND(line.substr(0, bar), line.substr(bar + 1))) << flags.ErrorText;
    EXPECT_FALSE(flags.OdrDetailChanged) << line;
  }
  const auto lots = Rows(db, "SELECT DISTINCT ODR_ID, DRW_ID, CNT_ID FROM T_MNFINFO", {"ODR_ID", "DRW_ID", "CNT_ID"});
  for (const std::string& lot : lots) {
    const size_t first = lot.find('|'), second = lot.rfind('|');
    const TInfoKey key{lot.substr(0, first), lot.substr(first + 1, second - first - 1),
                       std::stoi(lot.substr(second + 1))};
    ASSERT_TRUE(flags.UpdateMnfInfoRTL(key)) << flags.ErrorText;
    EXPECT_FALSE(flags.MnfInfoChanged) << lot;
  }
  EXPECT_GT(orders.size(), 50u);
  EXPECT_GT(lots.size(), lines.size());
}

}  // namespace
}  // namespace mirelo
