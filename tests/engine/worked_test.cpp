// Worked plans: one order line of three steps on two resources of one group,
// planned backward from its due date and placed forward, in the variants
// whose plans were worked out by hand; a second run and a save and reload
// give the same plan; the fixed link mates placed once; the log.
#include <gtest/gtest.h>

#include "core/clock.h"
#include "core/database.h"
#include "engine/schedulingengine.h"
#include "enginerun.h"
#include "model/linknode.h"
#include "model/linknodemanager.h"

namespace mirelo::test {
namespace {

const TDateTimeEx kNow = TDateTimeEx::FromParts(2025, 3, 3, 7, 0);  // a Monday

TShop::Job Step(const std::string& odr, int cnt, int mnf, int minutes, const std::string& grp = "G") {
  return LineJob(odr, cnt, mnf, minutes, grp);
}

// R1 and R2 in group G at priorities 1 and 2, both working 08:00-12:00 and
// 13:00-17:00 every day; O1/D1 due 2025-03-06, earliest start 2025-03-04;
// lot 1 with steps of 120, 240 and 60 minutes.
TShop WorkedShop() {
  TShop shop;
  shop.resources = {{"R1"}, {"R2"}};
  shop.groups = {"G"};
  shop.members = {{"G", "R1", "1", 1}, {"G", "R2", "1", 2}};
  shop.lines = {{"O1", "D1", "20250306", "20250304"}};
  for (const char* r : {"R1", "R2"})
    shop.AddDayFrames(r, TDateTimeEx::FromParts(2025, 3, 1), TDateTimeEx::FromParts(2025, 3, 20),
                      {{"0800", 240}, {"1300", 240}});
  shop.jobs = {Step("O1", 1, 1, 120), Step("O1", 1, 2, 240), Step("O1", 1, 3, 60)};
  return shop;
}

struct TWorkedCase {
  const char* name;
  void (*change)(TShop&);
  std::vector<std::string> lot1;                            // steps 1 to 3
  std::vector<std::pair<std::string, std::string>> others;  // "ODR,CNT,MNF" and placement
};

const TWorkedCase kWorked[] = {
    {"alone",
     [](TShop&) {},
     {"R1 2025-03-06 09:00-11:00", "R1 2025-03-06 11:00-16:00", "R1 2025-03-06 16:00-17:00"},
     {}},
    // Without the forward setting a step waits for its latest start; with
    // it, it starts at the earliest start.
    {"forward",
     [](TShop& s) { s.jobs[0].sc = kForward; },
     {"R1 2025-03-04 08:00-10:00", "R1 2025-03-06 11:00-16:00", "R1 2025-03-06 16:00-17:00"},
     {}},
    // The second lot finds R1 taken and lands on R2 at the same times.
    {"second lot",
     [](TShop& s) {
       for (int m = 1; m <= 3; ++m) s.jobs.push_back(Step("O1", 2, m, m == 1 ? 120 : m == 2 ? 240 : 60));
     },
     {"R1 2025-03-06 09:00-11:00", "R1 2025-03-06 11:00-16:00", "R1 2025-03-06 16:00-17:00"},
     {{"O1,2,1", "R2 2025-03-06 09:00-11:00"},
      {"O1,2,2", "R2 2025-03-06 11:00-16:00"},
      {"O1,2,3", "R2 2025-03-06 16:00-17:00"}}},
    // A fixed 240-minute job of another order takes R1's morning of the due
    // day: steps 1 and 2 go to R2; step 3 ties at 17:00 and stays on R1.
    {"fixed job of another order",
     [](TShop& s) {
       s.lines.push_back({"O2", "D1", "20250310", ""});
       TShop::Job fixed = Step("O2", 1, 1, 240);
       fixed.res = "R1";
       fixed.st = "202503060800";
       fixed.ed = "202503061200";
       fixed.sc = kFixed;
       s.jobs.push_back(fixed);
     },
     {"R2 2025-03-06 09:00-11:00", "R2 2025-03-06 11:00-16:00", "R1 2025-03-06 16:00-17:00"},
     {{"O2,1,1", "R1 2025-03-06 08:00-12:00"}}},
    // An earliest start in the past gives way to the present moment.
    {"earliest start in the past",
     [](TShop& s) {
       s.lines[0].comDt = "20250301";
       s.jobs[0].sc = kForward;
     },
     {"R1 2025-03-03 08:00-10:00", "R1 2025-03-06 11:00-16:00", "R1 2025-03-06 16:00-17:00"},
     {}},
};

std::vector<std::string> Plan(const TLinkNodeManager& jobs) {
  std::vector<std::string> lines;
  for (const auto& [key, job] : jobs.Jobs()) lines.push_back(key + " " + ShowPlacement(*job));
  return lines;
}

TEST(WorkedPlans, EachVariantAsWorkedOut) {
  int n = 0;
  for (const TWorkedCase& c : kWorked) {
    SCOPED_TRACE(c.name);
    TShop shop = WorkedShop();
    c.change(shop);
    TEngineRun run;
    RunEngine(run, shop, kNow);
    ASSERT_TRUE(run.error.empty()) << run.error;
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(JoinLines(run.faults), "");
    EXPECT_TRUE(run.report.Failures.empty());
    for (int m = 1; m <= 3; ++m) EXPECT_EQ(run.Placement("O1", "D1", 1, m), c.lot1[m - 1]) << "step " << m;
    for (const auto& [job, placement] : c.others) {
      const std::string odr = job.substr(0, 2);
      EXPECT_EQ(run.Placement(odr, "D1", job[3] - '0', job[5] - '0'), placement) << job;
    }

    // Run again: the chains are as built and the same plan comes out.
    const std::vector<std::string> first = Plan(run.data->LinkNodeManager);
    TFixedClock clock(kNow);
    TSchedulingEngine engine(clock);
    TPlanRecorder again;
    engine.SetHooks(&again);
    ASSERT_TRUE(engine.AutoAllocate(nullptr, *run.data));
    EXPECT_EQ(JoinLines(Plan(run.data->LinkNodeManager)), JoinLines(first));
    EXPECT_EQ(JoinLines(CheckPlan(*run.data, again)), "");

    // Saved to a data file and read back, the plan is the same.
    std::string error;
    const std::string file = MakeShopFile("engine-worked-" + std::to_string(++n), shop, &error);
    ASSERT_FALSE(file.empty()) << error;
    TDatabase db;
    ASSERT_EQ(db.OpenDatabase(file), "");
    ASSERT_TRUE(run.data->LinkNodeManager.Save(db, &error, clock)) << error;
    TLinkNodeManager reread;
    ASSERT_TRUE(reread.ReadPlan(db, &error)) << error;
    db.ForceCloseDatabase();
    EXPECT_EQ(JoinLines(Plan(reread)), JoinLines(first));
  }
}

// Two fixed 60-minute jobs of one link group, in two lots, both stored at
// 08:00 on R1: they occupy 120 minutes once, together, whichever lot comes
// first in key order, and R1 is free from 10:00 (a forward job of a third
// lot lands there).
TEST(WorkedPlans, FixedLinkMatesArePlacedOnce) {
  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap ? "second lot first" : "first lot first");
    TShop shop = WorkedShop();
    shop.lines.push_back({"O2", "D1", "20250306", ""});
    shop.lines.push_back({"O3", "D1", "20250306", "20250306"});
    shop.jobs.clear();
    for (const char* odr : {"O1", "O2"}) {
      TShop::Job mate = Step(swap ? (odr[1] == '1' ? "O2" : "O1") : odr, 1, 1, 60);
      mate.lnk = "PAIR";
      mate.res = "R1";
      mate.st = "202503060800";
      mate.ed = "202503060900";
      mate.sc = kFixed;
      mate.grp = odr[1] == '1' ? "G" : "G1";
      shop.jobs.push_back(mate);
    }
    shop.groups.push_back("G1");
    shop.members.push_back({"G1", "R1", "1", 1});
    TShop::Job probe = Step("O3", 1, 1, 60, "G1");
    probe.sc = kForward;
    shop.jobs.push_back(probe);

