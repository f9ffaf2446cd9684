/*
 * Builds the month of days for the operating-hours screen, plus some date texts for captions and
 * hints. LoadMonthDays first makes one empty row for each day of the month. It then fills those
 * rows by date from two reads: the company calendar sets the holiday flags and the holiday count,
 * and the per-date settings add resources and remarks. The second read runs only when the first
 * succeeded. PruneResCalendar deletes per-date rows left without detail rows, in a transaction of
 * its own.
 */
#include "monthdays.h"

#include "core/database.h"
#include "core/numbertext.h"
#include "core/query.h"
#include "core/readrows.h"
#include "core/scopedtransaction.h"
#include "core/sqlhelpers.h"
#include "core/textformat.h"
#include "model/entrytexts.h"

namespace mirelo {

std::string MonthCaption(TDateTimeEx date) { return date.FormatString("yyyy'年'm'月'"); }

// The tag is the month's first day as a number: any September 2006 date gives "200609" plus "01",
// 20060901; text that does not convert gives 0.
int MonthTag(TDateTimeEx date) { return TextToIntDef(date.FormatString("yyyymm") + "01", 0); }

// Reverses MonthTag by parsing the tag's decimal text, so 20060901 reads back as the first of that
// month.
TDateTimeEx MonthOfTag(int tag) { return TDateTimeEx::Parse(std::to_string(tag)); }

TMonthDays LoadMonthDays(TDatabase& database, TDateTimeEx first) {
  TMonthDays month;
  const TDateTimeEx last = MonthPeriodEnd(first);
  for (TDateTimeEx day = first; day.DayNumber() <= last.DayNumber(); day = day.AddDays(1))
    month.Days.push_back({false, "", day.YYYYMMDD(), day.FormatString("ddd"), "", ""});
  const std::string from = QuoteSql(first.YYYYMMDD());
  const std::string to = QuoteSql(last.YYYYMMDD());
  // The row of a date of the month, or null for one outside it.
  auto rowOf = [&](const std::string& date) -> TDayRow* {
    // The index is the distance in days from the first day: with first on the 1st, "20060905"
    // gives 4; empty or outside dates match no row and are skipped.
    const int index = TDateTimeEx::Parse(date).DayNumber() - first.DayNumber();
    if (date.empty() || index < 0 || index >= static_cast<int>(month.Days.size())) return nullptr;
    return &month.Days[static_cast<size_t>(index)];
  };

  TQuery query(&database);
  month.CalendarRead = ReadRows(
      query, Format("SELECT REC_DT, HOL_FG FROM M_CALENDAR WHERE (REC_DT BETWEEN %s AND %s)", {from, to}),
      month.Error, [&](const TQuery& row) {
        TDayRow* day = rowOf(row.Fetch("REC_DT"));
        if (!day) return;
        day->HolFg = row.Fetch("HOL_FG");
        if (day->HolFg == "1") ++month.Holidays;
      });
  // Without the calendar, the settings read is skipped and marked unread, so both flags come back
  // false.
  if (!month.CalendarRead) {
    month.SettingsRead = false;
    return month;
  }
  // The join drops dates without detail rows, and ordering by RES_ID within a date makes each
  // comma-joined resource list come out sorted.
  month.SettingsRead = ReadRows(
      query,
      Format("SELECT DISTINCT M.HOL_DT AS HOL_DT, D.RES_ID AS RES_ID, M.REMARK AS M_REMARK FROM M_RESCALENDAR M, "
             "M_RESCALDETAIL D WHERE (M.HOL_DT BETWEEN %s AND %s) AND (M.HOL_DT = D.HOL_DT) ORDER BY M.HOL_DT, "
             "D.RES_ID",
             {from, to}),
      month.Error, [&](const TQuery& row) {
        TDayRow* day = rowOf(row.Fetch("HOL_DT"));
        if (!day) return;
        day->Remark = row.Fetch("M_REMARK");
        const std::string id = row.Fetch("RES_ID");
        day->Resources = day->Resources.empty() ? id : day->Resources + "," + id;
      });
  return month;
}

bool PruneResCalendar(TDatabase& database, bool& removed, std::string& error) {
  removed = false;
  TScopedTransaction transaction(database);
  if (!transaction.Begun()) {
    error = database.GetLastError();
    return false;
  }
  TQuery query(&database);
  int32_t count = 0;
  if (!query.ExecuteSQLEx("DELETE FROM M_RESCALENDAR WHERE HOL_DT NOT IN (SELECT DISTINCT HOL_DT FROM M_RESCALDETAIL)",
                          count, error))
    return false;
  if (!transaction.Commit()) {
    error = database.GetLastError();
    return false;
  }
  // Set only after the commit succeeded, from the count of rows the delete touched.
  removed = count > 0;
  return true;
}

std::string EraDateText(const std::string& date) {
  return TDateTimeEx::Parse(date).FormatString("yyyy'('gge')年'm'月'd'日'");
}

std::string DayHint(const TDayRow& day, const std::string& holidayMark) {
  std::string hint = "[日付]：" + EraDateText(day.Date) + "(" + TDateTimeEx::Parse(day.Date).FormatString("ddd") + ")";
  if (day.HolFg == "1") hint += holidayMark;
  return hint + "\n[リソース]：" + day.Resources + "\n[備考]：" + day.Remark;
}

}  // namespace mirelo
