// The real order screen on a default shopgen shop (20,000 open jobs with its
// history), read through dbbridge.so on the process's connection as the
// host opens it: the first activation of a new form (every stamp moved:
// ReloadAll with the order list, the customer list and the widths), the
// activation after another module moved T_ORDER_CHANGED (the same reload
// under the wait indicator), and a click on an order of five lines (its
// fields and its line list).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <string>

#include "actualsshop.h"
#include "core/clock.h"
#include "frmmain.h"
#include "noteboxhook.h"
#include "qtmain.h"

namespace {

using namespace mirelo;
using orderentry::TFrmMain;

struct Fixture {
  TDatabase db;
  TFixedClock clock{TDateTimeEx::FromParts(2026, 12, 14, 9, 0)};
  test::NoteboxHook notes;  // a database error box ends the run instead of waiting
  std::string shop;         // the shop's counts
  std::string fiveLines;    // an order of five lines

  Fixture() {
    bench::OpenShop(db, "bench-orderentry-form");
    shop = bench::Value(db,
                        "SELECT (SELECT COUNT(*) FROM T_ORDER) || ' orders, ' || (SELECT COUNT(*) FROM T_ODRDETAIL) || "
                        "' lines, ' || (SELECT COUNT(DISTINCT CST_NM) FROM T_ORDER) || ' customers' AS V",
                        "V");
    fiveLines = bench::Value(db,
                             "SELECT ODR_ID FROM T_ODRDETAIL GROUP BY ODR_ID HAVING COUNT(*) = 5 ORDER BY ODR_ID",
                             "ODR_ID");
    if (fiveLines.empty()) bench::Fail("no order of five lines");
  }
  ~Fixture() { db.ForceCloseDatabase(); }

  std::unique_ptr<TFrmMain> NewForm() {
    auto form = std::make_unique<TFrmMain>(nullptr, clock);
    form->resize(1000, 700);
    form->show();
    return form;
  }
  void Check(TFrmMain& form, benchmark::State& state) {
    if (!notes.Messages().empty()) bench::Fail("a message was shown: " + notes.Messages()[0].caption);
    const auto* grid = form.findChild<TStringGrid*>("SGT_ORDER");
    state.counters["orders"] = grid->RowCount() - 1;
    state.SetLabel(shop);
  }
};

Fixture& F() {
  return bench::KeptUntilExit([] { return std::make_unique<Fixture>(); });
}

void BM_FirstActivation(benchmark::State& state) {
  Fixture& f = F();
  std::unique_ptr<TFrmMain> form;
  for (auto _ : state) {
    state.PauseTiming();
    form.reset();
    form = f.NewForm();
    state.ResumeTiming();
    form->Activate();
  }
  f.Check(*form, state);
}

void BM_ActivationAfterForeignOrder(benchmark::State& state) {
  Fixture& f = F();
  auto form = f.NewForm();
  form->Activate();
  long stamp = 20261214090000;
  for (auto _ : state) {
    state.PauseTiming();
    form->Store().SetValue("T_ORDER_CHANGED", std::to_string(++stamp));
    state.ResumeTiming();
    form->Activate();
  }
  f.Check(*form, state);
}

void BM_ClickOrderOfFiveLines(benchmark::State& state) {
  Fixture& f = F();
  auto form = f.NewForm();
  form->Activate();
  auto* orders = form->findChild<TStringGrid*>("SGT_ORDER");
  auto* lines = form->findChild<TStringGrid*>("SGT_ODRDETAIL");
  int row = 1;
  while (row < orders->RowCount() && orders->Cell(0, row) != f.fiveLines) ++row;
  if (row == orders->RowCount()) bench::Fail(f.fiveLines + " is not listed");
  orders->SetRow(row);
  for (auto _ : state) form->SGT_ORDERClick();
  if (lines->RowCount() != 6) bench::Fail("the click listed " + std::to_string(lines->RowCount() - 1) + " lines");
  f.Check(*form, state);
}

}  // namespace

BENCHMARK(BM_FirstActivation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ActivationAfterForeignOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClickOrderOfFiveLines)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return mirelo::bench::RunWithApplication(argc, argv); }
