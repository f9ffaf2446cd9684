// The hand operations of the board on a shop of 20,000 open jobs (shopgen,
// without history, read from a real data file): a move that pushes about
// twenty jobs, a time split, a quantity split, and the merge of each split.
// Each is timed alone (job numbers drawn from the data file included) and
// together with the one undo snapshot the board pushes after it. Between
// iterations the plan is put back from a text file, untimed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/database.h"
#include "datafile.h"
#include "engine/checkjobset.h"
#include "engine/fixtoggles.h"
#include "engine/planstore.h"
#include "engine/schedulingengine.h"
#include "model/databasedata.h"
#include "model/linknode.h"
#include "model/linknodemanager.h"
#include "model/undocontrol.h"
#include "shopgen/shopgen.h"
#include "testsupport.h"

namespace {

using namespace mirelo;

constexpr int kJobs = 20000;
const TDateTimeEx kToday = TDateTimeEx::FromParts(2026, 12, 14);

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "bench_handops: %s\n", what.c_str());
  std::exit(1);
}

// A job by its key, looked up again after every restore.
TLinkNode* Job(TDatabaseData& data, const std::string& key) {
  auto found = data.LinkNodeManager.Jobs().find(key);
  if (found == data.LinkNodeManager.Jobs().end()) Fail("no job " + key);
  return found->second.get();
}

struct TSetUp {
  TDatabase db;
  TDatabaseData data;
  TFixedClock clock{kToday.AddMinutes(8 * 60)};
  TSchedulingEngine engine{clock};
  TDataFilePlanStore store{db, clock};
  TUndoControl undo;
  std::string base;  // the plan as loaded, to put back between iterations
  // The jobs each operation works on, by key, and the move's target.
  std::string moveJob, moveRes, timeJob, lotJob;
  TDateTimeEx moveAt;
  int moveLane = 0;
  int pushed = 0;

  TSetUp() {
    shopgen::TShopParams params;
    params.jobs = kJobs;
    params.today = kToday.YYYYMMDD();
    params.history = false;
    std::string error;
    const std::string file = test::MakeDataFile("bench-handops", {shopgen::GenerateShop(params)}, &error);
    if (file.empty()) Fail(error);
    if (!(error = db.OpenDatabase(file)).empty()) Fail(error);
    if (data.ReadResource(db) != 1 || data.ReadResGroup(db) != 1 || data.ReadOrder(db) != 1 ||
        data.BuildTime(db, kToday.AddDays(-180), kToday.AddDays(365)) != 1)
      Fail(data.LastError());
    if (!data.LinkNodeManager.ReadPlan(db, &error)) Fail(error);
    engine.SetPlanStore(&store);
    base = test::FreshFolder("bench-handops-plan") + "base.txt";
    if (!data.LinkNodeManager.SaveToFile(base, &error)) Fail(error);
    if (!undo.SetDirectory(test::FreshFolder("bench-handops-undo"))) Fail("no undo folder");
    PickMove();
    PickTimeSplit();
    PickLot();
  }
  ~TSetUp() { db.ForceCloseDatabase(); }

  void Restore() {
    std::string error;
    if (!data.LinkNodeManager.LoadFromFile(base, &error)) Fail(error);
  }

  // Placed jobs of the resource chains, in chain order.
  std::vector<std::vector<TLinkNode*>> Chains() {
    std::vector<std::vector<TLinkNode*>> chains;
    data.LinkNodeManager.ResourceNodes.ForEachChain([&](const std::string&, int, TLinkNode* head) {
      chains.emplace_back();
      for (TLinkNode* job = head->ResNext; job; job = job->ResNext) chains.back().push_back(job);
    });
    return chains;
  }

  // A drop onto the start of a job of a busy chain, by a job 25 places
  // further on, that pushes closest to twenty jobs: tried on stretches of
  // the busiest chains, each try put back.
  void PickMove() {
    std::vector<std::pair<std::string, std::string>> tries;  // target, mover
    for (const auto& chain : Chains())
      for (size_t i = 10; chain.size() >= 60 && i + 25 < chain.size() && tries.size() < 60; i += chain.size() / 5)
        tries.push_back({TLinkNodeManager::MakeKey(*chain[i]), TLinkNodeManager::MakeKey(*chain[i + 25])});
    int best = -1;
    for (const auto& [targetKey, moverKey] : tries) {
      TLinkNode* target = Job(data, targetKey);
      const std::string res = target->RES_ID;
      const TDateTimeEx at = target->ST_TM;
      std::vector<std::pair<std::string, int64_t>> before;
      for (TLinkNode* j = target; j && before.size() < 25; j = j->ResNext)
        before.push_back({TLinkNodeManager::MakeKey(*j), j->ST_TM.Ms()});
      if (engine.MoveJob(nullptr, data, false, target->DN_FG, at, res, Job(data, moverKey))) {
        int moved = 0;
        for (const auto& [key, st] : before) moved += Job(data, key)->ST_TM.Ms() != st;
        if (best < 0 || std::abs(moved - 20) < std::abs(best - 20)) {
          best = moved;
          moveJob = moverKey;
          moveRes = res;
          moveAt = at;
          moveLane = target->DN_FG;
        }
      }
      Restore();
      if (best == 20) break;
    }
    if (best < 0) Fail("no move to time");
    pushed = best;
  }

