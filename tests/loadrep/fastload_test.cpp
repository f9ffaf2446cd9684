// The statements and the actuals the load table is read with, against the
// texts they stand for, on a shopgen shop with its years of history planned
// once by the engine: for periods before, at and after the shop's day the
// same rows (every column) in the same order; every loaded job's latest
// actual end and actual minutes before a cut as one query per job gives
// them; and the whole table the same as from the data the texts load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/sqlhelpers.h"
#include "core/textformat.h"
#include "dbtest.h"
#include "logic/loadperiod.h"
#include "logic/loadtable.h"
#include "model/databasedata.h"
#include "model/linknodemanager.h"
#include "plannedshop.h"
#include "shopgen/shopgen.h"

namespace mirelo::loadrep {
namespace {

const std::vector<std::string> kOrderColumns = {"ODR_ID", "PR_NM",  "PAY_DT", "BUD_CT", "CST_NM",
                                                "INC_DT", "QTY_CT", "AMT_CT", "STS_FG", "REMARK"};
const std::vector<std::string> kLineColumns = {"ODR_ID", "DRW_ID", "PT_NM",  "PAY_DT", "QTY_CT",
                                               "COM_DT", "IND_FG", "STS_FG", "REMARK"};
const std::vector<std::string> kJobColumns = {"ODR_ID", "DRW_ID", "CNT_ID", "MNF_ID",  "DTL_ID", "SPC_ID",
                                              "LNK_ID", "MNF_CT", "MNF_TM", "RESGRP_ID", "RES_ID", "ST_TM",
                                              "ED_TM",  "DN_FG",  "SC_FG",  "STS_FG",  "REMARK", "ARV_FG",
                                              "MAN_CT", "ATT_FG", "ATT_RMK"};

const TDateTimeEx kToday = TDateTimeEx::FromParts(2026, 12, 14, 9, 0);

struct TPeriodCase {
  const char* start;
  const char* end;
};
const TPeriodCase kPeriods[] = {{"2026/12", "2027/11"}, {"2026/06", "2026/09"}, {"2027/02", "2027/04"}};

// Every row of every resource and month, with the month's sum.
std::vector<std::string> TableTexts(const TLoadTable& table) {
  std::vector<std::string> texts;
  for (size_t r = 0; r < table.ResourceIds.size(); ++r)
    for (size_t m = 0; m < table.ResourceMonths[r].size(); ++m) {
      const TLoadMonth& month = table.ResourceMonths[r][m];
      texts.push_back(table.ResourceIds[r] + " " + table.MonthKeys[m] + " " + std::to_string(month.Minutes));
      for (const TLoadRow& row : month.Rows) texts.push_back(row.CommaText());
    }
  return texts;
}

class FastLoad : public test::DbTest {
 protected:
  static void SetUpTestSuite() {
    shopgen::TShopParams params;
    params.jobs = 2000;
    sql_ = new std::string(shopgen::GenerateShop(params));
  }
  static void TearDownTestSuite() {
    delete sql_;
    sql_ = nullptr;
  }
  void SetUp() override {
    DbTest::SetUp();
    OpenOwnFile({*sql_});
    ASSERT_EQ(test::PlanShop(db, TDateTimeEx::FromParts(2026, 12, 14, 8, 30)), "");
  }

