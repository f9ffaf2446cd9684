/*
 * A scrollable grid of text cells with one pointer per cell. texts_ and objects_ hold rows of
 * cells matching the axes of layout_, and every size change resizes both and then calls
 * ClampCurrent and Relayout. The current cell and the anchor span the selection. All scrolling
 * goes through ScrollTo, which clamps, mirrors the scroll bars and reports a changed top-left.
 * Painting walks the visible cells of both axes, and mouse drags run through drag_, set on press
 * and cleared on release.
 */
#include "components/stringgrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWheelEvent>
#include <algorithm>
#include <charconv>

#include "core/commatext.h"

namespace mirelo {

namespace {

// Cell hands out a reference, so out-of-range reads need an object that outlives the call.
const std::string kEmpty;
// Rows scrolled per wheel notch of 120.
constexpr int kWheelRows = 3;
// Width of the insertion mark, centred on the cell boundary.
constexpr int kMoveMarkWidth = 2;
const QColor kFixedLineColor(128, 128, 128);
const QColor kBodyLineColor(192, 192, 192);

// Moves the item at from to to, the ones between shifting by one: [a,b,c,d] with from 1 and to 3
// becomes [a,c,d,b], and from 3 to 1 becomes [a,d,b,c]. Both indices must be valid.
template <class T>
void Rotate(std::vector<T>& v, int from, int to) {
  auto f = v.begin() + from, t = v.begin() + to;
  if (from < to)
    std::rotate(f, f + 1, t + 1);
  else
    std::rotate(t, f, f + 1);
}

// Where an index ends up after the item at `from` moved to `to`.
int Follow(int index, int from, int to) {
  // With from 1 and to 3, index 1 goes to 3, 2 to 1, 3 to 2 and 0 stays, matching Rotate.
  if (index == from) return to;
  if (from < to && index > from && index <= to) return index - 1;
  if (to < from && index >= to && index < from) return index + 1;
  return index;
}

}  // namespace

// Starts with 5 by 5 cells, one fixed column and one fixed row; SetOptions then pushes line widths
// and thumb tracking from the initial options into the axes and scroll bars.
TStringGrid::TStringGrid(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setBackgroundRole(QPalette::Base);
  layout_.Cols().SetCount(5, defaultColWidth_);
  layout_.Rows().SetCount(5, defaultRowHeight_);
  layout_.Cols().SetFixed(1);
  layout_.Rows().SetFixed(1);
  texts_.assign(5, std::vector<std::string>(5));
  objects_.assign(5, std::vector<void*>(5, nullptr));
  SetOptions(options_);
}

// ---- Size and layout

void TStringGrid::SetColCount(int count) {
  count = std::max(count, 1);
  // Shrinking to the fixed count or below lowers the fixed count first, so one scrollable column
  // remains: fixed 3 with count 2 gives fixed 1.
  if (count <= FixedCols()) layout_.Cols().SetFixed(count - 1);
  layout_.Cols().SetCount(count, defaultColWidth_);
  // New cells start empty and null; cells past the new count are dropped.
  for (auto& row : texts_) row.resize(static_cast<size_t>(count));
  for (auto& row : objects_) row.resize(static_cast<size_t>(count), nullptr);
  // The current cell and the anchor may point at a removed column, and the scroll limits depend on
  // the count.
  ClampCurrent();
  Relayout();
}

void TStringGrid::SetRowCount(int count) {
  count = std::max(count, 1);
  if (count <= FixedRows()) layout_.Rows().SetFixed(count - 1);
  layout_.Rows().SetCount(count, defaultRowHeight_);
  // Added rows get ColCount cells, so every row vector stays as wide as the column axis.
  texts_.resize(static_cast<size_t>(count), std::vector<std::string>(static_cast<size_t>(ColCount())));
  objects_.resize(static_cast<size_t>(count), std::vector<void*>(static_cast<size_t>(ColCount()), nullptr));
  ClampCurrent();
  Relayout();
}

bool TStringGrid::SetFixedCols(int fixed) {
  // A fixed count must leave at least one scrollable column; otherwise false is returned and
  // nothing changes.
  if (fixed < 0 || fixed >= ColCount()) return false;
  layout_.Cols().SetFixed(fixed);
  ClampCurrent();
  Relayout();
  return true;
}

bool TStringGrid::SetFixedRows(int fixed) {
  if (fixed < 0 || fixed >= RowCount()) return false;
  layout_.Rows().SetFixed(fixed);
  ClampCurrent();
  Relayout();
  return true;
}

void TStringGrid::SetDefaultColWidth(int width) {
  defaultColWidth_ = std::max(width, 0);
  // Every column takes the new width, including ones sized one by one.
  layout_.Cols().SetAllExtents(defaultColWidth_);
  Relayout();
}

void TStringGrid::SetDefaultRowHeight(int height) {
  defaultRowHeight_ = std::max(height, 0);
  layout_.Rows().SetAllExtents(defaultRowHeight_);
  Relayout();
}

void TStringGrid::SetColWidth(int col, int width) {
  layout_.Cols().SetExtent(col, width);
  Relayout();
}

void TStringGrid::SetRowHeight(int row, int height) {
  layout_.Rows().SetExtent(row, height);
  Relayout();
}

void TStringGrid::SetGridLineWidth(int width) {
  lineWidth_ = std::max(width, 0);
  // Reapplying the options passes the new width to the lines they switch on.
  SetOptions(options_);
}

void TStringGrid::SetOptions(TGridOptions options) {
  options_ = options;
  // A line gets lineWidth_ only where its option flag is set, else there is no gap at all.
  auto line = [this](TGridOptions flag) { return (options_ & flag) ? lineWidth_ : 0; };
  layout_.Cols().SetLines(line(goFixedVertLine), line(goVertLine));
  layout_.Rows().SetLines(line(goFixedHorzLine), line(goHorzLine));
  verticalScrollBar()->setTracking(options_ & goThumbTracking);
  horizontalScrollBar()->setTracking(options_ & goThumbTracking);
  // Row selection pins the current column to the first scrollable one.
  if (options_ & goRowSelect) current_.col = std::min(FixedCols(), ColCount() - 1);
  // Without range selection the anchor joins the current cell, so the selection shrinks to one
  // cell.
  if (!(options_ & goRangeSelect)) anchor_ = current_;
  Relayout();
}

void TStringGrid::SetDefaultDrawing(bool on) {
  defaultDrawing_ = on;
  InvalidateGrid();
}

void TStringGrid::SetScrollBars(TScrollStyle style) {
  // A style naming neither axis leaves that bar off; a bar that is on shows only when the content
  // needs it.
  bool vert = style == TScrollStyle::ssVertical || style == TScrollStyle::ssBoth;
  bool horz = style == TScrollStyle::ssHorizontal || style == TScrollStyle::ssBoth;
  setVerticalScrollBarPolicy(vert ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(horz ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

// ---- Contents

const std::string& TStringGrid::Cell(int col, int row) const {
  if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount()) return kEmpty;
  return texts_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void TStringGrid::SetCell(int col, int row, const std::string& text) {
  // Writes outside the grid are ignored; only this cell is repainted.
  if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount()) return;
  texts_[static_cast<size_t>(row)][static_cast<size_t>(col)] = text;
  InvalidateCell(col, row);
}

void* TStringGrid::Object(int col, int row) const {
  if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount()) return nullptr;
  return objects_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void TStringGrid::SetObject(int col, int row, void* object) {
  if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount()) return;
  // No repaint follows, unlike SetCell.
  objects_[static_cast<size_t>(row)][static_cast<size_t>(col)] = object;
}

std::vector<std::string> TStringGrid::RowTexts(int row) const {
  // A copy of the row; empty outside the grid.
  if (row < 0 || row >= RowCount()) return {};
  return texts_[static_cast<size_t>(row)];
}

void TStringGrid::SetRowTexts(int row, const std::vector<std::string>& texts) {
  if (row < 0 || row >= RowCount()) return;
  auto& cells = texts_[static_cast<size_t>(row)];
  // Extra texts are dropped and missing ones blank the cell: 3 columns given {"a"} hold "a", "",
  // "".
  for (size_t c = 0; c < cells.size(); ++c) cells[c] = c < texts.size() ? texts[c] : std::string();
  InvalidateRow(row);
}

void TStringGrid::ClearRow(int row) {
  if (row < 0 || row >= RowCount()) return;
  for (auto& t : texts_[static_cast<size_t>(row)]) t.clear();
  // Only the pointers are dropped; nothing they point to is released here.
  for (auto& o : objects_[static_cast<size_t>(row)]) o = nullptr;
  InvalidateRow(row);
}

// ---- Current cell and selection

void TStringGrid::ClampCurrent() {
  auto clampCoord = [this](TGridCoord& c) {
    // The range is never empty, since the fixed counts stay below the counts: with 1 fixed of 6
    // columns, col 0 becomes 1 and col 9 becomes 5.
    c.col = std::clamp(c.col, FixedCols(), ColCount() - 1);
    c.row = std::clamp(c.row, FixedRows(), RowCount() - 1);
  };
  clampCoord(current_);
  clampCoord(anchor_);
  if (options_ & goRowSelect) current_.col = FixedCols();
}

bool TStringGrid::SelectCell(int col, int row) {
  bool allowed = true;
  // The handler may veto the move by clearing allowed; with no handler every move is allowed.
  if (OnSelectCell) OnSelectCell(*this, col, row, allowed);
  return allowed;
}

bool TStringGrid::MoveCurrent(int col, int row, bool moveAnchor) {
  // Fixed or out-of-range targets are refused before the handler is asked.
  if (col < FixedCols() || row < FixedRows() || col >= ColCount() || row >= RowCount()) return false;
  if (!SelectCell(col, row)) return false;
  current_ = {col, row};
  // moveAnchor starts a new selection at the cell; otherwise, with range selection, the anchor
  // stays and the block grows toward the new cell.
  if (moveAnchor || !(options_ & goRangeSelect)) anchor_ = current_;
  if (options_ & goRowSelect) current_.col = FixedCols();
  // Scrolls just enough on each axis to show the current cell; OnClick is left to the callers.
  ScrollTo(layout_.Cols().FirstToShow(current_.col), layout_.Rows().FirstToShow(current_.row));
  InvalidateGrid();
  return true;
}

void TStringGrid::Click() {
  if (OnClick) OnClick(*this);
}

bool TStringGrid::FocusCell(int col, int row) {
  TGridCoord before = current_;
  bool moved = MoveCurrent(col, row, true);
  // OnClick only for a real change: refocusing the current cell or a refused move stays silent.
  if (moved && !(current_ == before)) Click();
  return moved;
}

void TStringGrid::SetCol(int col) {
  if (col != current_.col) FocusCell(col, current_.row);
}

void TStringGrid::SetRow(int row) {
  if (row != current_.row) FocusCell(current_.col, row);
}

TGridRect TStringGrid::Selection() const {
  // Corners are ordered whatever the drag direction: current (3,5) and anchor (1,2) give left 1,
  // top 2, right 3, bottom 5.
  TGridRect r{std::min(current_.col, anchor_.col), std::min(current_.row, anchor_.row),
              std::max(current_.col, anchor_.col), std::max(current_.row, anchor_.row)};
  if (options_ & goRowSelect) {
    // Row selection spans every scrollable column.
    r.left = FixedCols();
    r.right = ColCount() - 1;
  }
  return r;
}

void TStringGrid::SetSelection(const TGridRect& block) {
  // The anchor takes the top-left corner and the current cell the bottom-right; neither
  // OnSelectCell nor OnClick runs, and the view does not scroll.
  anchor_ = {block.left, block.top};
  current_ = {block.right, block.bottom};
  if (!(options_ & goRangeSelect)) anchor_ = current_;
  ClampCurrent();
  InvalidateGrid();
}

// ---- Scrolling

void TStringGrid::SetTopRow(int row) { ScrollTo(LeftCol(), row); }

void TStringGrid::SetLeftCol(int col) { ScrollTo(col, TopRow()); }

void TStringGrid::ScrollTo(int left, int top) {
  // The axes clamp the requested cells, so the change test compares the clamped results.
  int oldLeft = LeftCol(), oldTop = TopRow();
  layout_.Cols().SetFirst(left);
  layout_.Rows().SetFirst(top);
  SyncScrollBars();
  // Repaint and OnTopLeftChanged only when the clamped top-left differs from before.
  if (LeftCol() != oldLeft || TopRow() != oldTop) {
    InvalidateGrid();
    if (OnTopLeftChanged) OnTopLeftChanged(*this);
  }
}

void TStringGrid::SyncScrollBars() {
  // Calling setValue below makes Qt call scrollContentsBy; the flag stops that call from feeding
  // the bar value back into ScrollTo.
  syncing_ = true;
  const TGridAxis& cols = layout_.Cols();
  const TGridAxis& rows = layout_.Rows();
  // Bar values are cell indices: the range runs from the first scrollable cell to MaxFirst, and a
  // page is the fully visible cells, at least 1.
  horizontalScrollBar()->setRange(cols.Fixed(), cols.MaxFirst());
  horizontalScrollBar()->setPageStep(std::max(cols.FullyVisibleCount(), 1));
  horizontalScrollBar()->setValue(cols.First());
  verticalScrollBar()->setRange(rows.Fixed(), rows.MaxFirst());
  verticalScrollBar()->setPageStep(std::max(rows.FullyVisibleCount(), 1));
  verticalScrollBar()->setValue(rows.First());
  syncing_ = false;
}

void TStringGrid::Relayout() {
  // The client lengths feed MaxFirst and FullyVisibleCount, so they are set before anything is
  // clamped.
  layout_.Cols().SetClient(viewport()->width());
  layout_.Rows().SetClient(viewport()->height());
  // The limits may have moved with the new sizes.
  ScrollTo(LeftCol(), TopRow());
  SyncScrollBars();
  InvalidateGrid();
}

void TStringGrid::scrollContentsBy(int, int) {
  // Without tracking, a scroll bar changes its value only when its thumb is
  // released, so the view follows the thumb exactly under goThumbTracking.
  if (!syncing_) ScrollTo(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void TStringGrid::resizeEvent(QResizeEvent* event) {
  // A new viewport size changes the client lengths and the scroll limits.
  QAbstractScrollArea::resizeEvent(event);
  Relayout();
}

// ---- Moving

void TStringGrid::MoveColumn(int from, int to) {
  if (from < 0 || to < 0 || from >= ColCount() || to >= ColCount() || from == to) return;
  // Texts, objects and widths move together, so each column keeps its contents and width.
  for (auto& row : texts_) Rotate(row, from, to);
  for (auto& row : objects_) Rotate(row, from, to);
  layout_.Cols().Move(from, to);
  // The current cell and the anchor stay on the cells they were on, which may now sit at another
  // index.
  current_.col = Follow(current_.col, from, to);
  anchor_.col = Follow(anchor_.col, from, to);
  ClampCurrent();
  Relayout();
  // The handler runs once contents, widths and layout are final.
  if (OnColumnMoved) OnColumnMoved(*this, from, to);
}

void TStringGrid::MoveRow(int from, int to) {
  if (from < 0 || to < 0 || from >= RowCount() || to >= RowCount() || from == to) return;
  // Whole row vectors are rotated, so each row keeps its cells.
  Rotate(texts_, from, to);
  Rotate(objects_, from, to);
  layout_.Rows().Move(from, to);
  current_.row = Follow(current_.row, from, to);
  anchor_.row = Follow(anchor_.row, from, to);
  ClampCurrent();
  Relayout();
  if (OnRowMoved) OnRowMoved(*this, from, to);
}

// ---- Repainting

void TStringGrid::InvalidateCell(int col, int row) {
  // A null rectangle means the cell is not on screen, so nothing is invalidated.
  QRect r = CellRect(col, row);
  if (!r.isNull()) viewport()->update(r);
}

void TStringGrid::InvalidateRow(int row) {
  int y = layout_.Rows().VisibleStart(row);
  // The full viewport width, so the fixed columns are repainted too.
  if (y >= 0) viewport()->update(QRect(0, y, viewport()->width(), RowHeight(row)));
}

void TStringGrid::InvalidateGrid() { viewport()->update(); }

// ---- Painting

TGridDrawState TStringGrid::StateOf(int col, int row) const {
  // Fixed cells never show as selected or focused.
  if (col < FixedCols() || row < FixedRows()) return gdFixed;
  TGridDrawState state = 0;
  if (Selection().Contains(col, row)) state |= gdSelected;
  // The focused state needs keyboard focus, which is why focus changes repaint the grid.
  if (hasFocus() && col == current_.col && row == current_.row) state |= gdFocused;
  return state;
}

void TStringGrid::paintEvent(QPaintEvent* event) {
  QPainter p(viewport());
  const QRect dirty = event->rect();
  // Only the dirty area is erased and redrawn; cells outside it are skipped.
  p.fillRect(dirty, palette().color(QPalette::Base));
  const std::vector<TAxisCell> cols = layout_.Cols().Visible();
  const std::vector<TAxisCell> rows = layout_.Rows().Visible();
  // Lines first, then cells: each cell covers only its own extent, so the gaps keep their line
  // colour.
  PaintLines(p, cols, rows);
  for (const TAxisCell& r : rows) {
    for (const TAxisCell& c : cols) {
      QRect rect(c.start, r.start, c.extent, r.extent);
      if (!rect.intersects(dirty)) continue;
      // Each cell starts with a black pen and the base brush, whatever the previous cell's handler
      // left behind.
      p.save();
      p.setPen(Qt::black);
      p.setBrush(palette().color(QPalette::Base));
      DrawCell(p, c.index, r.index, rect, StateOf(c.index, r.index));
      p.restore();
    }
  }
  // The move mark comes last so it lies over the cells.
  PaintMoveMark(p);
}

void TStringGrid::PaintLines(QPainter& p, const std::vector<TAxisCell>& cols, const std::vector<TAxisCell>& rows) {
  for (const TAxisCell& r : rows) {
    int gapBelow = layout_.Rows().Gap(r.index);
    for (const TAxisCell& c : cols) {
      int gapRight = layout_.Cols().Gap(c.index);
      // Lines touching a fixed column or row are drawn darker.
      QColor color = (c.index < FixedCols() || r.index < FixedRows()) ? kFixedLineColor : kBodyLineColor;
      // The vertical strip also spans the gap below, so the crossing of two lines is filled.
      if (gapRight > 0) p.fillRect(c.start + c.extent, r.start, gapRight, r.extent + gapBelow, color);
      if (gapBelow > 0) p.fillRect(c.start, r.start + r.extent, c.extent, gapBelow, color);
    }
  }
}

void TStringGrid::PaintMoveMark(QPainter& p) {
  // Shown only while a column or row drag points at another position.
  if ((drag_ != Drag::ColMoving && drag_ != Drag::RowMoving) || moveTo_ == moveFrom_) return;
  const bool cols = drag_ == Drag::ColMoving;
  const TGridAxis& axis = cols ? layout_.Cols() : layout_.Rows();
  int start = axis.VisibleStart(moveTo_);
  if (start < 0) return;
  // The mark goes where the item will land: before the target when moving back, after it when
  // moving forward; dragging column 2 onto 5 marks the right edge of 5.
  int at = moveTo_ < moveFrom_ ? start : start + axis.Extent(moveTo_);
  QRect mark = cols ? QRect(at - kMoveMarkWidth / 2, 0, kMoveMarkWidth, viewport()->height())
                    : QRect(0, at - kMoveMarkWidth / 2, viewport()->width(), kMoveMarkWidth);
  p.fillRect(mark, palette().color(QPalette::Highlight));
}

void TStringGrid::DrawCell(QPainter& painter, int col, int row, const QRect& rect, TGridDrawState state) {
  if (defaultDrawing_) DefaultDraw(painter, col, row, rect, state);
  // OnDrawCell paints over the default drawing, or alone when that is off.
  if (OnDrawCell) OnDrawCell(*this, painter, col, row, rect, state);
  // The focus frame is drawn last so handlers cannot cover it; under row selection the highlighted
  // row shows the focus instead.
  if (defaultDrawing_ && (state & gdFocused) && !(options_ & goRowSelect)) {
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = rect;
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
  }
}

void TStringGrid::DefaultDraw(QPainter& p, int col, int row, const QRect& rect, TGridDrawState state) {
  const QPalette& pal = palette();
  QPalette::ColorRole back = QPalette::Base, fore = QPalette::Text;
  if (state & gdFixed) {
    back = QPalette::Button;
    fore = QPalette::ButtonText;
  } else if ((state & gdSelected) && (!(state & gdFocused) || (options_ & goRowSelect))) {
    back = QPalette::Highlight;
    fore = QPalette::HighlightedText;
  }
  p.fillRect(rect, pal.color(back));
  p.save();
  // A disabled grid takes the palette's disabled text colour.
  p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, fore));
  p.setClipRect(rect);
  // Text is inset by 2 pixels, kept to one line and clipped to the cell.
  p.drawText(rect.adjusted(2, 2, -2, -2), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
             QString::fromStdString(Cell(col, row)));
  p.restore();
}

// ---- Mouse

TGridCoord TStringGrid::CellForDrag(const QPoint& pos) const {
  // Past an edge the neighbour beyond the view is taken, so that dragging
  // out of the view scrolls it.
  auto pick = [](const TGridAxis& axis, int at) {
    int i = axis.IndexAt(at);
    if (i >= 0) return i;
    // Left of or above the cells the one before First() is taken, but never a fixed one: with
    // Fixed 1 and First 4 that is 3.
    if (at < axis.FixedLength()) return std::max(axis.First() - 1, axis.Fixed());
    std::vector<TAxisCell> visible = axis.Visible();
    int last = visible.empty() ? axis.Fixed() : visible.back().index;
    // Past the end, the cell after the last visible one, capped at the last cell.
    return std::min(last + 1, axis.Count() - 1);
  };
  TGridCoord c{pick(layout_.Cols(), pos.x()), pick(layout_.Rows(), pos.y())};
  // Fixed cells are never a drag target, so moving over headers picks the first scrollable cell.
  c.col = std::max(c.col, FixedCols());
  c.row = std::max(c.row, FixedRows());
  return c;
}

void TStringGrid::HandlePress(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  // Only the left button starts a drag or moves the current cell.
  if (event->button() != Qt::LeftButton) return;
  TGridCoord cell = MouseToCell(pos);
  if (cell.col < 0 || cell.row < 0) return;
  bool fixedRow = cell.row < FixedRows(), fixedCol = cell.col < FixedCols();
  // A press on a header cell above a scrollable column starts a column move, one left of a
  // scrollable row starts a row move; the corner cells start nothing.
  if (fixedRow && !fixedCol && (options_ & goColMoving)) {
    drag_ = Drag::ColMoving;
    moveFrom_ = moveTo_ = cell.col;
  } else if (fixedCol && !fixedRow && (options_ & goRowMoving)) {
    drag_ = Drag::RowMoving;
    moveFrom_ = moveTo_ = cell.row;
  } else if (!fixedRow && !fixedCol) {
    drag_ = Drag::Selecting;
    // Shift extends the selection only where range selection is on.
    bool extend = (event->modifiers() & Qt::ShiftModifier) && (options_ & goRangeSelect);
    MoveCurrent(cell.col, cell.row, !extend);
  }
}

void TStringGrid::mousePressEvent(QMouseEvent* event) {
  HandlePress(event);
  const QPoint pos = event->position().toPoint();
  // OnMouseDown runs for every button, after the press has moved the current cell.
  if (OnMouseDown) OnMouseDown(*this, event->button(), event->modifiers(), pos.x(), pos.y());
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  // The double click first, then the press it also is, as screens expect.
  if (event->button() == Qt::LeftButton && OnDblClick) OnDblClick(*this);
  mousePressEvent(event);
}

void TStringGrid::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (drag_ == Drag::Selecting) {
    TGridCoord cell = CellForDrag(pos);
    // Extends from the anchor to the cell under the pointer; a vetoed cell leaves the selection as
    // it was.
    if (!(cell.col == current_.col && cell.row == current_.row)) MoveCurrent(cell.col, cell.row, false);
  } else if (drag_ == Drag::ColMoving || drag_ == Drag::RowMoving) {
    TGridCoord cell = CellForDrag(pos);
    int to = drag_ == Drag::ColMoving ? cell.col : cell.row;
    if (to != moveTo_) {
      moveTo_ = to;
      // Scrolls only along the axis being moved, so the target stays in view.
      ScrollTo(drag_ == Drag::ColMoving ? layout_.Cols().FirstToShow(to) : LeftCol(),
               drag_ == Drag::RowMoving ? layout_.Rows().FirstToShow(to) : TopRow());
      InvalidateGrid();
    }
  }
  // Unlike press and release, this reports every held button.
  if (OnMouseMove) OnMouseMove(*this, event->buttons(), event->modifiers(), pos.x(), pos.y());
}

void TStringGrid::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    Drag was = drag_;
    // Cleared before the move so the repaint it triggers no longer draws the mark.
    drag_ = Drag::None;
    if (was == Drag::Selecting) {
      // Every release that ends a body press clicks, even on the cell already current.
      Click();
    } else if (was == Drag::ColMoving || was == Drag::RowMoving) {
      // Clears the mark also when the drag ends where it began.
      InvalidateGrid();
      if (moveTo_ != moveFrom_) {
        if (was == Drag::ColMoving)
          MoveColumn(moveFrom_, moveTo_);
        else
          MoveRow(moveFrom_, moveTo_);
      }
    }
    moveFrom_ = moveTo_ = -1;
  }
  if (OnMouseUp) OnMouseUp(*this, event->button(), event->modifiers(), pos.x(), pos.y());
}

