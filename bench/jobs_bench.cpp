// The job set at a shop's size and beyond: Rebuild (every index and the
// lanes) and loading (Add under the job key), over a plan shaped like a real
// one: orders of a few lines, lots of about ten steps, one resource per 500
// jobs (40 at 20,000) with day and night work over a quarter year, each
// in-house resource running one job at a time, outside resources taking
// overlapping jobs, and link groups shared by neighbouring jobs. Each runs at
// 5,000 to 80,000 jobs, doubling; the report ends with the growth per
// doubling (x2.0 is linear).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "doubling.h"
#include "model/linknodemanager.h"

namespace {

using mirelo::TDateTimeEx;
using mirelo::TLinkNode;
using mirelo::TLinkNodeManager;

constexpr int kDays = 92;
const int32_t kFirstDay = mirelo::DayNumberOf(2026, 10, 1);

std::string ResId(int r) { return "RES" + std::to_string(100 + r); }

// A larger plan is a larger shop: more resources, the same load on each.
int ResourcesFor(int jobs) { return std::max(10, jobs / 500); }

std::vector<std::string> Resources(int jobs) {
  std::vector<std::string> ids;
  for (int r = 0; r < ResourcesFor(jobs); ++r) ids.push_back(ResId(r));
  return ids;
}

// Jobs in a fixed pseudo-random plan; the same n always gives the same jobs.
std::vector<std::unique_ptr<TLinkNode>> MakePlan(int n) {
  std::mt19937 rng(static_cast<unsigned>(n));
  auto pick = [&](int k) { return static_cast<int>(rng() % static_cast<unsigned>(k)); };
  std::vector<std::unique_ptr<TLinkNode>> jobs;
  jobs.reserve(static_cast<size_t>(n));
  const int resources = ResourcesFor(n);
  // When each resource is free again; every tenth resource is an outside one.
  std::vector<TDateTimeEx> freeAt(static_cast<size_t>(resources), TDateTimeEx::FromDayNumber(kFirstDay));
  std::string lastLink;
  for (int order = 0; static_cast<int>(jobs.size()) < n; ++order) {
    const std::string odr = "26-" + std::to_string(10000 + order);
    const int lines = 1 + pick(3);
    for (int line = 1; line <= lines; ++line) {
      const int lots = 1 + pick(3);
      for (int lot = 1; lot <= lots; ++lot) {
        const int steps = 6 + pick(9);
        TDateTimeEx t = TDateTimeEx::FromDayNumber(kFirstDay + pick(kDays - 10)).AddMinutes(480 + 15 * pick(20));
        for (int step = 1; step <= steps && static_cast<int>(jobs.size()) < n; ++step) {
          auto job = std::make_unique<TLinkNode>();
          job->ODR_ID = odr;
          job->DRW_ID = "DRW-" + std::to_string(line);
          job->CNT_ID = lot;
          job->MNF_ID = step * 10;
          job->SPC_ID = "26-J" + std::to_string(jobs.size());
          // One job in ten shares the group of the job before it (processed together).
          job->LNK_ID = pick(10) == 0 && !lastLink.empty() ? lastLink
                                                             : "{" + std::to_string(rng()) + "-" + std::to_string(jobs.size()) + "}";
          lastLink = job->LNK_ID;
          job->MNF_CT = 1 + pick(20);
          job->MNF_TM = 5 + pick(30);
          job->RESGRP_ID = "G" + std::to_string(pick(10));
          job->STS_FG = pick(10) == 0 ? 2 : pick(20) == 0 ? 1 : 0;
          if (pick(20) != 0) {
            const int r = pick(resources);
            job->RES_ID = ResId(r);
            job->DN_FG = pick(5) == 0 ? 1 : 0;
            if (r % 10 != 0 && freeAt[static_cast<size_t>(r)] > t) t = freeAt[static_cast<size_t>(r)];
            job->ST_TM = t;
            t = t.AddMinutes(30 + 5 * pick(40));
            job->ED_TM = t;
            freeAt[static_cast<size_t>(r)] = t;
            t = t.AddMinutes(pick(120));
          }
          jobs.push_back(std::move(job));
        }
      }
    }
  }
  return jobs;
}

// 5,000 to 80,000 jobs, each size twice the one before.
void Doublings(benchmark::internal::Benchmark* b) {
  for (int n = 5000; n <= 80000; n *= 2) b->Arg(n);
}

void Load(TLinkNodeManager& set, int n) {
  set.SetLaneResources(Resources(n));
  for (auto& job : MakePlan(n)) {
    if (!set.Add(job)) std::abort();
  }
}

void BM_Rebuild(benchmark::State& state) {
  TLinkNodeManager set;
  Load(set, static_cast<int>(state.range(0)));
  set.Rebuild();
  for (auto _ : state) {
    set.Rebuild();
    benchmark::DoNotOptimize(set.Accum.GetLanes(ResId(0)));
  }
  state.counters["jobs"] = static_cast<double>(set.Count());
}
BENCHMARK(BM_Rebuild)->Apply(Doublings)->Unit(benchmark::kMillisecond);

// The floor under Rebuild: one walk over every job in key order (UnlinkAll,
// which after the first round finds nothing to unlink). Its growth from
// 5,000 to 80,000 jobs is what the memory of a larger plan costs by itself,
// apart from any index.
void BM_UnlinkAll(benchmark::State& state) {
  TLinkNodeManager set;
  Load(set, static_cast<int>(state.range(0)));
  set.Rebuild();
  for (auto _ : state) set.UnlinkAll();
}
BENCHMARK(BM_UnlinkAll)->Apply(Doublings)->Unit(benchmark::kMillisecond);

// Laying out the lanes again, as every hand move does.
void BM_BuildLanes(benchmark::State& state) {
  TLinkNodeManager set;
  Load(set, static_cast<int>(state.range(0)));
  set.Rebuild();
  for (auto _ : state) set.BuildLanes();
}
BENCHMARK(BM_BuildLanes)->Apply(Doublings)->Unit(benchmark::kMillisecond);

// Loading: every job stored under its key, then the first Rebuild.
void BM_LoadAndRebuild(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto plan = MakePlan(n);
    TLinkNodeManager set;
    set.SetLaneResources(Resources(n));
    state.ResumeTiming();
    for (auto& job : plan) {
      if (!set.Add(job)) std::abort();
    }
    set.Rebuild();
    state.PauseTiming();
    set.DeleteAll();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadAndRebuild)->Apply(Doublings)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return mirelo::bench::RunWithDoubling(argc, argv); }
