// The plan of a shop at 20,000 jobs going to and from its stores: saved to
// T_MNFINFO in one transaction and read back with the plan query through the
// real data file, and written to and read from an undo snapshot file (the
// read includes the Rebuild of every index that the undo ends with).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/database.h"
#include "datafile.h"
#include "model/linknodemanager.h"
#include "testsupport.h"

namespace {

using mirelo::TDateTimeEx;
using mirelo::TLinkNode;
using mirelo::TLinkNodeManager;

constexpr int kJobs = 20000;
constexpr int kDays = 92;
const int32_t kFirstDay = mirelo::DayNumberOf(2026, 10, 1);
constexpr int kResources = 40;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "bench_planio: %s\n", what.c_str());
  std::exit(1);
}

std::string ResId(int r) { return "RES" + std::to_string(100 + r); }

// A fixed plan: orders of one to three lines, lots of six to fourteen steps,
// most jobs placed, one in ten finished; remarks in Japanese on a third of
// the jobs, some with a line break or a character the code page folds.
void MakePlan(TLinkNodeManager& set) {
  static const char* const kRemarks[] = {"段取り注意", "材料支給品、検査成績書添付", "急ぎ 〜15時までに完了",
                                         "外注先: 東洋精工\n再検査あり", "寸法 φ25±0.05"};
  std::mt19937 rng(20000);
  auto pick = [&](int k) { return static_cast<int>(rng() % static_cast<unsigned>(k)); };
  std::vector<std::string> resources;
  for (int r = 0; r < kResources; ++r) resources.push_back(ResId(r));
  set.SetLaneResources(resources);
  int n = 0;
  for (int order = 0; n < kJobs; ++order) {
    const std::string odr = "26-" + std::to_string(10000 + order);
    const int lines = 1 + pick(3);
    for (int line = 1; line <= lines && n < kJobs; ++line) {
      const int lots = 1 + pick(3);
      for (int lot = 1; lot <= lots && n < kJobs; ++lot) {
        const int steps = 6 + pick(9);
        TDateTimeEx t = TDateTimeEx::FromDayNumber(kFirstDay + pick(kDays - 10)).AddMinutes(480 + 15 * pick(20));
        for (int step = 1; step <= steps && n < kJobs; ++step, ++n) {
          auto job = std::make_unique<TLinkNode>();
          job->ODR_ID = odr;
          job->DRW_ID = "DRW-" + std::to_string(line);
          job->CNT_ID = lot;
          job->MNF_ID = step * 10;
          job->SPC_ID = "26-J" + std::to_string(n);
          job->LNK_ID = "{" + std::to_string(rng()) + "-" + std::to_string(n) + "}";
          job->MNF_CT = 1 + pick(20);
          job->MNF_TM = 5 + pick(30);
          job->RESGRP_ID = "G" + std::to_string(pick(10));
          job->STS_FG = pick(10) == 0 ? 2 : pick(20) == 0 ? 1 : 0;
          if (pick(3) == 0) job->REMARK = kRemarks[pick(5)];
          if (pick(20) != 0) {
            job->RES_ID = ResId(pick(kResources));
            job->DN_FG = pick(5) == 0 ? 1 : 0;
            job->ST_TM = t;
            t = t.AddMinutes(30 + 5 * pick(40));
            job->ED_TM = t;
          } else {
            job->NewFlag = 1;
          }
          if (!set.Add(job)) Fail("duplicate job key");
        }
      }
    }
  }
  set.Rebuild();
}

// The orders and order lines that the plan's jobs belong to.
std::string OrderSql(const TLinkNodeManager& set) {
  std::set<std::string> orders;
  std::set<std::pair<std::string, std::string>> lines;
  for (const auto& [key, job] : set.Jobs()) {
    orders.insert(job->ODR_ID);
    lines.insert({job->ODR_ID, job->DRW_ID});
  }
  std::string sql;
  for (const std::string& o : orders) sql += "INSERT INTO T_ORDER (ODR_ID, STS_FG) VALUES ('" + o + "', 0);\n";
  for (const auto& [o, d] : lines)
    sql += "INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, STS_FG) VALUES ('" + o + "', '" + d + "', 0);\n";
  return sql;
}

struct Fixture {
  TLinkNodeManager plan;
  mirelo::TDatabase db;
  std::string snapshot;

  Fixture() {
    MakePlan(plan);
    std::string error;
    std::string file = mirelo::test::MakeDataFile("bench-planio", {OrderSql(plan)}, &error);
    if (file.empty()) Fail(error);
    error = db.OpenDatabase(file);
    if (!error.empty()) Fail(error);
    // The table holds the plan already, as it does when the board saves.
    if (!plan.Save(db, &error)) Fail(error);
    snapshot = mirelo::test::TestBinDir() + "t/bench-planio/1.txt";
    if (!plan.SaveToFile(snapshot, &error)) Fail(error);
  }
  ~Fixture() { db.ForceCloseDatabase(); }
};

Fixture& F() {
  static Fixture f;
  return f;
}

void BM_SavePlan(benchmark::State& state) {
  Fixture& f = F();
  std::string error;
  for (auto _ : state)
    if (!f.plan.Save(f.db, &error)) Fail(error);
  state.counters["jobs"] = static_cast<double>(f.plan.Count());
}
BENCHMARK(BM_SavePlan)->Unit(benchmark::kMillisecond);

void BM_ReadPlan(benchmark::State& state) {
  Fixture& f = F();
  TLinkNodeManager set;
  set.SetLaneResources({});
  std::string error;
  for (auto _ : state)
    if (!set.ReadPlan(f.db, &error)) Fail(error);
  if (set.Count() != f.plan.Count()) Fail("read " + std::to_string(set.Count()) + " jobs");
  state.counters["jobs"] = static_cast<double>(set.Count());
}
BENCHMARK(BM_ReadPlan)->Unit(benchmark::kMillisecond);

void BM_WriteSnapshot(benchmark::State& state) {
  Fixture& f = F();
  const std::string file = mirelo::test::TestBinDir() + "t/bench-planio/2.txt";
  std::string error;
  for (auto _ : state)
    if (!f.plan.SaveToFile(file, &error)) Fail(error);
  state.counters["jobs"] = static_cast<double>(f.plan.Count());
  state.counters["bytes"] = static_cast<double>(mirelo::test::ReadFileBytes(file).size());
}
BENCHMARK(BM_WriteSnapshot)->Unit(benchmark::kMillisecond);

void BM_ReadSnapshot(benchmark::State& state) {
  Fixture& f = F();
  TLinkNodeManager set;
  std::vector<std::string> resources;
  for (int r = 0; r < kResources; ++r) resources.push_back(ResId(r));
  set.SetLaneResources(resources);
  std::string error;
  for (auto _ : state)
    if (!set.LoadFromFile(f.snapshot, &error)) Fail(error);
  if (set.Count() != f.plan.Count()) Fail("read " + std::to_string(set.Count()) + " jobs");
  state.counters["jobs"] = static_cast<double>(set.Count());
}
BENCHMARK(BM_ReadSnapshot)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