  // A job of an hour or more in the middle of a busy chain, alone in its
  // link group and in an order line without finished jobs, so that the
  // merge takes its split back; split in its middle.
  void PickTimeSplit() {
    const TLinkNodeManager& jobs = data.LinkNodeManager;
    for (const auto& chain : Chains())
      for (size_t i = chain.size() / 2; i < chain.size(); ++i) {
        TLinkNode* job = chain[i];
        int members = 0;
        jobs.Linker.ForEachMember(job, [&members](TLinkNode*) { ++members; });
        if (MinutesBetween(job->ST_TM, job->ED_TM) >= 60 && job->STS_FG == STS_NOT_STARTED && members == 1 &&
            !jobs.Orders.HasFinished(job) && job->DTL_ID == 0) {
          timeJob = TLinkNodeManager::MakeKey(*job);
          return;
        }
      }
    Fail("no job to split in time");
  }

  // The first step of the only lot of an order line: five or more steps of
  // one quantity of at least two pieces, all placed, none begun; its lot
  // split gives a second lot that a merge in it takes back.
  void PickLot() {
    const auto& map = data.LinkNodeManager.Jobs();
    for (auto it = map.begin(); it != map.end();) {
      std::vector<TLinkNode*> line;
      const TLinkNode& first = *it->second;
      for (; it != map.end() && it->second->ODR_ID == first.ODR_ID && it->second->DRW_ID == first.DRW_ID; ++it)
        line.push_back(it->second.get());
      bool fits = line.size() >= 5 && first.MNF_CT >= 2;
      for (TLinkNode* j : line)
        fits = fits && j->SameLot(first) && j->MNF_CT == first.MNF_CT && j->STS_FG == 0 && !j->RES_ID.empty();
      if (fits) {
        lotJob = TLinkNodeManager::MakeKey(first);
        return;
      }
    }
    Fail("no lot to split");
  }
};

TSetUp& S() {
  static TSetUp s;
  return s;
}

// Runs `prepare` untimed, then `op` (and the snapshot) timed, then puts the
// plan back untimed.
void Run(benchmark::State& state, bool snapshot, const std::function<void()>& prepare,
         const std::function<bool()>& op) {
  TSetUp& s = S();
  for (auto _ : state) {
    state.PauseTiming();
    prepare();
    state.ResumeTiming();
    if (!op()) Fail("the operation failed: " + s.engine.HandError());
    if (snapshot && !s.undo.Push(s.data.LinkNodeManager)) Fail(s.undo.LastError());
    state.PauseTiming();
    if (!CheckJobSet(s.data.LinkNodeManager).empty()) Fail("the plan lost its structure");
    s.Restore();
    if (snapshot && !s.undo.Reset(s.data.LinkNodeManager)) Fail(s.undo.LastError());
    state.ResumeTiming();
  }
  state.counters["jobs"] = static_cast<double>(s.data.LinkNodeManager.Count());
}

void Nothing() {}

bool Move() {
  TSetUp& s = S();
  return s.engine.MoveJob(nullptr, s.data, false, s.moveLane, s.moveAt, s.moveRes, Job(s.data, s.moveJob));
}
TDateTimeEx Middle(const TLinkNode& job) {
  return job.ST_TM.AddMinutes(MinutesBetween(job.ST_TM, job.ED_TM) / 2);
}
bool TimeSplit() {
  TSetUp& s = S();
  TLinkNode* job = Job(s.data, s.timeJob);
  return s.engine.SplitByTime(nullptr, s.data, Middle(*job), job);
}
bool QuantitySplit() {
  TSetUp& s = S();
  TLinkNode* job = Job(s.data, s.lotJob);
  return s.engine.SplitByQuantity(nullptr, s.data, job, job->MNF_CT / 2, job->MNF_CT - job->MNF_CT / 2);
}
bool MergeParts() {
  TSetUp& s = S();
  return s.engine.MergeJob(nullptr, s.data, Job(s.data, s.timeJob));
}
// The lot split before: its new lot is the only other lot of the line.
bool MergeLots() {
  TSetUp& s = S();
  TLinkNode* job = Job(s.data, s.lotJob);
  return s.engine.MergeJob(nullptr, s.data, job);
}
void SplitInTime() {
  if (!TimeSplit()) Fail("no time split to merge");
}
void SplitLot() {
  if (!QuantitySplit()) Fail("no lot split to merge");
}

