/*
 * Implements TOpeFrame's minute arithmetic, display texts, date moves, overlap test and merge;
 * every minute count runs from midnight of BaseDate, so an instant on a later day gets 1440 added
 * per day.
 */
#include "model/opeframe.h"

#include "core/commatext.h"
#include "core/textformat.h"

namespace mirelo {
namespace {

// Whole days between the two dates times 1440, plus the minute of the day: 01:30 on the day after
// the base gives 1440 + 90 = 1530.
int MinutesFrom(TDateTimeEx base, TDateTimeEx instant) {
  return (instant.DayNumber() - base.DayNumber()) * 1440 + instant.MinuteOfDay();
}

std::string DayPrefix(TDateTimeEx base, TDateTimeEx instant) {
  // An instant on the base day, or an earlier one, gets a full-width space instead of "翌".
  return instant.DayNumber() > base.DayNumber() ? "翌" : "　";
}

}  // namespace

int TOpeFrame::StartMinutes() const { return MinutesFrom(BaseDate, StartTime); }
int TOpeFrame::EndMinutes() const { return MinutesFrom(BaseDate, EndTime); }

std::string TOpeFrame::SortKey() const {
  // Day offset, then hhnn: 08:30 on the base day gives "00830"; without a start date the time part
  // is empty.
  return std::to_string(StartDayOffset()) + StartTime.FormatStringOrEmpty("hhnn");
}

std::string TOpeFrame::RangeText() const {
  return DayPrefix(BaseDate, StartTime) + " " + StartTime.FormatString("hh:nn") + " ～ " +
         DayPrefix(BaseDate, EndTime) + " " + EndTime.FormatString("hh:nn");
}

std::string TOpeFrame::RowText() const {
  return ToCommaText({"", std::to_string(DN_FG), RangeText(), std::to_string(Length())});
}

void TOpeFrame::MoveToDate(std::string_view dateText) {
  const TDateTimeEx date = TDateTimeEx::Parse(dateText);
  // A whole-day difference, so moving forward three days adds three days to start and end alike.
  const int days = date.DayNumber() - BaseDate.DayNumber();
  BaseDate = date;
  StartTime = StartTime.AddDays(days);
  EndTime = EndTime.AddDays(days);
}

bool TOpeFrame::Overlaps(const TOpeFrame& a, const TOpeFrame& b, bool onToday, const TClock& clock) {
  // Works on copies, so moving onto today leaves the caller's frames as they were.
  TOpeFrame x = a, y = b;
  if (onToday) {
    const std::string today = clock.Now().YYYYMMDD();
    x.MoveToDate(today);
    y.MoveToDate(today);
  }
  // Same kind: touching counts, so 08:00–12:00 and 12:00–13:00 overlap; for frames of different
  // kinds the same pair does not.
  if (x.DN_FG == y.DN_FG) return x.EndMinutes() >= y.StartMinutes() && y.EndMinutes() >= x.StartMinutes();
  return x.EndMinutes() > y.StartMinutes() && y.EndMinutes() > x.StartMinutes();
}

TOpeFrame TOpeFrame::Merge(const TOpeFrame& a, const TOpeFrame& b) {
  TOpeFrame other = b;
  // b is first moved onto a's base date so both compare on one day; nothing checks that the frames
  // meet before taking the union.
  if (other.BaseDate.DayNumber() != a.BaseDate.DayNumber()) other.MoveToDate(a.BaseDate.YYYYMMDD());
  TOpeFrame out = a;
  if (other.StartTime < out.StartTime) out.StartTime = other.StartTime;
  if (other.EndTime > out.EndTime) out.EndTime = other.EndTime;
  return out;
}

TDateTimeEx TOpeFrame::TimeFromEdit(std::string_view dateText, std::string_view timeText, int nextDay) {
  const TDateTimeEx instant = TDateTimeEx::Parse(std::string(dateText) + " " + std::string(timeText));
  // An empty instant is returned as it is; otherwise nextDay 1 turns 06:00 into 06:00 of the
  // following day.
  return instant.IsEmpty() ? instant : instant.AddDays(nextDay);
}

}  // namespace mirelo
