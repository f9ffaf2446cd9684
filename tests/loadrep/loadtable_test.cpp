// The remaining load over a small data file read through the real
// dbbridge.so with the report's own three statements: today is Wednesday
// 2027-03-10, the period March to June 2027 unless a case says otherwise,
// every day a working day. R1 works 08:00-12:00 and 13:00-17:00 (480 a
// day) in group G1; R2 has the same day frames and no night frames (group
// G2); R3's frames end with January. Each case is an order of its own, so
// that the month tables compare as data: "order:minutes:months" per row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbtest.h"
#include "logic/loadperiod.h"
#include "logic/loadtable.h"
#include "model/databasedata.h"

namespace mirelo {
namespace {

using loadrep::TLoadTable;

const char kShop[] = R"(
INSERT INTO M_RESOURCE (RES_ID, OUT_FG, DISP_ID, DISP_CL, REMARK) VALUES
  ('R1', 0, 1, 0, '旋盤'), ('R2', 0, 2, 0, '研削'), ('R3', 0, 3, 0, '停止機');
INSERT INTO M_RESDETAIL (RES_ID, APP_DT, RES_CG, TTL_ID) VALUES
  ('R1', '20260101', 3000, 'T1'), ('R2', '20260101', 3000, 'T1'), ('R3', '20260101', 3000, 'T1'),
  ('R3', '20270201', 3000, 'T1');
INSERT INTO M_RESFRAME (RES_ID, APP_DT, ST_TM, DN_FG, OPE_LN) VALUES
  ('R1', '20260101', '202601010800', 0, 240), ('R1', '20260101', '202601011300', 0, 240),
  ('R2', '20260101', '202601010800', 0, 240), ('R2', '20260101', '202601011300', 0, 240),
  ('R3', '20260101', '202601010800', 0, 240), ('R3', '20260101', '202601011300', 0, 240);
INSERT INTO M_RESGROUP (RESGRP_ID, DISP_ID, REMARK) VALUES ('G1', 1, '旋盤'), ('G2', 2, '研削');
INSERT INTO M_RESGRPDETAIL (RESGRP_ID, RES_ID, RES_AV, RES_PR) VALUES
  ('G1', 'R1', 1.0, 1), ('G1', 'R2', 1.0, 2), ('G2', 'R2', 1.0, 1);
INSERT INTO T_ORDER (ODR_ID, PR_NM, CST_NM, STS_FG) VALUES
  ('O10', '製品', '取引先', 1), ('O11', '製品', NULL, 1), ('O12', '製品', NULL, 1), ('O13', '製品', NULL, 1),
  ('O14', '製品', NULL, 0), ('O15', '製品', NULL, 0), ('O16', '製品', NULL, 0), ('O17', '製品', NULL, 1),
  ('O18', '製品', NULL, 0), ('O19', '製品', NULL, 1), ('O20', '製品', NULL, 1),
  ('O30', '製品', NULL, 1), ('O31', '製品', NULL, 1);
INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, PAY_DT, QTY_CT, STS_FG) VALUES
  ('O10', 'D1', '部品', '20270401', 3, 1), ('O11', 'D1', '部品', '20270501', 1, 1),
  ('O12', 'D1', '部品', '20270501', 1, 1), ('O13', 'D1', '部品', '20270801', 1, 0),
  ('O14', 'D1', '部品', '20270420', 1, 0), ('O15', 'D1', '部品', '202704200000', 1, 0),
  ('O16', 'D1', '部品', '20270311', 1, 0), ('O17', 'D1', '部品', '20270501', 1, 0),
  ('O18', 'D1', '部品', '20270520', 1, 0), ('O19', 'D1', '部品', '20270501', 1, 1),
  ('O20', 'D1', '部品', '20270501', 1, 1),
  ('O30', 'D1', '部品', '20270501', 1, 0), ('O30', 'D2', '部品', '20270501', 1, 0),
  ('O31', 'D1', '部品', '20270210', 1, 2), ('O31', 'D2', '部品', '20270210', 1, 1);
INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID, RES_ID,
                       ST_TM, ED_TM, DN_FG, STS_FG, RLT_FG) VALUES
  ('O10', 'D1', 1, 10, 0, 'S10', 'S10', 1, 5280, 'G1', 'R1', '202703100800', '202703201700', 0, 1, 0),
  ('O11', 'D1', 1, 10, 0, 'S11', 'S11', 1, 18960, 'G1', 'R1', '202702250800', '202704051200', 0, 1, 0),
  ('O12', 'D1', 1, 10, 0, 'S12', 'S12', 1, 960, 'G1', 'R1', '202701110800', '202701121700', 0, 0, 0),
  ('O13', 'D1', 1, 10, 0, 'S13', 'S13', 1, 480, 'G1', 'R1', '202707050800', '202707051700', 0, 0, 0),
  ('O14', 'D1', 1, 10, 0, 'S14A', 'S14A', 1, 300, 'G1', NULL, NULL, NULL, 0, 0, 0),
  ('O14', 'D1', 1, 20, 0, 'S14B', 'S14B', 2, 300, 'G1', NULL, NULL, NULL, 0, 0, 0),
  ('O15', 'D1', 1, 10, 0, 'S15A', 'S15A', 1, 300, 'G1', NULL, NULL, NULL, 0, 0, 0),
  ('O15', 'D1', 1, 20, 0, 'S15B', 'S15B', 2, 300, 'G1', NULL, NULL, NULL, 0, 0, 0),
  ('O16', 'D1', 1, 10, 0, 'S16', 'S16', 1, 6000, 'G1', NULL, NULL, NULL, 0, 0, 0),
  ('O17', 'D1', 1, 10, 0, 'S17A', 'S17A', 1, 480, 'G1', 'R1', '202703150800', '202703151700', 0, 0, 0),
  ('O17', 'D1', 1, 20, 0, 'S17B', 'S17B', 1, 480, '', NULL, NULL, NULL, 0, 0, 0),
  ('O18', 'D1', 1, 10, 0, 'S18', 'S18', 1, 120, 'G2', NULL, NULL, NULL, 1, 0, 0),
  ('O19', 'D1', 1, 10, 0, 'S19', 'S19', 1, 480, 'G1', 'R3', '202701180800', '202701181700', 0, 0, 0),
  ('O20', 'D1', 1, 10, 0, 'S20', 'S20', 1, 2400, 'G1', 'R1', '202702260800', '202703021700', 0, 1, 0),
  ('O30', 'D2', 1, 10, 0, 'S30', 'S30', 1, 60, 'G1', 'R1', '202705030800', '202705030900', 0, 0, 0),
  ('O31', 'D1', 1, 10, 0, 'S31A', 'S31A', 1, 60, 'G1', 'R1', '202702010800', '202702010900', 0, 2, 0),
  ('O31', 'D2', 1, 10, 0, 'S31B', 'S31B', 1, 60, 'G1', 'R1', '202705040800', '202705040900', 0, 0, 0);
