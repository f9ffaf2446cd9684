// The order screen's database work on a default shopgen shop (20,000 open
// jobs with its history), read and written through dbbridge.so: a quantity
// increase by 10 of an open routed line, its job-number draw included (one
// new lot, the roll-ups, committed), and the deletion of a finished order
// of three lines with its actual rows (committed). Each iteration takes the
// next line or order of a list read once, so that every one is a first
// change; the shop file keeps the changes (a later run takes others).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "actualsshop.h"
#include "core/clock.h"
#include "core/readrows.h"
#include "logic/ordersave.h"
#include "model/jobidgenerator.h"

namespace {

using namespace mirelo;
using namespace mirelo::orderentry;

constexpr int kRuns = 20;

struct Fixture {
  TDatabase db;
  std::vector<TDetailInput> lines;   // open routed lines, their quantity raised by 10
  std::vector<std::string> orders;   // finished orders of three lines with actuals
  std::string shop;                  // the shop's counts

  Fixture() {
    bench::OpenShop(db, "bench-orderentry");
    TQuery q(&db);
    std::string error;
    if (!ReadRows(q,
                  "SELECT D.ODR_ID, D.DRW_ID, D.PT_NM, D.PAY_DT, D.QTY_CT, D.COM_DT, D.REMARK FROM T_ODRDETAIL D "
                  "WHERE D.STS_FG < 2 AND EXISTS (SELECT 1 FROM T_MNFINFO M WHERE M.ODR_ID = D.ODR_ID AND "
                  "M.DRW_ID = D.DRW_ID AND M.STS_FG = 0) ORDER BY D.ODR_ID, D.DRW_ID LIMIT " +
                      std::to_string(kRuns * 4),
                  error, [&](const TQuery& row) {
                    lines.push_back({row.Fetch("ODR_ID"), row.Fetch("DRW_ID"), row.Fetch("PT_NM"),
                                     row.Fetch("PAY_DT"), std::to_string(ColumnInt(row, "QTY_CT") + 10),
                                     row.Fetch("COM_DT"), row.Fetch("REMARK")});
                  }) ||
        !ReadRows(q,
                  "SELECT O.ODR_ID FROM T_ORDER O WHERE O.STS_FG = 2 AND (SELECT COUNT(*) FROM T_ODRDETAIL D WHERE "
                  "D.ODR_ID = O.ODR_ID) = 3 AND EXISTS (SELECT 1 FROM T_MNFDATA A WHERE A.ODR_ID = O.ODR_ID) "
                  "ORDER BY O.ODR_ID LIMIT " + std::to_string(kRuns * 4),
                  error, [&](const TQuery& row) { orders.push_back(row.Fetch("ODR_ID")); }))
      bench::Fail(error);
    if (lines.size() < kRuns * 4 || orders.size() < kRuns * 4) bench::Fail("too few open lines or finished orders");
    shop = bench::Value(db,
                        "SELECT (SELECT COUNT(*) FROM T_ORDER) || ' orders, ' || (SELECT COUNT(*) FROM T_ODRDETAIL) || "
                        "' lines, ' || (SELECT COUNT(*) FROM T_MNFINFO) || ' jobs, ' || (SELECT COUNT(*) FROM "
                        "T_MNFDATA) || ' actuals' AS V",
                        "V");
  }
  ~Fixture() { db.ForceCloseDatabase(); }
};

Fixture& F() {
  static Fixture f;
  return f;
}

void BM_QuantityIncrease(benchmark::State& state) {
  Fixture& f = F();
  state.SetLabel(f.shop);
  const TJobIDGenerator generator;
  static size_t next = 0;
  for (auto _ : state) {
    const TSaveResult result = SaveDetail(f.db, SystemClock(), generator, f.lines.at(next++), TDetailMode::Change);
    if (!result.Committed() || !result.Stamps.MnfInfo) bench::Fail("increase not committed: " + result.Error);
  }
}

void BM_DeleteFinishedOrder(benchmark::State& state) {
  Fixture& f = F();
  state.SetLabel(f.shop);
  static size_t next = 0;
  for (auto _ : state) {
    const TSaveResult result = DeleteOrder(f.db, SystemClock(), f.orders.at(next++));
    if (!result.Committed() || !result.Stamps.MnfData) bench::Fail("delete not committed: " + result.Error);
  }
}

BENCHMARK(BM_QuantityIncrease)->Iterations(kRuns / 4)->Repetitions(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteFinishedOrder)->Iterations(kRuns / 4)->Repetitions(4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
