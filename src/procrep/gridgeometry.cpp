/*
 * Lays the process table out along x: two fixed columns, then the period's days, each day an equal
 * share of the room up to the day area's end. It also maps instants to x within those columns.
 * Rows are handled separately: FirstRow and NextRow step the row band down the page, and NextLane
 * hands out lanes within the current row.
 */
#include "procrep/gridgeometry.h"

namespace mirelo::procrep {

namespace {
constexpr int kDayAreaEnd = 1552;
}

TGridGeometry::TGridGeometry() = default;

void TGridGeometry::SetPeriod(TDateTimeEx start, TDateTimeEx end) {
  PeriodStart = start.DayStart();
  PeriodEnd = end.DayStart();
  // Both ends count, so the same day gives 1 and an end before the start gives 0 or less.
  DayCount = PeriodEnd.DayNumber() - PeriodStart.DayNumber() + 1;
}

void TGridGeometry::BuildColumns(const std::function<bool(TDateTimeEx day)>& companyHoliday) {
  Columns.clear();
  Columns[-2] = {TDateTimeEx(), 35, 161, false};
  Columns[-1] = {TDateTimeEx(), 160, 191, false};
  // A period without days (end before start) keeps the fixed columns only.
  DayWidth = DayCount > 0 ? (kDayAreaEnd - 191) / DayCount : 0;
  int x = 193;
  for (int d = 0; d < DayCount; ++d) {
    TDays& c = Columns[d];
    // Each day's Left is one less than the previous day's Right, so neighbouring columns share a
    // line; with a width of 194, day 0 spans 192 to 387 and the table ends at 193 + 7 × 194 =
    // 1551.
    c.Left = x - 1;
    x += DayWidth;
    c.Right = x;
    c.Date = PeriodStart.AddDays(d);
    c.Holiday = companyHoliday(c.Date);
  }
  HeaderTop = 95;
  TableLeft = 35;
  TableRight = x;
}

bool TGridGeometry::GetColumn(int index, TDays& out) const {
  const auto it = Columns.find(index);
  if (it == Columns.end()) return false;
  out = it->second;
  return true;
}

int TGridGeometry::DayColumnX(TDateTimeEx t) const {
  const auto it = Columns.find(t.DayNumber() - PeriodStart.DayNumber());
  // A time one or two days before the start would land on the fixed columns -1 or -2, so negative
  // keys are refused.
  if (it == Columns.end() || it->first < 0) return -1;
  // Noon with DayWidth 194 gives 720 × 194 / 1440 = 97, so x = Left + 97.
  return it->second.Left + static_cast<int>(t.MinuteOfDay() * (DayWidth / 1440.0));
}

int TGridGeometry::StartX(TDateTimeEx t) const {
  if (DayCount <= 0 || !Columns.count(0)) return -1;
  if (t.DayNumber() < PeriodStart.DayNumber()) return Columns.at(0).Left - 1;
  if (t.DayNumber() > PeriodEnd.DayNumber()) return kPageWidth;
  return DayColumnX(t);
}

int TGridGeometry::EndX(TDateTimeEx t) const {
  if (DayCount <= 0 || !Columns.count(DayCount - 1)) return -1;
  if (t.DayNumber() > PeriodEnd.DayNumber()) return Columns.at(DayCount - 1).Right + 1;
  return DayColumnX(t);
}

void TGridGeometry::FirstRow() {
  RowCount = 0;
  RowLeft = 35;
  RowTop = 130;
  RowBottom = 225;
  LaneToggle = -1;
}

void TGridGeometry::NextRow() {
  ++RowCount;
  // Rows overlap by one unit, so the second row runs from 224 to 320.
  RowTop = RowBottom - 1;
  RowBottom += 95;
  LaneToggle = -1;
}

int TGridGeometry::NextLane(bool night) {
  if (night) return 2;
  // The toggle starts at -1 in each row, so the first day bar gets lane 0. Night bars take lane 2
  // and leave the alternation where it was.
  LaneToggle = LaneToggle == 0 ? 1 : 0;
  return LaneToggle;
}

}  // namespace mirelo::procrep
