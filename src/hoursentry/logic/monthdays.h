// The month of days of the operating-hours screen: one row per day with its
// company-holiday flag, the resources that have per-date frames that day and
// the day's remark, read from the data file; and the removal of per-date
// rows that lost their last frame.
#pragma once
#include <string>
#include <vector>

#include "core/datetimeex.h"

namespace mirelo {

class TDatabase;

struct TDayRow {
  bool Selected = false;
  std::string HolFg;      // "1" = company holiday; "" without a calendar row
  std::string Date;       // "yyyymmdd"
  std::string Weekday;    // "日" .. "土"
  std::string Resources;  // comma-joined RES_IDs with per-date frames
  std::string Remark;
};

struct TMonthDays {
  std::vector<TDayRow> Days;
  int Holidays = 0;
  // Each read that failed, with the query's text; the rows read before stay.
  bool CalendarRead = true;
  bool SettingsRead = true;
  std::string Error;

  int BusinessDays() const { return static_cast<int>(Days.size()) - Holidays; }
  bool IsHoliday(size_t row) const { return Days[row].HolFg == "1"; }
};

// "2006年9月" and 20060901 of the month of the date.
std::string MonthCaption(TDateTimeEx date);
int MonthTag(TDateTimeEx date);
TDateTimeEx MonthOfTag(int tag);

// The days of the month that starts on `first`, with the calendar and the
// per-date settings read.
TMonthDays LoadMonthDays(TDatabase& database, TDateTimeEx first);

// Deletes the M_RESCALENDAR rows without any M_RESCALDETAIL row in a
// transaction of its own. `removed` tells whether rows went; false, with
// the error text, when the delete or its transaction failed (nothing went).
bool PruneResCalendar(TDatabase& database, bool& removed, std::string& error);

// The hint of a day: "[日付]：2006(平成18)年9月1日(金)", the holiday mark (the
// caller's replaced "  <休業日>") on a company holiday, then the lines
// "[リソース]：" with its per-date resources and "[備考]：" with its remark.
std::string DayHint(const TDayRow& day, const std::string& holidayMark);
// "yyyy(gge)年m月d日" of a "yyyymmdd" date.
std::string EraDateText(const std::string& date);

}  // namespace mirelo
