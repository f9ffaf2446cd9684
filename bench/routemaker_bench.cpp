// The routing of one order line on a shopgen shop (20,000 open jobs with
// its years of history), read through dbbridge.so: a line of 10 steps by
// 10 lots added to the shop, read into the manager; read, edited and
// saved (the rewrite of its 100 rows with the roll-up, committed); and the
// save alone after a read and an edit that are not counted. Real time is
// what counts: the commit waits for the disk.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "actualsshop.h"
#include "core/database.h"
#include "core/query.h"
#include "core/sqlhelpers.h"
#include "core/textformat.h"
#include "core/valstorecall.h"
#include "logic/linknode2manager.h"
#include "logic/saverouting.h"

namespace {

using namespace mirelo;
using routemaker::SaveRouting;
using routemaker::TLinkNode2;
using routemaker::TLinkNode2Manager;
using routemaker::TRoutingSaveResult;

using bench::Fail;
using bench::Value;

constexpr int kSteps = 10;
constexpr int kLots = 10;
const std::string kOrder = "BENCH-ROUTING";
const std::string kLine = "BENCH-LINE";

void Exec(TDatabase& db, const std::string& sql) {
  TQuery q(&db);
  if (!q.ExecuteSQL(sql)) Fail(q.GetLastError());
}

struct Fixture {
  Fixture() {
    store.SetValue("USER_NAME", "BENCH");
    bench::OpenShop(db, "bench_routemaker");
    if (Value(db, "SELECT COUNT(*) AS N FROM T_ORDER WHERE ODR_ID = " + QuoteSql(kOrder), "N") == "0") AddLine();
    jobs = Value(db, "SELECT COUNT(*) AS N FROM T_MNFINFO", "N");
    actuals = Value(db, "SELECT COUNT(*) AS N FROM T_MNFDATA", "N");
  }

  // The line's jobs: one link group per job, every step in every lot, the
  // shop's own resource groups.
  void AddLine() {
    std::vector<std::string> groups;
    TQuery q(&db);
    if (!q.OpenRecordSet("SELECT RESGRP_ID FROM M_RESGROUP ORDER BY RESGRP_ID")) Fail(q.GetLastError());
    for (; !q.IsEOF() && groups.size() < kSteps; q.MoveNext()) groups.push_back(q.Fetch("RESGRP_ID"));
    if (groups.empty()) Fail("the shop has no resource group");
    q.CheckIndex();
    if (!db.BeginTrans()) Fail(db.GetLastError());
    Exec(db, Format("INSERT INTO T_ORDER (ODR_ID, PR_NM, STS_FG) VALUES (%s, 'bench', 0)", {QuoteSql(kOrder)}));
    Exec(db, Format("INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, QTY_CT, IND_FG, STS_FG) VALUES (%s, %s, "
                    "'bench', %d, 1, 0)",
                    {QuoteSql(kOrder), QuoteSql(kLine), kLots * 5}));
    for (int lot = 0; lot < kLots; ++lot) {
      for (int step = 0; step < kSteps; ++step) {
        const std::string key = Format("%d-%d", {lot, step});
        Exec(db, Format("INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, "
                        "MNF_TM, RESGRP_ID, STS_FG, RLT_FG) VALUES (%s, %s, %d, %d, 0, %s, %s, 5, 30, %s, 0, 0)",
                        {QuoteSql(kOrder), QuoteSql(kLine), lot, step, QuoteSql("BR-" + key),
                         QuoteSql("{BENCH-" + key + "}"), QuoteSql(groups[static_cast<size_t>(step) % groups.size()])}));
      }
    }
    if (!db.CommitTrans()) Fail(db.GetLastError());
  }

  // A read and a change of one step's time, so that the save has something
  // to write; each call a new time.
  void ReadAndEdit(TLinkNode2Manager& m) {
    if (!m.Read(db, kOrder, kLine)) Fail("the line cannot be read");
    if (m.StepCount() != kSteps || m.LotCount() != kLots) Fail("the line is not 10 x 10");
    TLinkNode2* node = m.FindNode(0, edits % kSteps, 0);
    node->MNF_TM = 30 + ++edits % 7;
    node->Modified = true;
    m.ModifyStep(*node);
    if (!m.CanSave()) Fail("the edit cannot be saved");
  }

  void Save(TLinkNode2Manager& m) {
    const TRoutingSaveResult result = SaveRouting(db, m, kOrder, kLine);
    if (!result.Ok()) Fail(result.Error);
  }

  TValStoreCall store;
  TDatabase db;
  std::string jobs, actuals;
  int edits = 0;
};

Fixture& F() {
  static Fixture f;
  return f;
}

void Counters(benchmark::State& state) {
  state.counters["rows"] = kSteps * kLots;
  state.counters["file_jobs"] = std::stod(F().jobs);
  state.counters["file_actuals"] = std::stod(F().actuals);
}

void BM_Read(benchmark::State& state) {
  Fixture& f = F();
  TLinkNode2Manager m;
  for (auto _ : state)
    if (!m.Read(f.db, kOrder, kLine)) Fail("the line cannot be read");
  Counters(state);
}

void BM_Save(benchmark::State& state) {
  Fixture& f = F();
  TLinkNode2Manager m;
  for (auto _ : state) {
    state.PauseTiming();
    f.ReadAndEdit(m);
    state.ResumeTiming();
    f.Save(m);
  }
  Counters(state);
}

void BM_ReadEditSave(benchmark::State& state) {
  Fixture& f = F();
  TLinkNode2Manager m;
  for (auto _ : state) {
    f.ReadAndEdit(m);
    f.Save(m);
  }
  Counters(state);
}

}  // namespace

BENCHMARK(BM_Read)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadEditSave)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
