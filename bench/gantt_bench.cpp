// The Gantt chart at the planning board's size: 30 resources over two years
// of days, a 1600 x 900 main area repainted whole with an owner painter that
// fills every visible cell, at the narrowest and the widest day; and the
// pixel -> (resource, minute) mapping that every pointer event runs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <memory>
#include <string>
#include <vector>

#include "components/gantt.h"
#include "qtmain.h"

using mirelo::TCustomGantt;
using mirelo::TDateTimeEx;

namespace {

// Thirty resource rows over 730 day columns, the two-year span the chart is built with.
constexpr int kRows = 30;
constexpr int kDays = 730;
constexpr int kLeftDay = 46083;  // 2026-03-02

// Builds and shows the chart at column-size index `step`; the owner painter increments `*cells`
// once per cell it is asked to paint, so `cells` must outlive the chart.
std::unique_ptr<TCustomGantt> MakeChart(int step, int* cells) {
  auto chart = std::make_unique<TCustomGantt>();
  chart->SetGanttLeftDate(TDateTimeEx::FromDayNumber(kLeftDay));
  chart->SetColCount(kDays);
  std::vector<std::string> rows;
  for (int i = 0; i < kRows; ++i) rows.push_back("RES" + std::to_string(i));
  chart->SetGanttResources(rows);
  chart->SetGanttColSizeIndex(step);
  // Grows the whole chart by the gap between 1600 x 900 and its current main box, so the main area
  // ends at exactly that size while the surrounding parts keep theirs.
  chart->resize(chart->size() + QSize(1600, 900) - chart->GanttMainBox()->size());
  // Scrolls to just past the middle of the range, so the view holds days well inside the two years
  // rather than at either end.
  chart->GanttHorzBar()->setValue(chart->GanttHorzBar()->maximum() / 2 + 7);
  // Cells with no resource or no day get grey; the others a yellow whose blue part drops by 8 per
  // step of the day number mod 7, e.g. remainder 3 gives 0xe0 - 24 = 0xc8.
  chart->OnGanttPaint = [cells](QPainter& p, const std::string& resource, TDateTimeEx day, const QRect& rect) {
    ++*cells;
    p.fillRect(rect, resource.empty() || day.IsEmpty() ? QColor(0xe0, 0xe0, 0xe0)
                                                         : QColor(0xff, 0xff, 0xe0 - (day.DayNumber() % 7) * 8));
  };
  chart->show();
  return chart;
}

void BM_RepaintMainArea(benchmark::State& state) {
  int cells = 0;
  auto chart = MakeChart(static_cast<int>(state.range(0)), &cells);
  QImage target(chart->GanttMainBox()->size(), QImage::Format_ARGB32_Premultiplied);
  // Drops the cells painted while the chart was built and shown, so the counter holds only those
  // of the timed renders.
  cells = 0;
  for (auto _ : state) {
    chart->GanttMainBox()->render(&target);
    benchmark::DoNotOptimize(target.bits());
  }
  // Averaged over iterations, this reports the cells painted per repaint.
  state.counters["cells"] = benchmark::Counter(cells, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RepaintMainArea)->ArgName("step")->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond);

// The chart's own plain grid, without an owner painter.
void BM_RepaintMainAreaDefault(benchmark::State& state) {
  int cells = 0;
  auto chart = MakeChart(static_cast<int>(state.range(0)), &cells);
  // With no owner painter the chart draws its own grid and `cells` never changes.
  chart->OnGanttPaint = nullptr;
  QImage target(chart->GanttMainBox()->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    chart->GanttMainBox()->render(&target);
    benchmark::DoNotOptimize(target.bits());
  }
}
BENCHMARK(BM_RepaintMainAreaDefault)->ArgName("step")->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_PixelToResourceMinute(benchmark::State& state) {
  int cells = 0;
  auto chart = MakeChart(static_cast<int>(state.range(0)), &cells);
  int i = 0;
  for (auto _ : state) {
    // The multipliers 37 and 53 spread the points over the 1600 x 900 area, e.g. i = 50 gives
    // (250, 850).
    const mirelo::TGanttHit hit = chart->Map().HitTest((i * 37) % 1600, (i * 53) % 900);
    // `row` is used as an index only when the hit lies inside the chart.
    const std::string* resource = hit.inside ? &chart->GanttResources()[static_cast<size_t>(hit.row)] : nullptr;
    benchmark::DoNotOptimize(resource);
    benchmark::DoNotOptimize(hit.dateTime.MinuteOfDay());
    ++i;
  }
}
BENCHMARK(BM_PixelToResourceMinute)->ArgName("step")->Arg(0)->Arg(5);

}  // namespace

int main(int argc, char** argv) { return mirelo::bench::RunWithApplication(argc, argv); }