void BM_MoveWithPush(benchmark::State& state) {
  Run(state, state.range(0) != 0, Nothing, Move);
  state.counters["pushed"] = S().pushed;
}
void BM_SplitByTime(benchmark::State& state) { Run(state, state.range(0) != 0, Nothing, TimeSplit); }
void BM_SplitByQuantity(benchmark::State& state) { Run(state, state.range(0) != 0, Nothing, QuantitySplit); }
void BM_MergeParts(benchmark::State& state) { Run(state, state.range(0) != 0, SplitInTime, MergeParts); }
void BM_MergeLots(benchmark::State& state) { Run(state, state.range(0) != 0, SplitLot, MergeLots); }
void BM_Snapshot(benchmark::State& state) { Run(state, true, Nothing, [] { return true; }); }
// What the splits spend outside the job set: one job number drawn from the
// data file (its own committed transaction); and the rebuild of every index
// that the splits and merges end with.
void BM_DrawJobNumber(benchmark::State& state) {
  TSetUp& s = S();
  for (auto _ : state)
    if (!s.store.NewJobIDs(1).Ok()) Fail("no job number");
}
void BM_Rebuild(benchmark::State& state) {
  TSetUp& s = S();
  for (auto _ : state) s.data.LinkNodeManager.Rebuild();
}

// A session of 1,000 gestures on the plan, each followed by its undo
// snapshot, with an automatic allocation every 100: moves later on the
// job's own resource, time splits in the middle, quantity splits in half,
// merges and fixing toggles, on jobs picked at random (seeded). Reports the
// snapshot folder's size at the end and the snapshot times.
void BM_SessionOf1000(benchmark::State& state) {
  TSetUp& s = S();
  for (auto _ : state) {
    s.Restore();
    const std::string folder = test::FreshFolder("bench-handops-session");
    if (!s.undo.SetDirectory(folder) || !s.undo.Reset(s.data.LinkNodeManager)) Fail(s.undo.LastError());
    std::vector<double> pushMs;
    uint64_t seed = 12345;
    auto next = [&seed](uint64_t n) {
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      return (seed >> 33) % n;
    };
    for (int i = 0; i < 1000; ++i) {
      if (i % 100 == 99) {
        s.engine.AutoAllocate(nullptr, s.data, nullptr);
      } else {
        std::vector<TLinkNode*> placed;
        for (const auto& [key, job] : s.data.LinkNodeManager.Jobs())
          if (!job->RES_ID.empty() && job->STS_FG < STS_FINISHED) placed.push_back(job.get());
        TLinkNode* job = placed[next(placed.size())];
        switch (i % 5) {
          case 0:
            s.engine.MoveJob(nullptr, s.data, false, job->DN_FG, job->ST_TM.AddMinutes(int64_t(next(3 * 1440))),
                             job->RES_ID, job);
            break;
          case 1:
            s.engine.SplitByTime(nullptr, s.data, Middle(*job), job);
            break;
          case 2:
            s.engine.MergeJob(nullptr, s.data, job);
            break;
          case 3:
            s.engine.SplitByQuantity(nullptr, s.data, job, job->MNF_CT / 2, job->MNF_CT - job->MNF_CT / 2);
            break;
          default:
            ToggleFix(s.data.LinkNodeManager, job);
        }
      }
      const auto t0 = std::chrono::steady_clock::now();
      if (!s.undo.Push(s.data.LinkNodeManager)) Fail(s.undo.LastError());
      pushMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) bytes += entry.file_size();
    std::sort(pushMs.begin(), pushMs.end());
    state.counters["folder_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["push_median_ms"] = pushMs[pushMs.size() / 2];
    state.counters["push_p90_ms"] = pushMs[pushMs.size() * 9 / 10];
    state.counters["push_max_ms"] = pushMs.back();
  }
  s.Restore();
}
BENCHMARK(BM_SessionOf1000)->Iterations(1)->Unit(benchmark::kSecond);

// Argument 0: the operation alone; 1: with the undo snapshot after it.
BENCHMARK(BM_MoveWithPush)->Arg(0)->Arg(1)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitByTime)->Arg(0)->Arg(1)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitByQuantity)->Arg(0)->Arg(1)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeParts)->Arg(0)->Arg(1)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeLots)->Arg(0)->Arg(1)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Snapshot)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawJobNumber)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rebuild)->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
