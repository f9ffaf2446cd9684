// The load accumulation table on the default shopgen shop (20,000 open jobs
// with years of history) planned once by the engine, with the real form on
// the shop's day (2026-12-14): the first activation's rebuild (the load, the
// computation and every page laid out, each drawn when it is first shown or
// printed) for every resource over the twelve
// months from December, the same with one order line due in 2099 (the
// operating-time window follows the latest due date), one page painted in
// the preview at fit width (1042 x 738), and every page printed to PDF.
// Counters: the pages, the resources, the jobs loaded and the lots.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <fstream>
#include <memory>

#include "actualsshop.h"
#include "core/query.h"
#include "core/sqlhelpers.h"
#include "frmmain.h"
#include "plannedshop.h"
#include "qtmain.h"
#include "reportframe/printpages.h"
#include "testsupport.h"

using namespace mirelo;
using namespace mirelo::loadrep;

namespace {

const TDateTimeEx kNow = TDateTimeEx::FromParts(2026, 12, 14, 9, 0);

TDatabase& Shop() {
  static TDatabase db;
  static const bool opened = [] {
    const bool fresh = !std::ifstream(test::TestBinDir() + "t/bench_loadrep/MIRELO.DAT").good();
    bench::OpenShop(db, "bench_loadrep");
    if (fresh) {
      const std::string error = test::PlanShop(db, TDateTimeEx::FromParts(2026, 12, 14, 8, 30));
      if (!error.empty()) bench::Fail(error);
    }
    return true;
  }();
  (void)opened;
  return db;
}

TFixedClock& Clock() {
  static TFixedClock clock(kNow);
  return clock;
}

// A form on the shop's day with every resource selected and the twelve
// months from the current one.
std::unique_ptr<TFrmMain> MakeForm() {
  Shop();
  auto form = std::make_unique<TFrmMain>(nullptr, Clock());
  form->SelectAllResources();
  report::ModuleLayout<TListLayout>().SetPeriod("2026/12", "2027/11");
  return form;
}

void Count(benchmark::State& state, TFrmMain& form) {
  state.counters["pages"] = form.Pages().PageCount;
  state.counters["resources"] = static_cast<double>(form.SelectedResources().size());
  state.counters["jobs"] = static_cast<double>(form.Data().LinkNodeManager.Jobs().size());
  state.counters["months"] = static_cast<double>(form.Table().MonthKeys.size());
}

void BM_FirstActivation(benchmark::State& state) {
  std::unique_ptr<TFrmMain> form;
  for (auto _ : state) {
    state.PauseTiming();
    form = MakeForm();
    state.ResumeTiming();
    form->RebuildReport(false);
    if (form->Pages().PageCount == 0) state.SkipWithError("no page");
  }
  Count(state, *form);
}
BENCHMARK(BM_FirstActivation)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The parts of a rebuild: the data load alone, the computation alone (on
// the loaded data), the pages alone (on the computed table: laid out, each
// drawn when first shown), and every page drawn (3).
void BM_Parts(benchmark::State& state) {
  std::unique_ptr<TFrmMain> form = MakeForm();
  const TLoadPeriod period = report::ModuleLayout<TListLayout>().Period();
  TLoadTable& table = form->Table();
  table.Period = period;
  table.Today = kNow;
  for (auto _ : state) {
    switch (state.range(0)) {
      case 0:
        LoadReportData(Shop(), form->Data(), kNow, period);
        break;
      case 1:
        if (form->Data().LinkNodeManager.Jobs().empty()) LoadReportData(Shop(), form->Data(), kNow, period);
        table.ComputeLoadTable();
        break;
      default: {
        state.PauseTiming();
        if (table.MonthKeys.empty()) {
          LoadReportData(Shop(), form->Data(), kNow, period);
          table.ComputeLoadTable();
        }
        form->Pages().ClearPages();
        if (state.range(0) == 3) {
          TPageBuilder builder(report::ModuleLayout<TListLayout>(), form->Pages());
          builder.BuildPages(form->SelectedResources(), table, form->Data());
        }
        state.ResumeTiming();
        if (state.range(0) == 3) {
          // Every page drawn, as a printout or paging through them does.
          for (const report::TReportPage& page : form->Pages().PageList())
            benchmark::DoNotOptimize(report::PageListOf(page, false));
          break;
        }
        TPageBuilder builder(report::ModuleLayout<TListLayout>(), form->Pages());
        builder.BuildPages(form->SelectedResources(), table, form->Data());
      }
    }
  }
}
BENCHMARK(BM_Parts)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// One line due in 2099: the operating time is built up to that day.
void BM_FirstActivationDueIn2099(benchmark::State& state) {
  TDatabase& db = Shop();
  const std::string line = bench::Value(db, "SELECT MIN(ODR_ID) AS V FROM T_ODRDETAIL WHERE STS_FG <= 1", "V");
  const std::string due = bench::Value(db, "SELECT PAY_DT AS V FROM T_ODRDETAIL WHERE ODR_ID = " + QuoteSql(line), "V");
  TQuery q(&db);
  q.ExecuteSQL("UPDATE T_ODRDETAIL SET PAY_DT = '20991231' WHERE ODR_ID = " + QuoteSql(line));
  std::unique_ptr<TFrmMain> form;
  for (auto _ : state) {
    state.PauseTiming();
    form = MakeForm();
    state.ResumeTiming();
    form->RebuildReport(false);
  }
  q.ExecuteSQL("UPDATE T_ODRDETAIL SET PAY_DT = " + QuoteSql(due) + " WHERE ODR_ID = " + QuoteSql(line));
  Count(state, *form);
  state.counters["window_days"] = form->Data().LastDay() - form->Data().FirstDay() + 1;
}
BENCHMARK(BM_FirstActivationDueIn2099)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

TFrmMain& Built() {
  return bench::KeptUntilExit([] {
    auto f = MakeForm();
    f->RebuildReport(false);
    return f;
  });
}

void BM_PreviewPage(benchmark::State& state) {
  const report::TReportPages& pages = Built().Pages();
  QImage image(1042, 738, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter painter(&image);
    pages.PaintPreview(painter, QRect(0, 0, 1042, 738));
  }
}
BENCHMARK(BM_PreviewPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PrintPdf(benchmark::State& state) {
  const report::TReportPages& pages = Built().Pages();
  const std::string pdf = test::FreshFolder("bench_loadrep_pdf") + "pages.pdf";
  for (auto _ : state) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    printer.setPageSize(QPageSize(QPageSize::A4));
    report::PreparePrinter(printer, {report::kLandscapePage, report::TOrientationRule::Landscape, kReportTitle});
    if (!report::PrintPages(printer, pages.PageList(), {}, 1, false)) state.SkipWithError("printing failed");
  }
  state.counters["pages"] = pages.PageCount;
  double bytes = 0;
  for (const report::TReportPage& page : pages.PageList()) bytes += report::PageListOf(page, false)->Bytes();
  state.counters["kB_per_page"] = bytes / 1024 / std::max(pages.PageCount, 1);
  state.counters["s_per_page"] = benchmark::Counter(
      pages.PageCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PrintPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return bench::RunWithApplication(argc, argv); }
