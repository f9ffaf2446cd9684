// The company calendar on the real form over a default shopgen shop (its
// company calendar over the history and the board's days), read through
// dbbridge.so, today 2026-12-14. Timed: the first activation (the form
// made, the 42-day query, the counts, the focused day's remark, a full
// paint); a move to the next month (the same, on the made form); and
// 休業日 over all 42 shown days (checks, statements in one transaction, the
// stamp, the month shown again), each day set back to a business day
// between iterations, untimed. Targets: each under 50 ms.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/database.h"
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
  static bench::TFormShop shop("bench-calentry");
  return shop;
}

std::unique_ptr<calentry::TFrmMain> MakeForm() { return bench::MakeForm<calentry::TFrmMain>(Shop().clock, 1000, 640); }

void BM_FirstActivation(benchmark::State& state) {
  Shop();
  for (auto _ : state) {
    auto form = MakeForm();
    form->Activate();
    Paint(*form);
    state.PauseTiming();
    form.reset();
    state.ResumeTiming();
  }
}

void BM_NextMonth(benchmark::State& state) {
  auto form = MakeForm();
  form->Activate();
  QPushButton* next = &FindChild<QPushButton>(*form, "BtnNextMonth");
  QPushButton* prev = &FindChild<QPushButton>(*form, "BtnPrevMonth");
  for (auto _ : state) {
    form->BtnPrevYearClick(next);
    Paint(*form);
    state.PauseTiming();
    form->BtnPrevYearClick(prev);
    state.ResumeTiming();
  }
}

void BM_HolidayOver42Days(benchmark::State& state) {
  auto form = MakeForm();
  form->Activate();
  QPushButton* holiday = &FindChild<QPushButton>(*form, "BtnHoliday");
  QPushButton* business = &FindChild<QPushButton>(*form, "BtnBusinessDay");
  for (auto _ : state) {
    state.PauseTiming();
    form->Grid().SetSelection(TGridRect{0, 1, 6, 6});
    state.ResumeTiming();
    form->BtnHolidayClick(holiday);
    state.PauseTiming();
    form->Grid().SetSelection(TGridRect{0, 1, 6, 6});
    form->BtnHolidayClick(business);
    state.ResumeTiming();
  }
}

BENCHMARK(BM_FirstActivation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NextMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HolidayOver42Days)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return mirelo::bench::RunWithApplication(argc, argv); }
