// The load graph's capacity and load over a data file of its own, read
// through the real dbbridge.so: one case of jobs per resource, summed for a
// two-day period and for a one-day period; nights over midnight counted
// whole.
#include <gtest/gtest.h>

#include "core/commatext.h"
#include "dbtest.h"
#include "loadshop.h"
#include "logic/loadcalc.h"
#include "model/databasedata.h"

namespace mirelo::loadgraph {
namespace {

class LoadCalc : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    OpenOwnFile({test::LoadShop()});
  }
  void Load(const char* first, const char* last) {
    from_ = TDateTimeEx::Parse(first);
    to_ = TDateTimeEx::Parse(last);
    model.LoadPeriod(data, db, from_, to_);
    model.CalcLoads(data, from_, to_);
  }
  std::vector<std::string> Lines(const std::string& resource) const {
    std::vector<std::string> lines;
    model.Jobs.GetJobs(resource, lines);
    return lines;
  }
  TDatabaseData data;
  TLoadModel model;
  TDateTimeEx from_, to_;
};

struct TCase {
  const char* resource;
  const char* what;
  int load;
  std::vector<std::string> lines;
};

// Every in-house resource has 08:00-17:00 and 22:00-24:00 on each day: 660
// minutes a day, the 16th's frames (built, the day after the last) never
// counted.
TEST_F(LoadCalc, TwoDayPeriodSumsEachCase) {
  Load("2026/12/14", "2026/12/15");
  const std::vector<TCase> cases = {
      {"R01", "10:00-12:00 inside the day frame", 120, {"A,D1,120"}},
      {"R02", "07:00-09:00 over the frame's start", 60, {"A,D1,60"}},
      {"R03", "wholly on the day after, inside the loaded window", 0, {"A,D1,0"}},
      {"R04", "from the last day's 16:00 into the day after", 60, {"A,D1,60"}},
      {"R05", "finished", 0, {}},
      {"R06", "two jobs of one order line and one of another", 180, {"A,D1,120", "B,D2,60"}},
      {"R07", "ODR_ID with a blank and a comma", 60, {"\"A 1,x\",D1,60"}},
      {"R08", "night job 22:00-00:00 on the 22:00-24:00 frame", 120, {"A,D1,120"}},
      {"R09", "no job", 0, {}},
  };
  ASSERT_EQ(model.Resources.size(), cases.size());
  int total = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.resource) + ": " + c.what);
    EXPECT_EQ(model.CapacityOf(c.resource), 2 * 660);
    EXPECT_EQ(model.LoadOf(c.resource), c.load);
    EXPECT_EQ(Lines(c.resource), c.lines);
    total += c.load;
  }
  EXPECT_EQ(model.Totals.Load, total);
  EXPECT_EQ(model.Totals.Capacity, 9 * 2 * 660);
  EXPECT_EQ(model.Totals.MaxCapacity, 2 * 660);
  // The outside resource and the job without resource count nowhere.
  EXPECT_EQ(model.CapacityOf("X1"), -1);
  EXPECT_TRUE(Lines("X1").empty());
  EXPECT_TRUE(Lines("").empty());
  // A listed line splits back into ODR_ID, DRW_ID and minutes.
  EXPECT_EQ(FromCommaText(Lines("R07").at(0)), (std::vector<std::string>{"A 1,x", "D1", "60"}));
}

TEST_F(LoadCalc, OneDayPeriod) {
  Load("2026/12/14", "2026/12/14");
  const std::vector<TCase> cases = {
      {"R01", "inside", 120, {"A,D1,120"}},
      {"R04", "starts on the day after, inside the window", 0, {"A,D1,0"}},
      {"R06", "the other line on the day after counts 0", 120, {"A,D1,120", "B,D2,0"}},
      {"R08", "night job", 120, {"A,D1,120"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.resource) + ": " + c.what);
    EXPECT_EQ(model.CapacityOf(c.resource), 660);
    EXPECT_EQ(model.LoadOf(c.resource), c.load);
    EXPECT_EQ(Lines(c.resource), c.lines);
  }
}

