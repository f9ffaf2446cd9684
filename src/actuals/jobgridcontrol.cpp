/*
 * Puts a work list into a string grid and owner-draws every cell. Setup fixes the grid's shape.
 * Clear reduces it to a hidden placeholder row and one zero-width work column. Fill takes rows
 * from FillJobGrid and stores each lot in column 0 and each work in its own column as cell
 * objects, with a mark as the cell text. DrawCell reads those objects back to paint a background,
 * then either the order information, a work's five lines with its status lamp, or a header, and
 * finally the borders. ShowWorkHint builds the hover hint from the same objects.
 */
#include "jobgridcontrol.h"

#include <QPainter>
#include <QToolTip>
#include <algorithm>

#include "celltext.h"
#include "core/replacestrings.h"
#include "widgets/drawhelpers.h"
#include "widgets/imagelist.h"

namespace mirelo::actuals {

namespace {

// Gap in pixels between the end of a short work line and the status lamp.
constexpr int kLampGap = 5;

// The band i of n equal bands of the cell, from left to the right edge.
QRect Band(const QRect& cell, int i, int n, int left, int right) {
  // Integer bands tile the cell without gaps: height 70 with n = 4 gives tops 0, 17, 35, 52 and
  // heights 17, 18, 17, 18. The −1 is needed because QRect(QPoint, QPoint) includes both corners.
  const int top = cell.y() + cell.height() * i / n;
  const int bottom = cell.y() + cell.height() * (i + 1) / n;
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void SetBold(QPainter& p, bool bold) {
  QFont f = p.font();
  f.setBold(bold);
  p.setFont(f);
}

Qt::PenStyle PenOf(TLineStyle style) {
  switch (style) {
    case TLineStyle::Solid:
      return Qt::SolidLine;
    case TLineStyle::Dotted:
      return Qt::DotLine;
    // Every style other than Solid and Dotted draws no line.
    default:
      return Qt::NoPen;
  }
}

}  // namespace

TJobGridControl::TJobGridControl(TPictures pictures, std::string hourFormat, std::string hintTimeFormat,
                                 const TImageList& lamps, const TReplaceStrings& replace, const TJoken& filter)
    : pictures_(std::move(pictures)),
      lamps_(lamps),
      filter_(filter),
      texts_(replace, std::move(hourFormat), std::move(hintTimeFormat)) {}

void TJobGridControl::Setup(TStringGrid& grid) {
  grid.SetDefaultDrawing(false);
  grid.SetOptions(goThumbTracking);
  grid.SetDefaultColWidth(kDefaultColWidth);
  grid.SetDefaultRowHeight(kDefaultRowHeight);
  // Only the starting column count; Clear and Fill reset it.
  grid.SetColCount(3);
  grid.SetFixedCols(1);
  grid.SetFixedRows(1);
  grid.SetColWidth(0, kInfoColWidth);
  grid.SetRowHeight(0, kHeaderHeight);
}

void TJobGridControl::Clear(TStringGrid& grid) {
  ClearRows(grid);
  cellPos_.clear();
  // One work column is kept at width 0, so it is hidden until Fill widens it.
  grid.SetColCount(grid.FixedCols() + 1);
  grid.SetColWidth(grid.FixedCols(), 0);
  grid.setToolTip(QString());
}

void TJobGridControl::ClearRows(TStringGrid& grid) {
  GridClear(grid);
  // This zero-height row is the placeholder that AddRow recognises.
  grid.SetRowHeight(grid.FixedRows(), 0);
}

void TJobGridControl::AddRow(TStringGrid& grid) {
  const int first = grid.FixedRows();
  // After ClearRows, with one fixed row: RowCount is 2 and row 1 has height 0. The first call
  // restores height 70 and keeps RowCount at 2; the next call makes it 3.
  if (grid.RowCount() == first + 1 && grid.RowHeight(first) == 0)
    grid.SetRowHeight(first, grid.DefaultRowHeight());
  else
    grid.SetRowCount(grid.RowCount() + 1);
}

TCellPos TJobGridControl::Fill(TStringGrid& grid, const TWorkManager& works, std::string_view spcId) {
  const int fixedCols = grid.FixedCols();
  const TJobGridFill fill = FillJobGrid(works, fixedCols, spcId);
  // At least one work column is kept. With ColCount 1 and one fixed column, the grid gets 2
  // columns, and that column keeps its zero width.
  grid.SetColCount(std::max(fill.ColCount, fixedCols + 1));
  if (fill.ColCount > fixedCols) grid.SetColWidth(fixedCols, grid.DefaultColWidth());
  int r = grid.FixedRows();
  if (!fill.Rows.empty()) {
    // One AddRow, then the others at once: the same rows as an AddRow each.
    AddRow(grid);
    // With three rows after Clear, AddRow keeps RowCount at 2, then max(2, 1 + 3) = 4.
    grid.SetRowCount(std::max(grid.RowCount(), r + static_cast<int>(fill.Rows.size())));
  }
  for (TDrwData* row : fill.Rows) {
    grid.SetObject(0, r, row);
    for (size_t k = 0; k < row->Works.size(); ++k) {
      const int c = fixedCols + static_cast<int>(k);
      grid.SetObject(c, r, row->Works[k].get());
      grid.SetCell(c, r, WorkMark(*row->Works[k]));
    }
    ++r;
  }
  cellPos_ = fill.CellPos;
  return fill.Wanted;
}

void TJobGridControl::DrawCell(TStringGrid& grid, QPainter& p, int col, int row, const QRect& rect,
                               TGridDrawState state, const QWidget* active, bool selectionShown) const {
  // work is set only for data cells in work columns that carry a work mark. Headers, the info
  // column and empty cells paint with null.
  const bool fixed = (state & gdFixed) != 0;
  const bool dataRow = row >= grid.FixedRows();
  const int firstWork = grid.FixedCols();
  const bool hasWork = IsWorkText(grid.Cell(col, row));
  const auto* work = hasWork && dataRow && col >= firstWork ? static_cast<const TSpcData*>(grid.Object(col, row))
                                                            : nullptr;
  const QRect text = rect.adjusted(2, 0, -2, 0);
  const bool enabled = grid.isEnabled();

  switch (CellBack(fixed, (state & gdSelected) != 0, selectionShown, work)) {
    case TCellBack::Fixed:
      FillRectWithImage(p, rect, pictures_.Fixed);
      break;
    case TCellBack::Selected:
      FillRectWithImage(p, rect, pictures_.Select);
      break;
    case TCellBack::Marked:
      FillRectWithImage(p, rect, pictures_.Current);
      break;
    case TCellBack::Normal:
      FillRectWithImage(p, rect, pictures_.Normal);
      break;
    case TCellBack::None:
      break;
  }

  const auto* lot = static_cast<const TDrwData*>(grid.Object(0, row));
  if (dataRow && col < firstWork) {
    // The height test skips the hidden placeholder row.
    if (grid.RowHeight(row) >= 1 && lot != nullptr) DrawOrderInfo(p, *lot, rect, text, enabled);
  } else if (dataRow) {
    // The focused cell gets a frame, and so does the selected cell while the grid is the owner's
    // active control.
    if ((state & gdFocused) || ((state & gdSelected) && active == &grid)) DrawFocusFrame(p, rect);
    if (work != nullptr) DrawWork(p, *work, rect, text, enabled);
  } else {
    DrawCellLine(p, text, enabled ? clWindowText : clGray, texts_.Header(col, firstWork), Qt::AlignHCenter);
  }

  const bool rowBelow = row + 1 < grid.RowCount();
  const int worksInRow = lot != nullptr ? static_cast<int>(lot->Works.size()) : 0;
  // The last argument pair is the column's 1-based position among the lot's works. With col 3 and
  // firstWork 1 that is 3, compared against worksInRow.
  const TCellBorders borders = CellBorders(fixed, hasWork, rowBelow, rowBelow && IsWorkText(grid.Cell(col, row + 1)),
                                           col - firstWork + 1, worksInRow);
  p.setPen(ColorOf(enabled ? clBlack : clGray));
  DrawCellLines(p, rect, PenOf(borders.Bottom), PenOf(borders.Right));
}

void TJobGridControl::DrawOrderInfo(QPainter& p, const TDrwData& row, const QRect& rect, const QRect& text,
                                    bool enabled) const {
  const std::array<std::string, 4> lines = texts_.OrderInfo(row);
  const int right = rect.x() + rect.width();
  for (int i = 0; i < 4; ++i)
    DrawCellLine(p, Band(rect, i, 4, text.x(), right), enabled ? clWindowText : clGray, lines[static_cast<size_t>(i)]);
}

void TJobGridControl::DrawWork(QPainter& p, const TSpcData& work, const QRect& rect, const QRect& text,
                               bool enabled) const {
  const std::array<TWorkLine, 5> lines = texts_.WorkLines(work, filter_.RES_ID, enabled);
  const int right = rect.x() + rect.width();
  // For a cell at x 240, width 160, with 20 px lamps: right is 400 and shortRight is 375. Lines
  // marked Short end there, leaving room for the lamp drawn at shortRight.
  const int shortRight = right - lamps_.Width() - kLampGap;
  for (int i = 0; i < 5; ++i) {
    const TWorkLine& line = lines[static_cast<size_t>(i)];
    SetBold(p, line.Bold);
    DrawCellLine(p, Band(rect, i, 5, text.x(), line.Short ? shortRight : right), line.Color, line.Text);
  }
  // Resets bold so the next cell painted with this painter starts in normal weight.
  SetBold(p, false);
  lamps_.Draw(p, shortRight, rect.y() + 2, work.NewSTS_FG);
}

void TJobGridControl::ShowWorkHint(TStringGrid& grid, int x, int y, bool shown) const {
  if (!shown) return;
  std::string hint;
  const TGridCoord cell = grid.MouseToCell(QPoint(x, y));
  // Only cells past the first column and row that hold a work mark get a hint. Everywhere else the
  // hint stays empty.
  if (cell.col >= 1 && cell.row >= 1 && IsWorkText(grid.Cell(cell.col, cell.row))) {
    const auto* row = static_cast<const TDrwData*>(grid.Object(0, cell.row));
    const auto* work = static_cast<const TSpcData*>(grid.Object(cell.col, cell.row));
    if (row != nullptr && work != nullptr) hint = texts_.WorkHint(*row, *work);
  }
  const QString text = QString::fromStdString(hint);
  grid.setToolTip(text);
  // An empty hint hides any tooltip. Otherwise the hint is shown at once at the mouse's global
  // position.
  if (text.isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(grid.viewport()->mapToGlobal(QPoint(x, y)), text, &grid);
}

}  // namespace mirelo::actuals
