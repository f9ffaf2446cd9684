// The operating hours per date on the real form over a default shopgen shop
// (30 resources, its company calendar, per-date rows and frames), read
// through dbbridge.so, today 2026-12-14. Timed: the first activation (the
// form made, the prune, the month's days, the resources of the shown date,
// a full paint); a move to the next month (the same on the made form); the
// reload of the resource list of the shown date; and a save of one frame
// set (the first resource's, shown in the editor) for the 31 days of
// December and all 30 resources (the statements in one transaction, the
// stamp, the month and the resources read again). Targets: the save under
// 2 s, the reload under 50 ms, the activation and the move under 100 ms.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/database.h"
#include "core/query.h"
#include "components/stringgrid.h"
#include "core/valstorecall.h"
#include "datafile.h"
#include "formshop.h"
#include "frmmain.h"
#include "noteboxhook.h"
#include "qtmain.h"
#include "shopgen/shopgen.h"

namespace {

using namespace mirelo;
using bench::Fail;
using bench::FindChild;
using bench::Paint;

bench::TFormShop& Shop() {
  static bench::TFormShop shop("bench-hoursentry", "BENCH");
  return shop;
}

std::unique_ptr<hoursentry::TFrmMain> MakeForm() { return bench::MakeForm<hoursentry::TFrmMain>(Shop().clock, 1100, 640); }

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

void BM_ReloadResources(benchmark::State& state) {
  auto form = MakeForm();
  form->Activate();
  form->SelectAllDays(true);  // the first day shown
  auto* grid = form->findChild<TStringGrid*>("SGRes");
  for (auto _ : state) form->LoadResources();
  if (grid == nullptr || grid->RowCount() != 30) Fail("not 30 resources listed");
}

void BM_Save31DaysFor30Resources(benchmark::State& state) {
  test::NoteboxHook hook;
  auto form = MakeForm();
  form->Activate();
  for (auto _ : state) {
    state.PauseTiming();
    form->SelectAllDays(true);
    form->SelectAllResources(true);
    form->EnableFrameEditor();
    if (form->SelectedDates().size() != 31 || form->Selection().Selected.size() != 30)
      Fail("not 31 days and 30 resources selected");
    if (form->Selection().Editing.Count() == 0) Fail("no frames to save");
    const std::string stamp = Shop().store.FindValue("M_RESCALENDAR_CHANGED");
    state.ResumeTiming();
    form->BtnDetailSaveClick();
    state.PauseTiming();
    if (!hook.Messages().empty()) Fail(hook.Messages()[0].lines.empty() ? "a message" : hook.Messages()[0].lines[0].text);
    if (Shop().store.FindValue("M_RESCALENDAR_CHANGED") == stamp) Fail("nothing saved");
    state.ResumeTiming();
  }
  state.counters["detail_rows"] = std::stod(Shop().Count("M_RESCALDETAIL"));
}

BENCHMARK(BM_FirstActivation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NextMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReloadResources)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save31DaysFor30Resources)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return mirelo::bench::RunWithApplication(argc, argv, [](int c, char** v) {
    std::printf("shop: %s resources, %s calendar rows, %s per-date rows, %s per-date frames\n",
                Shop().Count("M_RESOURCE").c_str(), Shop().Count("M_CALENDAR").c_str(),
                Shop().Count("M_RESCALENDAR").c_str(), Shop().Count("M_RESCALDETAIL").c_str());
    benchmark::Initialize(&c, v);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
  });
}
