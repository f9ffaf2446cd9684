/*
 * A day-by-row chart widget: columns are days counted from a left date, rows are resource strings,
 * and the widget itself only draws grid cells, headers and rulers unless the owner supplies paint
 * callbacks. It is built from four paint boxes (corner, day header, resource header, main area),
 * two scroll bars and a filler, all laid out by ArrangeChildren. Every position, hit test and
 * visible range comes from a TGanttMap rebuilt on each call from the size settings, column and row
 * counts and both scroll values. Setters recompute ranges under eventSuppress_, so the owner's
 * scroll callbacks stay quiet, and then repaint. paintSuppress_ stops painting and pixel scrolling
 * while several values change, after which the caller repaints once. Mouse input reaches the boxes
 * through this widget's event filter, which turns it into callbacks carrying the resource and date
 * under the pointer and runs a pending/dragging drag gesture with an application-wide Escape
 * watch.
 */
#include "components/gantt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

#include "core/civildate.h"

namespace mirelo {

namespace {

// What ResourceAt returns for a row outside the list, so paint and mouse callbacks get an empty
// name for such slots instead of an index error.
const std::string kNoResource;

// Sets a flag for the life of one operation and puts the old value back.
class TFlagScope {
 public:
  // The old value is saved first, so nested scopes on the same flag unwind correctly: an inner
  // scope on an already set flag leaves it set when it ends.
  explicit TFlagScope(bool& flag) : flag_(flag), old_(flag) { flag = true; }
  ~TFlagScope() { flag_ = old_; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

 private:
  bool& flag_;
  bool old_;
};

// Escape anywhere in the application while a drag runs.
class TEscapeWatch : public QObject {
 public:
  explicit TEscapeWatch(std::function<void()> onEscape) : onEscape_(std::move(onEscape)) {}

 protected:
  // Installed on the application while a gesture runs, so it sees key presses bound for any
  // widget. It consumes only Escape, which then never reaches the focused widget; every other
  // event passes on.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) return false;
    onEscape_();
    return true;
  }

