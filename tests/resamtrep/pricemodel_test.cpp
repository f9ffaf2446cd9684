// The resource amount model: AddToTotals as a table of cells, and the whole
// load and calculation over small data files read through the real
// dbbridge.so, each case a job or an actual of its own order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbtest.h"
#include "logic/reportdata.h"
#include "model/databasedata.h"
#include "model/orderamount.h"
#include "model/resourceprice.h"

namespace mirelo {
namespace {

using resamtrep::TPeriod;

// --- AddToTotals

TPriceData PlannedCell(double T, double I, double B, double rB, double rI) {
  TPriceData c;
  c.ChargeBudget.Total = T;
  c.ChargeBudget.InPeriod = I;
  c.ChargeBudget.BeforePeriod = B;
  c.ChargeResult.BeforePeriod = rB;
  c.ChargeResult.InPeriod = rI;
  c.ChargeResult.Total = rB + rI;
  return c;
}

struct TTotalsCase {
  const char* name;
  double T, I, B, rB, rI;
  double wantB, wantI;
};

TEST(PriceTotals, PlannedCellsAreRaisedTowardTheWorkDone) {
  const TTotalsCase cases[] = {
      {"before raised, in-period raised", 100, 10, 0, 30, 50, 30, 50},
      {"work before beyond the plan", 100, 10, 0, 120, 50, 100, 0},
      {"in-period cut by the plan left", 100, 60, 30, 80, 50, 50, 50},
      {"plan already above the work", 100, 70, 30, 10, 20, 30, 70},
  };
  for (const TTotalsCase& c : cases) {
    SCOPED_TRACE(c.name);
    TPriceData cell = PlannedCell(c.T, c.I, c.B, c.rB, c.rI);
    // The same cell on the input basis and in the unplanned half of the
    // results: each pair is adjusted on its own.
    cell.InputBudget = cell.ChargeBudget;
    cell.InputResult = cell.ChargeResult;
    const TPriceData stored = cell;
    TPriceData total1, total2;
    TPriceControl::AddToTotals(total1, total2, cell);
    EXPECT_EQ(cell, stored);
    EXPECT_EQ(total1, total2);
    EXPECT_DOUBLE_EQ(total1.ChargeBudget.BeforePeriod, c.wantB);
    EXPECT_DOUBLE_EQ(total1.ChargeBudget.InPeriod, c.wantI);
    EXPECT_DOUBLE_EQ(total1.ChargeBudget.Total, c.T);
    EXPECT_DOUBLE_EQ(total1.InputBudget.BeforePeriod, c.wantB);
    EXPECT_DOUBLE_EQ(total1.InputBudget.InPeriod, c.wantI);
    EXPECT_DOUBLE_EQ(total1.ChargeResult.InPeriod, c.rI);
  }
}

TEST(PriceTotals, PlanWithoutWorkInThePeriodAddsNothing) {
  TPriceData total1, total2;
  total1.ChargeBudget.InPeriod = 5;
  TPriceControl::AddToTotals(total1, total2, PlannedCell(100, 50, 20, 30, 0));
  EXPECT_DOUBLE_EQ(total1.ChargeBudget.InPeriod, 5);
  EXPECT_DOUBLE_EQ(total1.ChargeBudget.Total, 0);
  EXPECT_EQ(total2, TPriceData());
}

TEST(PriceTotals, WorkWithoutPlanMovesIntoTheUnplannedMembers) {
  TPriceData cell;
  cell.ChargeResult = {70, 40, 30, 0, 0, 0};
  cell.InputResult = {7, 4, 3, 0, 0, 0};
  TPriceData total1, total2;
  TPriceControl::AddToTotals(total1, total2, cell);
  EXPECT_EQ(total1.ChargeResult, (TPriceBlock{0, 0, 0, 70, 40, 30}));
  EXPECT_EQ(total1.InputResult, (TPriceBlock{0, 0, 0, 7, 4, 3}));
  EXPECT_EQ(total2, total1);

  // Unplanned work already there: the planned members stay where they are.
  cell.ChargeResult.UnplannedInPeriod = 10;
  TPriceData kept1, kept2;
  TPriceControl::AddToTotals(kept1, kept2, cell);
  EXPECT_EQ(kept1.ChargeResult, (TPriceBlock{70, 40, 30, 0, 10, 0}));
}

// --- The model over a data file

// Three in-house resources and an outside one, all with daily frames: R1
// 09:00-12:00 at 6000 and R2 the same at 1000 (group A), R3 08:00-13:00 at
// 1000 (group B). The period is the single day 2026-11-10.
//   O1: a 90-minute finished job starting 10:30 on R1, its actual that day;
//       a job of R1 not placed yet (no start: walked from the first
//       loaded frame)
//   O2: 360 minutes on R2 from 11-09 10:00 (11-09, 11-10, 11-11), actuals
//       on 11-09 and 11-10
//   O3: an actual on 11-10 and one on 11-11 (after the period)
//   O4: a job on 11-11 and only an actual at midnight after the period
//   O5: unplanned work (RLT_FG 3) on R1 with its actual
//   O6: budget 100000, 600 minutes on R3 from 11-10 08:00 (half in the period)
//   O7: a job and an actual of the outside resource
const char kShop[] = R"(
INSERT INTO M_RESOURCE (RES_ID, OUT_FG, DISP_ID, REMARK) VALUES
  ('R1', 0, 1, '旋盤'), ('R2', 0, 2, ''), ('R3', 0, 3, '研削'), ('S1', 1, 4, '外注');
INSERT INTO M_RESDETAIL (RES_ID, APP_DT, RES_CG, TTL_ID) VALUES
  ('R1', '20260101', 6000, 'A'), ('R2', '20260101', 1000, 'A'), ('R3', '20260101', 1000, 'B'),
  ('S1', '20260101', 500, 'OUT');
INSERT INTO M_RESFRAME (RES_ID, APP_DT, ST_TM, DN_FG, OPE_LN) VALUES
  ('R1', '20260101', '202601010900', 0, 180), ('R2', '20260101', '202601010900', 0, 180),
  ('R3', '20260101', '202601010800', 0, 300), ('S1', '20260101', '202601010900', 0, 180);
INSERT INTO M_RESGROUP (RESGRP_ID, REMARK) VALUES ('G1', 'all');
INSERT INTO M_RESGRPDETAIL (RESGRP_ID, RES_ID, RES_AV, RES_PR) VALUES
  ('G1', 'R1', 1.0, 1), ('G1', 'R2', 1.0, 2), ('G1', 'R3', 1.0, 3), ('G1', 'S1', 1.0, 4);
INSERT INTO T_ORDER (ODR_ID, PR_NM, BUD_CT, STS_FG) VALUES
  ('O1', '製品1', 0, 1), ('O2', '製品2', 0, 1), ('O3', '製品3', 0, 1), ('O4', '製品4', 0, 0),
  ('O5', '製品5', 0, 1), ('O6', '製品6', 100000, 1), ('O7', '製品7', 0, 1), ('O8', '製品8', 0, 1);
INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, STS_FG) VALUES
  ('O1', 'D1', '部品', 1), ('O2', 'D1', '部品', 1), ('O3', 'D1', '部品', 1), ('O4', 'D1', '部品', 0),
  ('O5', 'D1', '部品', 1), ('O6', 'D1', '部品', 1), ('O7', 'D1', '部品', 1), ('O8', 'D1', '部品', 1);
INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID, RES_ID,
                       ST_TM, ED_TM, STS_FG, RLT_FG) VALUES
  ('O1', 'D1', 1, 10, 0, 'J11', 'L11', 1, 90, 'G1', 'R1', '202611101030', '202611101200', 2, 0),
  ('O1', 'D1', 1, 20, 0, 'J12', 'L12', 1, 60, 'G1', 'R1', NULL, NULL, 0, 0),
  ('O2', 'D1', 1, 10, 0, 'J21', 'L21', 2, 180, 'G1', 'R2', '202611091000', '202611111000', 1, 0),
  ('O3', 'D1', 1, 10, 0, 'J31', 'L31', 1, 60, 'G1', 'R2', '202611120900', '202611121000', 1, 0),
  ('O4', 'D1', 1, 10, 0, 'J41', 'L41', 1, 60, 'G1', 'R1', '202611110900', '202611111000', 0, 0),
  ('O5', 'D1', 0, 0, 0, 'J51', 'L51', 1, 60, NULL, 'R1', NULL, NULL, 2, 3),
  ('O6', 'D1', 1, 10, 0, 'J61', 'L61', 1, 600, 'G1', 'R3', '202611100800', '202611111300', 1, 0),
  ('O7', 'D1', 1, 10, 0, 'J71', 'L71', 1, 60, 'G1', 'S1', '202611100900', '202611101000', 1, 0),
  ('O8', 'D1', 1, 10, 0, 'J81', 'L81', 1, 60, 'G1', 'R1', '202611100900', '202611101000', 0, 0);
