// The save of the routing being edited: the rewrite of the order line's job
// rows and the roll-up of the lots' result flags, the line's IND_FG and the
// statuses of the line and its order, all in one transaction. What happened
// comes back as data; the screen shows the box, or writes the change stamps
// and reloads.
#pragma once
#include <string>

#include "core/replacestrings.h"
#include "logic/linknode2manager.h"
#include "model/messagelines.h"

namespace mirelo {

class TDatabase;

namespace routemaker {

enum class TSaveOutcome {
  Committed,        // written; stamps to write
  Refused,          // the rewrite was refused: box A with Error
  StatementFailed,  // a statement (or the begin or commit) failed: the database's Error
  RollUpFailed,     // a roll-up failed: box B (Error is the roll-up's, not shown)
};

struct TRoutingSaveResult {
  TSaveOutcome Outcome = TSaveOutcome::StatementFailed;
  // Committed: the order's status changed, so T_ORDER_CHANGED is written
  // before T_ODRDETAIL_CHANGED and T_MNFINFO_CHANGED.
  bool OrderChanged = false;
  std::string Error;
  // StatementFailed: the statement that failed; empty for a begin or commit.
  std::string Statement;

  bool Ok() const { return Outcome == TSaveOutcome::Committed; }
};

// Rewrites the routing of the order line (raw key texts) from `manager` and
// rolls it up, in one transaction that is committed only when everything
// succeeded and rolled back on every other way out, an exception included
// (which passes on). SavedLots is emptied first. Audit times come from the
// manager's clock.
TRoutingSaveResult SaveRouting(TDatabase& database, TLinkNode2Manager& manager, const std::string& odrId,
                               const std::string& drwId);

// The lines of the box that tells a failed save: the refusal (box A), the
// failed statement (the warning box of a database error, with "工順作成" as
// the subject of a duplicate key) or the failed roll-up (box B). Empty for
// a committed save.
TMessage SaveMessage(const TReplaceStrings& replace, const TRoutingSaveResult& result);

}  // namespace routemaker
}  // namespace mirelo
