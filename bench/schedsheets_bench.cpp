// The work instruction sheet and the process table on the default shopgen
// shop (20,000 open jobs with years of history), planned once by the engine
// and saved so that its jobs have places, with the real forms on the shop's
// day: the first activation of the sheet (every in-house resource, 7 days)
// and of the table (31 days), load and every page; one page painted in the
// preview at fit width in a 1600 x 900 form; every page printed to PDF.
// Counters: pages, and seconds a printed page.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <fstream>
#include <memory>

#include "actualsshop.h"
#include "core/clock.h"
#include "core/valstorecall.h"
#include "engine/schedulingengine.h"
#include "instrrep/frmmain.h"
#include "model/databasedata.h"
#include "procrep/frmmain.h"
#include "qtmain.h"
#include "reportframe/printpages.h"
#include "testsupport.h"
#include "widgets/paintbox.h"

using namespace mirelo;

namespace {

const TFixedClock& Clock() {
  static const TFixedClock clock(TDateTimeEx::FromParts(2026, 12, 14, 9, 0));
  return clock;
}

// The shop, planned once: a marker beside the data file tells a later run.
TDatabase& Shop() {
  static TDatabase db;
  static const bool opened = [] {
    bench::OpenShop(db, "bench_schedsheets");
    const std::string marker = test::TestBinDir() + "t/bench_schedsheets/planned";
    if (!std::ifstream(marker).good()) {
      TDatabaseData data;
      const TDateTimeEx today = Clock().Now().DayStart();
      data.ReadResource(db);
      data.ReadResGroup(db);
      data.ReadOrder(db);
      data.BuildTime(db, today.AddDays(-180), today.AddDays(365));
      std::string error;
      if (!data.LinkNodeManager.ReadPlan(db, &error)) bench::Fail(error);
      TSchedulingEngine engine(Clock());
      engine.AutoAllocate(nullptr, data);
      if (!data.LinkNodeManager.Save(db, &error, Clock())) bench::Fail(error);
      std::ofstream(marker) << "1\n";
    }
    return true;
  }();
  (void)opened;
  return db;
}

template <class Form>
std::unique_ptr<Form> MakeForm(QWidget& host) {
  auto form = std::make_unique<Form>(&host, Clock());
  form->setGeometry(0, 0, 1600, 900);
  return form;
}

// The process table's month: the shared period another screen set.
void MonthPeriod(TValStoreCall& store) {
  store.SetValue("MRL_REP_FROM_DATE", "20261214");
  store.SetValue("MRL_REP_TO_DATE", "20270113");
}

void BM_SheetFirstActivation(benchmark::State& state) {
  Shop();
  QWidget host;
  int pages = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto form = MakeForm<instrrep::TFrmMain>(host);
    form->SelectAllResources();
    state.ResumeTiming();
    form->Activate();
    pages = form->Pages().PageCount;
  }
  if (pages == 0) state.SkipWithError("no page");
  state.counters["pages"] = pages;
}
BENCHMARK(BM_SheetFirstActivation)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_TableFirstActivation(benchmark::State& state) {
  Shop();
  QWidget host;
  int pages = 0, bars = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto form = MakeForm<procrep::TFrmMain>(host);
    MonthPeriod(form->Store());
    state.ResumeTiming();
    form->Activate();
    pages = form->Pages().PageCount;
    bars = form->BarCount;
  }
  if (pages == 0) state.SkipWithError("no page");
  state.counters["pages"] = pages;
  state.counters["bars"] = bars;
}
BENCHMARK(BM_TableFirstActivation)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A form built once, shown at 1600 x 900 (the preview at fit width), kept
// in its window for the benchmarks that follow.
template <class Form>
Form& Built(bool month) {
  static Form* form = nullptr;
  if (form == nullptr) {
    Shop();
    QWidget* host = &bench::KeptUntilExit([] { return std::make_unique<QWidget>(); });
    form = MakeForm<Form>(*host).release();  // the window's child
    if (month) MonthPeriod(form->Store());
    host->resize(1600, 900);
    host->show();
    QApplication::processEvents();
    form->Activate();
    QApplication::processEvents();
  }
  return *form;
}

void PreviewPage(benchmark::State& state, report::TReportForm& form) {
  const QSize size = form.PbMain->size();
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter painter(&image);
    form.Pages().PaintPreview(painter, QRect(QPoint(0, 0), size));
  }
  state.counters["width"] = size.width();
  state.counters["height"] = size.height();
}

void BM_SheetPreviewPage(benchmark::State& state) { PreviewPage(state, Built<instrrep::TFrmMain>(false)); }
BENCHMARK(BM_SheetPreviewPage)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_TablePreviewPage(benchmark::State& state) { PreviewPage(state, Built<procrep::TFrmMain>(true)); }
BENCHMARK(BM_TablePreviewPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void PrintPdf(benchmark::State& state, report::TReportForm& form, const std::string& name, const char* title) {
  const report::TReportPages& pages = form.Pages();
  const std::string pdf = test::FreshFolder("bench_schedsheets_pdf_" + name) + "pages.pdf";
  for (auto _ : state) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    printer.setPageSize(QPageSize(QPageSize::A4));
    report::PreparePrinter(printer, {report::kLandscapePage, report::TOrientationRule::Landscape, title});
    if (!report::PrintPages(printer, pages.PageList(), {}, 1, false)) state.SkipWithError("printing failed");
  }
  state.counters["pages"] = pages.PageCount;
  state.counters["s_per_page"] = benchmark::Counter(
      pages.PageCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SheetPrintPdf(benchmark::State& state) {
  PrintPdf(state, Built<instrrep::TFrmMain>(false), "sheet", instrrep::TFrmMain::kReportTitle);
}
BENCHMARK(BM_SheetPrintPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
void BM_TablePrintPdf(benchmark::State& state) {
  PrintPdf(state, Built<procrep::TFrmMain>(true), "table", procrep::TFrmMain::kReportTitle);
}
BENCHMARK(BM_TablePrintPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

int main(int argc, char** argv) { return bench::RunWithApplication(argc, argv); }
