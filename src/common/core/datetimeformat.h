// The date-pattern formatter: a date and time written with the system's
// date-time patterns ("yyyy'/'mm'/'dd", "yyyy'('gge')年'm'月'd'日'", ...), as
// the screens, reports, stamps and audit columns use them. Qt-free, so that
// the data model and the host share one reading of every pattern.
#pragma once
#include <string>
#include <string_view>

namespace mirelo {

// A civil date and time; the date is expected to be valid (year 1..9999).
struct DateTimeParts {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0;
};

// Writes t with the pattern. Letters are read without regard to case:
//   y yy        two-digit year        yyy yyyy  four-digit year
//   m mm        month (1, 01)         mmm mmmm  month name ("1月")
//   d dd        day (1, 01)           ddd dddd  weekday ("日", "日曜日")
//   ddddd       "yyyy/mm/dd"          dddddd    "yyyy年m月d日"
//   aaa aaaa    weekday ("日", "日曜日")
//   g gg        era initial / era name ("令", "令和"); none before 1868
//   e ee        year of the era (1, 01); the civil year before 1868
//   h hh        hour (8, 08); on the 12-hour clock when the pattern holds am/pm
//   n nn        minute                s ss      second
//   am/pm       "am" or "pm", letter case as written
//   m or mm right after an hour element (only literals between) is the minute.
//   '...' and "..." are written as they stand (an unclosed quote runs to the
//   end); "/" and ":" are the date and time separators "/" and ":"; every
//   other character, including bytes of multi-byte characters, stands for itself.
std::string FormatDateTime(std::string_view pattern, const DateTimeParts& t);

}  // namespace mirelo
