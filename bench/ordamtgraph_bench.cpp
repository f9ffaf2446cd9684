// The amount graph by order on the default shopgen shop (20,000 open jobs
// with years of history), the real form in a 1600 x 900 window on the
// shop's day, offscreen. Timed: a click on an order (its window, the data
// model and the amount model for it, the two bar grids filled and
// painted), by turns on the first order and on the order with the most
// jobs; the reload with an empty search text (every order listed, the
// selected one loaded again); a reload with a word that finds a few dozen
// orders; a full repaint of the three grids.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <memory>

#include "actualsshop.h"
#include "components/activeedit.h"
#include "components/stringgrid.h"
#include "core/database.h"
#include "frmmain.h"
#include "qtmain.h"

namespace {

using namespace mirelo;
using ordamtgraph::TFrmMain;

struct Fixture {
  TDatabase db;
  TFixedClock clock{bench::kTo.AddMinutes(9 * 60)};
  std::unique_ptr<TFrmMain> form;
  int busiestRow = 1;
  std::string word;

  Fixture() {
    bench::OpenShop(db, "bench-actuals-grid");
    form = std::make_unique<TFrmMain>(nullptr, clock);
    form->resize(1600, 900);
    form->show();
    QApplication::processEvents();
    form->Activate();
    QApplication::processEvents();
    if (form->SGT_ORDER->RowCount() < 100) bench::Fail("the order list is short after the first activation");
    const std::string busiest = bench::Value(
        db, "SELECT ODR_ID AS V FROM T_MNFINFO GROUP BY ODR_ID ORDER BY COUNT(*) DESC, ODR_ID LIMIT 1", "V");
    for (int row = 1; row < form->SGT_ORDER->RowCount(); ++row)
      if (form->SGT_ORDER->Cell(1, row) == busiest) busiestRow = row;
    // The longest head of that number that a few dozen order numbers hold.
    for (size_t n = busiest.size(); n > 0 && word.empty(); --n) {
      const std::string head = busiest.substr(0, n);
      const int count = std::stoi(bench::Value(
          db, "SELECT COUNT(*) AS V FROM T_ORDER WHERE ODR_ID LIKE " + QuoteSql("%" + head + "%"), "V"));
      if (count >= 24) word = head;
    }
  }
  ~Fixture() {
    form.reset();
    db.ForceCloseDatabase();
  }
};

Fixture& F() {
  return bench::KeptUntilExit([] { return std::make_unique<Fixture>(); });
}

void PaintGrids(TFrmMain& form) {
  for (TStringGrid* grid : {form.SGT_ORDER, form.SGAll, form.SGSubDetail}) {
    QImage image(grid->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    grid->viewport()->render(&image);
  }
}

void Search(TFrmMain& form, const std::string& word) {
  form.EdtSearchWord->setText(QString::fromStdString(word));
  form.Reload();
}

void BM_ClickOrder(benchmark::State& state) {
  Fixture& f = F();
  TFrmMain& form = *f.form;
  Search(form, "");
  bool busiest = false;
  for (auto _ : state) {
    busiest = !busiest;
    form.SGT_ORDER->FocusCell(1, busiest ? f.busiestRow : 1);
    PaintGrids(form);
  }
  state.counters["groups"] = form.SGAll->RowCount() - 2;
  state.counters["resources"] = form.SGSubDetail->RowCount() - 1;
}
BENCHMARK(BM_ClickOrder)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ListEveryOrder(benchmark::State& state) {
  TFrmMain& form = *F().form;
  for (auto _ : state) {
    Search(form, "");
    PaintGrids(form);
  }
  state.counters["orders"] = form.SGT_ORDER->RowCount() - 1;
}
BENCHMARK(BM_ListEveryOrder)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SearchWord(benchmark::State& state) {
  Fixture& f = F();
  TFrmMain& form = *f.form;
  for (auto _ : state) {
    Search(form, f.word);
    PaintGrids(form);
  }
  state.SetLabel(f.word);
  state.counters["orders"] = form.SGT_ORDER->RowCount() - 1;
}
BENCHMARK(BM_SearchWord)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RepaintGrids(benchmark::State& state) {
  Fixture& f = F();
  TFrmMain& form = *f.form;
  Search(form, "");
  form.SGT_ORDER->FocusCell(1, f.busiestRow);
  for (auto _ : state) PaintGrids(form);
  state.counters["resources"] = form.SGSubDetail->RowCount() - 1;
}
BENCHMARK(BM_RepaintGrids)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return mirelo::bench::RunWithApplication(argc, argv); }
