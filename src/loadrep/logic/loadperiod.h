// The period of the load accumulation table in whole months, the items of
// its month combos, the reload's checks and the data load of a rebuild.
#pragma once
#include <string>
#include <vector>

#include "core/datetimeex.h"

namespace mirelo {
class TDatabase;
class TDatabaseData;
}

namespace mirelo::loadrep {

// First day of the start month, last day of the end month, and the months
// between (1 when the end is not after the start).
struct TLoadPeriod {
  TDateTimeEx PeriodStart;
  TDateTimeEx PeriodEnd;
  int MonthCount = 0;
  bool IsSet() const { return !PeriodStart.IsEmpty(); }
};
// From the combos' texts "yyyy/mm"; texts that are no month give no period.
TLoadPeriod MakePeriod(const std::string& startMonth, const std::string& endMonth);

// "yyyy/mm" from today's month on, one a month, while the stepping date
// (IncMonth, a shortened day staying short) lies before today plus 60
// months: 60 items, 61 when started on a month's last days.
std::vector<std::string> MonthComboItems(TDateTimeEx today);
// The end combo's index for a start index: three months on, or the last
// item when that runs past the list; -1 without a start.
int EndIndexFor(int startIndex, int itemCount);

// The reload's checks, in their order.
enum class TLoadCheck { Ok, NoStart, NoEnd, Swapped, NoResource };
TLoadCheck CheckReload(int startIndex, int endIndex, int selectedResources);
// The check's field (shown red in double quotes) and its problem (black).
struct TCheckText {
  std::string field;
  std::string problem;
};
TCheckText CheckText(TLoadCheck check);

// The three statements of a rebuild with the period's first day in them.
struct TLoadStatements {
  std::string orders;
  std::string lines;
  std::string jobs;
};
TLoadStatements LoadStatements(TDateTimeEx periodStart);
// The same rows in the same order, found from the order lines due or open
// through the keys instead of by scanning the jobs of every year.
TLoadStatements FastLoadStatements(TDateTimeEx periodStart);

// The days whose operating time is built: six months before today to the
// later, by day, of the latest due date and a month after the period's end.
struct TLoadWindow {
  TDateTimeEx from;
  TDateTimeEx to;
};
TLoadWindow LoadWindow(TDatabase& database, TDateTimeEx today, const TLoadPeriod& period);

// Resources, groups, the orders and lines of the statements, the operating
// time of the window and the jobs into the model. The loaders' results are
// not examined: a failing read leaves its part empty.
void LoadReportData(TDatabase& database, TDatabaseData& data, TDateTimeEx today, const TLoadPeriod& period);

}  // namespace mirelo::loadrep