 private:
  std::function<void()> onEscape_;
};

// Width and height are the edge differences: left 10 and right 30 give a rectangle at x 10 that is
// 20 wide.
QRect ToQRect(const TGanttBox& box) { return QRect(box.left, box.top, box.right - box.left, box.bottom - box.top); }

// The minimum is always 0; the range's own flag decides whether the bar takes input.
void ApplyRange(QScrollBar& bar, const TGanttRange& range) {
  bar.setRange(0, range.max);
  bar.setEnabled(range.enabled);
}

Qt::Alignment AlignmentOf(TGanttTextPlace place) {
  switch (place) {
    case TGanttTextPlace::TopLeft: return Qt::AlignLeft | Qt::AlignTop;
    case TGanttTextPlace::TopCentre: return Qt::AlignHCenter | Qt::AlignTop;
    case TGanttTextPlace::TopRight: return Qt::AlignRight | Qt::AlignTop;
    case TGanttTextPlace::BottomCentre: return Qt::AlignHCenter | Qt::AlignBottom;
  }
  // Reached only for a value outside the four listed places.
  return Qt::AlignLeft | Qt::AlignTop;
}

// One line, cut with an ellipsis where it does not fit.
void DrawOneLine(QPainter& p, const QRect& rect, const QString& text, Qt::Alignment align) {
  // A collapsed rectangle can have a negative width, which is clamped to zero before eliding.
  const QString shown = p.fontMetrics().elidedText(text, Qt::ElideRight, std::max(0, rect.width()));
  p.drawText(rect, int(align) | Qt::TextSingleLine, shown);
}

}  // namespace

// ---- TScrollBarEx

TScrollBarEx::TScrollBarEx(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {
  // Without tracking, moves with no button held would never reach mouseMoveEvent and so never
  // reach OnMouseMove.
  setMouseTracking(true);
}

void TScrollBarEx::mouseMoveEvent(QMouseEvent* event) {
  if (OnMouseMove) {
    const QPoint pos = event->position().toPoint();
    OnMouseMove(*this, event->buttons(), event->modifiers(), pos.x(), pos.y());
  }
  // The callback runs first and the base handler still runs, so dragging the bar's handle keeps
  // working.
  QScrollBar::mouseMoveEvent(event);
}

// ---- TGanttEraseBkKillers

void TGanttEraseBkKillers::Kill(QWidget* control) {
  // Each control gets its own killer, owned by hooks_ for as long as this collection lives.
  hooks_.push_back(std::make_unique<TEraseBKKiller>());
  hooks_.back()->SetKill(control);
}

TEraseBKKiller* TGanttEraseBkKillers::Fetch(int index) const {
  // Null for any index outside 0 to Count() - 1.
  return index >= 0 && index < Count() ? hooks_[static_cast<size_t>(index)].get() : nullptr;
}

// ---- TCustomGantt: construction and layout

TCustomGantt::TCustomGantt(QWidget* parent, const TClock& clock)
    : QFrame(parent),
      clock_(clock),
      leftDate_(clock.Now().AddDays(-365)),
      colColor_(Qt::white),
      rowColor_(192, 192, 192),
      colFontColor_(Qt::black),
      rowFontColor_(Qt::black),
      pastColor_(128, 128, 128),
      nowColor_(192, 192, 192),
      mainColor_(QApplication::palette().color(QPalette::ToolTipBase)),
      rulerColor_(Qt::black),
      outRangeColor_(QApplication::palette().color(QPalette::Button)) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(1);
  // A starting size; the real layout follows from ArrangeChildren and every later resize.
  resize(320, 240);
  // The bars and boxes must exist before CalcVert and CalcHorz, which read the bars and the main
  // box's width.
  ZOrderCreate();
  CalcVert();
  CalcHorz();
  // While a drag is over the main box, the timer re-sends the last position, so the owner's
  // drag-over callback keeps running when the pointer stands still.
  dragRepeat_.setInterval(kDragRepeatMs);
  connect(&dragRepeat_, &QTimer::timeout, this, [this] {
    if (drag_.state == DragStep::Dragging && drag_.over) DragTo(drag_.last);
  });
}

TCustomGantt::~TCustomGantt() {
  // Undoes the application-wide state a running drag leaves: the override cursor pushed in
  // StartDrag and the Escape filter on qApp.
  if (drag_.state == DragStep::Dragging) QApplication::restoreOverrideCursor();
  if (escapeWatch_) qApp->removeEventFilter(escapeWatch_);
}

void TCustomGantt::ZOrderCreate() {
  horzBar_ = new TScrollBarEx(Qt::Horizontal, this);
  filler_ = new QWidget(this);
  filler_->setAutoFillBackground(true);
  vertBar_ = new TScrollBarEx(Qt::Vertical, this);
  for (TScrollBarEx* bar : {horzBar_, vertBar_}) {
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setSingleStep(1);
    bar->setPageStep(5);
    // Every value change, from the user or from setValue, goes through OnScrollChange, which moves
    // the drawn pixels and may call the owner.
    connect(bar, &QScrollBar::valueChanged, this, [this, bar] { OnScrollChange(*bar); });
    bar->OnMouseMove = [this](TScrollBarEx& sender, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x,
                              int y) { OnOtherMouseMove(sender, buttons, shift, x, y); };
    // The filter sends wheel turns over the bars to this chart's wheelEvent, so the bar's own
    // wheel handling never runs.
    bar->installEventFilter(this);
  }
  horzBar_->setObjectName("GanttHorzBar");
  vertBar_->setObjectName("GanttVertBar");

  // Each box tracks the mouse and is filtered by this chart, which is how eventFilter sees its
  // moves and presses.
  auto box = [this](const char* name, TPaintBox::PaintHandler paint) {
    auto* b = new TPaintBox(this);
    b->setObjectName(name);
    b->SetOnPaint(std::move(paint));
    b->setMouseTracking(true);
    b->installEventFilter(this);
    return b;
  };
  cornerBox_ = box("GanttCornerBox", [this](QPainter& p, const QRect& clip) { OnTopCornerPaintBoxPaint(p, clip); });
  topBox_ = box("GanttTopBox", [this](QPainter& p, const QRect& clip) { OnTopPaintBoxPaint(p, clip); });
  leftBox_ = box("GanttLeftBox", [this](QPainter& p, const QRect& clip) { OnLeftPaintBoxPaint(p, clip); });
  mainBox_ = box("GanttMainBox", [this](QPainter& p, const QRect& clip) { OnMainPaintBoxPaint(p, clip); });

  for (QWidget* w : {filler_, static_cast<QWidget*>(horzBar_), static_cast<QWidget*>(vertBar_)}) killers_.Kill(w);
  // The boxes paint every pixel of their cells themselves, so Qt need not clear their backgrounds
  // first.
  SetOpaque(true);
  ArrangeChildren();
}

// The horizontal bar runs the full width with a filler under the vertical
// bar; the headers and the main box share the rest.
void TCustomGantt::ArrangeChildren() {
  // Example: contents 400 by 300 with a 16-pixel bar give w 384 and h 284; with leftWidth_ 100 and
  // topHeight_ 40 the main box is 284 by 244 at (100, 40).
  const QRect cr = contentsRect();
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const int w = std::max(0, cr.width() - bar);
  const int h = std::max(0, cr.height() - bar);
  horzBar_->setGeometry(cr.left(), cr.top() + h, w, bar);
  filler_->setGeometry(cr.left() + w, cr.top() + h, bar, bar);
  vertBar_->setGeometry(cr.left() + w, cr.top(), bar, h);
  // Clamped so a header wider or taller than the area leaves the main box at zero size instead of
  // negative.
  const int lw = std::clamp(leftWidth_, 0, w);
  const int th = std::clamp(topHeight_, 0, h);
  cornerBox_->setGeometry(cr.left(), cr.top(), lw, th);
  topBox_->setGeometry(cr.left() + lw, cr.top(), w - lw, th);
  leftBox_->setGeometry(cr.left(), cr.top() + th, lw, h - th);
  mainBox_->setGeometry(cr.left() + lw, cr.top() + th, w - lw, h - th);
  // Ranges are recomputed only when the main box really changes size, not on a mere move.
  if (mainBox_->size() != mainSize_) {
    mainSize_ = mainBox_->size();
    OnMainPanelResize();
  }
}

void TCustomGantt::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  ArrangeChildren();
}

void TCustomGantt::OnMainPanelResize() {
  // A smaller box can clamp a bar's value; under the flag the pixels still scroll but no scroll
  // callback reaches the owner.
  TFlagScope quiet(eventSuppress_);
  CalcHorz();
  CalcVert();
}

// ---- Rows and properties

void TCustomGantt::SetGanttResources(std::vector<std::string> resources) {
  resources_ = std::move(resources);
  OnResourceChange();
}

