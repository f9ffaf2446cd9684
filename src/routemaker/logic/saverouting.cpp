/*
 * Runs the save as a fixed sequence inside one scoped transaction: build the statements, execute
 * them, roll up the flags and statuses, then commit. Each failing step returns at once, and the
 * guard then rolls back. SaveMessage turns the outcome into the lines of the box.
 */
#include "logic/saverouting.h"

#include <vector>

#include "core/database.h"
#include "core/noteboxcall.h"
#include "core/query.h"
#include "core/scopedtransaction.h"
#include "model/statusrollup.h"

namespace mirelo::routemaker {

namespace {

constexpr char kSubject[] = "工順作成";
constexpr char kSaveFailed[] = "保存処理でエラーが発生したため、保存できませんでした。";

TRoutingSaveResult Outcome(TSaveOutcome outcome, std::string error, std::string statement = std::string()) {
  TRoutingSaveResult result;
  result.Outcome = outcome;
  result.Error = std::move(error);
  result.Statement = std::move(statement);
  return result;
}

}  // namespace

TRoutingSaveResult SaveRouting(TDatabase& database, TLinkNode2Manager& manager, const std::string& odrId,
                               const std::string& drwId) {
  std::vector<std::string> statements;
  // BuildUpdateQuery refills SavedLots through each node's insert statements, so the roll-up loop
  // below sees only the lots of this save.
  manager.SavedLots.clear();
  // The guard undoes everything on every way out but its commit.
  TScopedTransaction trans(database);
  if (!trans.Begun()) return Outcome(TSaveOutcome::StatementFailed, database.GetLastError());

  std::string error;
  // A refusal, such as a removed job that was already started, returns before any statement runs.
  if (!manager.BuildUpdateQuery(database, odrId, error, statements, drwId))
    return Outcome(TSaveOutcome::Refused, error);

  TQuery q(&database);
  for (const std::string& sql : statements)
    if (!q.ExecuteSQL(sql)) return Outcome(TSaveOutcome::StatementFailed, q.GetLastError(), sql);
  q.CheckIndex();

  TRltFlgControl flags(database, manager.Clock());
  // The line's flag is rolled up first, then each saved lot in turn. The first failure stops the
  // sequence with that object's ErrorText.
  if (!flags.UpdateOrderIND(odrId, drwId)) return Outcome(TSaveOutcome::RollUpFailed, flags.ErrorText);
  for (const auto& [lot, key] : manager.SavedLots)
    if (!flags.UpdateMnfInfoRTL(key)) return Outcome(TSaveOutcome::RollUpFailed, flags.ErrorText);
  TStatusUpdate status(database, manager.Clock());
  if (!status.UpdateOdrDetail(odrId, drwId)) return Outcome(TSaveOutcome::RollUpFailed, status.ErrorText);

  // A commit that fails has written nothing: not a success.
  if (!trans.Commit()) return Outcome(TSaveOutcome::StatementFailed, database.GetLastError());
  TRoutingSaveResult result = Outcome(TSaveOutcome::Committed, std::string());
  // Read only after a successful commit, so a failed save never reports a changed order.
  result.OrderChanged = status.OrderChanged;
  return result;
}

TMessage SaveMessage(const TReplaceStrings& replace, const TRoutingSaveResult& result) {
  switch (result.Outcome) {
    case TSaveOutcome::Committed:
      return {};
    case TSaveOutcome::Refused:
      return {{replace.Replace(kSubject), TNoteboxCall::clRed}, {result.Error, TNoteboxCall::clBlack}};
    case TSaveOutcome::StatementFailed:
      return QueryErrorMessage(replace, result.Error, kSubject);
    case TSaveOutcome::RollUpFailed:
      // The roll-up's own ErrorText is kept in the result but replaced here by the fixed
      // save-failed text.
      return {{replace.Replace(kSubject), TNoteboxCall::clRed}, {replace.Replace(kSaveFailed), TNoteboxCall::clBlack}};
  }
  return {};
}

}  // namespace mirelo::routemaker