// Lathes with 19 hours a day: 08:00-18:00 and a night 20:00-05:00, the
// night stored as one row across midnight (L1) or as two rows (L2); Sunday
// the 20th a company holiday. A night belongs to the day it begins on, so
// the last day's night counts whole and the holiday's early hours count on
// the Saturday. A night job on the last day after midnight is load.
const char kNightShop[] = R"(
INSERT INTO M_CALENDAR (REC_DT, HOL_FG) VALUES ('20261220', 1);
INSERT INTO M_RESOURCE (RES_ID, OUT_FG, DISP_ID, DISP_CL) VALUES ('L1', 0, 1, 0), ('L2', 0, 2, 0);
INSERT INTO M_RESDETAIL (RES_ID, APP_DT, RES_CG, TTL_ID) VALUES
  ('L1', '20260101', 3000, 'T1'), ('L2', '20260101', 3000, 'T1');
INSERT INTO M_RESFRAME (RES_ID, APP_DT, ST_TM, DN_FG, OPE_LN) VALUES
  ('L1', '20260101', '202601010800', 0, 600), ('L1', '20260101', '202601012000', 1, 540),
  ('L2', '20260101', '202601010800', 0, 600), ('L2', '20260101', '202601012000', 1, 240),
  ('L2', '20260101', '202601020000', 1, 300);
INSERT INTO T_ORDER (ODR_ID, PR_NM, STS_FG) VALUES ('A', '製品Ａ', 1);
INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, STS_FG) VALUES ('A', 'D1', '部品Ａ１', 1);
INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID, RES_ID,
                       ST_TM, ED_TM, DN_FG, STS_FG, RLT_FG) VALUES
  ('A', 'D1', 1, 10, 0, 'N1', 'N1', 1, 120, 'G1', 'L1', '202612150100', '202612150300', 1, 0, 0);
)";

class LoadCalcNight : public LoadCalc {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    OpenOwnFile({kNightShop});
  }
};

TEST_F(LoadCalcNight, ANightFrameCountsWholeOnTheDayItBegins) {
  struct {
    const char* first;
    const char* last;
    int hours;  // of each lathe
    int load;   // of L1
  } cases[] = {
      {"2026/12/14", "2026/12/14", 19, 120},
      {"2026/12/14", "2026/12/15", 38, 120},
      {"2026/12/01", "2026/12/31", 30 * 19, 120},
      {"2026/12/15", "2026/12/15", 19, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " - " + c.last);
    Load(c.first, c.last);
    EXPECT_EQ(model.CapacityOf("L1"), c.hours * 60);
    EXPECT_EQ(model.CapacityOf("L2"), c.hours * 60);
    EXPECT_EQ(model.LoadOf("L1"), c.load);
    EXPECT_EQ(model.Totals.Capacity, 2 * c.hours * 60);
  }
}

// The window's statement takes the instants as quoted texts.
TEST(LoadCalcSql, PeriodJobSqlQuotesTheInstants) {
  const std::string sql = PeriodJobSql(TDateTimeEx::Parse("2026/12/14"), TDateTimeEx::Parse("2026/12/17"));
  EXPECT_NE(sql.find("WHERE (ST_TM BETWEEN '202612140000' AND '202612170000') OR (ED_TM BETWEEN '202612140000' AND "
                     "'202612170000') OR ((ST_TM <= '202612140000') AND (ED_TM >='202612170000')) ORDER BY ODR_ID, "
                     "DRW_ID, CNT_ID, MNF_ID, DTL_ID"),
            std::string::npos)
      << sql;
}

TEST(LoadCalcJobs, KeysAddAndList) {
  TJobManager jobs;
  EXPECT_EQ(jobs.MakeKey("O 1", "D\"2"), "\"O 1\",\"D\"\"2\"");
  jobs.Add("M1", "B", 30, "D1");
  jobs.Add("M1", "A", 10, "D1");
  jobs.Add("M1", "A", 5, "D1");
  std::vector<std::string> list{"kept"};
  jobs.GetJobs("M1", list);
  EXPECT_EQ(list, (std::vector<std::string>{"kept", "A,D1,15", "B,D1,30"}));
  jobs.Clear();
  list.clear();
  jobs.GetJobs("M1", list);
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace mirelo::loadgraph