void TCustomGantt::OnResourceChange() {
  {
    // The inner scope ends before the repaint, so the flag is back to its old value by then.
    TFlagScope quiet(eventSuppress_);
    CalcVert();
  }
  GanttRepaintAll();
}

int TCustomGantt::ResourceIndex(const std::string& resource) const {
  // A linear search; with duplicate names the first one wins, and an absent name gives -1.
  const auto it = std::find(resources_.begin(), resources_.end(), resource);
  return it == resources_.end() ? -1 : static_cast<int>(it - resources_.begin());
}

std::string TCustomGantt::ResourceAt(int row) const {
  return row >= 0 && row < static_cast<int>(resources_.size()) ? resources_[static_cast<size_t>(row)] : kNoResource;
}

void TCustomGantt::SetGanttTopHeight(int height) {
  // Unlike SetGanttLeftWidth, an unchanged height skips the relayout.
  if (height == topHeight_) return;
  topHeight_ = height;
  ArrangeChildren();
}

void TCustomGantt::SetGanttLeftWidth(int width) {
  leftWidth_ = width;
  ArrangeChildren();
}

void TCustomGantt::SetColCount(int count) {
  colCount_ = count;
  {
    TFlagScope quiet(eventSuppress_);
    CalcHorz();
  }
  GanttRepaintAll();
}

void TCustomGantt::SetGanttLeftDate(TDateTimeEx date) {
  leftDate_ = date;
  // Only repaints: neither scroll range is computed from the left date here.
  GanttRepaintAll();
}

void TCustomGantt::Restyle(QColor& member, const QColor& color) {
  member = color;
  GanttRepaintAll();
}

// A copy of the picture, not a shared one: the owner may draw on its own.
void TCustomGantt::Restyle(QPixmap& member, const QPixmap& bitmap) {
  // An empty picture stays empty, so Fill sees width 0 and uses the colour.
  member = bitmap.isNull() ? QPixmap() : bitmap.copy();
  GanttRepaintAll();
}

void TCustomGantt::SetGanttColColor(const QColor& color) { Restyle(colColor_, color); }
void TCustomGantt::SetGanttRowColor(const QColor& color) { Restyle(rowColor_, color); }
void TCustomGantt::SetGanttColFontColor(const QColor& color) { Restyle(colFontColor_, color); }
void TCustomGantt::SetGanttRowFontColor(const QColor& color) { Restyle(rowFontColor_, color); }
void TCustomGantt::SetGanttPastColor(const QColor& color) { Restyle(pastColor_, color); }
void TCustomGantt::SetGanttNowColor(const QColor& color) { Restyle(nowColor_, color); }
void TCustomGantt::SetGanttMainColor(const QColor& color) { Restyle(mainColor_, color); }
void TCustomGantt::SetGanttRulerColor(const QColor& color) { Restyle(rulerColor_, color); }
void TCustomGantt::SetGanttOutRangeColor(const QColor& color) { Restyle(outRangeColor_, color); }

void TCustomGantt::SetGanttColBitmap(const QPixmap& bitmap) { Restyle(colBitmap_, bitmap); }
void TCustomGantt::SetGanttRowBitmap(const QPixmap& bitmap) { Restyle(rowBitmap_, bitmap); }
void TCustomGantt::SetGanttPastBitmap(const QPixmap& bitmap) { Restyle(pastBitmap_, bitmap); }
void TCustomGantt::SetGanttNowBitmap(const QPixmap& bitmap) { Restyle(nowBitmap_, bitmap); }
void TCustomGantt::SetGanttMainBitmap(const QPixmap& bitmap) { Restyle(mainBitmap_, bitmap); }
void TCustomGantt::SetGanttOutRangeBitmap(const QPixmap& bitmap) { Restyle(outRangeBitmap_, bitmap); }

void TCustomGantt::SetGanttColSizeMinIndex(int index) {
  // The size object stores the index; the range is then recomputed quietly, since column width
  // changes the scrollable length.
  size_.SetColMinIndex(index);
  {
    TFlagScope quiet(eventSuppress_);
    CalcHorz();
  }
  GanttRepaintAll();
}

void TCustomGantt::SetGanttColSizeMaxIndex(int index) {
  size_.SetColMaxIndex(index);
  {
    TFlagScope quiet(eventSuppress_);
    CalcHorz();
  }
  GanttRepaintAll();
}

void TCustomGantt::SetGanttColSizeIndex(int index) {
  size_.SetColIndex(index);
  {
    TFlagScope quiet(eventSuppress_);
    CalcHorz();
  }
  GanttRepaintAll();
}

void TCustomGantt::SetGanttRowSizeIndex(int index) {
  size_.SetRowIndex(index);
  {
    TFlagScope quiet(eventSuppress_);
    CalcVert();
  }
  GanttRepaintAll();
}

// ---- Mapping

TGanttMap TCustomGantt::Map() const {
  // Built fresh on every call, so it always matches the current scroll and zoom; a kept copy goes
  // stale after either changes.
  return TGanttMap(size_, GetLeftDay(), colCount_, static_cast<int>(resources_.size()), horzBar_->value(),
                   vertBar_->value());
}

QRect TCustomGantt::GanttRect(const std::string& resource, TDateTimeEx start, TDateTimeEx end) const {
  const int row = ResourceIndex(resource);
  // An unknown resource gives an empty rectangle.
  if (row < 0) return QRect();
  return ToQRect(Map().GanttRect(row, start, end));
}

// x and y are in main-box coordinates.
QPoint TCustomGantt::GanttToScreen(int x, int y) const { return mainBox_->mapToGlobal(QPoint(x, y)); }

