/*
 * Implements easy mode's status handling. ToggleStatus sets NewSTS_FG and Changed on each click.
 * MakeStatusSave turns the changed works into UPDATE statements plus their distinct orders, and
 * SaveStatusChanges runs both inside one scoped transaction. AcceptToggles or DiscardToggles then
 * settle the caller's works after a save or a cancel.
 */
#include "logic/easymode.h"

#include <algorithm>

#include "core/database.h"
#include "core/query.h"
#include "core/scopedtransaction.h"
#include "model/statusrollup.h"

namespace mirelo::actuals {

namespace {

constexpr int kFinished = 2;

TStatusSaveResult Failed(TMessage message) {
  TStatusSaveResult result;
  result.Message = std::move(message);
  return result;
}

}  // namespace

void ToggleStatus(TSpcData& work) {
  // Example with STS_FG 1: the first click gives 2, the next gives back 1. With STS_FG 2 and
  // NewSTS_FG 2, a click gives 1 when ActCount > 0, else 0; one more click gives 2 again.
  if (work.STS_FG != kFinished)
    work.NewSTS_FG = work.NewSTS_FG == kFinished ? work.STS_FG : kFinished;
  else if (work.NewSTS_FG == kFinished)
    work.NewSTS_FG = work.ActCount > 0 ? 1 : 0;
  else
    work.NewSTS_FG = kFinished;
  work.Changed = work.NewSTS_FG != work.STS_FG;
}

TStatusSave MakeStatusSave(const std::vector<const TSpcData*>& works, TDateTimeEx now) {
  TStatusSave save;
  for (const TSpcData* work : works) {
    if (!work->Changed) continue;
    std::string sql = work->MakeUpdateSQL(now);
    // A work whose MakeUpdateSQL gives no text adds neither a statement nor its order.
    if (sql.empty()) continue;
    save.Statements.push_back(std::move(sql));
    if (std::find(save.Orders.begin(), save.Orders.end(), work->ODR_ID) == save.Orders.end())
      save.Orders.push_back(work->ODR_ID);
  }
  return save;
}

TStatusSaveResult SaveStatusChanges(TDatabase& database, const TClock& clock, const TReplaceStrings& replace,
                                    const TStatusSave& save) {
  if (save.Statements.empty()) return {true, {}, {}};
  TScopedTransaction transaction(database);
  // Each early return here and below leaves the transaction uncommitted, so neither the statements
  // nor the roll-up are kept.
  if (!transaction.Begun()) return Failed(QueryErrorMessage(replace, database.GetLastError(), ""));
  TQuery q(&database);
  for (const std::string& sql : save.Statements)
    if (!q.ExecuteSQL(sql)) return Failed(QueryErrorMessage(replace, q.GetLastError(), ""));
  TStatusUpdate status(database, clock);
  if (!status.UpdateOrders(save.Orders)) return Failed(RollUpErrorMessage(replace, status.ErrorText));
  if (!transaction.Commit()) return Failed(QueryErrorMessage(replace, database.GetLastError(), ""));
  TStatusSaveResult result{true, {}, {}};
  // The Order and OdrDetail stamps follow what the roll-up reports it changed; MnfInfo is set on
  // every committed save because statuses were written.
  result.Stamps.Order = status.OrderChanged;
  result.Stamps.OdrDetail = status.OdrDetailChanged;
  result.Stamps.MnfInfo = true;
  return result;
}

void AcceptToggles(const std::vector<TSpcData*>& works) {
  for (TSpcData* work : works) {
    work->Changed = false;
    work->STS_FG = work->NewSTS_FG;
  }
}

void DiscardToggles(const std::vector<TSpcData*>& works) {
  for (TSpcData* work : works) {
    work->Changed = false;
    work->NewSTS_FG = work->STS_FG;
  }
}

}  // namespace mirelo::actuals
