// The amount table by resource on the default shopgen shop (20,000 open jobs
// with years of history) for the month before the shop's day: the first
// build (the month's load, the amount model, the lines and every page
// recorded and numbered), the load with the model alone, one page painted
// in the preview at fit width (738 x 1042), and every page printed to PDF.
// Counters: the pages, the orders with actuals in the period, the groups.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPrinter>

#include "actualsshop.h"
#include "core/database.h"
#include "logic/reportdata.h"
#include "model/databasedata.h"
#include "pagebuilder.h"
#include "qtmain.h"
#include "reportframe/printpages.h"
#include "testsupport.h"

using namespace mirelo;
using namespace mirelo::resamtrep;

namespace {

const std::string kPrintDate = "印刷日 2026(令和8)年12月14日9時30分";

TDatabase& Shop() {
  static TDatabase db;
  static const bool opened = [] {
    bench::OpenShop(db, "bench_resamtrep");
    return true;
  }();
  (void)opened;
  return db;
}

const TPeriod& Period() {
  static const TPeriod period = StartPeriod(bench::kTo);
  return period;
}

// One rebuild as the report runs it.
struct TBuild {
  TDatabaseData data;
  TPriceControl model;
  TAmountRows rows;
  TListLayout layout;
  report::TReportPages pages;

  void Run() {
    LoadReportData(Shop(), data, model, Period(), 180, 365);
    pages.ClearPages();
    TPageBuilder builder(layout, pages);
    builder.PrintDate = kPrintDate;
    builder.PeriodFrom = Period().first;
    builder.PeriodTo = Period().last;
    builder.BuildPages(rows, model, data);
    pages.ShowFirstPage();
  }
};

void BM_FirstBuild(benchmark::State& state) {
  Shop();
  int pageCount = 0;
  size_t orders = 0, groups = 0;
  for (auto _ : state) {
    TBuild build;
    build.Run();
    pageCount = build.pages.PageCount;
    orders = build.data.Orders().Count();
    groups = build.rows.FGroupRows.size();
    if (pageCount == 0) state.SkipWithError("no page");
  }
  state.counters["pages"] = pageCount;
  state.counters["orders"] = static_cast<double>(orders);
  state.counters["groups"] = static_cast<double>(groups);
}
BENCHMARK(BM_FirstBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadAndModel(benchmark::State& state) {
  Shop();
  for (auto _ : state) {
    TDatabaseData data;
    TPriceControl model;
    LoadReportData(Shop(), data, model, Period(), 180, 365);
    benchmark::DoNotOptimize(model.Price.Groups.size());
  }
}
BENCHMARK(BM_LoadAndModel)->Unit(benchmark::kMillisecond)->UseRealTime();

TBuild& Built() {
  return bench::KeptUntilExit([] {
    auto build = std::make_unique<TBuild>();
    build->Run();
    return build;
  });
}

// The preview's paint box at fit width showing page 1.
void BM_PreviewPage(benchmark::State& state) {
  const report::TReportPages& pages = Built().pages;
  QImage image(738, 1042, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter painter(&image);
    pages.PaintPreview(painter, QRect(0, 0, 738, 1042));
  }
}
BENCHMARK(BM_PreviewPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PrintPdf(benchmark::State& state) {
  const report::TReportPages& pages = Built().pages;
  const std::string pdf = test::FreshFolder("bench_resamtrep_pdf") + "pages.pdf";
  for (auto _ : state) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    printer.setPageSize(QPageSize(QPageSize::A4));
    report::PreparePrinter(printer, {report::kPortraitPage, report::TOrientationRule::FromPageSize, kReportTitle});
    if (!report::PrintPages(printer, pages.PageList(), {}, 1, false)) state.SkipWithError("printing failed");
  }
  state.counters["pages"] = pages.PageCount;
  state.counters["s_per_page"] = benchmark::Counter(
      pages.PageCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PrintPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return bench::RunWithApplication(argc, argv); }