INSERT INTO T_MNFDATA (SPC_ID, ST_TM, ODR_ID, DRW_ID, RES_ID, ED_TM, MNF_SM, MNF_CT, MNF_TM, STS_FG) VALUES
  ('S20', '202702281300', 'O20', 'D1', 'R1', '202702281400', 60, 1, 60, 1),
  ('S31A', '202702010800', 'O31', 'D1', 'R1', '202702010900', 60, 1, 60, 2);
)";

TDateTimeEx Day(const char* text) { return TDateTimeEx::Parse(text); }

class LoadTable : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    OpenOwnFile({kShop});
  }
  // Loads and computes for a period on a day; false when the table failed.
  bool Compute(const char* start, const char* end, const char* today = "2027/03/10") {
    table.Period = loadrep::MakePeriod(start, end);
    table.Today = Day(today);
    loadrep::LoadReportData(db, data, table.Today, table.Period);
    return table.ComputeLoadTable();
  }
  // The rows of a resource's month, "order:minutes:months" (the jobs of one
  // order told apart by their step where a case has two).
  std::vector<std::string> Rows(const std::string& res, size_t month, const std::string& order = "") {
    std::vector<std::string> out;
    const std::vector<loadrep::TLoadMonth>* months = table.Find(res);
    if (months == nullptr || month >= months->size()) return {"no such month"};
    for (const loadrep::TLoadRow& row : (*months)[month].Rows) {
      if (!order.empty() && row.ODR_ID != order) continue;
      out.push_back(row.ODR_ID + (row.MNF_ID != 10 ? "/" + std::to_string(row.MNF_ID) : "") + ":" +
                    std::to_string(row.Minutes) + ":" + std::to_string(row.SplitMonths));
    }
    return out;
  }
  using V = std::vector<std::string>;

  TDatabaseData data;
  TLoadTable table{db, data};
};

