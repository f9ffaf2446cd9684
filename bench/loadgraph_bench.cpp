// The load graph on the default shopgen shop (30 resources, 20,000 open jobs),
// planned once by the engine over the board's 546 days, the real form in a 1600 x 900 window on the shop's day,
// offscreen. Timed: a reload for the month from the day (masters, orders,
// operating time, the jobs of the window, the sums and the resource rows,
// then the grids painted); a click on a resource row (its order lines into
// the detail grid, painted); a full repaint of the total and resource grids.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <memory>

#include "actualsshop.h"
#include "components/stringgrid.h"
#include "core/database.h"
#include "engine/schedulingengine.h"
#include "frmmain.h"
#include "qtmain.h"

namespace {

using namespace mirelo;
using loadgraph::TFrmMain;

struct Fixture {
  TDatabase db;
  TFixedClock clock{bench::kTo.AddMinutes(9 * 60)};
  std::unique_ptr<TFrmMain> form;

  Fixture() {
    bench::OpenShop(db, "bench-loadgraph");
    Plan();
    form = std::make_unique<TFrmMain>(nullptr, clock);
    form->resize(1600, 900);
    form->show();
    QApplication::processEvents();
    form->Activate();
    QApplication::processEvents();
    if (form->SGResource->RowCount() <= 2) bench::Fail("no resource rows after the first activation");
  }
  // The automatic allocation over the board's days, saved, as the board
  // leaves a shop.
  void Plan() {
    TDatabaseData data;
    const TDateTimeEx today = bench::kTo;
    const bool read = data.ReadResource(db) == 1 && data.ReadResGroup(db) == 1 && data.ReadOrder(db) == 1 &&
                      data.BuildTime(db, today.AddDays(-180), today.AddDays(365)) == 1 &&
                      data.LinkNodeManager.ReadPlan(db);
    if (!read) bench::Fail("the plan could not be read");
    TSchedulingEngine engine(clock);
    engine.AutoAllocate(nullptr, data);
    std::string error;
    if (!data.LinkNodeManager.Save(db, &error, clock)) bench::Fail(error);
  }
  ~Fixture() {
    form.reset();
    db.ForceCloseDatabase();
  }
};

Fixture& F() {
  return bench::KeptUntilExit([] { return std::make_unique<Fixture>(); });
}

void Paint(std::initializer_list<TStringGrid*> grids) {
  for (TStringGrid* grid : grids) {
    QImage image(grid->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    grid->viewport()->render(&image);
  }
}

void BM_ReloadMonth(benchmark::State& state) {
  TFrmMain& form = *F().form;
  for (auto _ : state) {
    form.Reload();
    Paint({form.SGAll, form.SGResource, form.SGDetail});
  }
  state.counters["resources"] = form.SGResource->RowCount() - 1;
  state.counters["jobs"] = static_cast<double>(form.Data().LinkNodeManager.Count());
  state.counters["load_h"] = form.Model().Totals.Load / 60.0;
}
BENCHMARK(BM_ReloadMonth)->Unit(benchmark::kMillisecond)->UseRealTime();

// The resource with the most order lines, clicked by turns with the first
// row, so that every click fills the detail grid afresh.
void BM_ClickResource(benchmark::State& state) {
  TFrmMain& form = *F().form;
  form.Reload();
  int busiest = 1;
  size_t most = 0;
  for (int row = 1; row < form.SGResource->RowCount(); ++row) {
    std::vector<std::string> lines;
    form.Model().Jobs.GetJobs(form.SGResource->Cell(0, row), lines);
    if (lines.size() > most) {
      most = lines.size();
      busiest = row;
    }
  }
  if (busiest == 1) bench::Fail("the first row is the busiest");
  bool onBusiest = false;
  for (auto _ : state) {
    onBusiest = !onBusiest;
    form.SGResource->FocusCell(0, onBusiest ? busiest : 1);
    Paint({form.SGDetail});
  }
  state.counters["lines"] = static_cast<double>(most);
}
BENCHMARK(BM_ClickResource)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RepaintGrids(benchmark::State& state) {
  TFrmMain& form = *F().form;
  form.Reload();
  for (auto _ : state) Paint({form.SGAll, form.SGResource});
}
BENCHMARK(BM_RepaintGrids)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return mirelo::bench::RunWithApplication(argc, argv); }
