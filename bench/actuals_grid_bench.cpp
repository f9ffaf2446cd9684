// The job grid of the actual-results screen on a shopgen shop (20,000 open
// jobs and years of actual results), read through dbbridge.so, on the real
// form: the busiest resource (about 3,000 of its jobs) over the last year in
// the "all" status mode. Timed: loading the grid once the screen's
// statements have loaded the data model (the work list with its actual
// sums built, the grid filled, its first work made current); the grid alone
// filled again from the built list; the grid painted at its top and after a
// scroll to a row further down, which is what dragging the scroll bar's
// thumb does on every step; and, for comparison, the screen's whole reload
// (wait indicator, the statements of the filter and the data model they
// load, then the grid).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "actualsshop.h"
#include "core/database.h"
#include "core/query.h"
#include "core/sqlhelpers.h"
#include "frmmain.h"
#include "logic/loadsql.h"
#include "doubling.h"
#include "qtmain.h"

namespace {

using namespace mirelo;

using bench::Fail;
using bench::kFrom;
using bench::kTo;

struct Fixture {
  TDatabase db;
  TFixedClock clock{kTo.AddMinutes(9 * 60)};
  std::unique_ptr<actuals::TFrmMain> form;
  std::string resource;
  std::string jobsOfResource;
  TOrderLineSet lines;  // the filter's order lines

  Fixture() {
    const bench::TBusiest busiest = bench::OpenShop(db, "bench-actuals-grid");
    resource = busiest.resource;
    jobsOfResource = busiest.jobs;
    form = std::make_unique<actuals::TFrmMain>(nullptr, clock);
    form->resize(1600, 900);
    form->Filter() = {kFrom, kTo, 2, resource, ""};
    TQuery q(&db);
    if (!q.OpenRecordSet(actuals::MakeLoadSql(form->Filter()).Lines)) Fail(q.GetLastError());
    for (; !q.IsEOF(); q.MoveNext()) lines.insert(OrderLineKey(q.Fetch("ODR_ID"), q.Fetch("DRW_ID")));
  }
  ~Fixture() {
    form.reset();
    db.ForceCloseDatabase();
  }
};

Fixture& F() {
  return bench::KeptUntilExit([] { return std::make_unique<Fixture>(); });
}

void Count(benchmark::State& state) {
  Fixture& f = F();
  size_t works = 0;
  for (const TDrwData* row : f.form->Works().Rows) works += row->Works.size();
  state.counters["jobs_of_res"] = std::stod(f.jobsOfResource);
  state.counters["rows"] = static_cast<double>(f.form->JobRowCount());
  state.counters["works"] = static_cast<double>(works);
  state.counters["columns"] = static_cast<double>(f.form->JobGridWidget()->ColCount());
  state.SetLabel(f.resource);
}

// The grid of a loaded data model: what the reload does after its
// statements.
void BM_LoadGrid(benchmark::State& state) {
  Fixture& f = F();
  f.form->LoadJobs();
  TStringGrid& grid = *f.form->JobGridWidget();
  for (auto _ : state) {
    f.form->JobGrid().Clear(grid);
    f.form->Works().Clear();
    f.form->Works().Build(f.form->Filter(), f.lines);
    f.form->JobGrid().Fill(grid, f.form->Works(), "");
    f.form->FocusWork(1, "");
  }
  if (grid.Row() != 1) Fail("no current work in the first row");
  Count(state);
}

// What 再読込 does once the filter is read, on shops of 5,000 to 80,000
// open jobs (each with its history; the 20,000 one is the fixture's).
void BM_ReloadGrid(benchmark::State& state) {
  Fixture& f = F();
  const int jobs = static_cast<int>(state.range(0));
  const std::string name = jobs == 20000 ? "bench-actuals-grid" : "bench-actuals-grid-" + std::to_string(jobs);
  // The process keeps its first file open: another shop needs the
  // connection closed first, else every size would read the fixture's.
  const bool otherShop = jobs != 20000;
  if (otherShop) f.db.ForceCloseDatabase();
  const bench::TBusiest busiest = bench::OpenShop(f.db, name, jobs);
  f.form->Filter() = {kFrom, kTo, 2, busiest.resource, ""};
  // Untimed: the reopened file's pages come into the cache first, as they
  // are for a screen that has loaded once.
  f.form->LoadJobs();
  for (auto _ : state) f.form->LoadJobs();
  if (f.form->JobRowCount() == 0) Fail("the reload showed no row");
  state.counters["jobs_of_res"] = std::stod(busiest.jobs);
  state.counters["rows"] = static_cast<double>(f.form->JobRowCount());
  state.SetLabel(busiest.resource);
  // The other benchmarks find the fixture's shop and filter as they were.
  if (otherShop) f.db.ForceCloseDatabase();
  bench::OpenShop(f.db, "bench-actuals-grid");
  f.form->Filter() = {kFrom, kTo, 2, f.resource, ""};
}

// The grid alone: emptied and filled from the built work list.
void BM_FillGrid(benchmark::State& state) {
  Fixture& f = F();
  f.form->LoadJobs();
  TStringGrid& grid = *f.form->JobGridWidget();
  for (auto _ : state) {
    f.form->JobGrid().Clear(grid);
    f.form->JobGrid().Fill(grid, f.form->Works(), "");
  }
  Count(state);
}

// The visible grid painted into a picture, at the top row (0) or after
// scrolling to the middle of the list (1).
void BM_PaintGrid(benchmark::State& state) {
  Fixture& f = F();
  f.form->LoadJobs();
  TStringGrid& grid = *f.form->JobGridWidget();
  QWidget* viewport = grid.viewport();
  QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
  int step = 0;
  const int rows = grid.RowCount();
  for (auto _ : state) {
    if (state.range(0) == 1) grid.SetTopRow(1 + (rows / 2 + step++ % 40) % (rows - 1));
    QPainter painter(&image);
    viewport->render(&painter);
  }
  Count(state);
  state.counters["cells_shown"] = static_cast<double>(grid.VisibleRowCount() * grid.VisibleColCount());
}

}  // namespace

BENCHMARK(BM_LoadGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintGrid)->Arg(0)->Arg(1)->ArgName("scrolled")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReloadGrid)
    ->ArgName("jobs")
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Arg(80000)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return mirelo::bench::RunWithApplication(argc, argv, mirelo::bench::RunWithDoubling);
}