TEST_F(LoadTable, MonthTablesOfThePeriod) {
  ASSERT_TRUE(Compute("2027/03", "2027/06"));
  EXPECT_EQ(table.MonthKeys, (V{"202703", "202704", "202705", "202706"}));
  EXPECT_EQ(table.ResourceIds, (V{"R1", "R2", "R3"}));
  EXPECT_EQ(table.CurrentMonth, "202703");
  // O10 in March only; O11 March with its four February days carried, April
  // its own; O12 of January carried whole; O13 after the period: nothing;
  // O16 laid back into February, folded into March, still two months; O17
  // has a job without group: nothing; O20: the 60 actual minutes of the
  // last day before the period come off its carry (1440 - 60 + 960).
  EXPECT_EQ(Rows("R1", 0, "O10"), (V{"O10:5280:1"}));
  EXPECT_EQ(Rows("R1", 0, "O11"), (V{"O11:16800:2"}));
  EXPECT_EQ(Rows("R1", 1, "O11"), (V{"O11:2160:2"}));
  EXPECT_EQ(Rows("R1", 0, "O12"), (V{"O12:960:1"}));
  for (size_t m = 0; m < 4; ++m) {
    EXPECT_EQ(Rows("R1", m, "O13"), V{}) << m;
    EXPECT_EQ(Rows("R1", m, "O17"), V{}) << m;
  }
  EXPECT_EQ(Rows("R1", 0, "O16"), (V{"O16:6000:2"}));
  EXPECT_EQ(Rows("R1", 0, "O20"), (V{"O20:2340:1"}));
  // Laid back from the last frame before midnight after 20 April, the last
  // step first; both stored forms of the due date alike.
  EXPECT_EQ(Rows("R1", 1, "O14"), (V{"O14/20:600:1", "O14:300:1"}));
  EXPECT_EQ(Rows("R1", 1, "O15"), (V{"O15/20:600:1", "O15:300:1"}));
  // The night job on R2, which has day frames only.
  ASSERT_EQ(Rows("R2", 2), (V{"O18:120:1"}));
  EXPECT_EQ((*table.Find("R2"))[2].Rows[0].DN_FG, 0);
  // R3's frames end in January: its job carries into March, its months
  // count no operating time, and the table does not fail.
  EXPECT_EQ(Rows("R3", 0), (V{"O19:480:1"}));
  EXPECT_EQ(table.MonthOperatingMinutes("R3", "202703"), 0);
  EXPECT_EQ(table.MonthOperatingMinutes("R1", "202704"), 30 * 480);
  EXPECT_EQ(table.MonthOperatingMinutes("NONE", "202704"), 0);

  // The month sums are the sums of the rows.
  for (const auto& months : table.ResourceMonths)
    for (const loadrep::TLoadMonth& month : months) {
      int64_t sum = 0;
      for (const loadrep::TLoadRow& row : month.Rows) sum += row.Minutes;
      EXPECT_EQ(month.Minutes, sum);
    }
  // A row's fields as the pages read them.
  const loadrep::TLoadRow& o10 = (*table.Find("R1"))[0].Rows.front();
  EXPECT_EQ(o10.CommaText(), "O10,製品,取引先,D1,部品,3,2027/04/01,1,10,0,,1,5280,1,1,S10,0,,5280");
  const std::vector<loadrep::TLoadRow>& march = (*table.Find("R1"))[0].Rows;
  for (const loadrep::TLoadRow& row : march)
    if (row.ODR_ID == "O20") {
      EXPECT_EQ(row.LastActualEnd, "202702281400");
    }
}

