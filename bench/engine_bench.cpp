// The automatic allocation on generated shops of 5,000 to 40,000 jobs,
// loaded through the cache from a real data file as the planning board
// loads it (loading not counted): time per run, the peak heap the run
// needed above what the loaded cache holds, the lots placed and not placed,
// and the plan checker's faults after a run (not timed; must be 0). Beside
// it, the literal reference engine of the tests at 5,000 jobs, which must
// give the same plan.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/database.h"
#include "datafile.h"
#include "engine/checkplan.h"
#include "engine/schedulingengine.h"
#include "heappeak.h"
#include "model/databasedata.h"
#include "model/linknode.h"
#include "model/linknodemanager.h"
#include "refengine.h"
#include "shopgen/shopgen.h"

namespace {

using namespace mirelo;

// The shop's present day, and the moment of the run on it.
const char kToday[] = "20261214";
const TDateTimeEx kNow = TDateTimeEx::FromParts(2026, 12, 14, 8, 30);

// A shop loaded as the board loads it, and its jobs as loaded, to put back
// before each run.
struct TLoadedShop {
  std::unique_ptr<TDatabaseData> data = std::make_unique<TDatabaseData>();
  std::vector<std::string> jobs;
  std::string error;
};

bool Load(int jobs, TLoadedShop& shop) {
  shopgen::TShopParams params;
  params.jobs = jobs;
  params.today = kToday;
  // Finished orders and actual results do not reach the plan; leaving them
  // out only makes the file sooner.
  params.history = false;
  const std::string file =
      test::MakeDataFile("bench-engine-" + std::to_string(jobs), {shopgen::GenerateShop(params)}, &shop.error);
  if (file.empty()) return false;
  TDatabase db;
  shop.error = db.OpenDatabase(file);
  if (!shop.error.empty()) return false;
  TDatabaseData& data = *shop.data;
  const TDateTimeEx today = TDateTimeEx(kToday);
  const bool read = data.ReadResource(db) == 1 && data.ReadResGroup(db) == 1 && data.ReadOrder(db) == 1 &&
                    data.BuildTime(db, today.AddDays(-180), today.AddDays(365)) == 1 &&
                    data.LinkNodeManager.ReadPlan(db, &shop.error);
  if (!read && shop.error.empty()) shop.error = data.LastError();
  db.ForceCloseDatabase();
  for (const auto& [key, job] : data.LinkNodeManager.Jobs()) shop.jobs.push_back(job->ToLine());
  return read;
}

TLoadedShop& Shop(int jobs) {
  static std::map<int, TLoadedShop> shops;
  auto found = shops.find(jobs);
  if (found != shops.end()) return found->second;
  TLoadedShop& shop = shops[jobs];
  if (!Load(jobs, shop)) std::fprintf(stderr, "shop of %d jobs: %s\n", jobs, shop.error.c_str());
  return shop;
}

// The jobs back as loaded, their indexes rebuilt.
void PutBack(TLoadedShop& shop) {
  size_t i = 0;
  for (const auto& [key, job] : shop.data->LinkNodeManager.Jobs()) job->FromLine(shop.jobs[i++]);
  shop.data->LinkNodeManager.Rebuild();
}

// One checked run after the timed ones: the faults the checker finds.
size_t CheckedRun(TLoadedShop& shop, TSchedulingEngine& engine) {
  PutBack(shop);
  TPlanRecorder record;
  engine.SetHooks(&record);
  engine.AutoAllocate(nullptr, *shop.data);
  engine.SetHooks(nullptr);
  const std::vector<std::string> faults = CheckPlan(*shop.data, record);
  for (size_t i = 0; i < faults.size() && i < 5; ++i) std::fprintf(stderr, "  %s\n", faults[i].c_str());
  return faults.size();
}

void BM_AutoAllocate(benchmark::State& state) {
  TLoadedShop& shop = Shop(static_cast<int>(state.range(0)));
  if (!shop.error.empty()) {
    state.SkipWithError(shop.error.c_str());
    return;
  }
  TFixedClock clock(kNow);
  TSchedulingEngine engine(clock);
  TAllocReport report;
  size_t peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    PutBack(shop);
    const bench::THeapPeak heap;
    state.ResumeTiming();
    benchmark::DoNotOptimize(engine.AutoAllocate(nullptr, *shop.data, &report));
    state.PauseTiming();
    peak = std::max(peak, heap.Bytes());
    state.ResumeTiming();
  }
  state.counters["jobs"] = static_cast<double>(shop.jobs.size());
  state.counters["lots_placed"] = report.LotsPlaced;
  state.counters["lots_not_placed"] = report.LotsFailed;
  state.counters["fixed_not_kept"] = static_cast<double>(report.Failures.size() - report.LotsFailed);
  state.counters["peak_heap_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["faults"] = static_cast<double>(CheckedRun(shop, engine));
}
BENCHMARK(BM_AutoAllocate)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The literal reference engine on the same shop, and whether its plan is the
// engine's.
void BM_ReferenceEngine(benchmark::State& state) {
  TLoadedShop& shop = Shop(static_cast<int>(state.range(0)));
  if (!shop.error.empty()) {
    state.SkipWithError(shop.error.c_str());
    return;
  }
  size_t peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    PutBack(shop);
    const bench::THeapPeak heap;
    state.ResumeTiming();
    test::TRefEngine reference(kNow);
    benchmark::DoNotOptimize(reference.AutoAllocate(*shop.data));
    state.PauseTiming();
    peak = std::max(peak, heap.Bytes());
    state.ResumeTiming();
  }
  std::vector<std::string> referencePlan;
  for (const auto& [key, job] : shop.data->LinkNodeManager.Jobs()) referencePlan.push_back(job->ToLine());
  PutBack(shop);
  TFixedClock clock(kNow);
  TSchedulingEngine engine(clock);
  engine.AutoAllocate(nullptr, *shop.data);
  std::vector<std::string> enginePlan;
  for (const auto& [key, job] : shop.data->LinkNodeManager.Jobs()) enginePlan.push_back(job->ToLine());
  state.counters["jobs"] = static_cast<double>(shop.jobs.size());
  state.counters["peak_heap_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["same_plan"] = referencePlan == enginePlan ? 1 : 0;
}
BENCHMARK(BM_ReferenceEngine)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
