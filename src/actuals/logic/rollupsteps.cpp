/*
 * Runs the two roll-ups that a save or deletion needs inside its transaction and turns what they
 * changed into change-stamp flags. Each roll-up returns either its flags or its error message.
 * Callers merge flags with |=, and WriteChangeStamps publishes them only after the commit.
 */
#include "logic/rollupsteps.h"

#include "core/noteboxcall.h"
#include "logic/messages.h"
#include "model/statusrollup.h"
#include "model/updatecontrol.h"

namespace mirelo::actuals {

std::vector<std::string> TChangeStamps::Keys() const {
  std::vector<std::string> keys;
  if (Order) keys.push_back("T_ORDER_CHANGED");
  if (OdrDetail) keys.push_back("T_ODRDETAIL_CHANGED");
  if (MnfInfo) keys.push_back("T_MNFINFO_CHANGED");
  if (MnfData) keys.push_back("T_MNFDATA_CHANGED");
  return keys;
}

TChangeStamps& TChangeStamps::operator|=(const TChangeStamps& other) {
  // Merging only ever sets flags and never clears one, so the stamps of several steps add up.
  Order = Order || other.Order;
  OdrDetail = OdrDetail || other.OdrDetail;
  MnfInfo = MnfInfo || other.MnfInfo;
  MnfData = MnfData || other.MnfData;
  return *this;
}

TRollUpResult RollUpLot(TDatabase& database, const TClock& clock, const TReplaceStrings& replace,
                        const std::string& odrId, const std::string& drwId, int cntId) {
  TRltFlgControl control(database, clock);
  TRollUpResult result;
  result.Ok = control.UpdateMnfInfoRTL({odrId, drwId, cntId});
  // A failed roll-up reports no stamps at all, even for changes the control had recorded.
  if (!result.Ok) {
    result.Message = RollUpErrorMessage(replace, control.ErrorText);
    return result;
  }
  // Only the job and line flags are taken from the lot roll-up; order changes come from
  // RollUpOrder.
  result.Stamps.MnfInfo = control.MnfInfoChanged;
  result.Stamps.OdrDetail = control.OdrDetailChanged;
  return result;
}

TRollUpResult RollUpOrder(TDatabase& database, const TClock& clock, const TReplaceStrings& replace,
                          const std::string& odrId) {
  TStatusUpdate update(database, clock);
  TRollUpResult result;
  result.Ok = update.UpdateOrder(odrId, -1);
  if (!result.Ok) {
    result.Message = RollUpErrorMessage(replace, update.ErrorText);
    return result;
  }
  result.Stamps.Order = update.OrderChanged;
  result.Stamps.OdrDetail = update.OdrDetailChanged;
  return result;
}

std::vector<std::string> WriteChangeStamps(TValStoreCall& store, TUpdateControl& watch, const TChangeStamps& stamps,
                                           TDateTimeEx now) {
  std::vector<std::string> keys = stamps.Keys();
  // Every key gets the same `now`, written in Keys order: order, line, job, actual.
  for (const std::string& key : keys) watch.Publish(store, key, now);
  return keys;
}

}  // namespace mirelo::actuals