void TStringGrid::wheelEvent(QWheelEvent* event) {
  int delta = event->angleDelta().y();
  bool handled = false;
  if (OnMouseWheel) OnMouseWheel(*this, delta, handled);
  // One notch is 120: delta 240 moves the top row back by 6. A partial delta such as 30 still
  // counts as one step of 3 rows, and a positive delta shows earlier rows.
  if (!handled && delta != 0) SetTopRow(TopRow() - (delta / 120 != 0 ? delta / 120 : (delta > 0 ? 1 : -1)) * kWheelRows);
  // Accepted whether or not the handler took it, so the wheel never reaches the parent.
  event->accept();
}

// ---- Keyboard and focus

bool TStringGrid::MoveByKey(int key, Qt::KeyboardModifiers modifiers) {
  const bool ctrl = modifiers & Qt::ControlModifier;
  const bool rowSelect = options_ & goRowSelect;
  // A page is VisibleRowCount(), at least 1: PageDown from row 2 with 10 visible rows in an 8-row
  // grid lands on row 7 after clamping.
  const int page = std::max(VisibleRowCount(), 1);
  int col = current_.col, row = current_.row;
  switch (key) {
    case Qt::Key_Up: row -= 1; break;
    case Qt::Key_Down: row += 1; break;
    case Qt::Key_PageUp: row -= page; break;
    case Qt::Key_PageDown: row += page; break;
    case Qt::Key_Left:
      // Row selection has no current column to move, so left and right scroll by one column
      // instead.
      if (rowSelect) {
        SetLeftCol(LeftCol() - 1);
        return true;
      }
      col -= 1;
      break;
    case Qt::Key_Right:
      if (rowSelect) {
        SetLeftCol(LeftCol() + 1);
        return true;
      }
      col += 1;
      break;
    case Qt::Key_Home:
      // Home and End move along the row's columns unless Ctrl is held or rows are selected; then
      // they go to the first or last row.
      if (ctrl || rowSelect) row = FixedRows(); else col = FixedCols();
      break;
    case Qt::Key_End:
      if (ctrl || rowSelect) row = RowCount() - 1; else col = ColCount() - 1;
      break;
    default: return false;
  }
  col = std::clamp(col, FixedCols(), ColCount() - 1);
  row = std::clamp(row, FixedRows(), RowCount() - 1);
  TGridCoord before = current_;
  bool extend = (modifiers & Qt::ShiftModifier) && (options_ & goRangeSelect);
  // A vetoed or empty move still consumes the key; OnClick fires only when the cell changed.
  if (MoveCurrent(col, row, !extend) && !(current_ == before)) Click();
  return true;
}

