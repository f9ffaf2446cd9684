// The amount graph by resource on the default shopgen shop (20,000 open jobs
// with years of history), the real form in a 1600 x 900 window on the
// shop's day, offscreen. Timed: a reload for the month before the day (the
// load, the amount model, the sums and the rows of the three grids); a click
// in the total grid on the busiest group (its resources and their orders
// summed again and the grids repainted); a full repaint of the three grids.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <memory>

#include "actualsshop.h"
#include "components/stringgrid.h"
#include "core/database.h"
#include "frmmain.h"
#include "qtmain.h"

namespace {

using namespace mirelo;
using resamtgraph::TFrmMain;

struct Fixture {
  TDatabase db;
  TFixedClock clock{bench::kTo.AddMinutes(9 * 60)};
  std::unique_ptr<TFrmMain> form;

  Fixture() {
    bench::OpenShop(db, "bench-actuals-grid");
    form = std::make_unique<TFrmMain>(nullptr, clock);
    form->resize(1600, 900);
    form->show();
    QApplication::processEvents();
    form->Activate();
    QApplication::processEvents();
    if (form->SGAll->RowCount() <= 2) bench::Fail("no group row after the first activation");
  }
  ~Fixture() {
    form.reset();
    db.ForceCloseDatabase();
  }
};

Fixture& F() {
  return bench::KeptUntilExit([] { return std::make_unique<Fixture>(); });
}

// Every cell of the three grids painted into pictures of their size.
void PaintGrids(TFrmMain& form) {
  for (TStringGrid* grid : {form.SGAll, form.SGDetail, form.SGSubDetail}) {
    QImage image(grid->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    grid->viewport()->render(&image);
  }
}

void BM_ReloadMonth(benchmark::State& state) {
  TFrmMain& form = *F().form;
  for (auto _ : state) {
    form.Reload();
    PaintGrids(form);
  }
  state.counters["groups"] = form.SGAll->RowCount() - 2;
  state.counters["resources"] = form.SGDetail->RowCount() - 1;
  state.counters["orders"] = form.SGSubDetail->RowCount() - 1;
}
BENCHMARK(BM_ReloadMonth)->Unit(benchmark::kMillisecond)->UseRealTime();

// The group row with the most resources, clicked by turns with the total
// row, so that every click sums again.
void BM_ClickTotalGrid(benchmark::State& state) {
  TFrmMain& form = *F().form;
  form.Reload();
  int busiest = 2;
  size_t most = 0;
  for (int row = 2; row < form.SGAll->RowCount(); ++row) {
    const auto g = form.FPriceControl.Price.Groups.find(form.SGAll->Cell(0, row));
    if (g != form.FPriceControl.Price.Groups.end() && g->second.size() > most) {
      most = g->second.size();
      busiest = row;
    }
  }
  bool onGroup = false;
  for (auto _ : state) {
    onGroup = !onGroup;
    form.SGAll->FocusCell(0, onGroup ? busiest : 1);
    PaintGrids(form);
  }
  state.counters["resources"] = form.SGDetail->RowCount() - 1;
}
BENCHMARK(BM_ClickTotalGrid)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RepaintGrids(benchmark::State& state) {
  TFrmMain& form = *F().form;
  form.Reload();
  for (auto _ : state) PaintGrids(form);
}
BENCHMARK(BM_RepaintGrids)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return mirelo::bench::RunWithApplication(argc, argv); }
