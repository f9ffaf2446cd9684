// TCalendarGrid: one month on a 7 x 7 string grid. Row 0 names the
// weekdays; rows 1 to 6 hold 42 days in a row from the first day of the week
// on or before the first of the month, each cell holding its day number
// (days since 1899-12-30) as text, so that a cell tells its own date. The
// grid paints every cell itself (colours, or 8 x 8 pattern pictures) and
// selects a block of days by dragging.
#pragma once
#include <QColor>
#include <QPixmap>
#include <array>
#include <functional>
#include <string>

#include "components/stringgrid.h"
#include "core/clock.h"
#include "core/datetimeex.h"

namespace mirelo {

enum TDayOfWeek { dwSun, dwMon, dwTue, dwWed, dwThu, dwFri, dwSat };
enum TDayNameKind { dnkJapaneseShort, dnkJapaneseLong, dnkEnglishShort, dnkEnglishLong };

// The weekday names of a kind, Sunday first; a kind outside the four gives
// the Japanese short names.
const std::array<const char*, 7>& DayNames(TDayNameKind kind);

class TCalendarGrid;

// Called while a title cell (a day cell) is painted, after its background
// and text, before its lines. The painter's pen has the text colour the grid
// chose for the cell.
using TDrawCellTitle = std::function<void(TStringGrid& sender, QPainter& canvas, TDayOfWeek dayOfWeek, int col,
                                          int row, QRect& rect, TGridDrawState state)>;
using TDrawCellCell = std::function<void(TStringGrid& sender, QPainter& canvas, TDateTimeEx date, int col, int row,
                                         QRect& rect, TGridDrawState state)>;

class TCalendarGrid : public TStringGrid {
  Q_OBJECT
 public:
  // Shows the month of the clock's today with that day focused. The clock
  // must outlive the grid.
  explicit TCalendarGrid(QWidget* parent = nullptr, const TClock& clock = SystemClock());

  // ---- Colours, read and written directly (repaint to show a change)
  QColor ColSundayTitleBackColor{255, 220, 255};
  QColor ColCalSaturdayTitleBackColor{205, 255, 255};
  QColor ColWeekdayTitleBackColor{255, 255, 200};
  QColor ColSundayCellBackColor{255, 240, 255};
  QColor ColSaturdayCellBackColor{240, 255, 255};
  QColor ColWeekdayCellBackColor{255, 255, 240};
  QColor ColSundayTitleForeColor{0, 0, 0};
  QColor ColSaturdayTitleForeColor{0, 0, 0};
  QColor ColWeekdayTitleForeColor{0, 0, 0};
  QColor ColSundayCellForeColor{255, 0, 0};
  QColor ColSaturdayCellForeColor{0, 0, 255};
  QColor ColWeekdayCellForeColor{0, 0, 0};
  QColor ColOutOfMonthBackColor{200, 200, 200};
  QColor ColOutOfMonthForeColor{128, 128, 128};
  QColor ColEnabledLineColor{0, 0, 0};
  QColor ColDisabledForeColor{128, 128, 128};
  QColor ColDisabledLineColor{128, 128, 128};
  QColor ColSelectedBackColor{51, 255, 153};
  QColor ColSelectedForeColor{0, 0, 0};
  QColor ColSelectedOutOfMonthBackColor{51, 204, 153};
  QColor ColSelectedOutOfMonthForeColor{100, 100, 100};

  TDrawCellTitle OnDrawCellTitle;
  TDrawCellCell OnDrawCellCell;

  // Stop flags: skip the background, the text or the lines of the title
  // cells (the day cells).
  bool CalStopDrawCellTitleBack = false;
  bool CalStopDrawCellTitleText = false;
  bool CalStopDrawCellTitleLine = false;
  bool CalStopDrawCellCellBack = false;
  bool CalStopDrawCellCellText = false;
  bool CalStopDrawCellCellLine = false;
  // Styles of the inner lines; the outer frame is always solid.
  Qt::PenStyle CalVerticalTitleLineStyle = Qt::SolidLine;
  Qt::PenStyle CalHorizontalTitleLineStyle = Qt::SolidLine;
  Qt::PenStyle CalVerticalCellLineStyle = Qt::DotLine;
  Qt::PenStyle CalHorizontalCellLineStyle = Qt::DotLine;
  // Kept for the forms that set it; the grid always paints double-buffered.
  bool CalDoubleBuffered = false;

  // ---- The shown month
  // The reference date of the shown month (no time of day).
  TDateTimeEx CalDate() const { return calDate_; }
  TDateTimeEx FirstOfMonth(TDateTimeEx date) const;
  // The day before the first of the next month.
  TDateTimeEx LastOfMonth(TDateTimeEx date) const;
  // Same year and month as CalDate.
  bool InThisMonth(TDateTimeEx date) const;

