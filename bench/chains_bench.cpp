// Operating-time chains at a real shop's size: 30 resources, 546 days of
// frames (about 1,100 a chain), 20,000 jobs in lots of four placed the way the
// scheduling engine does (backward fits per group member, forward trials
// pushed and popped per member, the winner occupied inside the lot's
// transaction, commit or rollback per lot, RestoreAll at the end), on the real
// chains and on the reference model of the tests. Reports time per run, the
// peak heap the run needed, and a checksum of the placements that must be
// the same for both models at one size.
//
// Arguments: size in sixteenths of the full shop (days and jobs scale, the 30
// resources stay), and how many times each forward trial is repeated (memory
// must not grow with rolled-back trials). The report ends with the growth
// per doubling of the size.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "doubling.h"
#include "heappeak.h"
#include "refchains.h"
#include "model/timemanager.h"

namespace {

using mirelo::TDateTimeEx;

constexpr int kResources = 30;
constexpr int kGroups = 10;  // three members each; lots of one group compete for them
constexpr int kFullDays = 546;
constexpr int kFullJobs = 20000;
constexpr int kJobsPerLot = 4;
const int kFirstDay = mirelo::DayNumberOf(2026, 6, 18);  // 180 days before "today"

struct Job {
  int group;
  int minutes;
};
struct Lot {
  TDateTimeEx earliest;  // earliest start of the order line
  TDateTimeEx due;       // midnight after the due day
  std::vector<Job> jobs;
};
struct Shop {
  int days;
  std::vector<std::string> resources;
  std::vector<Lot> lots;
};

// Working days Monday to Friday: 08:00-12:00, 13:00-17:00, 17:30-19:30.
Shop MakeShop(int sixteenths) {
  Shop shop;
  shop.days = kFullDays * sixteenths / 16;
  for (int r = 0; r < kResources; ++r) shop.resources.push_back("R" + std::to_string(100 + r));
  std::mt19937 rng(4242);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const int today = kFirstDay + shop.days * 180 / kFullDays;
  const int lastStart = kFirstDay + shop.days - shop.days * 60 / kFullDays - 1;
  const int lots = kFullJobs * sixteenths / 16 / kJobsPerLot;
  for (int i = 0; i < lots; ++i) {
    Lot lot;
    int day = uniform(today, lastStart);
    lot.earliest = TDateTimeEx::FromDayNumber(day).AddMinutes(uniform(0, 1439));
    lot.due = TDateTimeEx::FromDayNumber(day + uniform(10, 40) + 1);
    for (int j = 0; j < kJobsPerLot; ++j) lot.jobs.push_back({uniform(0, kGroups - 1), uniform(30, 300)});
    shop.lots.push_back(lot);
  }
  return shop;
}

template <class Manager>
void BuildFrames(Manager& tm, const Shop& shop) {
  tm.Clear();
  for (const std::string& res : shop.resources)
    for (int d = 0; d < shop.days; ++d) {
      const int day = kFirstDay + d;
      if ((day + 5) % 7 >= 5) continue;  // day 0 was a Saturday: no work on weekends
      const TDateTimeEx midnight = TDateTimeEx::FromDayNumber(day);
      for (auto [minute, length] : {std::pair{480, 240}, {780, 240}, {1050, 120}}) {
        auto* frame = tm.Add(res, 0, midnight.AddMinutes(minute), length);
        frame->RES_CG = 4000;
        frame->TTL_ID = "G1";
      }
    }
}

struct Outcome {
  long placed = 0;
  long trials = 0;
  uint32_t checksum = 0;
};

// One engine run over every lot, as the scheduling engine drives the chains.
template <class Manager>
Outcome PlaceAll(Manager& tm, const Shop& shop, int repeat) {
  Outcome out;
  std::vector<std::string> lines;
  std::vector<TDateTimeEx> backStart(kJobsPerLot);
  for (const Lot& lot : shop.lots) {
    // Backward: the latest start of each job on the member that starts latest.
    TDateTimeEx latest = lot.due;
    for (int j = kJobsPerLot - 1; j >= 0; --j) {
      const Job& job = lot.jobs[size_t(j)];
      TDateTimeEx best;
      for (int m = 0; m < 3; ++m) {
        auto* head = tm.GetChain(shop.resources[size_t(job.group * 3 + m)], 0);
        auto* f = head->Last()->FindBefore(latest);
        TDateTimeEx l = latest, start, end;
        if (f && f->FitBackward(job.minutes, l, start, end) && start > best) best = start;
      }
      backStart[size_t(j)] = best;
      if (best.Ms() != 0) latest = best;
    }
    // Forward: each job on the member that ends it earliest, no earlier than its latest start.
    TDateTimeEx earliest = lot.earliest;
    bool ok = true;
    for (int j = 0; ok && j < kJobsPerLot; ++j) {
      const Job& job = lot.jobs[size_t(j)];
      if (backStart[size_t(j)] > earliest) earliest = backStart[size_t(j)];
      int winner = -1;
      TDateTimeEx bestEnd = TDateTimeEx::FromDayNumber(999999), winnerStart;
      for (int m = 0; m < 3; ++m) {
        auto* head = tm.GetChain(shop.resources[size_t(job.group * 3 + m)], 0);
        for (int k = 0; k < repeat; ++k) {
          TDateTimeEx e = earliest, start, end;
          auto* f = head->FindAtOrAfter(e);
          if (!f) continue;
          ++out.trials;
          head->PushChain();
          bool placed = f->AllocateForward(job.minutes, e, start, end, nullptr);
          head->PopChain();
          if (placed && end < bestEnd) {
            bestEnd = end;
            winner = m;
            winnerStart = start;
          }
        }
      }
      ok = winner >= 0;
      if (!ok) break;
      auto* head = tm.GetChain(shop.resources[size_t(job.group * 3 + winner)], 0);
      TDateTimeEx e = winnerStart, start, end;
      auto* f = head->FindAtOrAfter(e);
      tm.BeginTrans(head);
      lines.clear();
      ok = f && f->AllocateForward(job.minutes, e, start, end, &lines);
      if (ok) {
        earliest = end;
        out.checksum = out.checksum * 31 + uint32_t(start.MinuteKey() ^ (end.MinuteKey() << 7)) + uint32_t(winner);
      }
    }
    if (ok) {
      tm.CommitTrans();
      out.placed += kJobsPerLot;
    } else {
      tm.RollbackTrans();
    }
  }
  tm.RestoreAll();
  return out;
}

template <class Manager>
void RunShop(benchmark::State& state) {
  const Shop shop = MakeShop(int(state.range(0)));
  const int repeat = int(state.range(1));
  Outcome out;
  size_t peak = 0;
  for (auto _ : state) {
    const mirelo::bench::THeapPeak heap;
    {
      Manager tm;
      BuildFrames(tm, shop);
      out = PlaceAll(tm, shop, repeat);
    }
    peak = heap.Bytes();
  }
  state.counters["days"] = shop.days;
  state.counters["jobs"] = double(shop.lots.size() * kJobsPerLot);
  state.counters["placed"] = double(out.placed);
  state.counters["trials"] = double(out.trials);
  state.counters["peak_MB"] = double(peak) / (1024.0 * 1024.0);
  state.counters["checksum"] = double(out.checksum);
}

void FastChains(benchmark::State& state) { RunShop<mirelo::TTimeManager>(state); }
void ReferenceChains(benchmark::State& state) { RunShop<mirelo::ref::RefManager>(state); }

// Up to four times the shop (32 and 64 sixteenths), since growth turns
// worse than linear past the full size.
BENCHMARK(FastChains)
    ->ArgsProduct({{1, 2, 4, 8, 16, 32, 64}, {1}})
    ->Args({16, 4})
    ->Args({4, 4})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ReferenceChains)->ArgsProduct({{1, 2, 4}, {1}})->Args({4, 4})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return mirelo::bench::RunWithDoubling(argc, argv); }
