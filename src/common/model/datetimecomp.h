// TDateTimeComp: the reader of dates and times that users type into edit
// fields in short forms ("6/1", "0601", "060101", "2006/6/1", "8:30", "2930"),
// in half-width or full-width characters. Today's date comes from a clock,
// so that a date typed without a year is read against a fixed day in tests.
#pragma once
#include <string>
#include <string_view>

#include "core/clock.h"
#include "core/datetimeex.h"

namespace mirelo {

// How a typed date is cut into fields. The data screens' rules take the
// separators "/-. :" and look for them in the half-width text; the reports'
// take only "/-. " and look for them in the text as typed, so that a
// full-width slash alone selects the fixed widths and a stray outer blank
// selects splitting.
enum class TDateRules { Entry, Report };

// The one reader of typed dates behind TDateTimeComp::TextToDate and
// ReportTextToDate (entrytexts.h): the date at midnight, or an empty value.
// `today` gives the implied year and month and the roll forward.
TDateTimeEx ReadTypedDate(std::string_view text, bool rollForward, TDateTimeEx today, TDateRules rules);

class TDateTimeComp {
 public:
  // The clock must outlive the object.
  explicit TDateTimeComp(const TClock& clock = SystemClock());

  // Full-width digits, letters, signs and the ideographic space to half width.
  static std::string ToHalfWidth(std::string_view text);
  // 90..99 give 1990..1999, 0..89 give 2000..2089, 100 and above stay.
  static int ExpandYear(int year);

  // The date of a typed text at midnight; an empty TDateTimeEx when the text
  // is no valid date. Forms (separators "/-. :" or none):
  //   d, dd             day of today's month
  //   mmdd, m/d         month and day of today's year
  //   yymmdd, yyyymmdd, y/m/d, y/mmdd   a full date (two-digit years expanded)
  // With rollForward, a date whose year came from today and that lies before
  // today moves twelve months ahead (29 February becomes 28 February).
  TDateTimeEx TextToDate(std::string_view text, bool rollForward) const;

  // TextToDate written with the pattern when its day number is above 0; else "".
  std::string Reformat(std::string_view text, bool rollForward, std::string_view pattern) const;

  // Whether a typed time may run into the next day (24:00 to 47:59): the
  // frame editors allow it, the actual-results entry does not.
  enum class TimeRange { SameDay, UpToNextDay };

  // A typed time ("8", "0830", "8:30", "12:3", "2930") as "hh:nn", with
  // nextDay 1 when the time lay past 24:00 and was moved into the next day
  // (only with UpToNextDay), else 0. "" (nextDay 0) when the text is no time.
  std::string ParseTime(std::string_view text, int& nextDay, TimeRange range) const;

 private:
  const TClock& clock_;
};

}  // namespace mirelo
