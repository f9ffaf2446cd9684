// TCustomGantt: the Gantt chart of the planning screens. Rows are resources
// (one identifier per row), columns are days from the left date; a corner,
// a date header, a row header, the main area and two scroll bars. The chart
// zooms on header clicks, scrolls by bar, wheel or program, paints a plain
// grid unless its owner paints through the paint events, and forwards mouse
// and drag events of the main area with the resource and date-time under
// the pointer. The arithmetic lives in TGanttMap (ganttmap.h); this class
// keeps the state, the child widgets and the events.
//
// Coordinates X, Y of the main-area events are the main box's client
// coordinates. Date-times are TDateTimeEx (0 = no date); the minute under
// the pointer is dateTime.MinuteOfDay(). Scrolling goes by 48-pixel units
// horizontally (hpos = GanttHorzBar()->value()) and by rows vertically
// (vpos = GanttVertBar()->value()).
#pragma once
#include <QCursor>
#include <QFrame>
#include <QPixmap>
#include <QPointer>
#include <QScrollBar>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "components/ganttmap.h"
#include "components/ganttsize.h"
#include "core/clock.h"
#include "core/datetimeex.h"
#include "widgets/erasebkhook.h"
#include "widgets/paintbox.h"

class QPainter;

namespace mirelo {

// What a drag-over call reports: the pointer came onto the main box, moves
// over it, or left it (also when a drag over it is cancelled).
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };

// A scroll bar that hands its mouse moves to OnMouseMove (then behaves as a
// plain bar).
class TScrollBarEx : public QScrollBar {
  Q_OBJECT
 public:
  TScrollBarEx(Qt::Orientation orientation, QWidget* parent);
  std::function<void(TScrollBarEx& sender, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y)>
      OnMouseMove;

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
};

// The chart's background-erase hooks, one per child widget. Qt paints
// double-buffered, so the hooks change nothing (see TEraseBKKiller); the
// list keeps which widgets they cover.
class TGanttEraseBkKillers {
 public:
  void Kill(QWidget* control);
  // The hook at an index; null outside the list.
  TEraseBKKiller* Fetch(int index) const;
  int Count() const { return static_cast<int>(hooks_.size()); }

 private:
  std::vector<std::unique_ptr<TEraseBKKiller>> hooks_;
};

class TCustomGantt : public QFrame {
  Q_OBJECT
  // Read-outs by name for tests and tools beside the module that made the
  // chart (our classes do not cross a module boundary).
  Q_PROPERTY(QStringList ganttRows READ GanttRowNames)
  Q_PROPERTY(int ganttColCount READ GanttColCount)
  Q_PROPERTY(int ganttColWidth READ GetGanttColWidth)
  Q_PROPERTY(int ganttRowHeight READ GetGanttRowHeight)
  Q_PROPERTY(int ganttTopHeight READ GanttTopHeight)
  Q_PROPERTY(int ganttLeftWidth READ GanttLeftWidth)
  Q_PROPERTY(int ganttLeftDay READ GetLeftDay)
 public:
  // 320 x 240 with a sunken frame; 730 day columns from the clock's present
  // day minus 365; no rows; column and row step 0; both header zooms on;
  // the paint boxes opaque. The clock gives "today" of the date header.
  explicit TCustomGantt(QWidget* parent = nullptr, const TClock& clock = SystemClock());
  ~TCustomGantt() override;

  // ---- Rows: one resource identifier per row, in display order. Setting
  // them recalculates the vertical bar and repaints the whole chart.
  const std::vector<std::string>& GanttResources() const { return resources_; }
  QStringList GanttRowNames() const {
    QStringList names;
    for (const std::string& r : resources_) names << QString::fromStdString(r);
    return names;
  }
  void SetGanttResources(std::vector<std::string> resources);
  // Index of the first row with exactly that identifier; -1 when none.
  int ResourceIndex(const std::string& resource) const;