void TStringGrid::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (OnKeyDown) OnKeyDown(*this, key, event->modifiers());
  // A key of 0 after OnKeyDown is accepted with no navigation.
  if (key == 0) {
    event->accept();
    return;
  }
  // Keys other than navigation go to the base class.
  if (MoveByKey(key, event->modifiers()))
    event->accept();
  else
    QAbstractScrollArea::keyPressEvent(event);
}

void TStringGrid::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // Repainted because the focused look of the current cell depends on focus.
  InvalidateGrid();
  if (OnEnter) OnEnter(*this);
}

void TStringGrid::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  InvalidateGrid();
  if (OnExit) OnExit(*this);
}

void TStringGrid::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  // Both change how texts are drawn.
  if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange) InvalidateGrid();
}

// ---- Grid operations of the foundation library

void GridClear(TStringGrid& grid) {
  // Every data row is emptied before the count shrinks, so the surviving row FixedRows holds no
  // stale data; that row keeps its height.
  for (int r = grid.FixedRows(); r < grid.RowCount(); ++r) grid.ClearRow(r);
  grid.SetRowCount(grid.FixedRows() + 1);
  // Moves through FocusCell, so OnSelectCell is asked and OnClick fires when the cell changed.
  grid.FocusCell(grid.FixedCols(), grid.FixedRows());
}

bool SetGridWidth(TStringGrid& grid, const std::string& titles, const std::string& widths) {
  // Row 0 gets the titles even when a width later fails.
  grid.SetRowTexts(0, FromCommaText(titles));
  int col = 0;
  for (const std::string& item : FromCommaText(widths)) {
    int width = 0;
    // A leading + is skipped when more text follows: "+80" parses as 80, while "+" alone or ""
    // fails.
    const char* begin = item.data() + (item.size() > 1 && item[0] == '+' ? 1 : 0);
    const char* end = item.data() + item.size();
    auto [ptr, ec] = std::from_chars(begin, end, width);
    // The whole item must be a number; at the first bad one false is returned and the widths set
    // so far stay: "60,80,x" sets columns 0 and 1, then fails.
    if (item.empty() || ec != std::errc() || ptr != end) return false;
    // Widths beyond the last column are parsed but ignored.
    if (col < grid.ColCount()) grid.SetColWidth(col, width);
    ++col;
  }
  return true;
}

}  // namespace mirelo
