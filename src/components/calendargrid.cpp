/*
 * Shows a month in a 7x7 string grid. Row 0 holds the weekday names rotated by startOfWeek_, and
 * rows 1-6 hold six weeks of TDateTimeEx day numbers stored as text, starting on or before the
 * first of the month. SetSelectedDate rebuilds every cell and selects the given day; the month and
 * year steps and the option setters all go through it. Each cell's date is read back from its
 * text. DrawCell chooses the brush, text colour and line styles from that date, the column's
 * weekday and the selection state, and runs the hooks between the text and the lines.
 */
#include "components/calendargrid.h"

#include <QFontMetrics>
#include <QPainter>
#include <charconv>

#include "model/entrytexts.h"
#include "widgets/drawhelpers.h"

namespace mirelo {

namespace {

// Seven columns, one for each weekday, and seven rows: the title row plus six weeks, which covers
// any month whatever weekday it starts on.
constexpr int kCols = 7;
constexpr int kRows = 7;

// Indexed by TDayNameKind and then by weekday, with Sunday at 0.
const std::array<std::array<const char*, 7>, 4> kDayNames{{
    {"日", "月", "火", "水", "木", "金", "土"},
    {"日曜日", "月曜日", "火曜日", "水曜日", "木曜日", "金曜日", "土曜日"},
    {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
    {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
}};

// The whole text as a whole number; 0 for anything else.
int32_t DayOf(const std::string& text) {
  // A partial parse such as "12a" fails the ptr == end test and gives 0, as does an empty cell or
  // a value outside int32_t.
  int32_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return (ec == std::errc() && ptr == end) ? value : 0;
}

// Only a picture of exactly 8 pixels' width is a pattern; anything else
// leaves the colour.
QBrush BackBrush(const QPixmap& bitmap, const QColor& color) {
  // A null pixmap has width 0, so it also yields the plain colour; an 8-pixel picture is tiled.
  return bitmap.width() == 8 ? QBrush(bitmap) : QBrush(color);
}

}  // namespace

const std::array<const char*, 7>& DayNames(TDayNameKind kind) {
  const int index = static_cast<int>(kind);
  // An out-of-range kind falls back to the first row instead of indexing past the array.
  return kDayNames[index >= 0 && index < 4 ? index : 0];
}

TCalendarGrid::TCalendarGrid(QWidget* parent, const TClock& clock) : TStringGrid(parent) {
  SetColCount(kCols);
  SetRowCount(kRows);
  SetFixedRows(1);
  SetFixedCols(0);
  SetScrollBars(TScrollStyle::ssNone);
  SetGridLineWidth(0);
  SetDefaultDrawing(false);
  SetOptions(goRangeSelect);
  setFrameShape(QFrame::NoFrame);
  // Remembers the default height before any layout has run.
  rowZeroHeight_ = DefaultRowHeight();
  // Fills every cell during construction, so the grid never shows empty day cells.
  SetSelectedDate(clock.Now().DayStart());
}

TDateTimeEx TCalendarGrid::FirstOfMonth(TDateTimeEx date) const {
  int y = 0, m = 0, d = 0, hh = 0, nn = 0, ss = 0, ms = 0;
  date.Decode(y, m, d, hh, nn, ss, ms);
  // Only the year and month survive; the day and time parts are dropped.
  return TDateTimeEx::FromParts(y, m, 1);
}

TDateTimeEx TCalendarGrid::LastOfMonth(TDateTimeEx date) const {
  // The first of the following month, less one day.
  return FirstOfMonth(IncMonth(date, 1)).AddDays(-1);
}

bool TCalendarGrid::InThisMonth(TDateTimeEx date) const {
  int y1 = 0, m1 = 0, d1 = 0, y2 = 0, m2 = 0, d2 = 0, hh = 0, nn = 0, ss = 0, ms = 0;
  date.Decode(y1, m1, d1, hh, nn, ss, ms);
  calDate_.Decode(y2, m2, d2, hh, nn, ss, ms);
  // Compares against calDate_, the month being shown, not against the selected cell.
  return y1 == y2 && m1 == m2;
}

void TCalendarGrid::SetStartOfWeek(int startOfWeek) {
  // A value outside 0-6 is ignored and the current start is kept.
  if (startOfWeek < 0 || startOfWeek > 6) return;
  startOfWeek_ = startOfWeek;
  // Rebuilding around the selected date rewrites the titles and days for the new start.
  SetSelectedDate(GetSelectedDate());
}

void TCalendarGrid::SetDayNameKind(TDayNameKind kind) {
  dayNameKind_ = kind;
  SetSelectedDate(GetSelectedDate());
}

void TCalendarGrid::SetSelectedDate(TDateTimeEx date) {
  const auto& names = DayNames(dayNameKind_);
  // Column c shows weekday (c + startOfWeek_) mod 7: with startOfWeek_ 1, column 0 shows Monday
  // and column 6 wraps round to Sunday.
  for (int c = 0; c < ColCount(); ++c) SetCell(c, 0, names[(c + startOfWeek_) % 7]);
  calDate_ = date.DayStart();
  const int32_t first = FirstOfMonth(calDate_).DayNumber();
  // Steps back to the start of the week: with the first on a Wednesday (3) and weeks starting on
  // Monday (1), day = first - 3 + 1 = first - 2.
  int32_t day = first - WeekdayOf(first) + startOfWeek_;
  // A start weekday later than the first's lands after the first; with the first on a Sunday and
  // start 1, first + 1 becomes first - 6.
  if (day > first) day -= 7;
  for (int r = 1; r < RowCount(); ++r) {
    for (int c = 0; c < ColCount(); ++c, ++day) {
      SetCell(c, r, std::to_string(day));
      // The 42 cells span from up to six days before the first to well past the month's end, so
      // the date's cell is always found and selected.
      if (day == calDate_.DayNumber()) SetSelection(TGridRect{c, r, c, r});
    }
  }
  InvalidateGrid();
}

bool TCalendarGrid::SelectMultiDay() const {
  const TGridRect s = Selection();
  // A selection wider or taller than one cell counts as several days.
  return s.left != s.right || s.top != s.bottom;
}

TDateTimeEx TCalendarGrid::GetDate(int col, int row) const {
  // A cell whose text does not parse gives day number 0.
  return TDateTimeEx::FromDayNumber(DayOf(Cell(col, row)));
}

// The months to add to the focused day: before, in, after the shown month.
namespace {
// The selected day may sit in the leading or trailing weeks that belong to a neighbouring month;
// choosing the step by where it sits makes each move relative to the shown month.
int MonthStep(const TCalendarGrid& grid, int before, int in, int after) {
  const TDateTimeEx s = grid.GetSelectedDate();
  if (s < grid.FirstOfMonth(grid.CalDate())) return before;
  return grid.InThisMonth(s) ? in : after;
}
}  // namespace

// From a day in the previous month's leading week NextMonth adds 2 and lands in the month after
// the shown one; from a trailing day of the next month it adds 0 and simply shows that month.
void TCalendarGrid::NextMonth() { SetSelectedDate(IncMonth(GetSelectedDate(), MonthStep(*this, 2, 1, 0))); }
// The year steps apply the same one-month correction around twelve.
void TCalendarGrid::NextYear() { SetSelectedDate(IncMonth(GetSelectedDate(), MonthStep(*this, 13, 12, 11))); }
void TCalendarGrid::PrevMonth() { SetSelectedDate(IncMonth(GetSelectedDate(), MonthStep(*this, 0, -1, -2))); }
void TCalendarGrid::PrevYear() { SetSelectedDate(IncMonth(GetSelectedDate(), MonthStep(*this, -11, -12, -13))); }

void TCalendarGrid::AdjustCellSize() {
  // The grid's own area: a grid not shown yet has no viewport of its size.
  const QRect client = contentsRect();
  const int cols = ColCount(), rows = RowCount();
  // The last column takes the remainder: a grid 300 pixels wide gives six columns of 42 and a last
  // column of 48.
  const int w = client.width() / cols;
  for (int c = 0; c < cols - 1; ++c) SetColWidth(c, w);
  SetColWidth(cols - 1, client.width() - w * (cols - 1));
  // Row 0 keeps its height and the six week rows share the rest, the last taking the remainder:
  // 200 pixels left gives 33 each and 35 for the last.
  const int rest = client.height() - RowHeight(0);
  const int h = rest / (rows - 1);
  for (int r = 1; r < rows - 1; ++r) SetRowHeight(r, h);
  SetRowHeight(rows - 1, rest - h * (rows - 2));
  InvalidateGrid();
}

void TCalendarGrid::SetRowZeroHeight(int height) {
  rowZeroHeight_ = height;
  // Set before the layout, so AdjustCellSize subtracts the new title height.
  SetRowHeight(0, height);
  AdjustCellSize();
}

void TCalendarGrid::SetBitmap(const QPixmap* source, QPixmap& field) {
  field = QPixmap();
  // A null source leaves a null pixmap, which BackBrush turns into the plain colour; otherwise the
  // field gets its own copy of the picture.
  if (source != nullptr) field = source->copy();
}

void TCalendarGrid::SetAndRepaint(const QPixmap& bitmap, QPixmap& field) {
  SetBitmap(&bitmap, field);
  InvalidateGrid();
}

void TCalendarGrid::resizeEvent(QResizeEvent* event) {
  TStringGrid::resizeEvent(event);
  // Each resize refits every cell to the new area.
  AdjustCellSize();
}

void TCalendarGrid::DrawCell(QPainter& painter, int col, int row, const QRect& rect, TGridDrawState state) {
  TStringGrid::DrawCell(painter, col, row, rect, state);
  const TDateTimeEx d = GetDate(col, row);
  const QRect textRect = rect.adjusted(1, 1, -1, -1);
  const bool title = (state & gdFixed) != 0;
  // k is the weekday shown in this column, the same one the title text names.
  const int k = (col + startOfWeek_) % 7;

  QBrush brush;
  QColor fore;
  if (title) {
    if (k == 0) {
      brush = BackBrush(bmpSundayTitle_, ColSundayTitleBackColor), fore = ColSundayTitleForeColor;
    } else if (k == 6) {
      brush = BackBrush(bmpSaturdayTitle_, ColCalSaturdayTitleBackColor), fore = ColSaturdayTitleForeColor;
    } else {
      brush = BackBrush(bmpWeekdayTitle_, ColWeekdayTitleBackColor), fore = ColWeekdayTitleForeColor;
    }
  } else {
    // Selection or focus takes precedence over the out-of-month and weekend colours.
    const bool selected = (state & (gdSelected | gdFocused)) != 0;
    const bool inMonth = InThisMonth(d);
    // Weekend colours for day cells follow the date's own weekday.
    const int weekday = WeekdayOf(d.DayNumber());
    if (selected && inMonth) {
      brush = BackBrush(bmpSelected_, ColSelectedBackColor), fore = ColSelectedForeColor;
    } else if (selected) {
      brush = BackBrush(bmpSelectedOutOfMonth_, ColSelectedOutOfMonthBackColor), fore = ColSelectedOutOfMonthForeColor;
    } else if (!inMonth) {
      brush = BackBrush(bmpOutOfMonth_, ColOutOfMonthBackColor), fore = ColOutOfMonthForeColor;
    } else if (weekday == 0) {
      brush = BackBrush(bmpSundayCell_, ColSundayCellBackColor), fore = ColSundayCellForeColor;
    } else if (weekday == 6) {
      brush = BackBrush(bmpSaturdayCell_, ColSaturdayCellBackColor), fore = ColSaturdayCellForeColor;
    } else {
      brush = BackBrush(bmpWeekdayCell_, ColWeekdayCellBackColor), fore = ColWeekdayCellForeColor;
    }
  }
  QColor line = ColEnabledLineColor;
  // Disabling overrides only the line and text colours; the background stays.
  if (!isEnabled()) {
    line = ColDisabledLineColor;
    fore = ColDisabledForeColor;
  }

  // Each Stop flag skips one layer, for titles and day cells separately.
  if (!(title ? CalStopDrawCellTitleBack : CalStopDrawCellCellBack)) painter.fillRect(rect, brush);

  painter.setBackgroundMode(Qt::TransparentMode);
  painter.setPen(fore);
  if (!(title ? CalStopDrawCellTitleText : CalStopDrawCellCellText)) {
    // Titles show their cell text; day cells show the day of the month, not the stored day number.
    const QString text = title ? QString::fromStdString(Cell(col, row)) : QString::number(d.Parts().day);
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
  }
  // The hooks get this local copy, so the lines below are still drawn on the original rect.
  QRect cellRect = rect;
  if (title) {
    // The title hook receives the shown weekday cast from k.
    if (OnDrawCellTitle) OnDrawCellTitle(*this, painter, static_cast<TDayOfWeek>(k), col, row, cellRect, state);
  } else if (OnDrawCellCell) {
    OnDrawCellCell(*this, painter, d, col, row, cellRect, state);
  }

  if (title ? CalStopDrawCellTitleLine : CalStopDrawCellCellLine) return;
  const Qt::PenStyle horizontal = title ? CalHorizontalTitleLineStyle : CalHorizontalCellLineStyle;
  const Qt::PenStyle vertical = title ? CalVerticalTitleLineStyle : CalVerticalCellLineStyle;
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(line, 1, Qt::SolidLine));
  // Only the first row draws a top edge and only the first column a left edge, so no edge between
  // two cells is drawn twice.
  if (row == 0) painter.drawLine(rect.left(), rect.top(), rect.right(), rect.top());
  if (col == 0) painter.drawLine(rect.left(), rect.top(), rect.left(), rect.bottom());
  // The bottom row and right column pass a solid style in place of the configured one.
  DrawCellLines(painter, rect, row == RowCount() - 1 ? Qt::SolidLine : horizontal,
                col == ColCount() - 1 ? Qt::SolidLine : vertical);
}

}  // namespace mirelo
