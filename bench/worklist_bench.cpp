// The work list and the status roll-up of the actual results on a shopgen
// shop (20,000 open jobs and years of actual results), read through
// dbbridge.so: the work list of the busiest resource over the last year in
// the "all" status mode, with the screen's load of the data model beside it
// and, for comparison, the same list with the actual sums read row by row
// and the newest actual work by work; and UpdateOrders on 300 orders of 3
// lines, once with nothing to write and once with every line and order to
// write, each inside a transaction that is rolled back (not counted).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "actualsshop.h"
#include "core/database.h"
#include "core/query.h"
#include "core/sqlhelpers.h"
#include "core/textformat.h"
#include "model/databasedata.h"
#include "model/statusrollup.h"
#include "model/worklist.h"

namespace {

using namespace mirelo;

using bench::Fail;
using bench::kFrom;
using bench::kTo;
using bench::Value;

// The actual-results screen's statements for a resource, a period and a
// status mode: its order and order-line conditions, written as the screen
// writes them.
struct TLoadSql {
  std::string orders, lines, jobs;
};

TLoadSql MakeLoadSql(const TJoken& filter) {
  const std::string s = QuoteSql(filter.ST_DT.YYYYMMDDHHNN());
  const std::string e = QuoteSql(filter.ED_DT.DayStart().AddDays(1).YYYYMMDDHHNN());
  const std::string p = " AND ((ED_TM BETWEEN " + s + " AND " + e + ") OR (ST_TM BETWEEN " + s + " AND " + e + "))";
  const std::string c = filter.StsMode == 0 ? " AND (STS_FG < 2)" : filter.StsMode == 1 ? " AND (STS_FG = 2)" : " ";
  const std::string r = QuoteSql(filter.RES_ID);
  const std::string orderCond = Format(
      " WHERE ((ODR_ID) IN (SELECT DISTINCT ODR_ID FROM T_MNFINFO WHERE (RES_ID = %s)%s%s))    OR ((ODR_ID) IN "
      "(SELECT DISTINCT ODR_ID FROM T_MNFDATA WHERE (RES_ID = %s)%s AND ((ODR_ID) IN (SELECT DISTINCT ODR_ID FROM "
      "T_MNFINFO WHERE (RES_ID = %s)%s))))",
      {r, p, c, r, p, r, c});
  const std::string lineCond = Format(
      " WHERE ((ODR_ID & '     ' & DRW_ID) IN (SELECT DISTINCT ODR_ID & '     ' & DRW_ID FROM T_MNFINFO WHERE "
      "(RES_ID = %s)%s%s))    OR ((ODR_ID & '     ' & DRW_ID) IN (SELECT DISTINCT ODR_ID & '     ' & DRW_ID FROM "
      "T_MNFDATA WHERE (RES_ID = %s)%s AND ((ODR_ID & '     ' & DRW_ID) IN (SELECT DISTINCT ODR_ID & '     ' & "
      "DRW_ID FROM T_MNFINFO WHERE (RES_ID = %s)%s))))",
      {r, p, c, r, p, r, c});
  return {"SELECT * FROM T_ORDER" + orderCond, "SELECT * FROM T_ODRDETAIL" + lineCond,
          "SELECT * FROM T_MNFINFO" + lineCond + " ORDER BY ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID"};
}

struct Fixture {
  TDatabase db;
  TJoken filter;
  TLoadSql load;
  std::string jobsOfResource;
  std::vector<std::string> orders;  // 300 orders of 3 lines