  // ---- Properties (writing one repaints what it changes)
  int GanttTopHeight() const { return topHeight_; }    // 32: the date header's height
  void SetGanttTopHeight(int height);
  int GanttLeftWidth() const { return leftWidth_; }    // 64: the row header's width
  void SetGanttLeftWidth(int width);
  int GanttColCount() const { return colCount_; }      // number of day columns
  void SetColCount(int count);                         // recalculates the horizontal bar
  TDateTimeEx GanttLeftDate() const { return leftDate_; }
  // Its whole day is the day of column 0; the bar range stays as it is.
  void SetGanttLeftDate(TDateTimeEx date);

  QColor GanttColColor() const { return colColor_; }            // header cells after today
  void SetGanttColColor(const QColor& color);
  QColor GanttRowColor() const { return rowColor_; }            // row header and corner
  void SetGanttRowColor(const QColor& color);
  QColor GanttColFontColor() const { return colFontColor_; }    // header text, Monday to Friday
  void SetGanttColFontColor(const QColor& color);
  QColor GanttRowFontColor() const { return rowFontColor_; }    // row header text
  void SetGanttRowFontColor(const QColor& color);
  QColor GanttPastColor() const { return pastColor_; }          // header cells before today
  void SetGanttPastColor(const QColor& color);
  QColor GanttNowColor() const { return nowColor_; }            // today's header cell
  void SetGanttNowColor(const QColor& color);
  QColor GanttMainColor() const { return mainColor_; }          // main cells
  void SetGanttMainColor(const QColor& color);
  QColor GanttRulerColor() const { return rulerColor_; }        // grid lines
  void SetGanttRulerColor(const QColor& color);
  QColor GanttOutRangeColor() const { return outRangeColor_; }  // past the last row or day
  void SetGanttOutRangeColor(const QColor& color);

  bool GanttRowSizing() const { return rowSizing_; }  // row-header clicks zoom the rows
  void SetGanttRowSizing(bool on) { rowSizing_ = on; }
  bool GanttColSizing() const { return colSizing_; }  // date-header clicks zoom the columns
  void SetGanttColSizing(bool on) { colSizing_ = on; }

  // Pattern pictures used instead of the matching colour while they are not
  // empty (width above 0). Setting copies the picture; a null one empties it.
  const QPixmap& GanttColBitmap() const { return colBitmap_; }
  void SetGanttColBitmap(const QPixmap& bitmap);
  const QPixmap& GanttRowBitmap() const { return rowBitmap_; }
  void SetGanttRowBitmap(const QPixmap& bitmap);
  const QPixmap& GanttPastBitmap() const { return pastBitmap_; }
  void SetGanttPastBitmap(const QPixmap& bitmap);
  const QPixmap& GanttNowBitmap() const { return nowBitmap_; }
  void SetGanttNowBitmap(const QPixmap& bitmap);
  const QPixmap& GanttMainBitmap() const { return mainBitmap_; }
  void SetGanttMainBitmap(const QPixmap& bitmap);
  const QPixmap& GanttOutRangeBitmap() const { return outRangeBitmap_; }
  void SetGanttOutRangeBitmap(const QPixmap& bitmap);

  // Zoom steps (TGanttSize rules: values outside the bounds are ignored).
  int GetGanttColSizeMinIndex() const { return size_.ColMinIndex(); }
  void SetGanttColSizeMinIndex(int index);
  int GetGanttColSizeMaxIndex() const { return size_.ColMaxIndex(); }
  void SetGanttColSizeMaxIndex(int index);
  int GetGanttRowSizeIndex() const { return size_.RowIndex(); }
  void SetGanttRowSizeIndex(int index);
  int GetGanttColSizeIndex() const { return size_.ColIndex(); }
  void SetGanttColSizeIndex(int index);
  int GetGanttColWidth() const { return size_.ColValue(); }
  int GetGanttRowHeight() const { return size_.RowValue(); }

