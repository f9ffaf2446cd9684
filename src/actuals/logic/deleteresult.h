// Deleting a stored actual result. When it was the last actual of its job,
// a planned job goes back to not started; a job that was made for unplanned
// work is deleted instead, and with it its order line and its order when
// they too were made for unplanned work and have nothing left. The lot,
// the order line's IND_FG and the statuses are rolled up afterwards, all
// in one transaction.
#pragma once
#include <string>

#include "core/clock.h"
#include "logic/messages.h"
#include "logic/resultentry.h"
#include "logic/rollupsteps.h"
#include "model/worklist.h"

namespace mirelo {
class TDatabase;
}

namespace mirelo::actuals {

// What a deletion gave. Ok: committed, with the change stamps to write
// now. Otherwise nothing is written (every statement, reads included, must
// succeed) and Message tells why.
struct TDeleteOutcome {
  bool Ok = false;
  TChangeStamps Stamps;
  TMessage Message;
};

// Deletes the actual of the work (ODR_ID, DRW_ID, SPC_ID of the record)
// that starts at the record's PreviousStart. The record's row-changed flags
// say which rows of the job, the order line and the order went with it.
TDeleteOutcome DeleteResult(TDatabase& database, const TClock& clock, const TReplaceStrings& replace,
                            TJissekiData& record);

// The question before a deletion: the work's order and drawing number, the
// result's resource and start (red), then whether to delete it (black).
TMessage DeleteQuestion(const TReplaceStrings& replace, const TJissekiData& record, const TResultData& result);

// The lot row of the work list after a committed deletion of the record's
// work: gone from the grid with its order line; otherwise without the
// deleted job, and gone when that was its last work.
void ApplyDeletion(TDrwData& row, const TJissekiData& record);

}  // namespace mirelo::actuals
