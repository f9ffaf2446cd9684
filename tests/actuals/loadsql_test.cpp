// What the actual-results screen loads for its filter, run on the fixture:
// the statements of every period case and status mode, the filter checks,
// and the load of the data model the work list is built from.
#include "logic/loadsql.h"

#include <gtest/gtest.h>

#include "actualsfixture.h"
#include "model/databasedata.h"

namespace mirelo::actuals {
namespace {

using test::Dec;
using test::Exec;
using test::Rows;

// Joins the rows with single spaces, so an empty vector gives "", which is what the cases that
// select nothing are compared against.
std::string Join(const std::vector<std::string>& rows) {
  std::string out;
  for (const std::string& row : rows) out += (out.empty() ? "" : " ") + row;
  return out;
}

// Each test here starts from the shared fixture file; tests that need more rows insert them on top
// of it after SetUp.
class LoadSql : public test::ActualsDb {
 protected:
  void SetUp() override {
    ActualsDb::SetUp();
    OpenFixture();
  }
  // "O1/D1 O1/D2": the order lines a statement selects, in key order.
  std::string Lines(const std::string& sql) {
    // The ORDER BY is appended to the statement, so only a SELECT without its own ORDER BY can be
    // passed; each row comes back with its columns joined by '|', as in "O1|D1".
    return Join(Rows(db, sql + " ORDER BY ODR_ID, DRW_ID", {"ODR_ID", "DRW_ID"}));
  }
};

struct PeriodCase {
  const char* what;
  // A default-constructed TDateTimeEx ({}) leaves that side of the period open, as the cases'
  // descriptions state.
  TDateTimeEx start, end;
  // Per status mode 0, 1, 2: the order lines ("O1|D1 ..."), the orders and
  // the number of jobs the three statements select.
  struct Expected {
    const char* lines;
    const char* orders;
    // The number of T_MNFINFO rows the Jobs statement returns, counting each job on a selected
    // line whatever its own status or time.
    int jobs;
  } modes[3];
};

TEST_F(LoadSql, EveryPeriodCaseAndStatusModeOnTheFixture) {
  // R1's jobs: S01 unallocated in progress (O1/D1), S11 12/14 finished and
  // S13 12/15 not started (O1/D1), S32 12/15 not started (O1/D2), S41 12/10
  // finished (O2/D1). Its actuals: S01 and S11 on 12/14, S13 on 12/15
  // without an end, S41 on 12/10.
  const PeriodCase cases[] = {
      {"12/15 to 12/15: jobs starting or ending on the day; finished ones only through S13's actual on a line "
       "with a finished job of R1",
       Dec(15),
       Dec(15),
       {{"O1|D1 O1|D2", "O1", 7}, {"O1|D1", "O1", 4}, {"O1|D1 O1|D2", "O1", 7}}},
      {"from 12/15: jobs ending after its start; finished ones only through S13's actual, which has no end "
       "and counts from its start",
       Dec(15),
       {},
       {{"O1|D1 O1|D2", "O1", 7}, {"O1|D1", "O1", 4}, {"O1|D1 O1|D2", "O1", 7}}},
      {"to 12/10: jobs starting up to 12/11 00:00, actuals of such lines",
       {},
       Dec(10),
       {{"", "", 0}, {"O2|D1", "O2", 2}, {"O2|D1", "O2", 2}}},
      {"open: every job of the resource with the status",
       {},
       {},
       {{"O1|D1 O1|D2", "O1", 7}, {"O1|D1 O2|D1", "O1 O2", 6}, {"O1|D1 O1|D2 O2|D1", "O1 O2", 9}}},
  };
  // Each period case runs in every status mode. From the statements checked below, mode 0 keeps
  // jobs with STS_FG < 2 and mode 1 those with STS_FG = 2; in the open case mode 2 selects all
  // three lines, so its 9 jobs are every job on them.
  for (const PeriodCase& c : cases) {
    for (int mode = 0; mode < 3; ++mode) {
      // Names the case and mode in any failure, since the loops run twelve checks under one test
      // name.
      SCOPED_TRACE(std::string(c.what) + ", status mode " + std::to_string(mode));
      // The filter is start, end, status mode and resource; the same field order is used by every
      // MakeLoadSql and IsFilterValid call here.
      const TLoadSql sql = MakeLoadSql({c.start, c.end, mode, "R1", ""});
      const PeriodCase::Expected& e = c.modes[mode];
      EXPECT_EQ(Lines(sql.Lines), e.lines);
      EXPECT_EQ(Join(Rows(db, sql.Orders + " ORDER BY ODR_ID", {"ODR_ID"})), e.orders);
      const std::vector<std::string> jobs = Rows(db, sql.Jobs, {"ODR_ID", "DRW_ID", "CNT_ID", "MNF_ID"});
      // A statement the database rejects comes back as one row that starts with "ERROR". Stopping
      // here keeps the count and order checks from comparing an error text.
      ASSERT_TRUE(jobs.empty() || jobs[0].rfind("ERROR", 0) != 0) << jobs[0];
      EXPECT_EQ(static_cast<int>(jobs.size()), e.jobs);
      // The rows are compared as text, which follows the key order for the fixture's keys, so this
      // checks the Jobs statement's own ORDER BY.
      EXPECT_TRUE(std::is_sorted(jobs.begin(), jobs.end())) << "in job-key order";
      // Condition is a WHERE clause for T_ODRDETAIL on its own, and it must select the same lines
      // as the Lines statement.
      EXPECT_EQ(Lines("SELECT * FROM T_ODRDETAIL" + sql.Condition), e.lines);
    }
  }
}

TEST_F(LoadSql, TheStatementsAsTheScreenWritesThem) {
  const TLoadSql sql = MakeLoadSql({Dec(15), Dec(15), 0, "R1", ""});
  // An order line is matched as ODR_ID and DRW_ID joined by five spaces. The second branch takes
  // lines that have an actual of R1 in the period, but only where the line also has a job of R1
  // with the status. The end day 12/15 becomes '202612160000', the midnight after it.
  EXPECT_EQ(sql.Jobs,
            "SELECT * FROM T_MNFINFO WHERE ((ODR_ID & '     ' & DRW_ID) IN (SELECT DISTINCT ODR_ID & '     ' & DRW_ID "
            "FROM T_MNFINFO WHERE (RES_ID = 'R1') AND ((ST_TM <= '202612160000') AND ((ED_TM >= '202612150000') OR "
            "(ST_TM >= '202612150000'))) AND (STS_FG < 2)))    OR ((ODR_ID & '     ' & DRW_ID) IN (SELECT DISTINCT "
            "ODR_ID & '     ' & DRW_ID FROM T_MNFDATA WHERE (RES_ID = 'R1') AND ((ST_TM <= '202612160000') AND "
            "((ED_TM >= '202612150000') OR (ST_TM >= '202612150000'))) AND ((ODR_ID & '     ' & DRW_ID) IN (SELECT "
            "DISTINCT ODR_ID & '     ' & DRW_ID FROM T_MNFINFO WHERE (RES_ID = 'R1') AND (STS_FG < 2))))) ORDER BY "
            "ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID");
  // With an open period no time condition is written, which leaves the doubled space before AND.
  EXPECT_EQ(MakeLoadSql({{}, {}, 1, "R1", ""}).Orders,
            "SELECT * FROM T_ORDER WHERE ((ODR_ID) IN (SELECT DISTINCT ODR_ID FROM T_MNFINFO WHERE (RES_ID = 'R1')  "
            "AND (STS_FG = 2)))    OR ((ODR_ID) IN (SELECT DISTINCT ODR_ID FROM T_MNFDATA WHERE (RES_ID = 'R1')  AND "
            "((ODR_ID) IN (SELECT DISTINCT ODR_ID FROM T_MNFINFO WHERE (RES_ID = 'R1') AND (STS_FG = 2)))))");
  // With only a start there is no upper bound: a job is taken when it ends or starts on or after
  // the start's midnight.
  EXPECT_NE(MakeLoadSql({Dec(15), {}, 2, "R1", ""})
                .Lines.find("(RES_ID = 'R1') AND ((ED_TM >= '202612150000') OR (ST_TM >= '202612150000')) )"),
            std::string::npos);
  // The midnight after 12/31 rolls over into the next month and year.
  EXPECT_NE(MakeLoadSql({{}, Dec(31), 2, "R1", ""}).Lines.find("AND (ST_TM <= '202701010000') "), std::string::npos);

  // A resource name is a quoted value, whatever it holds.
  const TLoadSql quoted = MakeLoadSql({{}, {}, 2, "R1') OR ('1' = '1", ""});
  // Each single quote in the name is doubled, so the whole text stays one value inside the quotes.
  EXPECT_NE(quoted.Lines.find("(RES_ID = 'R1'') OR (''1'' = ''1')"), std::string::npos);
  // No resource has that literal ID, so nothing is selected.
  EXPECT_EQ(Lines(quoted.Lines), "");
}

TEST_F(LoadSql, AnEndDayReachesToTheMidnightAfterIt) {
  // Two jobs for R2: one starting exactly at 12/11 00:00 and one a minute later.
  ASSERT_EQ(Exec(db,
                 "INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, RES_ID, ST_TM, ED_TM, "
                 "STS_FG) VALUES ('O3', 'D1', 1, 20, 0, 'S52', 'R2', '202612110000', '202612110100', 0), "
                 "('O2', 'D1', 1, 30, 0, 'S43', 'R2', '202612110001', '202612110100', 0)"),
            "");
  // An end day of 12/10 reaches ST_TM <= '202612110000', so the job starting at that midnight is
  // in and the one starting at 00:01 is out.
  EXPECT_EQ(Lines(MakeLoadSql({{}, Dec(10), 0, "R2", ""}).Lines), "O3|D1");
  EXPECT_EQ(Lines(MakeLoadSql({Dec(11), Dec(11), 0, "R2", ""}).Lines), "O2|D1 O3|D1");
}

// R3's jobs around the period 12/14 to 12/20, one order line each, all
// not started: one running through the whole period, one wholly before and
// one wholly after it, one ending on the period's first midnight, and one
// planned long after whose only actual runs through the period.
TEST_F(LoadSql, AJobRunningThroughThePeriodIsTakenInEveryPeriodCase) {
  ASSERT_EQ(Exec(db, "INSERT INTO T_ORDER (ODR_ID, PR_NM, STS_FG) VALUES ('O4', '製品D', 0)"), "");
  ASSERT_EQ(Exec(db,
                 "INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, IND_FG, STS_FG) VALUES ('O4', 'SPAN', 'x', 0, 0), "
                 "('O4', 'BEFORE', 'x', 0, 0), ('O4', 'AFTER', 'x', 0, 0), ('O4', 'EDGE', 'x', 0, 0), "
                 "('O4', 'ACTUAL', 'x', 0, 0)"),
            "");
  ASSERT_EQ(Exec(db,
                 "INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, RES_ID, ST_TM, ED_TM, "
                 "STS_FG) VALUES ('O4', 'SPAN', 1, 10, 0, 'S61', 'R3', '202612010800', '202612311700', 0), "
                 "('O4', 'BEFORE', 1, 10, 0, 'S62', 'R3', '202612010800', '202612131700', 0), "
                 "('O4', 'AFTER', 1, 10, 0, 'S63', 'R3', '202612210800', '202612281700', 0), "
                 "('O4', 'EDGE', 1, 10, 0, 'S64', 'R3', '202612132200', '202612140000', 0), "
                 "('O4', 'ACTUAL', 1, 10, 0, 'S65', 'R3', '202701100800', '202701101700', 0)"),
            "");
  // The actual of S65 runs from 12/10 to 12/24, through the period, while its job is planned for
  // January.
  ASSERT_EQ(Exec(db,
                 "INSERT INTO T_MNFDATA (SPC_ID, ST_TM, ODR_ID, DRW_ID, RES_ID, ED_TM, MNF_SM, MNF_CT, MNF_TM, "
                 "STS_FG) VALUES ('S65', '202612100800', 'O4', 'ACTUAL', 'R3', '202612241700', 600, 1, 600, 1)"),
            "");
  struct Case {
    const char* what;
    TDateTimeEx start, end;
    const char* lines;
  };
  // EDGE ends at 12/14 00:00, which still meets ED_TM >= the start's midnight. With an end of
  // 12/20 the bound is 12/21 00:00, so AFTER (12/21 08:00) is out, and ACTUAL comes in only
  // through its actual.
  const Case cases[] = {
      {"12/14 to 12/20: neither before nor after", Dec(14), Dec(20), "O4|ACTUAL O4|EDGE O4|SPAN"},
      {"from 12/14: not before", Dec(14), {}, "O4|ACTUAL O4|AFTER O4|EDGE O4|SPAN"},
      {"to 12/20: not after, nor the job planned in January", {}, Dec(20), "O4|ACTUAL O4|BEFORE O4|EDGE O4|SPAN"},
      {"open: all", {}, {}, "O4|ACTUAL O4|AFTER O4|BEFORE O4|EDGE O4|SPAN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TLoadSql sql = MakeLoadSql({c.start, c.end, 0, "R3", ""});
    EXPECT_EQ(Lines(sql.Lines), c.lines);
    // No ORDER BY is needed: O4 is the only order with jobs of R3.
    EXPECT_EQ(Join(Rows(db, sql.Orders, {"ODR_ID"})), "O4");
    // Every line of O4 has exactly one job, so the Jobs and Lines statements return the same
    // number of rows.
    EXPECT_EQ(Rows(db, sql.Jobs, {"DRW_ID"}).size(), Rows(db, sql.Lines, {"DRW_ID"}).size()) << "one job a line";
  }
}

TEST(FilterChecks, ValidFiltersAndSwappedPeriods) {
  struct Valid {
    TJoken filter;
    bool valid;
  };
  // The period is checked by day, so 12/14 23:00 to 12/14 01:00 is valid while 12/15 to 12/14 is
  // not. A status mode outside 0 to 2 is invalid, and so is an empty resource.
  const Valid valid[] = {
      {{Dec(14), Dec(20), 0, "R1", ""}, true},
      {{Dec(14, 23), Dec(14, 1), 2, "R1", ""}, true},  // by day
      {{Dec(15), Dec(14), 0, "R1", ""}, false},
      {{{}, {}, 1, "R1", ""}, true},
      {{Dec(15), {}, 1, "R1", ""}, true},
      {{{}, Dec(15), 1, "R1", ""}, true},
      {{{}, {}, 3, "R1", ""}, false},
      {{{}, {}, -1, "R1", ""}, false},
      {{{}, {}, 0, "", ""}, false},
  };
  for (const Valid& v : valid) EXPECT_EQ(IsFilterValid(v.filter), v.valid) << v.filter.StsMode << v.filter.RES_ID;

  struct Swap {
    const char *start, *end;
    bool swapped;
  };
  // Only a readable start strictly after a readable end counts as swapped. An empty or unreadable
  // side never does.
  const Swap swaps[] = {
      {"2006/01/10", "2006/01/05", true}, {"2006/01/05", "2006/01/10", false}, {"2006/01/05", "2006/01/05", false},
      {"", "2006/01/05", false},          {"2006/01/10", "", false},           {"not a date", "2006/01/05", false},
  };
  for (const Swap& s : swaps) EXPECT_EQ(IsPeriodSwapped(s.start, s.end), s.swapped) << s.start << " " << s.end;

  // The first flag gives mode 1, the second gives mode 2, and neither gives 0.
  EXPECT_EQ(StsModeOf(false, false), 0);
  EXPECT_EQ(StsModeOf(true, false), 1);
  EXPECT_EQ(StsModeOf(false, true), 2);
}

TEST_F(LoadSql, LoadsTheDataModelOfTheFilteredLinesOnly) {
  TDatabaseData data;
  TOrderLineSet lines;
  std::string error;
  ASSERT_TRUE(LoadDataModel(db, data, {{}, {}, 0, "R1", ""}, lines, error)) << error;
  // With an open period and mode 0, these are the same two lines that the open case of the first
  // test selects.
  EXPECT_EQ(lines, (TOrderLineSet{OrderLineKey("O1", "D1"), OrderLineKey("O1", "D2")}));
  // One order, the 7 jobs that the open mode-0 Jobs statement returns, and both of the fixture's
  // resources, not only R1.
  EXPECT_EQ(data.Orders().Count(), 1u);
  EXPECT_EQ(data.LinkNodeManager.Count(), 7u);
  EXPECT_EQ(data.Resources().Count(), 2u);
  // S11 is finished, so it has STS_FG 2, and it is loaded as stored.
  EXPECT_EQ(data.LinkNodeManager.FindBySpcId("S11")->STS_FG, 2) << "no status clamp";

  // No line: the data model keeps what it held.
  ASSERT_TRUE(LoadDataModel(db, data, {{}, Dec(1), 1, "R2", ""}, lines, error));
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(data.LinkNodeManager.Count(), 7u);

  // A statement that fails: no line, the reason.
  ASSERT_EQ(Exec(db, "DROP TABLE T_MNFDATA"), "");
  EXPECT_FALSE(LoadDataModel(db, data, {{}, {}, 0, "R1", ""}, lines, error));
  EXPECT_TRUE(lines.empty());
  EXPECT_NE(error, "");
}

}  // namespace
}  // namespace mirelo::actuals