    TEngineRun run;
    RunEngine(run, shop, kNow);
    ASSERT_TRUE(run.error.empty()) << run.error;
    EXPECT_EQ(JoinLines(run.faults), "");
    EXPECT_EQ(run.Placement("O1", "D1", 1, 1), "R1 2025-03-06 08:00-10:00");
    EXPECT_EQ(run.Placement("O2", "D1", 1, 1), "R1 2025-03-06 08:00-10:00");
    EXPECT_EQ(run.Placement("O3", "D1", 1, 1), "R1 2025-03-06 10:00-11:00");
  }
}

TEST(WorkedPlans, LogLines) {
  TEngineRun run;
  RunEngine(run, WorkedShop(), kNow);
  ASSERT_TRUE(run.error.empty()) << run.error;
  const std::vector<std::string>& log = run.hooks.LogLines;
  const std::vector<std::string> head = {
      "[     START     ] 自動割付処理を開始します。",
      "-- PRIORITY-01 -- ジョブの抽出を行います。",
      "  IN TRANS DATA : 0 件です。",
      "  FIXED DATA    : 0 件です。",
      "  FORWARD DATA  : 0 件です。",
      "  BACKWARD DATA : 1 件です。",
      "-- PRIORITY-02 -- 優先順位の確定を行います。",
      "  IN TRANS DATA : 0 件を処理します。",
      "  FIXED DATA    : 0 件を処理します。",
      "  FORWARD DATA  : 0 件を処理します。",
      "  BACKWARD DATA : 1 件を処理します。",
      "   ○SUCCESS    : 202503060900,O1,D1,1,1,0",
      "-- SCHEDULE01  -- 固定されたジョブの時間を占有します。",
      "  FIXED DATA    : 0 件です。",
      "-- SCHEDULE02  -- 優先順位に従い割付処理を実行します。",
      "  ALL DATA      : 1 件を処理します。",
      "   ○BACKWARD← : O1,D1,1,1,0,202503060900,202503061100,R1,0",
      "   ○FORWARD→  : O1,D1,1,1,0,202503060900,202503061100,R1,0",
      "-- TRACE LOG   -- トレースログを出力します。",
      // Each frame used, by its start before the cut, and the minutes taken.
      R"(  O1,D1,R1,"""202503060800,00000120""")",
      R"(  O1,D1,R1,"""202503061100,00000060"",""202503061300,00000180""")",
      R"(  O1,D1,R1,"""202503061600,00000060""")",
      "[      END      ] 自動割付処理を終了します。",
      std::string(60, '-'),
  };
  EXPECT_EQ(JoinLines(log), JoinLines(head));
}

}  // namespace
}  // namespace mirelo::test