  // ---- Mapping (main-box coordinates)
  // The chart's arithmetic at its present state and bar positions.
  TGanttMap Map() const;
  int GetLeftDay() const { return leftDate_.DayNumber(); }
  int PositionToCol(int x) const { return Map().PositionToCol(x); }
  int PositionToDay(int x) const { return Map().PositionToDay(x); }
  int PositionToDrawCol(int x) const { return Map().PositionToDrawCol(x); }
  int PositionToRow(int y) const { return Map().PositionToRow(y); }
  int PositionToDrawRow(int y) const { return Map().PositionToDrawRow(y); }
  TDateTimeEx PositionToDateTime(int x) const { return Map().PositionToDateTime(x); }
  // The resource's row between two instants: x() is the start's pixel and
  // x() + width() the end's; the whole row height. Seconds are ignored. A
  // null rectangle when the resource is not a row. May lie off screen.
  QRect GanttRect(const std::string& resource, TDateTimeEx start, TDateTimeEx end) const;
  QPoint GanttToScreen(int x, int y) const;

  // ---- Scrolling
  // The instant at the left edge; nothing when its day is not a column.
  void GanttPullCol(TDateTimeEx at);
  // The resource's row in the vertical middle; nothing for an unknown one.
  void GanttPullRow(const std::string& resource);
  // Both, with one repaint of the whole chart afterwards.
  void GanttPullBoth(TDateTimeEx at, const std::string& resource);
  // Takes the column (row) step and the horizontal (vertical) position of
  // another chart, firing no scroll event.
  void GanttAssignCol(const TCustomGantt& other);
  void GanttAssignRow(const TCustomGantt& other);
  // Bar ranges from the day count and width, and from the row count.
  void CalcHorz();
  void CalcVert();

  // ---- Repainting (only while the chart is visible)
  void GanttRepaintAll();  // corner, date header, row header, main area
  void GanttRepaintCorner();
  void GanttRepaintCols();
  void GanttRepaintRows();
  void GanttRepaintMain();

  // Whether the paint boxes paint every pixel themselves (on at creation):
  // nothing behind them is painted first.
  bool GetOpaque() const;
  void SetOpaque(bool on);

  // ---- Drag from the main area. The chart runs the gesture itself: after
  // GanttBeginDrag (usually from OnGanttMouseDown) the drag starts at once
  // (immediate) or when the pointer has moved `threshold` pixels (negative:
  // 5) from the press; OnGanttStartDrag fires, then OnGanttDragOver at
  // every move over the main box, OnGanttDragDrop at the release when the
  // last drag-over accepted, and OnGanttEndDrag always at the end. Escape
  // or a right button cancels. While a drag is pending or running, the main
  // box fires no mouse move, mouse up or click events. While a running drag
  // rests over the main box, its last drag-over is repeated every
  // kDragRepeatMs, so that the owner can scroll near the edges without the
  // pointer moving.
  static constexpr int kDragRepeatMs = 50;
  void GanttBeginDrag(bool immediate, int threshold);
  bool GanttDragging() const { return drag_.state == DragStep::Dragging; }
  void GanttSetCursor(const QCursor& cursor);
  // The cursor over the main box while a drag there is accepted; the
  // forbidden cursor is shown while it is not.
  void GanttSetDragCursor(const QCursor& cursor) { dragCursor_ = cursor; }

  TScrollBarEx* GanttHorzBar() const { return horzBar_; }
  TScrollBarEx* GanttVertBar() const { return vertBar_; }
  // The owner may draw on it outside the paint events (overlays).
  TPaintBox* GanttMainBox() const { return mainBox_; }
  const TGanttEraseBkKillers& EraseBkKillers() const { return killers_; }

  // ---- Paint events. Each replaces the chart's own painting of its area
  // while it is set. The painter is the box's and is restored after each
  // call; rectangles are box coordinates. Only the cells that the repainted
  // region meets are visited.
  // The corner; rect = the corner box's rectangle.
  std::function<void(QPainter& sender, const QRect& rect)> OnGanttCornerPaint;
  // Per visible row slot of the row header; resource empty below the last row.
  std::function<void(QPainter& sender, const std::string& resource, const QRect& rect)> OnGanttRowPaint;
  // Per visible day column of the date header; date = left day + column,
  // 0 at or past GanttColCount.
  std::function<void(QPainter& sender, TDateTimeEx date, const QRect& rect)> OnGanttColPaint;
  // Per visible cell of the main area: the row's resource (empty below the
  // last row) and its day at 00:00 (0 at or past GanttColCount).
  std::function<void(QPainter& sender, const std::string& resource, TDateTimeEx dateTime, const QRect& rect)>
      OnGanttPaint;
  // After the cells of every main-area paint, painted or not by OnGanttPaint:
  // the first and last day that the repainted region shows and the main
  // box's rectangle. The owner draws what spans cells here.
  std::function<void(QPainter& sender, TDateTimeEx startDate, TDateTimeEx endDate, const QRect& rect)>
      OnGanttAfterPaint;

