// The amount table by order on the default shopgen shop (20,000 open jobs,
// years of history) in the real form on the shop's day, 2026-12-14: its
// first activation with the filter the form starts with (finished orders
// with actual results in the month before the day: none on this shop), the
// unfinished orders ("未着手" and "仕掛中" down, the span off) and every
// order (all three statuses). Timed: the first activation; the order
// amount model's Calculate
// alone (the data loaded before, untimed); the load with the model; the
// whole rebuild (the window, the load, the model, every page recorded and
// numbered); page 1 painted in the preview at fit width (738 x 1042); every
// page printed to PDF.
// Counters: the orders, the pages, the seconds per printed page.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <memory>

#include "actualsshop.h"
#include "core/clock.h"
#include "core/database.h"
#include "frmmain.h"
#include "logic/orderfilter.h"
#include "model/databasedata.h"
#include "qtmain.h"
#include "reportframe/printpages.h"
#include "testsupport.h"

using namespace mirelo;
using namespace mirelo::ordamtrep;

namespace {

TDatabase& Shop() {
  static TDatabase db;
  static const bool opened = [] {
    bench::OpenShop(db, "bench_ordamtrep");
    return true;
  }();
  (void)opened;
  return db;
}

const TFixedClock& Clock() {
  static const TFixedClock clock{TDateTimeEx::FromParts(2026, 12, 14, 9, 0)};
  return clock;
}

// Arg 0: the unfinished orders; 1: every order.
TOrderFilter FilterOf(int64_t all) {
  TOrderFilter f;
  f.FltJSpan = false;
  f.FltStsFg = {true, true, all != 0};
  return f;
}

const char* NameOf(int64_t all) { return all != 0 ? "every order" : "unfinished"; }

// A new form's first build, with the filter it starts with.
void BM_FirstActivation(benchmark::State& state) {
  Shop();
  std::unique_ptr<TFrmMain> form;
  for (auto _ : state) {
    state.PauseTiming();
    form = std::make_unique<TFrmMain>(nullptr, Clock());
    form->resize(1280, 680);
    state.ResumeTiming();
    form->RebuildReport(false);
  }
  state.counters["orders"] = static_cast<double>(form->AmountManager.FOrderFilter.size());
  state.counters["pages"] = form->Pages().PageCount;
}
BENCHMARK(BM_FirstActivation)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_Calculate(benchmark::State& state) {
  Shop();
  TDatabaseData data;
  TAmountManager model;
  const TOrderFilter filter = FilterOf(state.range(0));
  if (!LoadReportData(Shop(), data, model, filter, bench::kTo, 180, 365)) state.SkipWithError("load failed");
  TDataWindow window;
  GetDataWindow(Shop(), filter, bench::kTo, 180, 365, window, model.FOrderFilter);
  const TDateTimeEx from = TDateTimeEx::FromDayNumber(window.from.DayNumber() - 1);
  const TDateTimeEx to = TDateTimeEx::FromDayNumber(window.to.DayNumber() + 1);
  for (auto _ : state) model.Calculate(Shop(), data, from, to, false);
  state.counters["orders"] = static_cast<double>(model.OrderCount());
  state.SetLabel(NameOf(state.range(0)));
}
BENCHMARK(BM_Calculate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The rebuild's load alone (window, data model, order amount model).
void BM_Load(benchmark::State& state) {
  Shop();
  const TOrderFilter filter = FilterOf(state.range(0));
  for (auto _ : state) {
    TDatabaseData data;
    TAmountManager model;
    if (!LoadReportData(Shop(), data, model, filter, bench::kTo, 180, 365)) state.SkipWithError("load failed");
  }
  state.SetLabel(NameOf(state.range(0)));
}
BENCHMARK(BM_Load)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

std::unique_ptr<TFrmMain> MakeForm(int64_t all) {
  auto form = std::make_unique<TFrmMain>(nullptr, Clock());
  form->resize(1280, 680);
  form->Filter = FilterOf(all);
  return form;
}

void BM_Rebuild(benchmark::State& state) {
  Shop();
  auto form = MakeForm(state.range(0));
  for (auto _ : state) form->RebuildReport(false);
  state.counters["orders"] = static_cast<double>(form->AmountManager.OrderCount());
  state.counters["pages"] = form->Pages().PageCount;
  if (form->Pages().PageCount == 0) state.SkipWithError("no page");
  state.SetLabel(NameOf(state.range(0)));
}
BENCHMARK(BM_Rebuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Built once for the benchmarks that follow.
TFrmMain& Built(int64_t all) {
  auto built = [](int64_t which) {
    auto form = MakeForm(which);
    form->RebuildReport(false);
    return form;
  };
  if (all != 0) return bench::KeptUntilExit([&] { return built(1); });
  return bench::KeptUntilExit([&] { return built(0); });
}

void BM_PreviewPage(benchmark::State& state) {
  Shop();
  const report::TReportPages& pages = Built(state.range(0)).Pages();
  QImage image(738, 1042, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter painter(&image);
    pages.PaintPreview(painter, QRect(0, 0, 738, 1042));
  }
  state.SetLabel(NameOf(state.range(0)));
}
BENCHMARK(BM_PreviewPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PrintPdf(benchmark::State& state) {
  Shop();
  const report::TReportPages& pages = Built(state.range(0)).Pages();
  const std::string pdf = test::FreshFolder("bench_ordamtrep_pdf") + "pages.pdf";
  for (auto _ : state) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    printer.setPageSize(QPageSize(QPageSize::A4));
    report::PreparePrinter(printer, {report::kPortraitPage, report::TOrientationRule::Portrait, kReportTitle});
    if (!report::PrintPages(printer, pages.PageList(), {}, 1, false)) state.SkipWithError("printing failed");
  }
  state.counters["pages"] = pages.PageCount;
  state.counters["s_per_page"] = benchmark::Counter(
      pages.PageCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetLabel(NameOf(state.range(0)));
}
BENCHMARK(BM_PrintPdf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return bench::RunWithApplication(argc, argv); }