// ---- Scrolling

void TCustomGantt::CalcHorz() { ApplyRange(*horzBar_, GanttHorzRange(size_.GetDayCols(), colCount_, mainBox_->width())); }

// The vertical range depends only on the number of resources.
void TCustomGantt::CalcVert() { ApplyRange(*vertBar_, GanttVertRange(static_cast<int>(resources_.size()))); }

// Moves the pixels already drawn by the shift and lets only the uncovered
// strip repaint (all of it when the shift is as large as the box).
void TCustomGantt::OnScrollChange(TScrollBarEx& bar) {
  const bool horizontal = &bar == horzBar_;
  int& remembered = horizontal ? horzRemembered_ : vertRemembered_;
  const int now = bar.value();
  // While painting is held, only the position is recorded; the caller repaints everything
  // afterwards, so no pixels are moved.
  if (paintSuppress_) {
    remembered = now;
    return;
  }
  // Horizontal steps are kScrollUnit pixels, vertical steps one row height. Example: moving from
  // 10 to 12 gives -2 times kScrollUnit, so the content moves left.
  const int shift = (remembered - now) * (horizontal ? TGanttSize::kScrollUnit : size_.RowValue());
  if (shift != 0 && horizontal) {
    mainBox_->scroll(shift, 0);
    topBox_->scroll(shift, 0);
  } else if (shift != 0) {
    mainBox_->scroll(0, shift);
    leftBox_->scroll(0, shift);
  }
  remembered = now;
  // The pixels have already moved; the flag suppresses only the owner's callback.
  if (eventSuppress_) return;
  auto& event = horizontal ? OnGanttHorzScroll : OnGanttVertScroll;
  if (event) event(bar);
}

void TCustomGantt::wheelEvent(QWheelEvent* event) {
  // Accepted so a parent scroll area does not scroll as well; the owner is told before the bar
  // moves.
  event->accept();
  if (OnGanttMouseWheel) OnGanttMouseWheel(*this);
  const QPoint angle = event->angleDelta();
  const int delta = angle.y() != 0 ? angle.y() : angle.x();
  if (delta == 0) return;
  TScrollBarEx* bar = (event->modifiers() & Qt::ShiftModifier) ? vertBar_ : horzBar_;
  // One step per wheel event whatever its size: +120 moves back by 1. Shift sends it to the
  // vertical bar, otherwise the horizontal one, even for a sideways wheel.
  bar->setValue(bar->value() + (delta > 0 ? -1 : 1));
}

void TCustomGantt::GanttPullCol(TDateTimeEx at) {
  // When the map gives no position the bar is left where it is.
  if (const auto pos = Map().PullColPos(at)) horzBar_->setValue(*pos);
}

void TCustomGantt::GanttPullRow(const std::string& resource) {
  const int row = ResourceIndex(resource);
  if (row >= 0) vertBar_->setValue(Map().PullRowPos(row, mainBox_->height()));
}

void TCustomGantt::GanttPullBoth(TDateTimeEx at, const std::string& resource) {
  {
    // Both moves only record positions in OnScrollChange, so nothing scrolls piecemeal before the
    // single repaint below.
    TFlagScope still(paintSuppress_);
    GanttPullCol(at);
    GanttPullRow(resource);
  }
  GanttRepaintAll();
}

void TCustomGantt::GanttAssignCol(const TCustomGantt& other) {
  // Copies the other chart's zoom and scroll position without calling this chart's owner back.
  TFlagScope quiet(eventSuppress_);
  const int old = size_.ColIndex();
  if (other.size_.ColIndex() != old) {
    // The new zoom and range are set without painting, since the old pixels no longer fit.
    TFlagScope still(paintSuppress_);
    size_.SetColIndex(other.size_.ColIndex());
    CalcHorz();
  }
  horzBar_->setValue(other.horzBar_->value());
  // With the zoom unchanged, setValue has already scrolled the pixels, so nothing more is
  // repainted.
  if (size_.ColIndex() == old) return;
  GanttRepaintCols();
  GanttRepaintMain();
}

void TCustomGantt::GanttAssignRow(const TCustomGantt& other) {
  // The same copy as GanttAssignCol, for row height and vertical position.
  TFlagScope quiet(eventSuppress_);
  const int old = size_.RowIndex();
  if (other.size_.RowIndex() != old) {
    TFlagScope still(paintSuppress_);
    size_.SetRowIndex(other.size_.RowIndex());
    CalcVert();
  }
  vertBar_->setValue(other.vertBar_->value());
  if (size_.RowIndex() == old) return;
  GanttRepaintRows();
  GanttRepaintMain();
}

// ---- Zoom by header clicks

void TCustomGantt::OnHorzMouseDown(Qt::MouseButton button, int x, int) {
  if (!colSizing_) return;
  const int col = Map().PositionToCol(x);
  // Clicks right of the last day column are ignored.
  if (col >= colCount_) return;
  const int oldUnits = size_.GetDayCols();
  const int oldPos = horzBar_->value();
  // The left button zooms in, any other zooms out; false means the size is already at its limit,
  // and then nothing changes.
  if (!(button == Qt::LeftButton ? size_.IncCol() : size_.DecCol())) return;
  {
    TFlagScope still(paintSuppress_);
    CalcHorz();
    // The new scroll value is worked out from the clicked column, the day widths before and after,
    // and the old value.
    horzBar_->setValue(GanttZoomColPos(col, oldUnits, size_.GetDayCols(), oldPos));
  }
  GanttRepaintCols();
  GanttRepaintMain();
  if (OnGanttColSizeChanged) OnGanttColSizeChanged(*this);
}