INSERT INTO T_MNFDATA (SPC_ID, ST_TM, ODR_ID, DRW_ID, RES_ID, ED_TM, MNF_SM, STS_FG) VALUES
  ('J11', '202611101030', 'O1', 'D1', 'R1', '202611101200', 90, 2),
  ('J21', '202611091000', 'O2', 'D1', 'R2', '202611091200', 120, 1),
  ('J21', '202611100900', 'O2', 'D1', 'R2', '202611101200', 180, 1),
  ('J31', '202611100900', 'O3', 'D1', 'R2', '202611100930', 30, 1),
  ('J31', '202611110800', 'O3', 'D1', 'R2', '202611110845', 45, 1),
  ('J41', '202611110000', 'O4', 'D1', 'R1', '202611110010', 10, 1),
  ('J51', '202611101300', 'O5', 'D1', 'R1', '202611101400', 60, 2),
  ('J61', '202611100800', 'O6', 'D1', 'R3', '202611101300', 300, 1),
  ('J71', '202611100900', 'O7', 'D1', 'S1', '202611101000', 60, 2);
)";

TDateTimeEx Nov(int day) { return TDateTimeEx::FromParts(2026, 11, day); }

class PriceModel : public test::DbTest {
 protected:
  void Calculate(const std::vector<std::string>& sql, TPeriod period = {Nov(10), Nov(10)}) {
    OpenOwnFile(sql);
    if (file.empty()) return;
    resamtrep::LoadReportData(db, data, model, period, 180, 365);
  }
  const TPriceData& Cell(const char* group, const char* resource, const char* order) {
    static const TPriceData none;
    auto g = model.Price.Groups.find(group);
    if (g == model.Price.Groups.end()) return none;
    auto r = g->second.find(resource);
    if (r == g->second.end()) return none;
    auto o = r->second.find(order);
    return o == r->second.end() ? none : o->second;
  }
  TDatabaseData data;
  TPriceControl model;
};

