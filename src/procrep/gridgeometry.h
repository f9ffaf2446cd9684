// The process table's grid without drawing: the resource and day-or-night
// columns, then one column per day of the period; where an instant lies on
// it; the resource rows of 95 units with their three lanes. Kept free of
// Qt so that the arithmetic is checked on its own.
#pragma once
#include <cstdint>
#include <functional>
#include <map>

#include "core/datetimeex.h"

namespace mirelo::procrep {

struct TDays {
  TDateTimeEx Date;  // zero for the two fixed columns
  int Left = 0;
  int Right = 0;
  bool Holiday = false;
};

struct TGridRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// Offsets from the row's top by lane: 0 and 1 alternate in the day band, 2
// is the night band.
inline constexpr int LaneTextTop[3] = {2, 33, 64};
inline constexpr int LaneTextBottom[3] = {20, 51, 82};
inline constexpr int LaneBarTop[3] = {21, 52, 83};
inline constexpr int LaneBarBottom[3] = {32, 63, 94};
inline constexpr int kBandLine = 63;  // the day band ends here, the night band begins
inline constexpr int kRowsPerPage = 10;
inline constexpr int kPageWidth = 1587;

class TGridGeometry {
 public:
  TGridGeometry();

  TDateTimeEx PeriodStart, PeriodEnd;
  int DayCount = 0;
  int DayWidth = 0;
  int TableLeft = 35;
  int HeaderTop = 95;
  int TableRight = 0;
  std::map<int, TDays> Columns;  // -2 resource, -1 day or night, 0.. the days

  // The period (whole days, both included); the columns stay as they are.
  void SetPeriod(TDateTimeEx start, TDateTimeEx end);
  // The columns of the period; `companyHoliday` marks a day black.
  void BuildColumns(const std::function<bool(TDateTimeEx day)>& companyHoliday);
  bool GetColumn(int index, TDays& out) const;

  // x of an instant on the grid: before the first day Left of column 0 - 1,
  // after the last the page's width (StartX) or Right of the last day + 1
  // (EndX); -1 when there are no day columns.
  int StartX(TDateTimeEx t) const;
  int EndX(TDateTimeEx t) const;

  TGridRect HeaderRect() const { return {TableLeft, 45, TableRight, 95}; }

  int RowCount = 0;
  int RowLeft = 0, RowTop = 0, RowBottom = 0;
  int LaneToggle = -1;
  void FirstRow();
  void NextRow();
  // The lane of the next bar of the row: 2 for a night job, else 0, 1, 0 ...
  int NextLane(bool night);

 private:
  int DayColumnX(TDateTimeEx t) const;
};

}  // namespace mirelo::procrep