void TCustomGantt::OnVertMouseDown(Qt::MouseButton button, int, int y) {
  if (!rowSizing_) return;
  const TGanttMap map = Map();
  // slot is the drawn row position, row the resource index under the pointer.
  const int slot = map.PositionToDrawRow(y);
  const int row = map.PositionToRow(y);
  if (row < 0 || row >= static_cast<int>(resources_.size())) return;
  const bool zoomIn = button == Qt::LeftButton;
  if (!(zoomIn ? size_.IncRow() : size_.DecRow())) return;
  {
    TFlagScope still(paintSuppress_);
    CalcVert();
    vertBar_->setValue(GanttZoomRowPos(slot, zoomIn, vertBar_->value()));
  }
  GanttRepaintRows();
  GanttRepaintMain();
  if (OnGanttRowSizeChanged) OnGanttRowSizeChanged(*this);
}

// ---- Repainting

void TCustomGantt::GanttRepaintAll() {
  GanttRepaintCorner();
  GanttRepaintCols();
  GanttRepaintRows();
  GanttRepaintMain();
}

void TCustomGantt::GanttRepaintCorner() {
  // A hidden chart skips the update; it is fully painted when shown.
  if (isVisible()) cornerBox_->update();
}

void TCustomGantt::GanttRepaintCols() {
  if (isVisible()) topBox_->update();
}

void TCustomGantt::GanttRepaintRows() {
  if (isVisible()) leftBox_->update();
}

void TCustomGantt::GanttRepaintMain() {
  if (isVisible()) mainBox_->update();
}

// Reads only the main box, though SetOpaque sets all four boxes.
bool TCustomGantt::GetOpaque() const { return mainBox_->testAttribute(Qt::WA_OpaquePaintEvent); }

void TCustomGantt::SetOpaque(bool on) {
  for (TPaintBox* b : {cornerBox_, topBox_, leftBox_, mainBox_}) b->setAttribute(Qt::WA_OpaquePaintEvent, on);
}

void TCustomGantt::GanttSetCursor(const QCursor& cursor) { mainBox_->setCursor(cursor); }

// ---- Painting

void TCustomGantt::Fill(QPainter& p, const QRect& rect, const QPixmap& bitmap, const QColor& color) {
  // A picture of width 0, including an empty one, means a plain colour fill.
  if (bitmap.width() == 0) {
    p.fillRect(rect, color);
    return;
  }
  // The pattern starts at the cell, as it did from the cell's own buffer.
  p.setBrushOrigin(rect.topLeft());
  p.fillRect(rect, QBrush(bitmap));
}

void TCustomGantt::OnMainPaintBoxPaint(QPainter& p, const QRect& clip) {
  if (paintSuppress_) return;
  const TGanttMap map = Map();
  const int right = clip.x() + clip.width();
  // The visible columns are computed once and reused for every row.
  const std::vector<TGanttColumn> cols = map.VisibleCols(clip.x(), right);
  const int leftDay = map.LeftDay();
  for (const TGanttSlot& slot : map.VisibleSlots(clip.y(), clip.y() + clip.height())) {
    // A copy: an owner painter may change the rows while it paints.
    const std::string resource = ResourceAt(slot.row);
    // Slots past the last resource are still drawn, as out-of-range cells or through the owner's
    // painter.
    const bool rowIn = slot.row >= 0 && slot.row < map.RowCount();
    for (const TGanttColumn& col : cols) {
      const QRect cell = ToQRect(map.CellBox(col.x, slot.slot));
      const bool colIn = col.col >= 0 && col.col < colCount_;
      if (!OnGanttPaint) {
        PaintMainCell(p, cell, rowIn && colIn);
        continue;
      }
      // save and restore keep the owner's pen, brush and transform changes from reaching the next
      // cell.
      p.save();
      // A column outside the day range gets a default date.
      OnGanttPaint(p, resource, colIn ? TDateTimeEx::FromDayNumber(leftDay + col.col) : TDateTimeEx(), cell);
      p.restore();
    }
  }
  if (!OnGanttAfterPaint) return;
  p.save();
  // The owner gets the dates of the first and last visible pixel columns; right - 1 is the last
  // pixel inside the clip.
  OnGanttAfterPaint(p, TDateTimeEx::FromDayNumber(leftDay + map.PositionToCol(clip.x())),
                    TDateTimeEx::FromDayNumber(leftDay + map.PositionToCol(right - 1)), mainBox_->rect());
  p.restore();
}

void TCustomGantt::PaintMainCell(QPainter& p, const QRect& cell, bool inside) {
  if (!inside) {
    Fill(p, cell, outRangeBitmap_, outRangeColor_);
    return;
  }
  Fill(p, cell, mainBitmap_, mainColor_);
  p.setPen(rulerColor_);
  // Only the bottom and right edges are ruled, so neighbouring cells form a grid without double
  // lines.
  const int r = cell.right(), b = cell.bottom();
  p.drawLine(cell.left(), b, r, b);
  p.drawLine(r, b, r, cell.top());
}

