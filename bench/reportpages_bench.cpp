// The report pages on a shopgen shop (20,000 open jobs with years of
// history): 1,000 pages of the amount table by order (39 lines each: the
// section caption, the column header and 37 order lines with the shop's
// orders) recorded, and numbered in the page-number pass; one page replayed on the preview at
// fit width (738 x 1042) and on a 600-dpi A4 printer image; the 1,000 pages
// printed to a PDF file. Counters: the heap a recorded page keeps and its
// picture's bytes, the time per page. The machine is shared: run with
// --benchmark_repetitions=5 and read the medians, the CPU column beside the
// wall time and the load average printed at the start. The first recording
// of a run also takes the fresh memory the pages are kept in from the
// system; the later ones reuse what the one before gave back.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QImage>
#include <QPrinter>

#include "actualsshop.h"
#include "amountsample.h"
#include "core/database.h"
#include "core/query.h"
#include "core/readrows.h"
#include "qtmain.h"
#include "reportframe/printpages.h"
#include "testsupport.h"

using namespace mirelo;
using namespace mirelo::report;

namespace {

constexpr int kPages = 1000;

const std::string kPrintDate = "印刷日 2026(令和8)年12月14日9時30分";

// The shop's orders as order lines of the table, repeated until the pages
// are full. The amounts stand in for the order amount model's: the budget
// and what the jobs' planned minutes would cost at 100 yen a minute.
const std::vector<test::TSampleLine>& ShopLines() {
  static const std::vector<test::TSampleLine> lines = [] {
    TDatabase db;
    bench::OpenShop(db, "bench_reportpages");
    TQuery q(&db);
    if (!q.OpenRecordSet("SELECT O.ODR_ID, O.PR_NM, O.STS_FG, O.BUD_CT, SUM(J.MNF_TM) AS MINUTES "
                         "FROM T_ORDER O LEFT JOIN T_MNFINFO J ON J.ODR_ID = O.ODR_ID "
                         "GROUP BY O.ODR_ID, O.PR_NM, O.STS_FG, O.BUD_CT ORDER BY O.ODR_ID"))
      bench::Fail(q.GetLastError());
    std::vector<test::TSampleLine> orders;
    for (; !q.IsEOF(); q.MoveNext()) {
      const double budget = std::atof(q.Fetch("BUD_CT").c_str());
      const double charge = std::atof(q.Fetch("MINUTES").c_str()) * 100;
      orders.push_back({q.Fetch("ODR_ID"), q.Fetch("PR_NM"), std::atoi(q.Fetch("STS_FG").c_str()), budget,
                        budget * 0.93, budget * 0.02, charge, charge * 1.05, charge * 0.03});
    }
    if (orders.empty()) bench::Fail("the shop has no orders");
    std::vector<test::TSampleLine> all;
    TAmountLayout layout;
    const size_t wanted = static_cast<size_t>(kPages) * test::SampleLinesPerPage(layout);
    while (all.size() < wanted) all.push_back(orders[all.size() % orders.size()]);
    return all;
  }();
  return lines;
}

// The pages as the page builder draws them, before the page-number pass.
std::vector<TReportPage> RecordPages() {
  TAmountLayout layout;
  std::vector<TReportPage> pages;
  const std::vector<test::TSampleLine>& lines = ShopLines();
  const size_t perPage = static_cast<size_t>(test::SampleLinesPerPage(layout));
  for (size_t first = 0; first < lines.size(); first += perPage)
    pages.push_back(test::DrawSamplePage(layout, lines, first, kPrintDate, std::to_string(pages.size() + 1)));
  return pages;
}

size_t HeapInUse() { return mallinfo2().uordblks; }

// Seconds per page (shown with an SI prefix: 12.3m is 12.3 ms).
void PerPage(benchmark::State& state, double pages) {
  state.counters["s_per_page"] =
      benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_RecordPages(benchmark::State& state) {
  ShopLines();
  double keptPerPage = 0, picturePerPage = 0;
  for (auto _ : state) {
    const size_t before = HeapInUse();
    std::vector<TReportPage> pages = RecordPages();
    keptPerPage = double(HeapInUse() - before) / pages.size();
    size_t bytes = 0;
    for (const TReportPage& page : pages) bytes += page.list->Bytes();
    picturePerPage = double(bytes) / pages.size();
    if (pages.size() != kPages) state.SkipWithError("not 1,000 pages");
    benchmark::DoNotOptimize(pages.data());
  }
  state.counters["heap_KB_per_page"] = keptPerPage / 1024;
  state.counters["picture_KB_per_page"] = picturePerPage / 1024;
  PerPage(state, kPages);
}
BENCHMARK(BM_RecordPages)->Unit(benchmark::kMillisecond)->UseRealTime();

// The page-number pass over the 1,000 pages: each drawn onto a new page
// with its number.
void BM_NumberPages(benchmark::State& state) {
  const std::vector<TReportPage> recorded = RecordPages();
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<TReportPage> pages = recorded;
    state.ResumeTiming();
    TAmountLayout layout;
    test::NumberSamplePages(layout, pages);
    benchmark::DoNotOptimize(pages.data());
  }
  PerPage(state, kPages);
}
BENCHMARK(BM_NumberPages)->Unit(benchmark::kMillisecond)->UseRealTime();

// One numbered page, as the preview shows it. Never freed: its glyphs hold
// fonts, which must not be let go after the application.
const TReportPage& OnePage() {
  static const TReportPage* page = new TReportPage([] {
    TAmountLayout layout;
    std::vector<TReportPage> pages{test::DrawSamplePage(layout, ShopLines(), 0, kPrintDate, "0001")};
    test::NumberSamplePages(layout, pages);
    return pages[0];
  }());
  return *page;
}

// The preview at fit width: what the screen's paint box shows.
void BM_ReplayPreview(benchmark::State& state) {
  const TReportPage& page = OnePage();
  QImage image(738, 1042, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    PlayPage(painter, page, QRectF(0, 0, 738, 1042));
  }
}
BENCHMARK(BM_ReplayPreview)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 600-dpi A4 page (4961 x 7016), as a raster printer driver renders it;
// the paper's fill is not timed.
void BM_ReplayPrinterImage(benchmark::State& state) {
  const TReportPage& page = OnePage();
  QImage image(4961, 7016, QImage::Format_RGB32);
  image.setDotsPerMeterX(23622);
  image.setDotsPerMeterY(23622);
  for (auto _ : state) {
    state.PauseTiming();
    image.fill(Qt::white);
    state.ResumeTiming();
    QPainter painter(&image);
    PlayPage(painter, page, QRectF(0, 0, 4961, 7016));
  }
}
BENCHMARK(BM_ReplayPrinterImage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PrintPdf(benchmark::State& state) {
  const std::vector<TReportPage> pages = RecordPages();
  const std::string pdf = test::FreshFolder("bench_reportpages_pdf") + "pages.pdf";
  for (auto _ : state) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    printer.setPageSize(QPageSize(QPageSize::A4));
    PreparePrinter(printer, TPrintJob{kPortraitPage, TOrientationRule::FromPageSize, test::kSampleTitle});
    if (!PrintPages(printer, pages, {}, 1, false)) state.SkipWithError("printing failed");
  }
  PerPage(state, kPages);
}
BENCHMARK(BM_PrintPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) { return bench::RunWithApplication(argc, argv); }
