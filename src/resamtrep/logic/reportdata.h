// The period of the amount table by resource and the load of a rebuild:
// the start values, the reload's checks of the two typed days, the load
// window around the period, and the data-model load with the model's run.
#pragma once
#include <string>

#include "core/datetimeex.h"

namespace mirelo {
class TDatabase;
class TDatabaseData;
class TPriceControl;
}

namespace mirelo::resamtrep {

// First and last day of a period (midnight of both).
struct TPeriod {
  TDateTimeEx first;
  TDateTimeEx last;
};

// A month back from today (the day clamped to the earlier month's length)
// to the end of the month-long period that starts there.
TPeriod StartPeriod(TDateTimeEx today);

// The reload's checks of the two edits' texts, in their order: a missing
// start, a missing end, an end before the start. A text that is no date
// counts as missing (leaving the edit empties such a text anyway).
enum class TPeriodCheck { Ok, NoStart, NoEnd, Swapped };
TPeriodCheck CheckPeriod(const std::string& startText, const std::string& endText);
// The check's message as a field message: the field (shown red in double
// quotes) and what is wrong with it (black), before the replacement of
// terms; empty for Ok.
struct TCheckMessage {
  std::string field;
  std::string problem;
};
TCheckMessage CheckMessage(TPeriodCheck check);

// The days whose operating time is built for a period: `backDays` before
// its first day to `foreDays` after the day after its last.
struct TWindow {
  TDateTimeEx first;
  TDateTimeEx last;
};
TWindow LoadWindow(const TPeriod& period, int backDays, int foreDays);
// A shared value read as a day count: the text as a whole number, or the
// default when it is missing or no number.
int WindowDays(const std::string& value, int defaultDays);

// The resources and groups, the orders with an actual result in the
// period, the operating time of the load window and the jobs of those
// orders into the cache, then the model over [first, last + 1 day). The
// loaders' results are not examined: a failing read leaves its part empty.
void LoadReportData(TDatabase& database, TDatabaseData& data, TPriceControl& model, const TPeriod& period,
                    int backDays, int foreDays);

}  // namespace mirelo::resamtrep
