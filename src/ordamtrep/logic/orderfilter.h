// The filter of the amount table by order: the values in force, the
// reload's checks, the SQL that picks the orders, and the load of a
// rebuild (the window of days, the order list, the data model and the
// order amount model).
#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/datetimeex.h"

namespace mirelo {
class TAmountManager;
class TDatabase;
class TDatabaseData;
}  // namespace mirelo

namespace mirelo::ordamtrep {

// The filter in force; a rebuild reads only this, never the controls.
struct TOrderFilter {
  std::string FltST_ODR_ID, FltED_ODR_ID;
  std::string FltPR_NM;
  std::string FltCST_NM;
  std::string FltREMARK;
  bool FltJSpan = true;
  std::string FltST_DT, FltED_DT;
  std::array<bool, 3> FltStsFg{false, false, true};
};

// The reload's checks in their order; the first one failing stops it.
enum class TFilterCheck { Ok, OrdersSwapped, DatesSwapped, NoStatus };
TFilterCheck CheckFilter(const TOrderFilter& filter);
// Its message as a field message: the title (shown red in double quotes)
// and the text.
struct TFilterMessage {
  std::string title;
  std::string text;
};
TFilterMessage FilterMessage(TFilterCheck check);

// where: " WHERE (ODR_ID IN (...))" of the order and span conditions, or a
// single blank without any; orderQuery: the same without that blank, then
// " ORDER BY ODR_ID". The span with neither day adds no condition.
struct TFilterSql {
  std::string where;
  std::string orderQuery;
};
TFilterSql MakeFilterSql(const TOrderFilter& filter);

// The days the model is built over: `backDays` before today to `foreDays`
// after, widened to the filtered orders' first job or actual and their last
// job, actual or due date (when the filter finds any); the order numbers of
// the filter into `orderFilter`. False when a query fails (the list is then
// left as it was).
struct TDataWindow {
  TDateTimeEx from, to;
  std::string where;
};
bool GetDataWindow(TDatabase& database, const TOrderFilter& filter, TDateTimeEx today, int backDays, int foreDays,
                   TDataWindow& window, std::vector<std::string>& orderFilter);

// The whole load of a rebuild: the window, the masters, the filtered orders
// and their jobs, the operating time of the window's days (one more on each
// side), then the model; with no order in the filter only the model,
// emptied. False (nothing changed in the model) when the window could not
// be read.
bool LoadReportData(TDatabase& database, TDatabaseData& data, TAmountManager& model, const TOrderFilter& filter,
                    TDateTimeEx today, int backDays, int foreDays);

}  // namespace mirelo::ordamtrep
