// The engine held to the literal reference engine: on random shops, on
// shops of the shop generator loaded from their data files, and on shops
// whose link groups make lots wait for each other, whose order lines are
// missing, or whose run is broken off by running out of memory, the engine
// gives the reference's job table (or stays sound), and the plan checker
// finds no fault.
#include <gtest/gtest.h>

#include <new>

#include "core/clock.h"
#include "core/database.h"
#include "datafile.h"
#include "engine/checkplan.h"
#include "engine/schedulingengine.h"
#include "enginerun.h"
#include "model/databasedata.h"
#include "model/linknode.h"
#include "model/linknodemanager.h"
#include "refengine.h"
#include "shopgen/shopgen.h"

namespace mirelo::test {
namespace {

// Loads the shop twice, plans one copy with the engine and the other with
// the reference engine, and compares.
void HoldToReference(const TShop& shop, TAllocReport* report = nullptr) {
  std::string error;
  TDatabaseData engineData, referenceData;
  ASSERT_TRUE(LoadShop(shop, engineData, &error)) << error;
  ASSERT_TRUE(LoadShop(shop, referenceData, &error)) << error;

  TFixedClock clock(RandomShopNow());
  TSchedulingEngine engine(clock);
  TPlanRecorder record;
  engine.SetHooks(&record);
  TAllocReport local;
  ASSERT_TRUE(engine.AutoAllocate(nullptr, engineData, report ? report : &local));
  EXPECT_EQ(JoinLines(CheckPlan(engineData, record)), "");

  TRefEngine reference(RandomShopNow());
  ASSERT_TRUE(reference.AutoAllocate(referenceData));
  EXPECT_EQ(JoinLines(PlanLines(engineData)), JoinLines(PlanLines(referenceData)));
}

TEST(Reference, RandomShops) {
  int placed = 0, failed = 0, fixedFailed = 0;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const TShop shop = RandomShop(seed, 300);
    TAllocReport report;
    HoldToReference(shop, &report);
    placed += report.LotsPlaced;
    failed += report.LotsFailed;
    for (const TAllocFailure& f : report.Failures) fixedFailed += f.FixedJob ? 1 : 0;
  }
  // The shops are hard enough that lots and fixed jobs fail, yet most lots
  // are placed.
  EXPECT_GT(placed, 20 * 50);
  EXPECT_GT(failed, 20);
  EXPECT_GT(fixedFailed, 0);
}

// Shops of the shop generator, loaded from their data files as the board
// loads them: the same plan from both engines, and no fault.
TEST(Reference, GeneratedShops) {
  for (uint64_t seed = 1; seed <= 3; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    shopgen::TShopParams params;
    params.jobs = 1500;
    params.seed = seed;
    params.history = false;
    std::string error;
    const std::string file =
        MakeDataFile("engine-ref-shopgen-" + std::to_string(seed), {shopgen::GenerateShop(params)}, &error);
    ASSERT_FALSE(file.empty()) << error;
    TDatabaseData engineData, referenceData;
    TDatabase db;
    ASSERT_EQ(db.OpenDatabase(file), "");
    const TDateTimeEx today = TDateTimeEx(params.today);
    for (TDatabaseData* data : {&engineData, &referenceData}) {
      ASSERT_EQ(data->ReadResource(db), 1);
      ASSERT_EQ(data->ReadResGroup(db), 1);
      ASSERT_EQ(data->ReadOrder(db), 1);
      ASSERT_EQ(data->BuildTime(db, today.AddDays(-180), today.AddDays(365)), 1);
      ASSERT_TRUE(data->LinkNodeManager.ReadPlan(db, &error)) << error;
    }
    db.ForceCloseDatabase();
    const TDateTimeEx now = today.AddMinutes(8 * 60 + 30);
    TFixedClock clock(now);
    TSchedulingEngine engine(clock);
    TPlanRecorder record;
    engine.SetHooks(&record);
    TAllocReport report;
    ASSERT_TRUE(engine.AutoAllocate(nullptr, engineData, &report));
    EXPECT_EQ(JoinLines(CheckPlan(engineData, record)), "");
    EXPECT_GT(report.LotsPlaced, 100);
    TRefEngine reference(now);
    ASSERT_TRUE(reference.AutoAllocate(referenceData));
    EXPECT_EQ(JoinLines(PlanLines(engineData)), JoinLines(PlanLines(referenceData)));
  }
}

// Lot 1 step 1 runs with lot 2 step 2, and lot 2 step 1 with lot 1 step 2:
// each lot waits for the other. Both fail, the lot beside them is placed.
TEST(Reference, LinkCycle) {
  TShop shop = RandomShop(7, 0, false);
  shop.lines = {{"O1", "D1", "20250320", ""}, {"O2", "D1", "20250320", ""}};
  shop.jobs.clear();
  for (int cnt = 1; cnt <= 3; ++cnt) {
    for (int mnf = 1; mnf <= 2; ++mnf) {
      TShop::Job job = LineJob(cnt == 3 ? "O2" : "O1", cnt, mnf, 60, "G1");
      if (cnt < 3) job.lnk = (cnt == 1) == (mnf == 1) ? "A" : "B";
      shop.jobs.push_back(job);
    }
  }
  TAllocReport report;
  HoldToReference(shop, &report);
  EXPECT_EQ(report.LotsPlaced, 1);
  EXPECT_EQ(report.LotsFailed, 2);
  for (const TAllocFailure& f : report.Failures) EXPECT_EQ(f.Reason, TAllocFailReason::LinkCycle) << f.CNT_ID;
}

TEST(Reference, MissingOrderLines) {
  TShop shop = RandomShop(11, 300);
  std::vector<TShop::Line> kept;
  for (size_t i = 0; i < shop.lines.size(); ++i)
    if (i % 3 != 1) kept.push_back(shop.lines[i]);
  shop.lines = kept;
  TAllocReport report;
  HoldToReference(shop, &report);
  int noLine = 0, linked = 0;
  for (const TAllocFailure& f : report.Failures) {
    noLine += f.Reason == TAllocFailReason::NoOrderLine ? 1 : 0;
    linked += f.Reason == TAllocFailReason::LinkedLotFailed ? 1 : 0;
  }
  EXPECT_GT(noLine, 5);
  EXPECT_GT(linked, 0);
}

// Throws out of memory at the n-th step of the run (never for n = 0), and
// counts the steps.
class TThrowAt : public TPlanRecorder {
 public:
  explicit TThrowAt(int n) : at_(n) {}
  void Step() override {
    if (++steps_ == at_) throw std::bad_alloc();
  }
  int Steps() const { return steps_; }