TEST_F(PriceModel, PlannedFramesAreSplitByThePeriod) {
  Calculate({kShop});
  // 90 minutes from 10:30 in the 09:00-12:00 frame at 6000 (the finished
  // job counts: the status clamp keeps it in its link group), and the 60
  // minutes of the job without a start in the first frame loaded, 180 days
  // before the period.
  EXPECT_EQ(Cell("A", "R1", "O1").ChargeBudget, (TPriceBlock{900000, 540000, 360000, 0, 0, 0}));
  EXPECT_DOUBLE_EQ(Cell("A", "R1", "O1").ChargeResult.InPeriod, 540000);
  // 360 minutes: 120 the day before, 180 in the period, 60 the day after.
  EXPECT_EQ(Cell("A", "R2", "O2").ChargeBudget, (TPriceBlock{360000, 180000, 120000, 0, 0, 0}));
  EXPECT_EQ(Cell("A", "R2", "O2").ChargeResult, (TPriceBlock{300000, 180000, 120000, 0, 0, 0}));
  EXPECT_DOUBLE_EQ(model.Price.Orders.at("O2").ChargeBudget.Total, 360000);
  // The window: 180 days before the first day, 365 after the day after.
  EXPECT_EQ(data.FirstDay(), Nov(10).DayNumber() - 180);
  EXPECT_EQ(data.LastDay(), Nov(11).DayNumber() + 365);
  EXPECT_EQ(model.Resources, (std::vector<std::string>{"R1", "R2", "R3"}));
}

