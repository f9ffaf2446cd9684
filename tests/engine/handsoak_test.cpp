// A random soak of the hand operations on realistic shops (shopgen, 300
// open jobs, read from a real data file): 2,000 random operations per seed,
// moves, both splits, merges, toggles, period fixes, undo and redo, and an
// automatic allocation every 100 operations. The driver pushes undo
// snapshots as the board does (after every drop and toggle, after a split or
// merge that was made, after a period fix and an allocation). After every
// step the job set's structure holds, every step keeps its pieces and
// minutes, and the operations themselves wrote no snapshot; after every
// undo or redo every job is, field for field, as it was when the snapshot it
// went back to was taken.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <random>
#include <set>

#include "core/clock.h"
#include "core/database.h"
#include "core/query.h"
#include "datafile.h"
#include "engine/fixtoggles.h"
#include "engine/moduleengine.h"
#include "engine/schedulingengine.h"
#include "handkit.h"
#include "model/linknode.h"
#include "model/linknodemanager.h"
#include "model/undocontrol.h"
#include "shopgen/shopgen.h"
#include "testsupport.h"

namespace mirelo::test {
namespace {

constexpr int kJobs = 300;
constexpr int kSteps = 2000;
const TDateTimeEx kToday = TDateTimeEx::FromParts(2026, 12, 14);

class TSoak {
 public:
  TSoak(uint64_t seed, TDatabase& db) : seed_(seed), db_(db), rng_(static_cast<uint32_t>(seed)) {}

  void Load() {
    shopgen::TShopParams params;
    params.jobs = kJobs;
    params.seed = seed_;
    params.today = kToday.YYYYMMDD();
    params.history = false;
    std::string error;
    const std::string file = MakeDataFile("handsoak-" + std::to_string(seed_), {shopgen::GenerateShop(params)}, &error);
    ASSERT_FALSE(file.empty()) << error;
    ASSERT_EQ(db_.OpenDatabase(file), "");
    // The soak's file need not outlive a power cut; its job numbers come
    // faster without waiting for the disk.
    TQuery pragma(&db_);
    ASSERT_TRUE(pragma.ExecuteSQL("PRAGMA synchronous = OFF")) << pragma.GetLastError();
    ASSERT_EQ(data_.ReadResource(db_), 1) << data_.LastError();
    ASSERT_EQ(data_.ReadResGroup(db_), 1) << data_.LastError();
    ASSERT_EQ(data_.ReadOrder(db_), 1) << data_.LastError();
    ASSERT_EQ(data_.BuildTime(db_, kToday.AddDays(-180), kToday.AddDays(365)), 1) << data_.LastError();
    ASSERT_TRUE(data_.LinkNodeManager.ReadPlan(db_, &error)) << error;
    ASSERT_TRUE(undo_.SetDirectory(FreshFolder("handsoak-" + std::to_string(seed_) + "-undo")));
    ASSERT_TRUE(undo_.Reset(data_.LinkNodeManager)) << undo_.LastError();
    snapshots_ = {Bytes()};
    totals_ = StepTotals(data_.LinkNodeManager);
    engine_.SetPlanStore(&store_);
    ASSERT_EQ(Faults(data_, totals_), std::vector<std::string>{}) << "the shop as loaded";
  }

