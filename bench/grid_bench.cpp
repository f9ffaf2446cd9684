// The string grid at a shop's size: thousands of order lines of a dozen
// columns, filled row by row as the screens do, painted, scrolled and
// hit-tested.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <memory>
#include <string>

#include "components/stringgrid.h"
#include "qtmain.h"

using mirelo::TStringGrid;

namespace {

constexpr int kCols = 12;

// 80 x 22 cells in a 1000 x 700 grid; default drawing is off, so every visible cell goes through
// `OnDrawCell`, which fills it white and draws its text with 2 px of side padding.
std::unique_ptr<TStringGrid> MakeGrid() {
  auto grid = std::make_unique<TStringGrid>();
  grid->resize(1000, 700);
  grid->SetColCount(kCols);
  // `Fill` writes from row 1 and adds a row only from its second one on, so after filling n rows
  // `RowCount()` is n + 1, e.g. 1001 for 1000.
  grid->SetRowCount(2);
  grid->SetDefaultColWidth(80);
  grid->SetDefaultRowHeight(22);
  grid->SetDefaultDrawing(false);
  grid->SetOptions(mirelo::goFixedVertLine | mirelo::goColMoving | mirelo::goRowSelect | mirelo::goThumbTracking);
  grid->OnDrawCell = [](TStringGrid& g, QPainter& p, int c, int r, const QRect& rect, mirelo::TGridDrawState) {
    p.fillRect(rect, Qt::white);
    p.drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignVCenter, QString::fromStdString(g.Cell(c, r)));
  };
  grid->show();
  return grid;
}

// Appends rows one at a time, each with its texts, as the list screens do.
void Fill(TStringGrid& grid, int rows) {
  for (int r = 1; r <= rows; ++r) {
    // The count grows by one per row rather than being set once, so the timing includes each
    // resize.
    if (r > 1) grid.SetRowCount(grid.RowCount() + 1);
    // Texts such as "ORD17-3" for row 17, column 3.
    for (int c = 0; c < kCols; ++c) grid.SetCell(c, r, "ORD" + std::to_string(r) + "-" + std::to_string(c));
  }
}

void BM_FillRowByRow(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // A new grid every iteration, so each fill starts from two rows and the grid's making is timed
    // too.
    auto grid = MakeGrid();
    Fill(*grid, rows);
    benchmark::DoNotOptimize(grid->RowCount());
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_FillRowByRow)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_PaintScrolledView(benchmark::State& state) {
  auto grid = MakeGrid();
  Fill(*grid, static_cast<int>(state.range(0)));
  // Scrolls to the middle row, so the paint shows rows far from the top.
  grid->SetTopRow(grid->RowCount() / 2);
  QImage target(grid->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    grid->viewport()->render(&target);
    benchmark::DoNotOptimize(target.bits());
  }
}
BENCHMARK(BM_PaintScrolledView)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_HitTest(benchmark::State& state) {
  auto grid = MakeGrid();
  Fill(*grid, 5000);
  grid->SetTopRow(2500);
  int i = 0;
  for (auto _ : state) {
    // Pseudo-random points inside 960 x 660, e.g. i = 20 gives (740, 400).
    QPoint p((i * 37) % 960, (i * 53) % 660);
    benchmark::DoNotOptimize(grid->MouseToCell(p));
    ++i;
  }
}
BENCHMARK(BM_HitTest);

}  // namespace

int main(int argc, char** argv) { return mirelo::bench::RunWithApplication(argc, argv); }
