// Retiring orders: the marked orders deleted with their actual results, and
// the company and per-date resource calendar rows pruned up to the earliest
// remaining job or the day a year back, all in one transaction. The order
// lines, jobs and per-resource calendar rows go by the data file's cascading
// deletes. Nothing is half-done: any failure of an order statement, of a
// statement after which the engine has ended the transaction, of the commit,
// or an exception leaves the data file as it was.
#pragma once
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/replacestrings.h"
#include "model/logcontrol.h"
#include "model/messagelines.h"

namespace mirelo {
class TDatabase;
}

namespace mirelo::retirer {

// The count of `sql` (its column DATA_CNT, 0 when that is no number); -1
// when it gives no row, and -1 with the query's error text when it fails.
int CountRecords(TDatabase& database, const std::string& sql, std::string& error);

// The two statements of each order, in the order given: its T_ORDER row,
// then its actual results.
std::vector<std::string> DeletionStatements(const std::vector<std::string>& odrIds);

// The newest day calendar rows may be pruned to: a year before `now`, plus
// one day, keeping the time of day.
TDateTimeEx PruneFloor(TDateTimeEx now);
// The cut-off: the earliest remaining job start when it lies on the floor's
// day or before; else (also for no job) the floor.
TDateTimeEx PruneCutOff(TDateTimeEx floor, TDateTimeEx earliestJob);

struct TRetireOutcome {
  bool Ok = false;
  // Committed: the change stamps to write, in order (the calendar ones only
  // when rows of that calendar went).
  std::vector<std::string> Stamps;
  // Not committed: the database's text of why (the form shows it).
  std::string Error;
  TDateTimeEx CutOff;
};

// Deletes the orders (with their lines, jobs and actuals) and prunes the
// calendars in one transaction. A failing order statement, earliest-job
// query or calendar statement ends it all rolled back when the engine has
// ended the transaction; otherwise a failing calendar statement only leaves
// its stamp out. `log` gets a line per statement of each order. Exceptions
// (of the clock, of memory) pass through; the transaction is rolled back.
TRetireOutcome RetireOrders(TDatabase& database, const TClock& clock, const std::vector<std::string>& odrIds,
                            TLogControl& log);

// The question before the deletion, line by line with its colours.
TMessage RetireQuestion(const TReplaceStrings& replace);
// The box when no order is marked.
TMessage NothingMarkedMessage(const TReplaceStrings& replace);
// The box of a search without its criterion.
TMessage NoCriterionMessage(const TReplaceStrings& replace);

}  // namespace mirelo::retirer
