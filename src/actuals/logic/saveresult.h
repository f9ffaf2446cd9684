// The save of one actual from the detail pane: the statements that store
// it (with the order, order line and job of unplanned work), run in one
// transaction with the roll-up of the lot's flags, the order line's IND_FG
// and the statuses up to the order; and the change stamps it calls for once
// committed. The work number of a new job is drawn before the transaction;
// without one nothing is written.
#pragma once
#include <string>
#include <vector>

#include "core/clock.h"
#include "logic/resultentry.h"
#include "logic/rollupsteps.h"

namespace mirelo::actuals {

// What a save gave: committed with the stamps to write, or the message to
// show (nothing written).
struct TSaveResult {
  bool Ok = false;
  TMessage Message;
  TChangeStamps Stamps;
};

// Appends the statements of one save to `statements`: the order and order
// line of work without them, a new unplanned job (its step after every step
// of its lot, a new work number and link GUID) or the status of the
// existing job, the removal of the corrected actual and of one with the
// same start, and the actual itself. Reads what it needs before the save's
// transaction. False, with `message` set and no statement appended, when no
// work number could be drawn.
bool MakeOrderMnf(TDatabase& database, const TClock& clock, const TReplaceStrings& replace,
                  std::vector<std::string>& statements, TJissekiData& record, TMessage& message);

// MakeOrderMnf, then the statements and the roll-up in one transaction,
// committed only when all succeeded; a failure (or an exception, which
// passes on) rolls it back. The caller writes the stamps after success.
TSaveResult SaveResult(TDatabase& database, const TClock& clock, const TReplaceStrings& replace,
                       TJissekiData& record);

}  // namespace mirelo::actuals
