// TGanttMap: the arithmetic of the Gantt chart between main-area pixels and
// (row, date-time): day columns from the left day, rows from the row list,
// both scrolled by the bar positions (hpos in 48-pixel units, vpos in rows).
// Also the bar ranges, the positions after a zoom or a pull, the cells a
// clip rectangle covers and the texts of the date header by zoom step.
// Qt-free: the widget (gantt.h) builds a map from its state for each use,
// and tests call it without a screen.
//
// Pixel divisions truncate toward zero, as the chart always has: a point a
// few pixels left of or above the area still maps into the first column or
// row. The date-time under a pixel is nevertheless exact for every x: it is
// LeftDay + (48 x hpos + x) / colW days, to the millisecond.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "components/ganttsize.h"
#include "core/datetimeex.h"

namespace mirelo {

// A rectangle in main-box pixels; right and bottom lie just outside it.
struct TGanttBox {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const TGanttBox&) const = default;
};

// What lies under a main-box point.
struct TGanttHit {
  int row = -1;              // PositionToRow: may be past the rows or negative
  TDateTimeEx dateTime;      // PositionToDateTime
  bool inside = false;       // 0 <= row < row count and dateTime before the end of the last column
};

// A day column met by a clip: its index from the left day and its left edge.
struct TGanttColumn {
  int col;
  int x;
};

// A row slot met by a clip: its place on screen and the row it shows (may
// be past the last row).
struct TGanttSlot {
  int slot;
  int row;
};

// A bar's range: 0 .. max, disabled (and at 0) when there is nothing to scroll.
struct TGanttRange {
  int max = 0;
  bool enabled = false;
  bool operator==(const TGanttRange&) const = default;
};

class TGanttMap {
 public:
  TGanttMap(const TGanttSize& size, int leftDay, int colCount, int rowCount, int hpos, int vpos);

  int ColWidth() const { return colW_; }
  int RowHeight() const { return rowH_; }
  int UnitsPerDay() const { return units_; }
  int LeftDay() const { return leftDay_; }
  int ColCount() const { return colCount_; }
  int RowCount() const { return rowCount_; }

  // Day column under x (0 = the left day): (x div 48 + hpos) div U.
  int PositionToCol(int x) const;
  int PositionToDay(int x) const { return PositionToCol(x) + leftDay_; }
  // Left edge of the day column under x, in 48-pixel units from the area's
  // left edge; negative when that day begins left of the area.
  int PositionToDrawCol(int x) const;
  // Row under y: y div rowH + vpos, not compared with the row count.
  int PositionToRow(int y) const;
  // Visible row slot under y: y div rowH.
  int PositionToDrawRow(int y) const;
  // The date-time under x, to the millisecond (rounded). At 48 px a day,
  // pixel 24 of a day column is 12:00.
  TDateTimeEx PositionToDateTime(int x) const;
  // The row and date-time under a point and whether both lie on the chart.
  TGanttHit HitTest(int x, int y) const;
  // End of the last day column: the first instant that is not inside.
  TDateTimeEx EndDateTime() const;

  // The row's rectangle between two instants; x from the day offset and the
  // time of day (seconds ignored, whole pixels rounded down). May lie
  // outside the visible area.
  TGanttBox GanttRect(int row, TDateTimeEx start, TDateTimeEx end) const;

  // The day columns that a clip from x = left to right (exclusive) meets,
  // left to right; also the columns past the last day.
  std::vector<TGanttColumn> VisibleCols(int left, int right) const;
  // The row slots that a clip from y = top to bottom (exclusive) meets.
  std::vector<TGanttSlot> VisibleSlots(int top, int bottom) const;
  // The cell rectangle of a slot in a column that starts at x.
  TGanttBox CellBox(int x, int slot) const { return {x, slot * rowH_, x + colW_, (slot + 1) * rowH_}; }

  // hpos that puts the instant at the left edge; none when its day is not a
  // column.
  std::optional<int> PullColPos(TDateTimeEx at) const;
  // vpos that puts the row in the vertical middle of an area of that height
  // (may be negative: the bar keeps it in range).
  int PullRowPos(int row, int mainHeight) const;

 private:
  int colW_;
  int rowH_;
  int units_;
  int leftDay_;
  int colCount_;
  int rowCount_;
  int hpos_;
  int vpos_;
};

// The horizontal bar: enabled with max = total - visible units while the
// days do not all fit into the width.
TGanttRange GanttHorzRange(int unitsPerDay, int colCount, int mainWidth);
// The vertical bar: with rows, max = row count - 1 (the last row can be
// scrolled to the top).
TGanttRange GanttVertRange(int rowCount);

// hpos after a column zoom clicked on day column `col`: keeps that column's
// left edge on the same pixel.
int GanttZoomColPos(int col, int oldUnits, int newUnits, int oldHpos);
// vpos after a row zoom clicked on visible slot `slot`: half the slot more
// (rounded up) after a zoom in, the slot less after a zoom out, never
// below 0; unchanged for slot 0.
int GanttZoomRowPos(int slot, bool zoomIn, int vpos);

// ---- The date header's default texts by column step (0..5)

enum class TGanttTextPlace { TopLeft, TopCentre, TopRight, BottomCentre };

struct TGanttDayText {
  const char* pattern;  // a date-time pattern of datetimeformat.h
  TGanttTextPlace place;
};

// The day texts of a header cell at that step; none outside 0..5.
std::vector<TGanttDayText> GanttDayTexts(int step);
// Steps 1 to 5 draw hour ticks; step 0 none.
bool GanttHourTicks(int step);
// The label under the tick of hour 1..23 at that step, "" for none:
// 4, 8, ... 20 at steps 1 and 2; 2, 4, ... 22 at step 3; every hour with
// "時" at steps 4 and 5.
std::string GanttHourLabel(int step, int hour);
// x of the hour within a day column of that width, rounded down.
int GanttHourX(int hour, int colWidth);

}  // namespace mirelo