  // ---- Scroll and zoom events
  // After a position change of a bar (the sender), except those of a range
  // recalculation, a zoom click, GanttPullBoth and GanttAssignCol/Row.
  std::function<void(TScrollBarEx& sender)> OnGanttVertScroll;
  std::function<void(TScrollBarEx& sender)> OnGanttHorzScroll;
  // After a header click changed the column (row) step.
  std::function<void(TCustomGantt& sender)> OnGanttColSizeChanged;
  std::function<void(TCustomGantt& sender)> OnGanttRowSizeChanged;
  // Before each wheel step.
  std::function<void(TCustomGantt& sender)> OnGanttMouseWheel;

  // ---- Main-area pointer events. "Inside" means the row under Y is a row
  // (0 <= row < row count) and the date-time under X lies before the end
  // of the last day column; `resource` is that row's identifier (its index
  // is PositionToRow(y)) and `dateTime` the instant under x, to the
  // millisecond (the minute of the day: dateTime.MinuteOfDay()).
  // Left-button click and double click; always.
  std::function<void(TPaintBox& sender)> OnGanttClick;
  std::function<void(TPaintBox& sender)> OnGanttDblClick;
  // A button pressed inside (also the second press of a double click).
  std::function<void(TPaintBox& sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y,
                     const std::string& resource, TDateTimeEx dateTime)>
      OnGanttMouseDown;
  // A button released inside with X >= 0 and Y >= 0.
  std::function<void(TPaintBox& sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y,
                     const std::string& resource, TDateTimeEx dateTime)>
      OnGanttMouseUp;
  // A move inside with X >= 0 and Y >= 0. `buttons` are those held.
  std::function<void(TPaintBox& sender, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y,
                     const std::string& resource, TDateTimeEx dateTime)>
      OnGanttMouseMove;
  // A move with X >= 0 and Y >= 0 that is not inside (below the last row,
  // past the last day); only while OnGanttMouseMove is set as well.
  std::function<void(TPaintBox& sender, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y)>
      OnGanttOutRangeMouseMove;
  // A move over a bar, the corner, the date header or the row header; the
  // sender is that widget and X, Y are its coordinates.
  std::function<void(QWidget& sender, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y)>
      OnGanttOtherMouseMove;

  // ---- Drag events (see GanttBeginDrag)
  // The drag starts; the handler may give the object that the drag carries
  // (the source of the drag-over and drop events; the main box when none).
  std::function<void(TPaintBox& sender, QObject*& dragObject)> OnGanttStartDrag;
  // Over the main box, inside only; `accept` starts false and decides
  // whether a release there drops. `rect` is the main box's rectangle.
  std::function<void(TPaintBox& sender, QObject* source, int x, int y, TDragState state, bool& accept,
                     const std::string& resource, TDateTimeEx dateTime, const QRect& rect)>
      OnGanttDragOver;
  // Released over the main box inside after an accepting drag-over.
  std::function<void(TPaintBox& sender, QObject* source, int x, int y, const std::string& resource,
                     TDateTimeEx dateTime)>
      OnGanttDragDrop;
  // The drag ended, dropped or not: the target is the main box after a
  // drop, else null. `resource` is empty when the row under y is not a row.
  std::function<void(TPaintBox& sender, QObject* target, int x, int y, const std::string& resource,
                     TDateTimeEx dateTime)>
      OnGanttEndDrag;

