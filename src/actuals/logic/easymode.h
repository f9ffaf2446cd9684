// Easy mode of the actual-results screen: a click on a work toggles it
// between finished and not finished, and 保存 stores the status of every
// toggled work at once, rolling the statuses up to their orders. Only
// STS_FG of T_MNFINFO is written; the actuals stay as they are.
#pragma once
#include <string>
#include <vector>

#include "core/clock.h"
#include "logic/messages.h"
#include "logic/rollupsteps.h"
#include "model/worklist.h"

namespace mirelo {
class TDatabase;
}

namespace mirelo::actuals {

// The new status a click gives the work, and its changed mark: a work not
// to be finished becomes finished; a finished one (stored or chosen) goes
// back to its stored status, or, when it was stored finished, to in
// progress with actuals and not started without.
void ToggleStatus(TSpcData& work);

// What 保存 sends: the status UPDATE of every changed work in the order
// given (the grid's, rows outer), and the orders of those works, each once,
// in the order first met.
struct TStatusSave {
  std::vector<std::string> Statements;
  std::vector<std::string> Orders;
};
TStatusSave MakeStatusSave(const std::vector<const TSpcData*>& works, TDateTimeEx now);

// The outcome of a save: committed, with the change stamps it calls for
// (T_MNFINFO_CHANGED whenever a status was written, since a screen that
// does not reload would otherwise save its old statuses over these); or
// nothing written and the message to show.
struct TStatusSaveResult {
  bool Ok = false;
  TChangeStamps Stamps;
  TMessage Message;
};

// Runs the statements and the roll-up of the orders in one transaction,
// committed only when all succeeded. An empty save writes nothing and
// succeeds without stamps.
TStatusSaveResult SaveStatusChanges(TDatabase& database, const TClock& clock, const TReplaceStrings& replace,
                                    const TStatusSave& save);

// After a successful save: the chosen statuses are the stored ones.
void AcceptToggles(const std::vector<TSpcData*>& works);
// 取消: every work shows its stored status again.
void DiscardToggles(const std::vector<TSpcData*>& works);

}  // namespace mirelo::actuals
