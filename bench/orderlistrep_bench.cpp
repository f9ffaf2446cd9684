// The order list on the default shopgen shop (5,185 orders with 11,917
// lines, years of history) in the real form on the shop's day, 2026-12-14.
// Timed: the first activation (the customer refill, the latest entry day,
// the rebuild of that day's orders); every order of the shop, entries and
// pages; one page painted in the preview at fit width (738 x 1042); every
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
#include "qtmain.h"
#include "reportframe/printpages.h"
#include "testsupport.h"

using namespace mirelo;
using namespace mirelo::orderlistrep;

namespace {

TDatabase& Shop() {
  static TDatabase db;
  static const bool opened = [] {
    bench::OpenShop(db, "bench_orderlistrep");
    return true;
  }();
  (void)opened;
  return db;
}

const TFixedClock& Clock() {
  static const TFixedClock clock{TDateTimeEx::FromParts(2026, 12, 14, 9, 0)};
  return clock;
}

std::unique_ptr<TFrmMain> MakeForm() {
  auto form = std::make_unique<TFrmMain>(nullptr, Clock());
  form->resize(1280, 680);
  return form;
}

void Count(benchmark::State& state, TFrmMain& form) {
  state.counters["orders"] = static_cast<double>(form.Lines.OrderLatest.size());
  state.counters["pages"] = form.Pages().PageCount;
  if (form.Pages().PageCount == 0) state.SkipWithError("no page");
}

void BM_FirstActivation(benchmark::State& state) {
  Shop();
  auto form = MakeForm();
  for (auto _ : state) {
    form->RefillCustomerCombo();
    form->SetDefaultInputDate(true);
    form->RebuildReport(false);
  }
  Count(state, *form);
}
BENCHMARK(BM_FirstActivation)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_EveryOrder(benchmark::State& state) {
  Shop();
  auto form = MakeForm();
  for (auto _ : state) form->RebuildReport(false);
  Count(state, *form);
}
BENCHMARK(BM_EveryOrder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The query and the entries alone, for every order.
void BM_BuildLines(benchmark::State& state) {
  Shop();
  TListLayout layout;
  layout.BuildColumns();
  TOrderLines lines;
  std::string error;
  for (auto _ : state)
    if (!BuildLines(Shop(), layout, {}, lines, error)) state.SkipWithError("query failed");
  state.counters["orders"] = static_cast<double>(lines.OrderLatest.size());
}
BENCHMARK(BM_BuildLines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Built once for the benchmarks that follow.
TFrmMain& Built() {
  return bench::KeptUntilExit([] {
    auto form = MakeForm();
    form->RebuildReport(false);
    return form;
  });
}

void BM_PreviewPage(benchmark::State& state) {
  Shop();
  const report::TReportPages& pages = Built().Pages();
  QImage image(738, 1042, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter painter(&image);
    pages.PaintPreview(painter, QRect(0, 0, 738, 1042));
  }
}
BENCHMARK(BM_PreviewPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PrintPdf(benchmark::State& state) {
  Shop();
  const report::TReportPages& pages = Built().Pages();
  const std::string pdf = test::FreshFolder("bench_orderlistrep_pdf") + "pages.pdf";
  for (auto _ : state) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    printer.setPageSize(QPageSize(QPageSize::A4));
    report::PreparePrinter(printer, {QSize(1166, 1647), report::TOrientationRule::Portrait, kReportTitle});
    if (!report::PrintPages(printer, pages.PageList(), {}, 1, false)) state.SkipWithError("printing failed");
  }
  state.counters["pages"] = pages.PageCount;
  state.counters["s_per_page"] = benchmark::Counter(
      pages.PageCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PrintPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return bench::RunWithApplication(argc, argv); }