 protected:
  // The handlers of the child widgets, in the order of the chart's
  // behaviour: a component built on the chart overrides them.
  virtual void OnResourceChange();
  virtual void OnTopPaintBoxPaint(QPainter& painter, const QRect& clip);
  virtual void OnTopCornerPaintBoxPaint(QPainter& painter, const QRect& clip);
  virtual void OnLeftPaintBoxPaint(QPainter& painter, const QRect& clip);
  virtual void OnMainPaintBoxPaint(QPainter& painter, const QRect& clip);
  virtual void OnMainPanelResize();
  virtual void OnScrollChange(TScrollBarEx& bar);
  virtual void OnHorzMouseDown(Qt::MouseButton button, int x, int y);
  virtual void OnVertMouseDown(Qt::MouseButton button, int x, int y);
  virtual void OnMainPaintBoxClick();
  virtual void OnMainPaintBoxDblClick();
  virtual void OnMainPaintBoxDragDrop(QObject* source, int x, int y);
  virtual bool OnMainPaintBoxDragOver(QObject* source, int x, int y, TDragState state);
  virtual void OnMainPaintBoxEndDrag(QObject* target, int x, int y);
  virtual void OnMainPaintBoxMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  virtual void OnMainPaintBoxMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
  virtual void OnMainPaintBoxMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  virtual void OnMainPaintBoxStartDrag(QObject*& dragObject);
  virtual void OnOtherMouseMove(QWidget& sender, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x,
                                int y);
  // One wheel step per event: away from the user scrolls back by one; the
  // vertical bar with Shift held, else the horizontal one.
  void wheelEvent(QWheelEvent* event) override;

  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class DragStep { None, Pending, Dragging };
  struct DragGesture {
    DragStep state = DragStep::None;
    QPoint press;
    QPoint last;  // where the pointer was at the last step
    int threshold = 5;
    QObject* source = nullptr;
    bool over = false;      // the pointer is over the main box
    bool accepted = false;  // the last drag-over accepted
  };

  void ZOrderCreate();
  void ArrangeChildren();
  bool MainBoxEvent(QEvent* event);
  void StartDrag(const QPoint& pos);
  void DragTo(const QPoint& pos);
  void FinishDrag(QPoint pos, bool drop);  // by value: it resets the gesture it may come from
  void ShowDragCursor();
  std::string ResourceAt(int row) const;

  void PaintMainCell(QPainter& p, const QRect& cell, bool inside);
  void PaintRowCell(QPainter& p, const QRect& cell, const std::string* resource);
  void PaintColCell(QPainter& p, const QRect& cell, int day, int today);
  void PaintHourTicks(QPainter& p, const QRect& cell, const QRect& textRect, const QColor& ink);
  void Fill(QPainter& p, const QRect& rect, const QPixmap& bitmap, const QColor& color);
  void Restyle(QColor& member, const QColor& color);
  void Restyle(QPixmap& member, const QPixmap& bitmap);

  const TClock& clock_;
  std::vector<std::string> resources_;
  TGanttSize size_;
  int topHeight_ = 32;
  int leftWidth_ = 64;
  int colCount_ = 730;
  TDateTimeEx leftDate_;
  QColor colColor_, rowColor_, colFontColor_, rowFontColor_, pastColor_, nowColor_, mainColor_, rulerColor_,
      outRangeColor_;
  bool rowSizing_ = true;
  bool colSizing_ = true;
  QPixmap colBitmap_, rowBitmap_, pastBitmap_, nowBitmap_, mainBitmap_, outRangeBitmap_;

  int horzRemembered_ = 0;
  int vertRemembered_ = 0;
  bool paintSuppress_ = false;
  bool eventSuppress_ = false;
  QSize mainSize_;

  TScrollBarEx* horzBar_ = nullptr;
  TScrollBarEx* vertBar_ = nullptr;
  QWidget* filler_ = nullptr;
  TPaintBox* cornerBox_ = nullptr;
  TPaintBox* topBox_ = nullptr;
  TPaintBox* leftBox_ = nullptr;
  TPaintBox* mainBox_ = nullptr;
  TGanttEraseBkKillers killers_;

  DragGesture drag_;
  QTimer dragRepeat_;
  QPointer<QObject> escapeWatch_;
  QCursor dragCursor_{Qt::DragMoveCursor};
  bool clickArmed_ = false;
};

}  // namespace mirelo
