// The roll-up steps that a save or a deletion of an actual runs inside its
// transaction, and the change stamps it writes once that transaction is
// committed. Shared by every writer of the actual-results screen, so that
// each stamps what it changed the same way.
#pragma once
#include <string>
#include <vector>

#include "core/clock.h"
#include "logic/messages.h"

namespace mirelo {
class TDatabase;
class TValStoreCall;
class TUpdateControl;
}  // namespace mirelo

namespace mirelo::actuals {

// Which tables a save changed: the change stamps it calls for.
struct TChangeStamps {
  bool Order = false;      // T_ORDER_CHANGED
  bool OdrDetail = false;  // T_ODRDETAIL_CHANGED
  bool MnfInfo = false;    // T_MNFINFO_CHANGED
  bool MnfData = false;    // T_MNFDATA_CHANGED

  // The keys asked for, in that order.
  std::vector<std::string> Keys() const;
  TChangeStamps& operator|=(const TChangeStamps& other);
  bool operator==(const TChangeStamps&) const = default;
};

// What a roll-up step gives: success and the stamps it calls for, or the
// message to show (the roll-up's ErrorText in red, an empty line and
// "エラーが発生しました。").
struct TRollUpResult {
  bool Ok = false;
  TChangeStamps Stamps;
  TMessage Message;
};

// TRltFlgControl::UpdateMnfInfoRTL on the lot (odrId, drwId, cntId): the
// jobs it changed call for T_MNFINFO_CHANGED, the order line for
// T_ODRDETAIL_CHANGED. Runs inside the caller's transaction.
TRollUpResult RollUpLot(TDatabase& database, const TClock& clock, const TReplaceStrings& replace,
                        const std::string& odrId, const std::string& drwId, int cntId);

// TStatusUpdate::UpdateOrder(odrId, -1): the order it changed calls for
// T_ORDER_CHANGED, an order line for T_ODRDETAIL_CHANGED. Runs inside the
// caller's transaction.
TRollUpResult RollUpOrder(TDatabase& database, const TClock& clock, const TReplaceStrings& replace,
                          const std::string& odrId);

// After the commit only: writes the stamp of `now` under every key asked
// for through `watch`, so that the module does not reload for its own
// change (a foreign change of a key stays visible). The keys written.
std::vector<std::string> WriteChangeStamps(TValStoreCall& store, TUpdateControl& watch, const TChangeStamps& stamps,
                                           TDateTimeEx now);

}  // namespace mirelo::actuals
