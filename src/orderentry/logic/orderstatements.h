// The statements that write orders (T_ORDER), order lines (T_ODRDETAIL)
// and, when a routed line changes, its lots (T_MNFINFO). The builders only
// append statement texts; the saves of ordersave.h run them in one
// transaction. Each builder runs its check first and appends nothing when
// the input is refused.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/datetimeex.h"
#include "logic/orderinput.h"

namespace mirelo {
class TDatabase;
}

namespace mirelo::orderentry {

// One statement and whether it writes job rows (the lot statements and the
// schedule-flag reset), which calls for T_MNFINFO_CHANGED once it changed
// a row.
struct TStatement {
  std::string Sql;
  bool WritesJobs = false;
};
using TStatements = std::vector<TStatement>;

// The source unit named in UD_MOD after the module's file name.
inline constexpr const char* kSourceUnit = "MainUnit";

// Each appends its statements (audit times from `now`) and returns nullopt,
// or returns the failed check and appends nothing. Numbers reach the SQL as
// the integers the check accepted; dates as "yyyymmddhhnn" or NULL.
// One INSERT of T_ORDER from the order fields.
std::optional<TInputError> InsertFromInputT_ORDER(const TOrderInput& input, TDateTimeEx now, TStatements& out);
// One INSERT of T_ODRDETAIL from the line fields (a line added to a stored
// order).
std::optional<TInputError> InsertFromInputT_ODRDETAIL(const TDetailInput& input, TDateTimeEx now, TStatements& out);
// One UPDATE of T_ORDER from the order fields: RLT_FG back to 0, STS_FG and
// the creation columns kept.
std::optional<TInputError> UpdateFromInputT_ORDER(const TOrderInput& input, TDateTimeEx now, TStatements& out);
// One INSERT of T_ODRDETAIL per used grid row, in grid order, each for the
// order numbered `odrId` (the order being created).
std::optional<TInputError> InsertFromGridT_ODRDETAIL(const std::string& odrId, const std::vector<TGridLine>& lines,
                                                     TDateTimeEx now, TStatements& out);

// Why the change of a stored line appends nothing.
struct TDetailRefusal {
  enum class TKind {
    Check,       // the fields were refused: Input
    Query,       // a read failed: Error holds its text
    Vanished,    // the line is no longer stored
    Concurrent,  // its lots changed since the job numbers were drawn
    Reduction,   // the cut cannot be taken from lots that have not started
  };
  TKind Kind = TKind::Check;
  TInputError Input;
  std::string Error;
};

// The change of a stored order line. `ids` are the job numbers drawn
// before the transaction (one per step of the last lot for an increase,
// none otherwise). An increase adds one lot above the highest, repeating
// the last lot's steps for the added quantity; a decrease shrinks or
// deletes lots that have not started, highest first, the lots above a
// deleted one moving down one at a time; a deadline or earliest start that
// moved to another day marks every job of the line unscheduled. Then the
// line's own UPDATE. Reads run on `database` inside the caller's
// transaction.
std::optional<TDetailRefusal> UpdateFromInputT_ODRDETAIL(TDatabase& database, const TDetailInput& input,
                                                         const std::vector<std::string>& ids, TDateTimeEx now,
                                                         TStatements& out);

// The steps of the line's highest lot (step, summed minutes, smallest
// resource group), one row per step; its row count is how many job numbers
// an increase draws.
std::string LastLotStepsSql(const std::string& odrId, const std::string& drwId);

// The information box of a refusal (for Query, the database error box is
// QueryErrorMessage with an empty subject).
TMessage RefusalMessage(const TReplaceStrings& replace, const TDetailRefusal& refusal);

}  // namespace mirelo::orderentry