// Both amount models charge a job with a resource and no start from the
// first loaded frame: O1's plan is the same in the amount table by
// resource and in the one by order.
TEST_F(PriceModel, AJobWithoutAStartIsPlannedAlikeInBothAmountModels) {
  Calculate({kShop});
  const double byResource = model.Price.Orders.at("O1").ChargeBudget.Total / 60;
  EXPECT_DOUBLE_EQ(byResource, (90 + 60) * 6000 / 60.0);
  TAmountManager byOrder;
  byOrder.FOrderFilter = {"O1"};
  ASSERT_TRUE(byOrder.Calculate(db, data, Nov(10), Nov(11), false));
  ASSERT_NE(byOrder.FindOrder("O1"), nullptr);
  EXPECT_DOUBLE_EQ(byOrder.FindOrder("O1")->FTotal.BudgetCharge, byResource);
}

TEST_F(PriceModel, ActualsAfterThePeriodCountNowhere) {
  Calculate({kShop});
  EXPECT_EQ(Cell("A", "R2", "O3").ChargeResult, (TPriceBlock{30000, 30000, 0, 0, 0, 0}));
  // An actual at midnight after the last day selects its order, whose
  // planned job is loaded, but the actual itself counts nowhere.
  ASSERT_TRUE(data.Orders().Exists("O4"));
  EXPECT_EQ(Cell("A", "R1", "O4").ChargeResult, TPriceBlock());
  EXPECT_EQ(model.Price.Orders.at("O4").ChargeResult, TPriceBlock());
  EXPECT_DOUBLE_EQ(Cell("A", "R1", "O4").ChargeBudget.Total, 360000);
  EXPECT_DOUBLE_EQ(Cell("A", "R1", "O4").ChargeBudget.InPeriod, 0);
  // An order without an actual from the period is not loaded at all.
  EXPECT_FALSE(data.Orders().Exists("O8"));
  EXPECT_EQ(model.Price.Orders.count("O8"), 0u);
}

TEST_F(PriceModel, UnplannedWorkAndOutsideResourcesGoApart) {
  Calculate({kShop});
  EXPECT_EQ(model.UnplannedJobs.count("J51"), 1u);
  EXPECT_EQ(Cell("A", "R1", "O5").ChargeResult, (TPriceBlock{0, 0, 0, 360000, 360000, 0}));
  EXPECT_EQ(Cell("A", "R1", "O5").ChargeBudget, TPriceBlock());
  EXPECT_EQ(model.Price.Groups.count("OUT"), 0u);
  for (const auto& [group, resources] : model.Price.Groups) EXPECT_EQ(resources.count("S1"), 0u) << group;
}

TEST_F(PriceModel, BudgetIsSpreadByThePlannedChargeAmounts) {
  Calculate({kShop});
  const TPriceData& cell = Cell("B", "R3", "O6");
  EXPECT_DOUBLE_EQ(cell.ChargeBudget.Total, 600000);
  EXPECT_DOUBLE_EQ(cell.ChargeBudget.InPeriod, 300000);
  EXPECT_DOUBLE_EQ(cell.InputBudget.InPeriod, 3000000);
  EXPECT_DOUBLE_EQ(cell.InputBudget.Total, 6000000);
  EXPECT_DOUBLE_EQ(cell.InputResult.InPeriod, 3000000);
  // Orders without a budget get no input-value amounts.
  EXPECT_EQ(Cell("A", "R1", "O1").InputBudget, TPriceBlock());
  EXPECT_EQ(model.Price.Orders.at("O6").InputBudget, TPriceBlock());
}

