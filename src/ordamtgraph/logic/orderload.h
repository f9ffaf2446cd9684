// The amount graph by order without its form: the statement that lists the
// orders found by words and a number range, and the loading of one order
// into the data model and the order amount model.
#pragma once
#include <string>
#include <string_view>

#include "core/datetimeex.h"

namespace mirelo {
class TAmountManager;
class TDatabase;
class TDatabaseData;
}  // namespace mirelo

namespace mirelo::ordamtgraph {

// The order list's statement: every order with at least one order line, of
// every status, whose number, product name or remark holds one of the
// words (blanks, full-width blanks or commas between them; a word's LIKE
// wildcards match literally) and whose number lies in the range (the
// numbers as typed; an empty one leaves that end open); by order number.
std::string MakeOrderSearchSql(std::string_view words, std::string_view first, std::string_view last);

// The days the order's data are loaded for: the default window around
// today, widened to the order's jobs, actuals and due dates, from midnight
// of the day before to midnight of the day after.
struct TOrderWindow {
  TDateTimeEx first, last;
};
// False when one of the window's statements could not be run.
bool OrderWindow(TDatabase& database, const std::string& odrId, TDateTimeEx today, int backDays, int foreDays,
                 TOrderWindow& window);

// Loads the order alone into `data` and runs `amounts` on it (with an
// entry for it even without amounts). False, with nothing loaded, when the
// window could not be read.
bool LoadOrder(TDatabase& database, TDatabaseData& data, TAmountManager& amounts, const std::string& odrId,
               TDateTimeEx today, int backDays, int foreDays);

}  // namespace mirelo::ordamtgraph