TEST_F(LoadTable, APeriodAfterTheCurrentMonthLosesTheCarry) {
  ASSERT_TRUE(Compute("2027/04", "2027/06"));
  EXPECT_EQ(table.MonthKeys, (V{"202704", "202705", "202706"}));
  EXPECT_EQ(Rows("R1", 0, "O11"), (V{"O11:2160:1"}));
  for (size_t m = 0; m < 3; ++m) {
    EXPECT_EQ(Rows("R1", m, "O12"), V{}) << m;
    EXPECT_EQ(Rows("R1", m, "O10"), V{}) << m;
  }
}

TEST_F(LoadTable, AnOverdueLinePutsAllItsMinutesIntoTheCurrentMonth) {
  ASSERT_TRUE(Compute("2027/03", "2027/06", "2027/04/21"));
  EXPECT_EQ(Rows("R1", 1, "O14"), (V{"O14/20:600:1", "O14:300:1"}));
  EXPECT_EQ(Rows("R1", 1, "O15"), (V{"O15/20:600:1", "O15:300:1"}));
  // Still due on its day: not overdue yet.
  ASSERT_TRUE(Compute("2027/03", "2027/06", "2027/04/20"));
  EXPECT_EQ(Rows("R1", 1, "O14"), (V{"O14/20:600:1", "O14:300:1"}));
}

// Where the two unplanned steps of O14 lie: the last step ends at 17:00 of
// the due day and starts at 15:00 the day before; the step before it ends
// there and starts at 09:00.
TEST_F(LoadTable, BackwardCursorOfAnUnplannedLot) {
  ASSERT_TRUE(Compute("2027/03", "2027/06"));
  TLinkNode* job = data.LinkNodeManager.FullSequences.Find("O14,D1,0001");
  ASSERT_NE(job, nullptr);
  TLinkNode* last = job->FullNext;
  ASSERT_NE(last, nullptr);
  TDateTimeEx cursor = Day("2027/04/21");
  loadrep::TMonthSplit split;
  EXPECT_EQ(table.SplitUnplannedJob(*last, cursor, split, false), "R1");
  EXPECT_EQ(cursor.YYYYMMDDHHNN(), "202704191500");
  split.clear();
  table.SplitUnplannedJob(*job, cursor, split, false);
  EXPECT_EQ(cursor.YYYYMMDDHHNN(), "202704190900");
  EXPECT_EQ(split, (loadrep::TMonthSplit{{"202704", 300}}));
}

// R5 works 08:00-17:00 and nights 22:00-24:00, but only days from 1 to 3
// May. O50's unplanned night step, due 2 May, is laid back from midnight
// after its due day: that day holds frames (of the other kind), so the
// search for a day ends there and the step ends on 2 May at 17:00.
const char kKindShop[] = R"(
INSERT INTO M_RESOURCE (RES_ID, OUT_FG, DISP_ID, DISP_CL, REMARK) VALUES ('R5', 0, 1, 0, '夜間も');
INSERT INTO M_RESDETAIL (RES_ID, APP_DT, RES_CG, TTL_ID) VALUES ('R5', '20260101', 3000, 'T1');
INSERT INTO M_RESFRAME (RES_ID, APP_DT, ST_TM, DN_FG, OPE_LN) VALUES
  ('R5', '20260101', '202601010800', 0, 540), ('R5', '20260101', '202601012200', 1, 120);
INSERT INTO M_RESCALENDAR (HOL_DT) VALUES ('20270501'), ('20270502'), ('20270503');
INSERT INTO M_RESCALDETAIL (RES_ID, HOL_DT, ST_TM, DN_FG, OPE_LN) VALUES
  ('R5', '20270501', '202705010800', 0, 540), ('R5', '20270502', '202705020800', 0, 540),
  ('R5', '20270503', '202705030800', 0, 540);
