/*
 * Turns the typed dates and amounts of edit fields into values and display texts: dates go through
 * TDateTimeComp or ReadTypedDate with the clock's current time, amounts gain or lose thousands
 * separators, and month steps clamp the day to the target month's length.
 */
#include "model/entrytexts.h"

#include "core/civildate.h"
#include "model/datetimecomp.h"

namespace mirelo {

int ExpandYear(int year) { return TDateTimeComp::ExpandYear(year); }

TDateTimeEx TextToDate(std::string_view text, bool rollForward, const TClock& clock) {
  return TDateTimeComp(clock).TextToDate(text, rollForward);
}

std::string ReformatDate(std::string_view text, bool rollForward, std::string_view pattern, const TClock& clock) {
  return TDateTimeComp(clock).Reformat(text, rollForward, pattern);
}

TDateTimeEx ReportTextToDate(std::string_view text, bool future, const TClock& clock) {
  return ReadTypedDate(text, future, clock.Now(), TDateRules::Report);
}

std::string ReformatDate(std::string_view text, bool rollForward, std::string_view pattern, const TClock& clock,
                         TDateRules rules) {
  const TDateTimeEx date = ReadTypedDate(text, rollForward, clock.Now(), rules);
  // A day number of 0 or below counts as no date and gives an empty text.
  return date.DayNumber() > 0 ? date.FormatString(pattern) : std::string();
}

std::string FormatThousands(std::string_view text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::string(text);
  const size_t first = text.find_first_not_of('0');
  // All zeros, such as "000", stay as typed.
  if (first == std::string_view::npos) return std::string(text);
  const std::string_view digits = text.substr(first);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before each digit that has a multiple of three digits after it: "0012345" drops
    // to "12345" and becomes "12,345".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string RemoveCommas(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ',') out += c;
  return out;
}

TDateTimeEx IncMonth(TDateTimeEx date, int months) {
  if (date.IsEmpty()) return date;
  int y = 0, m = 0, d = 0, hh = 0, nn = 0, ss = 0, ms = 0;
  date.Decode(y, m, d, hh, nn, ss, ms);
  // Counting months from year 0 lets a negative step cross years: January with -1 gives index
  // y*12-1, which is December of y-1.
  const int index = y * 12 + (m - 1) + months;
  const int year = index / 12, month = index % 12 + 1;
  const int last = DaysInMonth(year, month);
  // 2024-01-31 plus one month lands in a February of 29 days, so the result is 2024-02-29.
  return TDateTimeEx::FromParts(year, month, d < last ? d : last, hh, nn, ss, ms);
}

TDateTimeEx MonthPeriodEnd(TDateTimeEx date) { return date.IsEmpty() ? date : IncMonth(date, 1).AddDays(-1); }

}  // namespace mirelo