  int GetStartOfWeek() const { return startOfWeek_; }
  // 0 Sunday ... 6 Saturday in column 0; anything else is ignored.
  void SetStartOfWeek(int startOfWeek);
  TDayNameKind CalDayNameKind() const { return dayNameKind_; }
  void SetDayNameKind(TDayNameKind kind);

  // The focused cell's date; 0 (no date) when its text is not a number.
  TDateTimeEx GetSelectedDate() const { return GetDate(Col(), Row()); }
  // Shows the month of the date and focuses its day, collapsing the
  // selection onto it (no OnClick).
  void SetSelectedDate(TDateTimeEx date);
  // The selection covers more than one cell.
  bool SelectMultiDay() const;
  // The month after (a year after, before, a year before) the shown one;
  // the focused day keeps its day of month, clamped to the month's end.
  void NextMonth();
  void NextYear();
  void PrevMonth();
  void PrevYear();

  // Shares the client area among the columns and rows; the pixels left over
  // go to the last column and the last row. Row 0 keeps its height.
  void AdjustCellSize();
  TDateTimeEx GetDate(int col, int row) const;

  int CalRowZeroHeight() const { return rowZeroHeight_; }
  void SetRowZeroHeight(int height);

  // The pattern pictures: a private copy each, used as brush only when
  // exactly 8 pixels wide. A null source empties the picture.
  static void SetBitmap(const QPixmap* source, QPixmap& field);
  void SetSundayTitleBackBitmap(const QPixmap& bitmap) { SetAndRepaint(bitmap, bmpSundayTitle_); }
  void SetSaturdayTitleBackBitmap(const QPixmap& bitmap) { SetAndRepaint(bitmap, bmpSaturdayTitle_); }
  void SetWeekdayTitleBackBitmap(const QPixmap& bitmap) { SetAndRepaint(bitmap, bmpWeekdayTitle_); }
  void SetSundayCellBackBitmap(const QPixmap& bitmap) { SetAndRepaint(bitmap, bmpSundayCell_); }
  void SetSaturdayCellBackBitmap(const QPixmap& bitmap) { SetAndRepaint(bitmap, bmpSaturdayCell_); }
  void SetWeekdayCellBackBitmap(const QPixmap& bitmap) { SetAndRepaint(bitmap, bmpWeekdayCell_); }
  void SetOutOfMonthBackBitmap(const QPixmap& bitmap) { SetAndRepaint(bitmap, bmpOutOfMonth_); }
  void SetSelectedBackBitmap(const QPixmap& bitmap) { SetAndRepaint(bitmap, bmpSelected_); }
  void SetSelectedOutOfMonthBackBitmap(const QPixmap& bitmap) { SetAndRepaint(bitmap, bmpSelectedOutOfMonth_); }
  const QPixmap& BmpSundayTitleBackBitmap() const { return bmpSundayTitle_; }
  const QPixmap& BmpSaturdayTitleBackBitmap() const { return bmpSaturdayTitle_; }
  const QPixmap& BmpWeekdayTitleBackBitmap() const { return bmpWeekdayTitle_; }
  const QPixmap& BmpSundayCellBackBitmap() const { return bmpSundayCell_; }
  const QPixmap& BmpSaturdayCellBackBitmap() const { return bmpSaturdayCell_; }
  const QPixmap& BmpWeekdayCellBackBitmap() const { return bmpWeekdayCell_; }
  const QPixmap& BmpOutOfMonthBackBitmap() const { return bmpOutOfMonth_; }
  const QPixmap& BmpSelectedBackBitmap() const { return bmpSelected_; }
  const QPixmap& BmpSelectedOutOfMonthBackBitmap() const { return bmpSelectedOutOfMonth_; }

 protected:
  void DrawCell(QPainter& painter, int col, int row, const QRect& rect, TGridDrawState state) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void SetAndRepaint(const QPixmap& bitmap, QPixmap& field);

  TDateTimeEx calDate_;
  int startOfWeek_ = 0;
  TDayNameKind dayNameKind_ = dnkJapaneseShort;
  int rowZeroHeight_;
  QPixmap bmpSundayTitle_, bmpSaturdayTitle_, bmpWeekdayTitle_;
  QPixmap bmpSundayCell_, bmpSaturdayCell_, bmpWeekdayCell_;
  QPixmap bmpOutOfMonth_, bmpSelected_, bmpSelectedOutOfMonth_;
};

}  // namespace mirelo