TEST_F(PriceModel, NoInHouseResourceLeavesEveryMapEmpty) {
  Calculate({R"(
INSERT INTO M_RESOURCE (RES_ID, OUT_FG, DISP_ID) VALUES ('S1', 1, 1);
INSERT INTO M_RESDETAIL (RES_ID, APP_DT, RES_CG, TTL_ID) VALUES ('S1', '20260101', 500, 'OUT');
INSERT INTO M_RESFRAME (RES_ID, APP_DT, ST_TM, DN_FG, OPE_LN) VALUES ('S1', '20260101', '202601010900', 0, 180);
INSERT INTO T_ORDER (ODR_ID, BUD_CT) VALUES ('O1', 1000);
INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID) VALUES ('O1', 'D1');
INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RES_ID, ST_TM, RLT_FG)
  VALUES ('O1', 'D1', 1, 10, 0, 'J1', 'L1', 1, 60, 'S1', '202611100900', 1);
INSERT INTO T_MNFDATA (SPC_ID, ST_TM, ODR_ID, DRW_ID, RES_ID, MNF_SM) VALUES ('J1', '202611100900', 'O1', 'D1', 'S1', 60);
)"});
  ASSERT_TRUE(data.Orders().Exists("O1"));
  EXPECT_TRUE(model.Resources.empty());
  EXPECT_TRUE(model.UnplannedJobs.empty());
  EXPECT_TRUE(model.Price.Budgets.empty());
  EXPECT_TRUE(model.Price.Orders.empty());
  EXPECT_TRUE(model.Price.Groups.empty());
}

TEST_F(PriceModel, EveryCalculationStartsAfresh) {
  Calculate({kShop});
  ASSERT_FALSE(model.Price.Groups.empty());
  // A period without actuals: nothing loaded, nothing kept from before.
  resamtrep::LoadReportData(db, data, model, {Nov(20), Nov(25)}, 180, 365);
  EXPECT_TRUE(model.Price.Groups.empty());
  EXPECT_TRUE(model.Price.Orders.empty());
  EXPECT_EQ(model.Resources.size(), 3u);
}

TEST(ResAmtPeriod, StartValuesChecksAndWindow) {
  auto day = [](int y, int m, int d) { return TDateTimeEx::FromParts(y, m, d); };
  struct {
    TDateTimeEx today, first, last;
  } starts[] = {
      {day(2006, 3, 15).AddMinutes(600), day(2006, 2, 15), day(2006, 3, 14)},
      {day(2006, 3, 31), day(2006, 2, 28), day(2006, 3, 27)},
      {day(2026, 12, 14), day(2026, 11, 14), day(2026, 12, 13)},
  };
  for (const auto& s : starts) {
    const TPeriod p = resamtrep::StartPeriod(s.today);
    EXPECT_EQ(p.first.YYYYMMDDHHNN(), s.first.YYYYMMDDHHNN());
    EXPECT_EQ(p.last.YYYYMMDDHHNN(), s.last.YYYYMMDDHHNN());
  }

  using resamtrep::TPeriodCheck;
  struct {
    const char* start;
    const char* end;
    TPeriodCheck want;
  } checks[] = {
      {"", "", TPeriodCheck::NoStart},          {"2006/02/01", "", TPeriodCheck::NoEnd},
      {"2006/02/01", "2006/01/31", TPeriodCheck::Swapped}, {"2006/02/01", "2006/02/01", TPeriodCheck::Ok},
      {"2006/01/01", "2006/01/31", TPeriodCheck::Ok},
  };
  for (const auto& c : checks) EXPECT_EQ(resamtrep::CheckPeriod(c.start, c.end), c.want) << c.start << " " << c.end;
  EXPECT_EQ(resamtrep::CheckMessage(TPeriodCheck::NoStart).field, "集計期間の開始日");
  EXPECT_EQ(resamtrep::CheckMessage(TPeriodCheck::NoEnd).field, "集計期間の終了日");
  EXPECT_EQ(resamtrep::CheckMessage(TPeriodCheck::Swapped).field, "集計期間");
  EXPECT_EQ(resamtrep::CheckMessage(TPeriodCheck::Swapped).problem, "開始日と終了日の日付が入れ替わっています。");

  const resamtrep::TWindow w = resamtrep::LoadWindow({day(2006, 1, 1), day(2006, 1, 31)}, 180, 365);
  EXPECT_EQ(w.first.YYYYMMDD(), "20050705");
  EXPECT_EQ(w.last.YYYYMMDD(), "20070201");
  EXPECT_EQ(resamtrep::WindowDays("", 180), 180);
  EXPECT_EQ(resamtrep::WindowDays("abc", 365), 365);
  EXPECT_EQ(resamtrep::WindowDays("30", 180), 30);
}

}  // namespace
}  // namespace mirelo
