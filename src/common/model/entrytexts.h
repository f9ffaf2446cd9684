// The typed dates and amounts of the data screens' edit fields: a typed date
// read and written back in the display form, amounts shown with thousands
// separators and read without them, and the end of a month's period. The
// dates are read by TDateTimeComp, the one reader of typed dates, against
// the clock given (the half-width mapping is core/halfwidth.h).
#pragma once
#include <string>
#include <string_view>

#include "core/clock.h"
#include "core/datetimeex.h"
#include "model/datetimecomp.h"

namespace mirelo {

// A two-digit year: 90..99 give 1990..1999, smaller ones 2000..2089; 100
// and above stay.
int ExpandYear(int year);

// The day a user typed ("060101", "06/1/1", "20060101", "0101", "15", in
// full or half width; TDateTimeComp::TextToDate has the forms); an empty
// value when it is no date. With rollForward, a day typed without a year
// that lies before today moves twelve months on.
TDateTimeEx TextToDate(std::string_view text, bool rollForward, const TClock& clock = SystemClock());

// TextToDate written with the pattern (the screens use "yyyy'/'mm'/'dd");
// "" when the text is no date or one on or before 1899-12-30.
std::string ReformatDate(std::string_view text, bool rollForward, std::string_view pattern,
                         const TClock& clock = SystemClock());

// The reports' reader of typed dates: the same forms under the reports'
// rules (TDateRules::Report: no ":" separator; splitting chosen by the text
// as typed). An empty value when it is no date; `future` as rollForward.
TDateTimeEx ReportTextToDate(std::string_view text, bool future, const TClock& clock = SystemClock());

// ReformatDate over the reader of the rules given.
std::string ReformatDate(std::string_view text, bool rollForward, std::string_view pattern, const TClock& clock,
                         TDateRules rules);

// A plain decimal text above 0 ("1234567", also with leading zeros) with its
// digits grouped by three with ","; anything else (blanks, a sign, "$" hex,
// separators already there, 0, "") comes back unchanged.
std::string FormatThousands(std::string_view text);

// The text without any ",".
std::string RemoveCommas(std::string_view text);

// The same instant one month later: the day is kept, or the month's last day
// where the next month is shorter; the time of day is kept. No date stays
// no date.
TDateTimeEx IncMonth(TDateTimeEx date, int months);

// The last day of the month-long period that starts on `date`: IncMonth by
// one, less one day (for the 1st, the month's last day). No date stays no
// date.
TDateTimeEx MonthPeriodEnd(TDateTimeEx date);

}  // namespace mirelo