void TCustomGantt::OnLeftPaintBoxPaint(QPainter& p, const QRect& clip) {
  if (paintSuppress_) return;
  const TGanttMap map = Map();
  const int rowH = map.RowHeight();
  for (const TGanttSlot& slot : map.VisibleSlots(clip.y(), clip.y() + clip.height())) {
    // Cells are placed by drawn slot, not by resource index, so scrolling is already taken into
    // account.
    const QRect cell(0, slot.slot * rowH, leftBox_->width(), rowH);
    const bool rowIn = slot.row >= 0 && slot.row < map.RowCount();
    const std::string resource = ResourceAt(slot.row);
    if (!OnGanttRowPaint) {
      PaintRowCell(p, cell, rowIn ? &resource : nullptr);
      continue;
    }
    p.save();
    OnGanttRowPaint(p, resource, cell);
    p.restore();
  }
}

void TCustomGantt::PaintRowCell(QPainter& p, const QRect& cell, const std::string* resource) {
  if (!resource) {
    Fill(p, cell, outRangeBitmap_, outRangeColor_);
    return;
  }
  Fill(p, cell, rowBitmap_, rowColor_);
  p.setPen(rulerColor_);
  const int l = cell.left(), t = cell.top(), r = cell.right(), b = cell.bottom();
  p.drawLine(l, t, l, b);
  p.drawLine(l, b, r, b);
  p.drawLine(r, b, r, t);
  // The right edge is doubled to mark the header's border with the main area.
  p.drawLine(r - 1, b, r - 1, t);
  p.setPen(rowFontColor_);
  DrawOneLine(p, cell, QString::fromStdString(*resource), Qt::AlignCenter);
}

void TCustomGantt::OnTopCornerPaintBoxPaint(QPainter& p, const QRect&) {
  if (paintSuppress_) return;
  const QRect box = cornerBox_->rect();
  if (OnGanttCornerPaint) {
    p.save();
    OnGanttCornerPaint(p, box);
    p.restore();
    return;
  }
  Fill(p, box, rowBitmap_, rowColor_);
  p.setPen(rulerColor_);
  const int r = box.right(), b = box.bottom();
  p.drawRect(box.adjusted(0, 0, -1, -1));
  // A diagonal from the top-left to the bottom-right corner splits the corner cell.
  p.drawLine(0, 0, r, b);
  p.drawLine(0, b - 1, r, b - 1);
  p.drawLine(r - 1, 0, r - 1, b);
}

void TCustomGantt::OnTopPaintBoxPaint(QPainter& p, const QRect& clip) {
  if (paintSuppress_) return;
  const TGanttMap map = Map();
  // Today is read once per paint, so each column in one pass compares against the same day.
  const int today = clock_.Now().DayNumber();
  for (const TGanttColumn& col : map.VisibleCols(clip.x(), clip.x() + clip.width())) {
    const QRect cell(col.x, 0, map.ColWidth(), topHeight_);
    const bool colIn = col.col >= 0 && col.col < colCount_;
    if (OnGanttColPaint) {
      p.save();
      OnGanttColPaint(p, colIn ? TDateTimeEx::FromDayNumber(map.LeftDay() + col.col) : TDateTimeEx(), cell);
      p.restore();
    } else if (!colIn) {
      Fill(p, cell, outRangeBitmap_, outRangeColor_);
    } else {
      PaintColCell(p, cell, map.LeftDay() + col.col, today);
    }
  }
}

void TCustomGantt::PaintColCell(QPainter& p, const QRect& cell, int day, int today) {
  // Days compare as day numbers: today, earlier days and later days each take their own fill.
  if (day == today)
    Fill(p, cell, nowBitmap_, nowColor_);
  else if (day < today)
    Fill(p, cell, pastBitmap_, pastColor_);
  else
    Fill(p, cell, colBitmap_, colColor_);
  const int weekday = WeekdayOf(day);
  // Weekday 0 is drawn in red, 6 in blue, all others in the column font colour.
  const QColor ink = weekday == 0 ? QColor(Qt::red) : weekday == 6 ? QColor(Qt::blue) : colFontColor_;
  const QRect textRect = cell.adjusted(4, 4, -4, -4);
  const TDateTimeEx date = TDateTimeEx::FromDayNumber(day);
  p.setPen(ink);
  // The zoom index decides which date patterns are drawn and where in the cell.
  for (const TGanttDayText& text : GanttDayTexts(size_.ColIndex()))
    DrawOneLine(p, textRect, QString::fromStdString(date.FormatString(text.pattern)), AlignmentOf(text.place));
  if (GanttHourTicks(size_.ColIndex())) PaintHourTicks(p, cell, textRect, ink);
  p.setPen(rulerColor_);
  const int l = cell.left(), t = cell.top(), r = cell.right(), b = cell.bottom();
  p.drawLine(l, t, r, t);
  p.drawLine(r, t, r, b);
  p.drawLine(r, b, l, b);
  p.drawLine(l, b - 1, r, b - 1);
}

void TCustomGantt::PaintHourTicks(QPainter& p, const QRect& cell, const QRect& textRect, const QColor& ink) {
  const int step = size_.ColIndex();
  const int bottom = cell.top() + cell.height();
  for (int hour = 1; hour <= 23; ++hour) {
    const int x = cell.left() + GanttHourX(hour, cell.width());
    p.setPen(rulerColor_);
    // Each of the 23 inner hours gets a 6-pixel tick on the header's bottom edge.
    p.drawLine(x - 1, bottom - 6, x - 1, bottom - 1);
    const std::string label = GanttHourLabel(step, hour);
    if (label.empty()) continue;
    const QString text = QString::fromStdString(label);
    // The label box is centred on the tick: an advance of 11 gives half 6, a box from x - 6 to x +
    // 5.
    const int half = (p.fontMetrics().horizontalAdvance(text) + 1) / 2;
    p.setPen(ink);
    p.drawText(QRect(QPoint(x - half, textRect.top()), QPoint(x + half - 1, textRect.bottom())),
               Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine | Qt::TextDontClip, text);
  }
}

