/*
 * Turns the chart's pixel positions and scroll positions into columns, rows, date-times and
 * rectangles, and back. TGanttMap holds a snapshot of the zoom step, left day, counts and bar
 * positions, so each query is pure arithmetic on that snapshot. The free functions give bar
 * ranges, the scroll position that keeps a spot fixed across a zoom, and the texts and ticks of
 * the date header for each step.
 */
#include "components/ganttmap.h"

#include <algorithm>

namespace mirelo {

namespace {

constexpr int kUnit = TGanttSize::kScrollUnit;
constexpr int kMinutesPerDay = 1440;

}  // namespace

TGanttMap::TGanttMap(const TGanttSize& size, int leftDay, int colCount, int rowCount, int hpos, int vpos)
    : colW_(size.ColValue()),
      rowH_(size.RowValue()),
      units_(size.GetDayCols()),
      leftDay_(leftDay),
      colCount_(colCount),
      rowCount_(rowCount),
      hpos_(hpos),
      vpos_(vpos) {}

// Example with kUnit 48, units_ 2, hpos_ 3: x 100 is unit 2, absolute unit 5, column 2.
int TGanttMap::PositionToCol(int x) const { return (x / kUnit + hpos_) / units_; }

// The screen unit where the column under x starts: the same example gives 2 - 5 % 2 = 1.
int TGanttMap::PositionToDrawCol(int x) const { return x / kUnit - (x / kUnit + hpos_) % units_; }

int TGanttMap::PositionToRow(int y) const { return y / rowH_ + vpos_; }

int TGanttMap::PositionToDrawRow(int y) const { return y / rowH_; }

TDateTimeEx TGanttMap::PositionToDateTime(int x) const {
  // Pixels from the column's left edge to x: 100 - 48 = 52 in the example.
  const int64_t px = x - kUnit * PositionToDrawCol(x);
  // Every day width divides a day's milliseconds, so the time is exact.
  return TDateTimeEx::FromMs(int64_t(PositionToDay(x)) * TDateTimeEx::kMsPerDay +
                             px * (TDateTimeEx::kMsPerDay / colW_));
}

TDateTimeEx TGanttMap::EndDateTime() const { return TDateTimeEx::FromDayNumber(leftDay_ + colCount_); }

TGanttHit TGanttMap::HitTest(int x, int y) const {
  TGanttHit hit;
  hit.row = PositionToRow(y);
  hit.dateTime = PositionToDateTime(x);
  // Rows below the last one and instants at or after the end of the last day are outside.
  hit.inside = hit.row >= 0 && hit.row < rowCount_ && hit.dateTime.Ms() < EndDateTime().Ms();
  return hit;
}

TGanttBox TGanttMap::GanttRect(int row, TDateTimeEx start, TDateTimeEx end) const {
  auto xOf = [this](TDateTimeEx t) {
    // Day offset in units, less the scroll, in pixels, plus the minute's share of a column width;
    // seconds are dropped.
    return ((t.DayNumber() - leftDay_) * units_ - hpos_) * kUnit + colW_ * t.MinuteOfDay() / kMinutesPerDay;
  };
  TGanttBox box;
  box.top = rowH_ * (row - vpos_);
  box.bottom = box.top + rowH_;
  box.left = xOf(start);
  box.right = xOf(end);
  return box;
}

std::vector<TGanttColumn> TGanttMap::VisibleCols(int left, int right) const {
  std::vector<TGanttColumn> cols;
  int col = PositionToCol(left);
  // Starts at the left edge of the column under `left`, which may lie before `left`, and steps by
  // whole columns until `right`.
  for (int x = kUnit * PositionToDrawCol(left); x < right; x += colW_) cols.push_back({col++, x});
  return cols;
}

std::vector<TGanttSlot> TGanttMap::VisibleSlots(int top, int bottom) const {
  std::vector<TGanttSlot> slots;
  // An empty or inverted band has no slots.
  if (bottom <= top) return slots;
  const int first = PositionToDrawRow(top);
  const int firstRow = PositionToRow(top);
  // bottom - 1 leaves out a row that only begins at `bottom`.
  for (int s = first; s <= PositionToDrawRow(bottom - 1); ++s) slots.push_back({s, firstRow + s - first});
  return slots;
}

std::optional<int> TGanttMap::PullColPos(TDateTimeEx at) const {
  const int day = at.DayNumber();
  if (day < leftDay_ || day >= leftDay_ + colCount_) return std::nullopt;
  // Example: three days after the left day at noon with units_ 2 gives 6 + 1 = 7.
  return (day - leftDay_) * units_ + units_ * at.MinuteOfDay() / kMinutesPerDay;
}

// Can be negative near the first row.
int TGanttMap::PullRowPos(int row, int mainHeight) const { return row - (mainHeight / rowH_) / 2; }

TGanttRange GanttHorzRange(int unitsPerDay, int colCount, int mainWidth) {
  const int visible = mainWidth / kUnit;
  const int total = unitsPerDay * colCount;
  // Example: 2 units per day and 730 days give 1460; a width of 960 shows 20, so the maximum is
  // 1440. When everything fits, the default range is returned.
  if (visible < total) return {total - visible, true};
  return {};
}

TGanttRange GanttVertRange(int rowCount) {
  // A maximum of rowCount - 1 lets the last row scroll to the top.
  if (rowCount > 0) return {rowCount - 1, true};
  return {};
}

int GanttZoomColPos(int col, int oldUnits, int newUnits, int oldHpos) {
  // Keeps the column at its screen unit: col 10, old units 2, new 4, hpos 15 gives 40 - 5 = 35.
  return col * newUnits - (col * oldUnits - oldHpos);
}

int GanttZoomRowPos(int slot, bool zoomIn, int vpos) {
  if (slot <= 0) return vpos;
  // Zooming in moves down by half the slot, rounded up; zooming out moves up by the whole slot,
  // never below 0.
  return zoomIn ? vpos + (slot + 1) / 2 : std::max(0, vpos - slot);
}

std::vector<TGanttDayText> GanttDayTexts(int step) {
  using P = TGanttTextPlace;
  static const char* const kDay = "yyyy\"年\"m\"月\"d\"日(\"aaa\")\"";
  static const char* const kEraDay = "yyyy\"(\"gge\")\"\"年\"m\"月\"d\"日(\"aaa\")\"";
  switch (step) {
    case 0: return {{"yyyy\"年\"", P::TopLeft}, {"m\"/\"d", P::BottomCentre}};
    case 1: return {{"yyyy\"年\"m\"月\"d\"日\"", P::TopLeft}};
    case 2: return {{kDay, P::TopLeft}};
    case 3: return {{kDay, P::TopLeft}, {kDay, P::TopRight}};
    case 4: return {{kEraDay, P::TopLeft}, {kEraDay, P::TopRight}};
    case 5: return {{kEraDay, P::TopLeft}, {kEraDay, P::TopCentre}, {kEraDay, P::TopRight}};
    default: return {};
  }
}

bool GanttHourTicks(int step) { return step >= 1 && step < TGanttSize::kColSteps; }

std::string GanttHourLabel(int step, int hour) {
  if (hour < 1 || hour > 23) return {};
  switch (step) {
    case 1:
    // Steps 1 and 2 label every fourth hour, step 3 every second, and steps 4 and 5 every hour
    // with a suffix.
    case 2: return hour % 4 == 0 ? std::to_string(hour) : std::string();
    case 3: return hour % 2 == 0 ? std::to_string(hour) : std::string();
    case 4:
    case 5: return std::to_string(hour) + "時";
    default: return {};
  }
}

// Integer division: hour 6 in a 96-pixel column gives 24.
int GanttHourX(int hour, int colWidth) { return hour * colWidth / 24; }

}  // namespace mirelo