  static std::string* sql_;
};
std::string* FastLoad::sql_ = nullptr;

TEST_F(FastLoad, TheSameRowsInTheSameOrderAsTheTextsTheyStandFor) {
  // Some lines finished after the first period's start, so that the due
  // date alone lets them in; history has finished lines before it.
  ASSERT_EQ(test::Exec(db, "UPDATE T_ODRDETAIL SET STS_FG = 2 WHERE PAY_DT >= '20261201' AND ODR_ID LIKE '%3'"), "");
  size_t jobs = 0;
  for (const TPeriodCase& p : kPeriods) {
    SCOPED_TRACE(p.start);
    const TLoadPeriod period = MakePeriod(p.start, p.end);
    const TLoadStatements part = LoadStatements(period.PeriodStart), fast = FastLoadStatements(period.PeriodStart);
    const std::vector<std::string> orders = test::Rows(db, part.orders, kOrderColumns);
    EXPECT_EQ(test::Rows(db, fast.orders, kOrderColumns), orders);
    const std::vector<std::string> lines = test::Rows(db, part.lines, kLineColumns);
    EXPECT_EQ(test::Rows(db, fast.lines, kLineColumns), lines);
    const std::vector<std::string> rows = test::Rows(db, part.jobs, kJobColumns);
    EXPECT_EQ(test::Rows(db, fast.jobs, kJobColumns), rows);
    EXPECT_GT(orders.size(), 10u);
    EXPECT_GT(lines.size(), orders.size());
    jobs += rows.size();
  }
  EXPECT_GT(jobs, 1000u);
  EXPECT_LT(jobs, 3 * std::stoul(test::Value(db, "SELECT COUNT(*) AS V FROM T_MNFINFO"))) << "history left out";
}

// The actuals are read for the loaded jobs only, a statement for many jobs
// at once; each job's figures are those of the per-job texts. A job's
// results stored under its number in other letter case count as well.
TEST_F(FastLoad, EveryJobsActualsAsTheTextsPerJobGiveThem) {
  ASSERT_EQ(test::Exec(db, "UPDATE T_MNFINFO SET SPC_ID = 'K' || SPC_ID"), "");
  ASSERT_EQ(test::Exec(db, "UPDATE T_MNFDATA SET SPC_ID = (CASE WHEN ST_TM LIKE '%5' THEN 'k' ELSE 'K' END) || SPC_ID"),
            "");
  TDatabaseData data;
  TLoadTable table(db, data);
  table.Period = MakePeriod("2026/12", "2027/11");
  table.Today = kToday;
  LoadReportData(db, data, table.Today, table.Period);
  ASSERT_TRUE(table.ComputeLoadTable());
  const TDateTimeEx cuts[] = {TDateTimeEx::FromParts(2026, 12, 1, 0, 0), TDateTimeEx::FromParts(2026, 11, 30, 17, 0),
                              TDateTimeEx::FromParts(2026, 12, 10, 12, 30)};
  size_t ends = 0, sums = 0;
  for (const auto& [key, job] : data.LinkNodeManager.Jobs()) {
    SCOPED_TRACE(key);
    const std::string q = QuoteSql(job->SPC_ID);
    const std::string end = test::Value(db, "SELECT MAX(ED_TM) AS ED_TM FROM T_MNFDATA WHERE SPC_ID = " + q, "ED_TM");
    EXPECT_EQ(table.LastActualEnd(*job), end);
    ends += !end.empty();
    for (TDateTimeEx cut : cuts) {
      const std::string sum = test::Value(db,
                                          "SELECT SUM(MNF_SM) AS MNF_SUM FROM T_MNFDATA WHERE SPC_ID = " + q +
                                              " AND ST_TM < " + QuoteSql(cut.YYYYMMDDHHNN()),
                                          "MNF_SUM");
      EXPECT_EQ(table.ActualMinutesBefore(*job, cut), sum.empty() ? 0 : std::stoll(sum));
      sums += !sum.empty();
    }
  }
  EXPECT_GT(ends, 20u) << "jobs with actuals are compared";
  EXPECT_GT(sums, 20u);
  EXPECT_GT(std::stoul(test::Value(db, "SELECT COUNT(*) AS V FROM T_MNFDATA WHERE HEX(SPC_ID) <> HEX(UPPER(SPC_ID))")), 0u);
}

// The table from the data the fast statements load is the table from the
// data of the texts, row for row.
TEST_F(FastLoad, TheTableIsTheTableOfTheTexts) {
  for (const TPeriodCase& p : kPeriods) {
    SCOPED_TRACE(p.start);
    TDatabaseData fastData, partData;
    TLoadTable fast(db, fastData), part(db, partData);
    fast.Period = part.Period = MakePeriod(p.start, p.end);
    fast.Today = part.Today = kToday;
    LoadReportData(db, fastData, kToday, fast.Period);
    const TLoadWindow window = LoadWindow(db, kToday, part.Period);
    const TLoadStatements s = LoadStatements(part.Period.PeriodStart);
    ASSERT_EQ(partData.ReadResource(db), 1);
    ASSERT_EQ(partData.ReadResGroup(db), 1);
    ASSERT_EQ(partData.ReadOrder(db, s.orders, s.lines), 1);
    ASSERT_EQ(partData.BuildTime(db, window.from, window.to), 1);
    ASSERT_TRUE(partData.LinkNodeManager.Read(db, s.jobs, false));
    ASSERT_TRUE(fast.ComputeLoadTable());
    ASSERT_TRUE(part.ComputeLoadTable());
    const std::vector<std::string> texts = TableTexts(part);
    EXPECT_EQ(TableTexts(fast), texts);
    EXPECT_GT(texts.size(), 100u);
  }
}

}  // namespace
}  // namespace mirelo::loadrep