INSERT INTO M_RESGROUP (RESGRP_ID, DISP_ID, REMARK) VALUES ('G5', 1, '夜間も');
INSERT INTO M_RESGRPDETAIL (RESGRP_ID, RES_ID, RES_AV, RES_PR) VALUES ('G5', 'R5', 1.0, 1);
INSERT INTO T_ORDER (ODR_ID, PR_NM, STS_FG) VALUES ('O50', '製品', 0);
INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, PAY_DT, QTY_CT, STS_FG) VALUES ('O50', 'D1', '部品', '20270502', 1, 0);
INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID, RES_ID,
                       ST_TM, ED_TM, DN_FG, STS_FG, RLT_FG) VALUES
  ('O50', 'D1', 1, 10, 0, 'S50', 'S50', 1, 60, 'G5', NULL, NULL, NULL, 1, 0, 0);
)";

class LoadTableKinds : public LoadTable {
 protected:
  void SetUp() override {
    test::DbTest::SetUp();
    OpenOwnFile({kKindShop});
  }
};

TEST_F(LoadTableKinds, TheDaySearchEndsOnADayWithFramesOfEitherKind) {
  ASSERT_TRUE(Compute("2027/03", "2027/06"));
  EXPECT_EQ(Rows("R5", 1), V{});
  EXPECT_EQ(Rows("R5", 2), (V{"O50:60:1"}));
  TLinkNode* job = data.LinkNodeManager.FullSequences.Find("O50,D1,0001");
  ASSERT_NE(job, nullptr);
  TDateTimeEx cursor = Day("2027/05/03");
  loadrep::TMonthSplit split;
  EXPECT_EQ(table.SplitUnplannedJob(*job, cursor, split, false), "R5");
  EXPECT_EQ(cursor.YYYYMMDDHHNN(), "202705021600");
  EXPECT_EQ(split, (loadrep::TMonthSplit{{"202705", 60}}));
}

TEST_F(LoadTable, OperatingBoundaries) {
  ASSERT_TRUE(Compute("2027/03", "2027/06"));
  struct Case {
    const char* res;
    const char* day;
    bool start;
    const char* want;  // "" for no date
  } cases[] = {
      {"R1", "2027/03/01", true, "202703010800"},
      {"R1", "2027/02/28", false, "202702281700"},
      {"R3", "2027/03/01", true, "202703010000"},  // no frame after: the day itself
      {"R3", "2027/03/31", false, "202701311700"},
      {"NONE", "2027/03/05", false, "202703050000"},  // no chain: the day itself
      {"R1", "2020/01/01", false, ""},                 // nothing before: no date
  };
  for (const Case& c : cases) {
    const TDateTimeEx t = table.OperatingBoundary(c.res, 0, Day(c.day), c.start);
    EXPECT_EQ(t.YYYYMMDDHHNNOrEmpty(), c.want) << c.res << " " << c.day;
  }
}

// The three statements join order lines through the database's text
// concatenation: a line without jobs and a finished line due before the
// period stay out, an unfinished one of the same order comes in.
TEST_F(LoadTable, StatementsLoadTheLinesWithJobsDueOrOpen) {
  ASSERT_TRUE(Compute("2027/03", "2027/06"));
  EXPECT_EQ(data.OdrDetails().Find("O30", "D1"), nullptr) << "no jobs";
  EXPECT_NE(data.OdrDetails().Find("O30", "D2"), nullptr);
  EXPECT_EQ(data.OdrDetails().Find("O31", "D1"), nullptr) << "finished before the period";
  EXPECT_NE(data.OdrDetails().Find("O31", "D2"), nullptr);
  EXPECT_EQ(data.LinkNodeManager.FullSequences.Find("O31,D1,0001"), nullptr);
  EXPECT_NE(data.LinkNodeManager.FullSequences.Find("O31,D2,0001"), nullptr);
  EXPECT_NE(data.Orders().Find("O31"), nullptr);
  // Without the concatenation the line statement would take O30's D1 too.
  const std::string plain =
      "SELECT ODR_ID, DRW_ID FROM T_ODRDETAIL WHERE ODR_ID IN (SELECT ODR_ID FROM T_MNFINFO) AND ODR_ID = 'O30'";
  EXPECT_EQ(test::Rows(db, plain, {"DRW_ID"}).size(), 2u);
}