 private:
  int at_;
  int steps_ = 0;
};

// Every link of every job, by key: what the indexes hold.
std::string Links(const TLinkNodeManager& jobs) {
  auto key = [](const TLinkNode* job) { return job ? TLinkNodeManager::MakeKey(*job) : std::string("-"); };
  std::string out;
  for (const auto& [k, job] : jobs.Jobs())
    out += k + " " + key(job->Prev) + " " + key(job->Next) + " " + key(job->FullPrev) + " " + key(job->FullNext) + " " +
           key(job->ResPrev) + " " + key(job->ResNext) + "\n";
  return out;
}

TEST(Reference, OutOfMemoryLeavesASoundPlan) {
  const TShop shop = RandomShop(5, 300, false);
  std::string error;
  TFixedClock clock(RandomShopNow());
  auto load = [&](TDatabaseData& data) { ASSERT_TRUE(LoadShop(shop, data, &error)) << error; };
  int steps = 0;
  {
    TDatabaseData data;
    load(data);
    TSchedulingEngine engine(clock);
    TThrowAt counter(0);
    engine.SetHooks(&counter);
    ASSERT_TRUE(engine.AutoAllocate(nullptr, data));
    steps = counter.Steps();
  }
  ASSERT_GT(steps, 500);
  // From the first step (ordering the lots) to the last (placing them).
  for (int i = 0; i < 12; ++i) {
    const int n = 1 + (steps - 1) * i / 11;
    SCOPED_TRACE("thrown at step " + std::to_string(n) + " of " + std::to_string(steps));
    TDatabaseData data;
    load(data);
    TSchedulingEngine engine(clock);
    TThrowAt hooks(n);
    engine.SetHooks(&hooks);
    EXPECT_FALSE(engine.AutoAllocate(nullptr, data));
    EXPECT_EQ(engine.LastError(), "メモリが不足したため、自動割付を中断しました。");
    EXPECT_EQ(JoinLines(CheckPlan(data, hooks)), "");
    // The indexes are current: rebuilding them changes no link.
    const std::string links = Links(data.LinkNodeManager);
    data.LinkNodeManager.Rebuild();
    EXPECT_EQ(Links(data.LinkNodeManager), links);
    // And the next run starts from a sound state.
    TPlanRecorder again;
    engine.SetHooks(&again);
    EXPECT_TRUE(engine.AutoAllocate(nullptr, data));
    EXPECT_EQ(JoinLines(CheckPlan(data, again)), "");
  }
}

}  // namespace
}  // namespace mirelo::test
