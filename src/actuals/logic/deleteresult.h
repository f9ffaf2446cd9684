// Deleting a stored actual result. When it was the last actual of its job,
// a planned job goes back to not started; a job that was made for unplanned
// work is deleted instead, and with it its order line and its order when
// they too were made for unplanned work and have nothing left. The lot,
// the order line's IND_FG and the statuses are rolled up afterwards, all
// in one transaction.
#pragma once
#include <string>

#include "core/clock.h"
#include "core/datetimeex.h"
#include "logic/messages.h"
#include "logic/rollupsteps.h"
#include "model/worklist.h"

namespace mirelo {
class TDatabase;
}

namespace mirelo::actuals {

// The actual to delete: its work and its start.
struct TDeleteRequest {
  std::string ODR_ID;
  std::string DRW_ID;
  std::string SPC_ID;
  TDateTimeEx ST_TM;
};

// What a deletion did. Ok: committed; the row flags say which rows of the
// job, the order line and the order went, and Stamps the change stamps to
// write now. Otherwise nothing is written (every statement, reads included,
// must succeed) and Message tells why.
struct TDeleteOutcome {
  bool Ok = false;
  bool JobRowChanged = false;
  bool LineRowChanged = false;
  bool OrderRowChanged = false;
  TChangeStamps Stamps;
  TMessage Message;
};

TDeleteOutcome DeleteResult(TDatabase& database, const TClock& clock, const TReplaceStrings& replace,
                            const TDeleteRequest& request);

// The lot row of the work list after a committed deletion of the work
// `spcId`: gone from the grid with its order line; otherwise without the
// deleted job, and gone when that was its last work.
void ApplyDeletion(TDrwData& row, const std::string& spcId, const TDeleteOutcome& outcome);

}  // namespace mirelo::actuals