// The window reaches the latest due date, in either stored form.
TEST_F(LoadTable, WindowFollowsTheLatestDueDate) {
  const loadrep::TLoadPeriod period = loadrep::MakePeriod("2027/03", "2027/06");
  EXPECT_EQ(loadrep::LoadWindow(db, Day("2027/03/10"), period).to.YYYYMMDD(), "20270801");
  EXPECT_EQ(loadrep::LoadWindow(db, Day("2027/03/10"), period).from.YYYYMMDD(), "20260910");
  ASSERT_EQ(test::Exec(db, "UPDATE T_ODRDETAIL SET PAY_DT = '209901020000' WHERE ODR_ID = 'O30'"), "");
  EXPECT_EQ(loadrep::LoadWindow(db, Day("2027/03/10"), period).to.YYYYMMDD(), "20990102");
}

TEST(LoadPeriod, MonthsCombosAndChecks) {
  const loadrep::TLoadPeriod p = loadrep::MakePeriod("2027/11", "2028/02");
  EXPECT_EQ(p.PeriodStart.YYYYMMDD(), "20271101");
  EXPECT_EQ(p.PeriodEnd.YYYYMMDD(), "20280229");
  EXPECT_EQ(p.MonthCount, 4);
  EXPECT_EQ(loadrep::MakePeriod("2027/05", "2027/03").MonthCount, 1);
  EXPECT_FALSE(loadrep::MakePeriod("", "2027/03").IsSet());

  const std::vector<std::string> mid = loadrep::MonthComboItems(Day("2027/03/15"));
  ASSERT_EQ(mid.size(), 60u);
  EXPECT_EQ(mid.front(), "2027/03");
  EXPECT_EQ(mid.back(), "2032/02");
  const std::vector<std::string> end = loadrep::MonthComboItems(Day("2027/01/31"));
  ASSERT_EQ(end.size(), 61u);
  EXPECT_EQ(end.back(), "2032/01");

  EXPECT_EQ(loadrep::EndIndexFor(0, 60), 3);
  EXPECT_EQ(loadrep::EndIndexFor(57, 60), 59);
  EXPECT_EQ(loadrep::EndIndexFor(-1, 60), -1);
  EXPECT_EQ(loadrep::CheckReload(4, 2, 1), loadrep::TLoadCheck::Swapped);
  EXPECT_EQ(loadrep::CheckReload(2, 2, 0), loadrep::TLoadCheck::NoResource);
  EXPECT_EQ(loadrep::CheckReload(-1, -1, 0), loadrep::TLoadCheck::NoStart);
  EXPECT_EQ(loadrep::CheckReload(0, -1, 0), loadrep::TLoadCheck::NoEnd);
}

TEST(LoadRowText, HoursAndCells) {
  loadrep::TLoadRow row;
  row.Minutes = 90;
  row.TotalMinutes = 600;
  row.SplitMonths = 2;
  row.MNF_CT = 3;
  row.QTY_CT = 10;
  row.PAY_DT = "2027/04/20";
  EXPECT_EQ(loadrep::CellText("加工時間(H)", row), "  1.50/ 10.00");
  row.SplitMonths = 1;
  EXPECT_EQ(loadrep::CellText("加工時間(H)", row), "  1.50/      ");
  EXPECT_EQ(loadrep::CellText("数量", row), "3/10");
  EXPECT_EQ(loadrep::CellText("完了期限", row), "4月20日");
  EXPECT_EQ(loadrep::CellText("何か", row), " ");
  EXPECT_EQ(loadrep::PadLeft("1234567", 6), "1234567");
}

}  // namespace
}  // namespace mirelo