// ---- Pointer events

bool TCustomGantt::eventFilter(QObject* watched, QEvent* event) {
  if (!isEnabled()) return QFrame::eventFilter(watched, event);  // a disabled chart takes no input
  if (watched == mainBox_) return MainBoxEvent(event);
  // Wheel turns over either bar are handled as turns over the chart; all other bar events pass on.
  if (watched == horzBar_ || watched == vertBar_) {
    if (event->type() != QEvent::Wheel) return false;
    wheelEvent(static_cast<QWheelEvent*>(event));
    return true;
  }
  if (watched != cornerBox_ && watched != topBox_ && watched != leftBox_) return QFrame::eventFilter(watched, event);
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
    return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  const QPoint pos = mouse->position().toPoint();
  // Moves over the headers reach the owner in that header's own coordinates.
  if (type == QEvent::MouseMove)
    OnOtherMouseMove(*static_cast<QWidget*>(watched), mouse->buttons(), mouse->modifiers(), pos.x(), pos.y());
  else if (watched == topBox_)
    OnHorzMouseDown(mouse->button(), pos.x(), pos.y());
  else if (watched == leftBox_)
    OnVertMouseDown(mouse->button(), pos.x(), pos.y());
  // Never consumed, so the boxes still get their own events.
  return false;
}

bool TCustomGantt::MainBoxEvent(QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonRelease)
    return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  const QPoint pos = mouse->position().toPoint();
  // While a gesture runs, normal clicks and callbacks are replaced by drag handling.
  if (drag_.state != DragStep::None) {
    if (type == QEvent::MouseMove && drag_.state == DragStep::Pending) {
      const QPoint moved = pos - drag_.press;
      // Example: threshold 5, press at (100, 50): a move to (104, 54) stays pending, one to (105,
      // 50) starts the drag.
      if (std::abs(moved.x()) >= drag_.threshold || std::abs(moved.y()) >= drag_.threshold) StartDrag(pos);
    } else if (type == QEvent::MouseMove) {
      DragTo(pos);
    } else if (type == QEvent::MouseButtonRelease) {
      FinishDrag(pos, true);
    } else if (mouse->button() == Qt::RightButton) {
      FinishDrag(pos, false);
    }
    // No press or release during a gesture can end as a click.
    clickArmed_ = false;
    return false;
  }
  switch (type) {
    case QEvent::MouseButtonPress:
      clickArmed_ = mouse->button() == Qt::LeftButton;
      // Recorded before the owner's mouse-down callback, so GanttBeginDrag called from it starts
      // at this point.
      drag_.press = pos;
      OnMainPaintBoxMouseDown(mouse->button(), mouse->modifiers(), pos.x(), pos.y());
      break;
    case QEvent::MouseButtonDblClick:
      // The release after a double click must not also count as a single click.
      clickArmed_ = false;
      drag_.press = pos;
      if (mouse->button() == Qt::LeftButton) OnMainPaintBoxDblClick();
      OnMainPaintBoxMouseDown(mouse->button(), mouse->modifiers(), pos.x(), pos.y());
      break;
    case QEvent::MouseMove:
      OnMainPaintBoxMouseMove(mouse->buttons(), mouse->modifiers(), pos.x(), pos.y());
      break;
    default: {
      // A click needs a left press and a left release inside the main box, with no gesture between
      // them.
      const bool click = clickArmed_ && mouse->button() == Qt::LeftButton && mainBox_->rect().contains(pos);
      if (mouse->button() == Qt::LeftButton) clickArmed_ = false;
      if (click) OnMainPaintBoxClick();
      OnMainPaintBoxMouseUp(mouse->button(), mouse->modifiers(), pos.x(), pos.y());
    }
  }
  return false;
}

void TCustomGantt::OnMainPaintBoxClick() {
  if (OnGanttClick) OnGanttClick(*mainBox_);
}

void TCustomGantt::OnMainPaintBoxDblClick() {
  if (OnGanttDblClick) OnGanttDblClick(*mainBox_);
}

void TCustomGantt::OnMainPaintBoxMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
  const TGanttHit hit = Map().HitTest(x, y);
  if (hit.inside && OnGanttMouseDown) OnGanttMouseDown(*mainBox_, button, shift, x, y, ResourceAt(hit.row), hit.dateTime);
}

void TCustomGantt::OnMainPaintBoxMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
  // Releases left of or above the box are dropped before the hit test.
  if (x < 0 || y < 0) return;
  const TGanttHit hit = Map().HitTest(x, y);
  if (hit.inside && OnGanttMouseUp) OnGanttMouseUp(*mainBox_, button, shift, x, y, ResourceAt(hit.row), hit.dateTime);
}

void TCustomGantt::OnMainPaintBoxMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y) {
  // Out-of-range moves reach only OnGanttOutRangeMouseMove, and only with non-negative
  // coordinates.
  if (!OnGanttMouseMove || x < 0 || y < 0) return;
  const TGanttHit hit = Map().HitTest(x, y);
  if (hit.inside)
    OnGanttMouseMove(*mainBox_, buttons, shift, x, y, ResourceAt(hit.row), hit.dateTime);
  else if (OnGanttOutRangeMouseMove)
    OnGanttOutRangeMouseMove(*mainBox_, buttons, shift, x, y);
}