  Fixture() {
    const bench::TBusiest busiest = bench::OpenShop(db, "bench-worklist");
    filter = {kFrom, kTo, 2, busiest.resource, ""};
    jobsOfResource = busiest.jobs;
    load = MakeLoadSql(filter);
    TQuery q(&db);
    if (!q.OpenRecordSet("SELECT ODR_ID FROM T_ODRDETAIL GROUP BY ODR_ID HAVING COUNT(*) = 3 ORDER BY ODR_ID"))
      Fail(q.GetLastError());
    for (; !q.IsEOF() && orders.size() < 300; q.MoveNext()) orders.push_back(q.Fetch("ODR_ID"));
    if (orders.size() < 300) Fail("fewer than 300 orders of 3 lines");
  }
  ~Fixture() { db.ForceCloseDatabase(); }
};

Fixture& F() {
  static Fixture f;
  return f;
}

// The screen's load: the order lines of the filter, then the data model of
// those lines (resources, groups, orders, lines, jobs).
TOrderLineSet LoadDataModel(Fixture& f, TDatabaseData& data) {
  TOrderLineSet lines;
  TQuery q(&f.db);
  if (!q.OpenRecordSet(f.load.lines)) Fail(q.GetLastError());
  for (; !q.IsEOF(); q.MoveNext()) lines.insert(OrderLineKey(q.Fetch("ODR_ID"), q.Fetch("DRW_ID")));
  std::string error;
  if (!data.ReadResource(f.db) || !data.ReadResGroup(f.db) || !data.ReadOrder(f.db, f.load.orders, f.load.lines) ||
      !data.LinkNodeManager.Read(f.db, f.load.jobs, false, &error))
    Fail(data.LastError() + error);
  return lines;
}

void Count(const TWorkManager& list, benchmark::State& state) {
  size_t works = 0, marked = 0, actuals = 0;
  for (const TDrwData* row : list.Rows) {
    for (const auto& work : row->Works) {
      ++works;
      marked += work->Marked ? 1 : 0;
      actuals += static_cast<size_t>(work->ActCount);
    }
  }
  state.counters["jobs_of_res"] = std::stod(F().jobsOfResource);
  state.counters["rows"] = static_cast<double>(list.Rows.size());
  state.counters["works"] = static_cast<double>(works);
  state.counters["marked"] = static_cast<double>(marked);
  state.counters["actuals"] = static_cast<double>(actuals);
}

// TWorkManager::Build over a loaded data model: one query for the actuals.
void BM_WorkListBuild(benchmark::State& state) {
  Fixture& f = F();
  TDatabaseData data;
  const TOrderLineSet lines = LoadDataModel(f, data);
  TWorkManager list(f.db, data);
  for (auto _ : state) {
    list.Clear();
    list.Build(f.filter, lines);
  }
  Count(list, state);
  state.SetLabel(f.filter.RES_ID);
}

// The screen's whole load: order lines, data model, then the list.
void BM_WorkListLoadAndBuild(benchmark::State& state) {
  Fixture& f = F();
  auto data = std::make_unique<TDatabaseData>();
  auto list = std::make_unique<TWorkManager>(f.db, *data);
  for (auto _ : state) {
    list->Clear();
    const TOrderLineSet lines = LoadDataModel(f, *data);
    list->Build(f.filter, lines);
  }
  Count(*list, state);
}

// The same list with its sums read as a list built row by row would: one
// query per row for the sums and one per work with actuals for the newest.
void BM_WorkListSumsRowByRow(benchmark::State& state) {
  Fixture& f = F();
  TDatabaseData data;
  const TOrderLineSet lines = LoadDataModel(f, data);
  TWorkManager list(f.db, data);
  for (auto _ : state) {
    list.Clear();
    list.Build(f.filter, lines);
    for (TDrwData* row : list.Rows) {
      list.LoadActualSums(*row);
      for (const auto& work : row->Works)
        if (work->ActCount > 0) work->LoadLastActual(f.db);
    }
  }
  Count(list, state);
}

// UpdateOrders on the 300 orders inside a transaction; with stale = 1 every
// line and order status is first set to 5, so that every one is written.
void BM_UpdateOrders(benchmark::State& state) {
  Fixture& f = F();
  const bool stale = state.range(0) == 1;
  std::string list;
  for (const std::string& id : f.orders) list += (list.empty() ? "" : ", ") + QuoteSql(id);
  TStatusUpdate status(f.db);
  bool orderChanged = false;
  for (auto _ : state) {
    state.PauseTiming();
    if (!f.db.BeginTrans()) Fail(f.db.GetLastError());
    if (stale) {
      for (const char* table : {"T_ORDER", "T_ODRDETAIL"}) {
        TQuery q(&f.db);
        if (!q.ExecuteSQL(std::string("UPDATE ") + table + " SET STS_FG = 5 WHERE ODR_ID IN (" + list + ")"))
          Fail(q.GetLastError());
      }
    }
    state.ResumeTiming();
    if (!status.UpdateOrders(f.orders)) Fail(status.ErrorText);
    state.PauseTiming();
    orderChanged = status.OrderChanged;
    if (!f.db.RollbackTrans()) Fail(f.db.GetLastError());
    state.ResumeTiming();
  }
  if (orderChanged != stale) Fail(stale ? "nothing was written" : "a consistent shop was rolled up otherwise");
  state.counters["orders"] = static_cast<double>(f.orders.size());
  state.counters["jobs"] = std::stod(Value(f.db,
                                           "SELECT COUNT(*) AS N FROM T_MNFINFO WHERE ODR_ID IN (" + list + ")", "N"));
}

}  // namespace

BENCHMARK(BM_WorkListBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorkListLoadAndBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorkListSumsRowByRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateOrders)->Arg(0)->Arg(1)->ArgName("stale")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
