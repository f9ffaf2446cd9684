// The resource screen on the real form over a default shopgen shop (30
// resources, 147 history rows, 325 frames), read through dbbridge.so, today
// 2026-12-14. Timed: the first activation (the form made, the list, the
// column widths, the total groups, a full paint); a double-click on a
// resource (its resource row, history rows and totals, a paint); and the
// save of its newest history row with its frames (the checks, the
// statements in one transaction, the stamp, the history shown again).
// Targets: under 100 ms, 50 ms and 50 ms.
#include <benchmark/benchmark.h>

#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "components/stringgrid.h"
#include "core/database.h"
#include "core/query.h"
#include "core/valstorecall.h"
#include "datafile.h"
#include "formshop.h"
#include "frmmain.h"
#include "qtmain.h"
#include "shopgen/shopgen.h"

namespace {

using namespace mirelo;
using bench::Fail;
using bench::FindChild;
using bench::Paint;

bench::TFormShop& Shop() {
  static bench::TFormShop shop("bench-resentry");
  return shop;
}

std::unique_ptr<resentry::TFrmMain> MakeForm() { return bench::MakeForm<resentry::TFrmMain>(Shop().clock, 1100, 640); }

// The resource with the most history rows: the heaviest double-click.
int BusiestRow(QWidget& form) {
  TQuery query(&Shop().db);
  if (!query.OpenRecordSet("SELECT RES_ID FROM M_RESDETAIL GROUP BY RES_ID ORDER BY COUNT(*) DESC, RES_ID LIMIT 1"))
    Fail(query.GetLastError());
  const std::string name = query.Fetch("RES_ID");
  TStringGrid& list = FindChild<TStringGrid>(form, "SGResources");
  for (int r = 1; r < list.RowCount(); ++r)
    if (list.Cell(1, r) == name) return r;
  Fail("no row of " + name);
}

void BM_FirstActivation(benchmark::State& state) {
  Shop();
  for (auto _ : state) {
    auto form = MakeForm();
    form->Activate();
    Paint(*form);
    state.PauseTiming();
    if (FindChild<TStringGrid>(*form, "SGResources").RowCount() != 31) Fail("not 30 resources");
    form.reset();
    state.ResumeTiming();
  }
}

void BM_DoubleClickAResource(benchmark::State& state) {
  auto form = MakeForm();
  form->Activate();
  const int row = BusiestRow(*form);
  for (auto _ : state) {
    FindChild<TStringGrid>(*form, "SGResources").SetRow(row);
    form->SGResourcesDblClick();
    Paint(*form);
    state.PauseTiming();
    if (FindChild<TStringGrid>(*form, "SGDetail").RowCount() < 3) Fail("no history shown");
    form->BtnCancelClick();
    state.ResumeTiming();
  }
}

void BM_SaveAHistoryRow(benchmark::State& state) {
  auto form = MakeForm();
  form->Activate();
  FindChild<TStringGrid>(*form, "SGResources").SetRow(BusiestRow(*form));
  form->SGResourcesDblClick();
  TStringGrid& detail = FindChild<TStringGrid>(*form, "SGDetail");
  const std::string stamp = Shop().store.FindValue("M_RESOURCE_CHANGED");
  for (auto _ : state) {
    state.PauseTiming();
    detail.SetRow(detail.RowCount() - 1);
    form->SGDetailClick(true);
    Shop().store.SetValue("M_RESOURCE_CHANGED", "");
    state.ResumeTiming();
    form->BtnDetailSaveClick();
    Paint(*form);
    state.PauseTiming();
    if (Shop().store.FindValue("M_RESOURCE_CHANGED").empty()) Fail("the save did not go through");
    state.ResumeTiming();
  }
  Shop().store.SetValue("M_RESOURCE_CHANGED", stamp);
}

BENCHMARK(BM_FirstActivation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DoubleClickAResource)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAHistoryRow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return mirelo::bench::RunWithApplication(argc, argv); }