void TCustomGantt::OnOtherMouseMove(QWidget& sender, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x,
                                    int y) {
  if (OnGanttOtherMouseMove) OnGanttOtherMouseMove(sender, buttons, shift, x, y);
}

// ---- Drag gesture

void TCustomGantt::GanttBeginDrag(bool immediate, int threshold) {
  // Only one gesture at a time; a second call while one runs does nothing.
  if (drag_.state != DragStep::None) return;
  drag_.state = DragStep::Pending;
  // A negative threshold means the default of 5 pixels.
  drag_.threshold = threshold < 0 ? 5 : threshold;
  // An Escape before any movement reports the press position.
  drag_.last = drag_.press;
  if (!escapeWatch_) {
    // Kept with the chart rather than deleted later: a plug-in's chart may
    // be unloaded before a deferred delete would run.
    escapeWatch_ = new TEscapeWatch([this] { FinishDrag(drag_.last, false); });
    escapeWatch_->setParent(this);
  }
  // Installed per gesture and removed again in FinishDrag.
  qApp->installEventFilter(escapeWatch_);
  if (immediate) StartDrag(drag_.press);
}

void TCustomGantt::StartDrag(const QPoint& pos) {
  QObject* object = nullptr;
  OnMainPaintBoxStartDrag(object);
  // The owner may supply the drag object; otherwise the main box stands for it.
  drag_.source = object ? object : mainBox_;
  drag_.state = DragStep::Dragging;
  drag_.over = false;
  drag_.accepted = false;
  // The forbidden cursor stays until a drag-over callback accepts.
  QApplication::setOverrideCursor(Qt::ForbiddenCursor);
  dragRepeat_.start();
  // Sends the enter at once when the drag starts over the box.
  DragTo(pos);
}

void TCustomGantt::OnMainPaintBoxStartDrag(QObject*& dragObject) {
  if (OnGanttStartDrag) OnGanttStartDrag(*mainBox_, dragObject);
}

void TCustomGantt::DragTo(const QPoint& pos) {
  drag_.last = pos;
  if (mainBox_->rect().contains(pos)) {
    // The first position inside sends an enter, later ones a move; leaving sends one leave and
    // clears the acceptance.
    const TDragState state = drag_.over ? dsDragMove : dsDragEnter;
    drag_.over = true;
    drag_.accepted = OnMainPaintBoxDragOver(drag_.source, pos.x(), pos.y(), state);
  } else if (drag_.over) {
    drag_.over = false;
    drag_.accepted = false;
    OnMainPaintBoxDragOver(drag_.source, pos.x(), pos.y(), dsDragLeave);
  }
  QApplication::changeOverrideCursor(drag_.accepted ? dragCursor_ : QCursor(Qt::ForbiddenCursor));
}

bool TCustomGantt::OnMainPaintBoxDragOver(QObject* source, int x, int y, TDragState state) {
  bool accept = false;
  const TGanttHit hit = Map().HitTest(x, y);
  // Positions outside the map never reach the owner and are never accepted.
  if (hit.inside && OnGanttDragOver)
    OnGanttDragOver(*mainBox_, source, x, y, state, accept, ResourceAt(hit.row), hit.dateTime, mainBox_->rect());
  return accept;
}

// Ends the gesture: a running drag released over the main box after an
// accepting drag-over drops there; every end reports OnGanttEndDrag.
void TCustomGantt::FinishDrag(QPoint pos, bool drop) {
  if (drag_.state == DragStep::None) return;
  // The last move is sent at the release point, so acceptance reflects where the button came up.
  if (drop && drag_.state == DragStep::Dragging && pos != drag_.last) DragTo(pos);
  const DragGesture gesture = drag_;
  // The state is cleared before any callback, so a callback can start a new gesture from scratch.
  drag_ = DragGesture{};
  dragRepeat_.stop();
  // The press point is kept for a gesture begun later without a new press.
  drag_.press = gesture.press;
  if (escapeWatch_) qApp->removeEventFilter(escapeWatch_);
  QObject* target = nullptr;
  // A gesture that never left the pending state changed no cursor and sends no drag-over.
  if (gesture.state == DragStep::Dragging) {
    QApplication::restoreOverrideCursor();
    // Drops only when released over the box after an accepting drag-over; otherwise a final leave
    // is sent.
    if (drop && gesture.over && gesture.accepted) {
      OnMainPaintBoxDragDrop(gesture.source, pos.x(), pos.y());
      target = mainBox_;
    } else if (gesture.over) {
      OnMainPaintBoxDragOver(gesture.source, pos.x(), pos.y(), dsDragLeave);
    }
  }
  // Sent for every end, drop, cancel or Escape; target is the main box only after a drop.
  OnMainPaintBoxEndDrag(target, pos.x(), pos.y());
}

void TCustomGantt::OnMainPaintBoxDragDrop(QObject* source, int x, int y) {
  const TGanttHit hit = Map().HitTest(x, y);
  // Hits outside the map are not reported as drops, though the end callback still runs.
  if (hit.inside && OnGanttDragDrop) OnGanttDragDrop(*mainBox_, source, x, y, ResourceAt(hit.row), hit.dateTime);
}

void TCustomGantt::OnMainPaintBoxEndDrag(QObject* target, int x, int y) {
  const TGanttHit hit = Map().HitTest(x, y);
  if (OnGanttEndDrag) OnGanttEndDrag(*mainBox_, target, x, y, ResourceAt(hit.row), hit.dateTime);
}

}  // namespace mirelo
