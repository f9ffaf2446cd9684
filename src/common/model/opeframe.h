// TOpeFrame: one operating-time frame of a resource, basic (DN_FG 0) or night
// (DN_FG 1), belonging to a base date and possibly running past midnight
// into the next day. Minute values count from the midnight of the base
// date, so 01:30 of the next day is minute 1530. The empty frame (DN_FG 0,
// no dates) is the stop frame of the frame editors.
#pragma once
#include <string>
#include <string_view>

#include "core/clock.h"
#include "core/datetimeex.h"

namespace mirelo {

class TOpeFrame {
 public:
  TOpeFrame() = default;
  TOpeFrame(int dnFg, TDateTimeEx baseDate, TDateTimeEx start, TDateTimeEx end)
      : DN_FG(dnFg), BaseDate(baseDate), StartTime(start), EndTime(end) {}

  int DN_FG = 0;
  TDateTimeEx BaseDate;   // midnight of the date the frame belongs to
  TDateTimeEx StartTime;  // full instants; either may lie on a later day
  TDateTimeEx EndTime;

  int StartMinutes() const;
  int EndMinutes() const;
  int Length() const { return EndMinutes() - StartMinutes(); }
  int StartDayOffset() const { return StartTime.DayNumber() - BaseDate.DayNumber(); }
  int EndDayOffset() const { return EndTime.DayNumber() - BaseDate.DayNumber(); }

  // "yyyymmdd", "" without a date.
  std::string BaseDateText() const { return BaseDate.YYYYMMDDOrEmpty(); }
  // The start as "yyyymmddhhnn".
  std::string StartText() const { return FormatStart("yyyymmddhhnn"); }
  std::string FormatStart(std::string_view pattern) const { return StartTime.FormatString(pattern); }
  // The start's day offset, then its "hhnn" ("00830", "10130"); a start
  // without a date gives "0". Plain text order is start order.
  std::string SortKey() const;
  // "　 22:00 ～ 翌 06:00": "翌" before an instant after the base day.
  std::string RangeText() const;
  // The comma text of a frame-grid row: "", DN_FG, range text, minutes.
  std::string RowText() const;

  // Puts the frame on another date ("yyyymmdd" or "yyyy/mm/dd"): start and
  // end move by the same whole days and keep their offsets.
  void MoveToDate(std::string_view dateText);

  // Whether the frames meet. The same kind counts touching frames; kinds
  // that differ may touch. With onToday both are first moved onto today
  // (frames of different base dates compare by their times of day).
  static bool Overlaps(const TOpeFrame& a, const TOpeFrame& b, bool onToday, const TClock& clock = SystemClock());
  // The union on a's base date and kind.
  static TOpeFrame Merge(const TOpeFrame& a, const TOpeFrame& b);
  // The instant of a date text and a typed "hh:nn" (or nothing: midnight),
  // plus nextDay whole days.
  static TDateTimeEx TimeFromEdit(std::string_view dateText, std::string_view timeText, int nextDay);
};

}  // namespace mirelo
