// What the actual-results screen loads for its filter: the statements of
// the orders, order lines and jobs of a resource in a planned period and a
// status mode, the check that a filter can be loaded, and the load of the
// data model that the work list is built from. Qt-free, so that tests run
// every statement against a data file without the screen.
#pragma once
#include <string>
#include <string_view>

#include "model/worklist.h"

namespace mirelo {
class TDatabase;
class TDatabaseData;
}  // namespace mirelo

namespace mirelo::actuals {

struct TLoadSql {
  std::string Orders;     // "SELECT * FROM T_ORDER" with the order condition
  std::string Lines;      // "SELECT * FROM T_ODRDETAIL" with the order-line condition
  std::string Jobs;       // "SELECT * FROM T_MNFINFO" with the order-line condition, in job-key order
  std::string Condition;  // the order-line condition itself
};

// An order line is taken when the filter's resource has a job on it that
// overlaps the period (starts by its end, ends at or after its start) and
// whose status fits the mode, or an actual on it overlapping the period and
// a job of that status. An actual without an end counts as ending at its
// start. The period runs from ST_DT to the midnight after ED_DT; an open
// end leaves that side out, and with neither the period condition is one
// blank.
TLoadSql MakeLoadSql(const TJoken& filter);

// The same rows in the same order from texts that a shop with years of
// history answers fast: the filter's order lines are found once through the
// indexes of resource and span, and the orders, lines and jobs are read by
// their keys instead of testing every row of the tables. Condition is the
// key set of the order lines. What the screen loads with.
TLoadSql MakeFastLoadSql(const TJoken& filter);

// True when the filter can be loaded: ED_DT open or not before ST_DT (by
// day), StsMode 0, 1 or 2, and a resource.
bool IsFilterValid(const TJoken& filter);

// The period edits' texts as the reload button reads them: true when both
// are given and the start, as "yyyymmddhhnn" ("" when it is no date), lies
// after the end written the same way.
bool IsPeriodSwapped(std::string_view startText, std::string_view endText);

// The status mode of the three status buttons: 1 with "完了" checked, else 2
// with "すべて" checked, else 0 ("未完了").
int StsModeOf(bool endChecked, bool allChecked);

// Reads the order lines of the filter into `lines` (their OrderLineKey) and,
// when there is one, loads the resources, groups, orders, lines and jobs of
// those lines into `data` (jobs without a status clamp). With no line, or
// when the order-line statement fails, `lines` stays empty and `data` keeps
// what it held. True when every statement that ran succeeded; `error` then
// tells nothing, else why not.
bool LoadDataModel(TDatabase& database, TDatabaseData& data, const TJoken& filter, TOrderLineSet& lines,
                   std::string& error);

}  // namespace mirelo::actuals