  void Run() {
    for (int step = 0; step < kSteps; ++step) {
      const std::string what = Step(step);
      SCOPED_TRACE("seed " + std::to_string(seed_) + ", step " + std::to_string(step) + ": " + what);
      const std::vector<std::string> faults = Faults(data_, totals_);
      ASSERT_EQ(faults, std::vector<std::string>{});
      if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_GT(made_, kSteps / 4) << "too few operations were made to say much";
    std::string summary = "seed " + std::to_string(seed_) + ":";
    for (const auto& [kind, count] : counts_)
      summary += " " + kind + " " + std::to_string(count.second) + "/" + std::to_string(count.first);
    std::cout << summary << " (made/tried)\n";
  }

  int made_ = 0;

 private:
  // The stored fields of every job, as the snapshot files hold them.
  std::string Bytes() const {
    std::string text;
    for (const auto& [key, job] : data_.LinkNodeManager.Jobs()) text += job->ToLine() + "\n";
    return text;
  }

  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  // A random unfinished job that has a place (what the board can click), or
  // any unfinished one.
  TLinkNode* AnyJob(bool placed) {
    std::vector<TLinkNode*> jobs;
    for (const auto& [key, job] : data_.LinkNodeManager.Jobs())
      if (job->STS_FG < STS_FINISHED && (!placed || !job->RES_ID.empty())) jobs.push_back(job.get());
    return jobs.empty() ? nullptr : jobs[static_cast<size_t>(Pick(0, static_cast<int>(jobs.size()) - 1))];
  }

  // A member of the job's group, now and then any resource.
  std::string Resource(const TLinkNode& job) {
    std::vector<std::string> members;
    if (const auto* byPriority = data_.ResGrpPriorities().Find(job.RESGRP_ID))
      for (const auto& [priority, row] : *byPriority) members.push_back(row.RES_ID);
    if (members.empty() || Pick(0, 9) == 0)
      for (const auto& [id, row] : data_.Resources()) members.push_back(id);
    return members[static_cast<size_t>(Pick(0, static_cast<int>(members.size()) - 1))];
  }

  void Push() {
    ASSERT_TRUE(undo_.Push(data_.LinkNodeManager)) << undo_.LastError();
    snapshots_.resize(static_cast<size_t>(undo_.Index()));
    snapshots_.push_back(Bytes());
  }

  // One random step; what it was, for the trace.
  std::string Step(int step) {
    const int64_t top = undo_.Top(), index = undo_.Index();
    std::string kind, what;
    bool made = false, push = false;
    if (step % 100 == 99) {
      kind = what = "allocation";
      made = push = engine_.AutoAllocate(nullptr, data_);
      EXPECT_TRUE(made) << engine_.LastError();
    } else {
      const int dice = Pick(1, 100);
      if (dice > 82) return UndoRedo(dice <= 92);
      TLinkNode* job = AnyJob(dice <= 60);
      if (!job) return "no job";
      const std::string key = TLinkNodeManager::MakeKey(*job);
      if (dice <= 25) {
        const std::string res = Resource(*job);
        const int lane = Pick(0, 5) == 0 ? 1 : 0;
        const TDateTimeEx at = job->ST_TM.AddMinutes(Pick(-3 * 1440, 3 * 1440));
        kind = "move";
        what = "move " + key + " to " + res + "/" + std::to_string(lane) + " " + at.YYYYMMDDHHNN();
        made = engine_.MoveJob(nullptr, data_, false, lane, at, res, job);
        push = true;  // the board takes a snapshot after a refused drop too
      } else if (dice <= 40) {
        const int64_t span = std::max<int64_t>(1, MinutesBetween(job->ST_TM, job->ED_TM));
        const TDateTimeEx at = job->ST_TM.AddMinutes(Pick(-30, static_cast<int>(span) + 30));
        kind = "time split";
        what = "split " + key + " at " + at.YYYYMMDDHHNN();
        made = push = engine_.SplitByTime(nullptr, data_, at, job);
      } else if (dice <= 52) {
        const int k = Pick(0, job->MNF_CT);
        const int rest = Pick(0, 9) == 0 ? Pick(0, 20) : job->MNF_CT - k;
        kind = "quantity split";
        what = "split " + key + " into " + std::to_string(k) + " and " + std::to_string(rest);
        made = push = engine_.SplitByQuantity(nullptr, data_, job, k, rest);
      } else if (dice <= 68) {
        kind = "merge";
        what = "merge " + key;
        const TMergeRefusal refusal = TSchedulingEngine::MergeRefusal(data_, job);
        made = push = engine_.MergeJob(nullptr, data_, job);
        EXPECT_TRUE(!made || refusal == TMergeRefusal::None) << "merged what the board is told it cannot";
      } else if (dice <= 78) {
        const int which = Pick(0, 2);
        kind = "toggle";
        what = std::string(which == 0 ? "resource fix " : which == 1 ? "fix " : "forward ") + key;
        made = push = (which == 0 ? ToggleResourceFix : which == 1 ? ToggleFix : ToggleForward)(data_.LinkNodeManager, job);
      } else {
        std::set<std::string> chosen;
        for (const auto& [id, row] : data_.Resources())
          if (Pick(0, 2) == 0) chosen.insert(id);
        const TDateTimeEx first = kToday.AddDays(Pick(-10, 40)), last = first.AddDays(Pick(-2, 10));
        kind = "period fix";
        what = "period fix " + first.YYYYMMDD() + "-" + last.YYYYMMDD();
        ApplySpanFix(data_.LinkNodeManager, chosen, first, last, static_cast<TSpanFix>(Pick(0, 2)));
        made = push = true;
      }
    }
    ++counts_[kind].first;
    if (made) {
      ++counts_[kind].second;
      ++made_;
    }
    EXPECT_EQ(undo_.Top(), top) << "an operation wrote a snapshot";
    EXPECT_EQ(undo_.Index(), index);
    EXPECT_EQ(ModuleUndo().Top(), 0) << "an operation wrote a snapshot of the module's history";
    EXPECT_EQ(engine_.HandError(), "") << what;
    if (push) Push();
    return what;
  }

  std::string UndoRedo(bool undo) {
    const bool moved = undo ? undo_.Undo(data_.LinkNodeManager) : undo_.Redo(data_.LinkNodeManager);
    ++counts_[undo ? "undo" : "redo"].first;
    counts_[undo ? "undo" : "redo"].second += moved;
    EXPECT_EQ(undo_.LastError(), "");
    if (moved) {
      EXPECT_EQ(Bytes(), snapshots_[static_cast<size_t>(undo_.Index())]) << "the snapshot came back otherwise";
    }
    return std::string(undo ? "undo" : "redo") + (moved ? "" : " (nothing)");
  }

  uint64_t seed_;
  TDatabase& db_;
  std::mt19937 rng_;
  TDatabaseData data_;
  TFixedClock clock_{kToday.AddMinutes(8 * 60 + 30)};
  TSchedulingEngine engine_{clock_};
  TDataFilePlanStore store_{db_, clock_};
  TUndoControl undo_;
  std::vector<std::string> snapshots_;  // by snapshot number, up to Top
  std::map<std::string, std::pair<int, int>> counts_;  // by kind: tried, made
  TStepTotals totals_;
};

class HandSoak : public ::testing::TestWithParam<uint64_t> {
 protected:
  void TearDown() override { db.ForceCloseDatabase(); }
  TDatabase db;
};

TEST_P(HandSoak, TwoThousandRandomOperationsKeepThePlanSound) {
  TSoak soak(GetParam(), db);
  soak.Load();
  if (HasFatalFailure()) return;
  soak.Run();
}

INSTANTIATE_TEST_SUITE_P(Seeds, HandSoak, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace mirelo::test
