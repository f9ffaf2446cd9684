/*
 * Runs the order screen's saves and deletes against the database and turns each result into a
 * TSaveResult. Input checks run first, so refused input opens no transaction. The statements, the
 * flag and status roll-ups and the commit then run inside one TScopedTransaction. A failed begin,
 * statement, read or commit becomes StatementFailed, and a failed roll-up becomes RollUpFailed.
 * For a line change, DrawJobNumbers must finish before SaveStoredDetail opens its transaction, and
 * SaveDetail keeps that order. After a commit the caller hands the result's stamps to
 * PublishStamps; SaveMessage and ShowSaveResult turn every other outcome into a box.
 */
#include "logic/ordersave.h"

#include "core/database.h"
#include "core/query.h"
#include "core/readrows.h"
#include "core/scopedtransaction.h"
#include "core/sqlhelpers.h"
#include "core/valstorecall.h"
#include "model/jobidgenerator.h"
#include "model/statusrollup.h"

namespace mirelo::orderentry {

namespace {

// Subjects attached to StatementFailed results and passed on to QueryErrorMessage: order saves use
// this one, line saves the next one, and deletes and the job-number draw pass none.
constexpr const char* kOrderSubject = "受注情報";
constexpr const char* kDetailSubject = "受注情報明細";

// Stamps stay at their defaults and Error stays empty, so a refusal never publishes anything.
TSaveResult Refused(TDetailRefusal refusal) {
  TSaveResult result;
  result.Outcome = TSaveOutcome::Refused;
  result.Refusal = std::move(refusal);
  return result;
}

// A failed field check becomes a refusal of kind Check, carrying the input error and an empty
// error text.
TSaveResult Refused(const TInputError& error) { return Refused(TDetailRefusal{TDetailRefusal::TKind::Check, error, {}}); }

// The subject defaults to empty, which is what roll-up failures, deletes and draws pass.
TSaveResult Failed(TSaveOutcome outcome, std::string error, std::string subject = {}) {
  TSaveResult result;
  result.Outcome = outcome;
  result.Error = std::move(error);
  result.Subject = std::move(subject);
  return result;
}

// The refusal of a lot change as an outcome: a read that failed is a failed
// statement without a subject, anything else a refusal.
TSaveResult FromRefusal(TDetailRefusal refusal) {
  if (refusal.Kind == TDetailRefusal::TKind::Query)
    return Failed(TSaveOutcome::StatementFailed, std::move(refusal.Error));
  return Refused(std::move(refusal));
}

// Runs the statements in order on `q`; on the first failure its text in
// `error`. `jobs` is set when a statement that writes job rows changed one.
bool RunStatements(TQuery& q, const TStatements& statements, bool& jobs, std::string& error) {
  // Runs the statements in order and stops at the first one that fails; the earlier statements
  // stay inside the caller's uncommitted transaction.
  for (const TStatement& statement : statements) {
    int32_t count = 0;
    if (!q.ExecuteSQLEx(statement.Sql, count, error)) return false;
    // `jobs` is only ever set to true, so callers start it at false. A job statement that matched
    // no rows leaves it unchanged.
    if (statement.WritesJobs && count > 0) jobs = true;
  }
  return true;
}

// The number of job rows of an order, or of one of its lines; nullopt with
// the error when the count fails.
std::optional<int> JobCount(TQuery& q, const std::string& odrId, const std::string* drwId, std::string& error) {
  // With drwId null only ODR_ID is matched, which counts the jobs of every line of the order.
  std::string sql = "SELECT COUNT(*) AS RECCOUNT FROM T_MNFINFO WHERE (ODR_ID=" + QuoteSql(odrId) + ")";
  if (drwId) sql += " AND (DRW_ID=" + QuoteSql(*drwId) + ")";
  int count = 0;
  // COUNT(*) yields a single row, so the callback runs once. If the read fails, the count is not
  // used.
  if (!ReadRows(q, sql, error, [&](const TQuery& row) { count = ColumnInt(row, "RECCOUNT"); })) return std::nullopt;
  return count;
}

TSaveResult CommittedWith(TDatabase& database, TScopedTransaction& transaction, TOrderStamps stamps,
                          const std::string& subject) {
  // A failed commit discards the stamps and reports the database's last error under the caller's
  // subject, so nothing is published.
  if (!transaction.Commit()) return Failed(TSaveOutcome::StatementFailed, database.GetLastError(), subject);
  TSaveResult result;
  result.Stamps = std::move(stamps);
  return result;
}

}  // namespace

// The keys come out as order, line, T_MNFDATA, then T_MNFINFO, which is not the field order. For
// example, deleting a line without jobs whose order status did not move yields only
// T_ODRDETAIL_CHANGED and T_MNFDATA_CHANGED.
std::vector<std::string> TOrderStamps::Keys() const {
  std::vector<std::string> keys;
  if (Order) keys.push_back("T_ORDER_CHANGED");
  if (OdrDetail) keys.push_back("T_ODRDETAIL_CHANGED");
  if (MnfData) keys.push_back("T_MNFDATA_CHANGED");
  if (MnfInfo) keys.push_back("T_MNFINFO_CHANGED");
  return keys;
}

TSaveResult SaveNewOrder(TDatabase& database, const TClock& clock, const TOrderInput& order,
                         const std::vector<TGridLine>& lines) {
  // A single `now` feeds both builders, so the order row and its line rows carry the same audit
  // time.
  const TDateTimeEx now = clock.Now();
  TStatements statements;
  // Both builders check and append before the transaction begins, so a refused order or grid
  // leaves the database untouched.
  if (auto error = InsertFromInputT_ORDER(order, now, statements)) return Refused(*error);
  if (auto error = InsertFromGridT_ODRDETAIL(order.ODR_ID, lines, now, statements)) return Refused(*error);

  TScopedTransaction transaction(database);
  if (!transaction.Begun()) return Failed(TSaveOutcome::StatementFailed, database.GetLastError(), kOrderSubject);
  TQuery q(&database);
  bool jobs = false;
  std::string error;
  if (!RunStatements(q, statements, jobs, error)) return Failed(TSaveOutcome::StatementFailed, error, kOrderSubject);
  // The stamps mark Order, OdrDetail and Select; the drawing number is empty, which selects the
  // order as a whole. The jobs flag is not used here.
  return CommittedWith(database, transaction, {true, true, false, false, true, order.ODR_ID, ""}, kOrderSubject);
}

TSaveResult SaveStoredOrder(TDatabase& database, const TClock& clock, const TOrderInput& order) {
  TStatements statements;
  if (auto error = UpdateFromInputT_ORDER(order, clock.Now(), statements)) return Refused(*error);

  TScopedTransaction transaction(database);
  if (!transaction.Begun()) return Failed(TSaveOutcome::StatementFailed, database.GetLastError(), kOrderSubject);
  TQuery q(&database);
  bool jobs = false;
  std::string error;
  if (!RunStatements(q, statements, jobs, error)) return Failed(TSaveOutcome::StatementFailed, error, kOrderSubject);
  // The release runs inside the same transaction after the UPDATE. If it fails, the function
  // returns before Commit, so the order update is not committed either.
  TRltFlgControl flags(database, clock);
  if (!flags.UpdateOdrDetailRTL(order.ODR_ID, TRltFlgControl::NoFlag()))
    return Failed(TSaveOutcome::RollUpFailed, flags.ErrorText);
  return CommittedWith(database, transaction, {true, true, false, false, true, order.ODR_ID, ""}, kOrderSubject);
}

// Runs outside any transaction: the stored quantity is read, then the steps of the last lot are
// counted, then generator.GetIDs is called once.
TJobNumberDraw DrawJobNumbers(TDatabase& database, const TJobIDGenerator& generator, const TDetailInput& input) {
  TJobNumberDraw draw;
  TQuery q(&database);
  std::string error;
  bool found = false;
  int stored = 0;
  if (!ReadRows(q,
                Format("SELECT QTY_CT FROM T_ODRDETAIL WHERE (ODR_ID=%s) AND (DRW_ID=%s)",
                       {QuoteSql(input.ODR_ID), QuoteSql(input.DRW_ID)}),
                error, [&](const TQuery& row) {
                  // `found` tells a missing line apart from a stored quantity of 0.
                  found = true;
                  stored = ColumnInt(row, "QTY_CT");
                })) {
    draw.Failure = Failed(TSaveOutcome::StatementFailed, error);
    return draw;
  }
  if (!found) {
    // The line was deleted after the screen loaded it; this is reported as a refusal, not a
    // failure.
    draw.Failure = Refused(TDetailRefusal{TDetailRefusal::TKind::Vanished, {}, {}});
    return draw;
  }
  // An empty or unparsable typed quantity counts as 0. For example, stored 10 and typed 12 goes on
  // to the draw, while stored 10 and typed 10 or 8 returns no ids and no failure.
  if (stored >= PositiveNumber(input.QTY_CT).value_or(0)) return draw;
  int steps = 0;
  // Wraps LastLotStepsSql as a subquery so that its row count, one per step, comes back as
  // RECCOUNT.
  if (!ReadRows(q, "SELECT COUNT(*) AS RECCOUNT FROM (" + LastLotStepsSql(input.ODR_ID, input.DRW_ID) + ")", error,
                [&](const TQuery& row) { steps = ColumnInt(row, "RECCOUNT"); })) {
    draw.Failure = Failed(TSaveOutcome::StatementFailed, error);
    return draw;
  }
  // A line with no lot steps needs no numbers, so SaveStoredDetail gets an empty id list.
  if (steps == 0) return draw;
  TJobIDsResult drawn = generator.GetIDs(database, steps);
  // A short draw counts as a failure too. For example, if 3 steps are asked for and 2 ids come
  // back, the result is DrawFailed and the two ids are discarded.
  if (!drawn.Ok() || drawn.ids.size() != static_cast<size_t>(steps)) {
    draw.Failure = Failed(TSaveOutcome::DrawFailed, drawn.error);
    return draw;
  }
  draw.Ids = std::move(drawn.ids);
  return draw;
}

TSaveResult SaveDetail(TDatabase& database, const TClock& clock, const TJobIDGenerator& generator,
                       const TDetailInput& input, TDetailMode mode) {
  // The check runs before the draw, so refused input uses up no job numbers.
  if (auto error = CheckInputT_ODRDETAIL(input)) return Refused(*error);
  std::vector<std::string> ids;
  if (mode == TDetailMode::Change) {
    TJobNumberDraw draw = DrawJobNumbers(database, generator, input);
    // A draw failure (read error, vanished line or DrawFailed) is returned unchanged.
    if (draw.Failure) return std::move(*draw.Failure);
    ids = std::move(draw.Ids);
  }
  return SaveStoredDetail(database, clock, input, mode, ids);
}

TSaveResult SaveStoredDetail(TDatabase& database, const TClock& clock, const TDetailInput& input, TDetailMode mode,
                             const std::vector<std::string>& ids) {
  TScopedTransaction transaction(database);
  if (!transaction.Begun()) return Failed(TSaveOutcome::StatementFailed, database.GetLastError(), kDetailSubject);
  const TDateTimeEx now = clock.Now();
  TStatements statements;
  // A change maps its refusal through FromRefusal so that a failed read becomes StatementFailed.
  // An added line runs InsertFromInputT_ODRDETAIL, which checks the input again.
  if (mode == TDetailMode::Change) {
    if (auto refusal = UpdateFromInputT_ODRDETAIL(database, input, ids, now, statements))
      return FromRefusal(std::move(*refusal));
  } else if (auto error = InsertFromInputT_ODRDETAIL(input, now, statements)) {
    return Refused(*error);
  }
  TQuery q(&database);
  // The stamps start as OdrDetail and Select, naming the order and the line. MnfInfo is filled in
  // by RunStatements and Order by the status roll-up.
  TOrderStamps stamps{false, true, false, false, true, input.ODR_ID, input.DRW_ID};
  std::string error;
  if (!RunStatements(q, statements, stamps.MnfInfo, error))
    return Failed(TSaveOutcome::StatementFailed, error, kDetailSubject);
  // A new line reopens a finished order as a changed one may move it: the
  // status is rolled up after both.
  TRltFlgControl flags(database, clock);
  TStatusUpdate status(database, clock);
  // If the flag release fails, the status roll-up is skipped by the short circuit. The error is
  // the two texts joined, and one of them may be empty.
  if (!flags.UpdateOdrDetailRTL(input.ODR_ID, -1) || !status.UpdateOrder(input.ODR_ID, -1))
    return Failed(TSaveOutcome::RollUpFailed, flags.ErrorText + status.ErrorText);
  // T_ORDER_CHANGED is stamped only when the roll-up reports that the order's status moved.
  stamps.Order = status.OrderChanged;
  return CommittedWith(database, transaction, std::move(stamps), kDetailSubject);
}

TSaveResult DeleteDetail(TDatabase& database, const TClock& clock, const std::string& odrId,
                         const std::string& drwId) {
  TScopedTransaction transaction(database);
  if (!transaction.Begun()) return Failed(TSaveOutcome::StatementFailed, database.GetLastError());
  TQuery q(&database);
  std::string error;
  // Jobs are counted before the deletes, so T_MNFINFO_CHANGED reflects the jobs the line had.
  const std::optional<int> jobs = JobCount(q, odrId, &drwId, error);
  if (!jobs) return Failed(TSaveOutcome::StatementFailed, error);
  const std::string odr = QuoteSql(odrId), drw = QuoteSql(drwId);
  // The line row is deleted first and its T_MNFDATA rows second. A failure in either reports the
  // query's own last error with no subject.
  for (const char* format : {"DELETE FROM T_ODRDETAIL WHERE (ODR_ID=%s) AND (DRW_ID=%s)",
                             "DELETE FROM T_MNFDATA WHERE (ODR_ID=%s) AND (DRW_ID=%s)"})
    if (!q.ExecuteSQL(Format(format, {odr, drw}))) return Failed(TSaveOutcome::StatementFailed, q.GetLastError());
  // The order's status was rolled up from lines that included this one.
  TStatusUpdate status(database, clock);
  if (!status.UpdateOrder(odrId, -1)) return Failed(TSaveOutcome::RollUpFailed, status.ErrorText);
  // The stamps are: Order only if the status moved, OdrDetail and MnfData always, MnfInfo when
  // jobs existed, and Select with an empty drawing number, which selects the order.
  return CommittedWith(database, transaction, {status.OrderChanged, true, *jobs > 0, true, true, odrId, ""}, "");
}

// No roll-up runs here, so the clock is not needed.
TSaveResult DeleteOrder(TDatabase& database, const TClock& /*clock*/, const std::string& odrId) {
  TScopedTransaction transaction(database);
  if (!transaction.Begun()) return Failed(TSaveOutcome::StatementFailed, database.GetLastError());
  TQuery q(&database);
  std::string error;
  const std::optional<int> jobs = JobCount(q, odrId, nullptr, error);
  if (!jobs) return Failed(TSaveOutcome::StatementFailed, error);
  const std::string odr = QuoteSql(odrId);
  // The T_ORDER row is deleted first, then every T_MNFDATA row of the order.
  for (const char* format : {"DELETE FROM T_ORDER WHERE ODR_ID = %s", "DELETE FROM T_MNFDATA WHERE ODR_ID = %s"})
    if (!q.ExecuteSQL(Format(format, {odr}))) return Failed(TSaveOutcome::StatementFailed, q.GetLastError());
  // Select is false, so PublishStamps writes no selection keys after an order is deleted.
  return CommittedWith(database, transaction, {true, true, *jobs > 0, true, false, "", ""}, "");
}

TMessage SaveMessage(const TReplaceStrings& replace, const TSaveResult& result) {
  switch (result.Outcome) {
    case TSaveOutcome::Committed:
      return {};
    case TSaveOutcome::Refused:
      return RefusalMessage(replace, result.Refusal);
    case TSaveOutcome::StatementFailed:
      return QueryErrorMessage(replace, result.Error, result.Subject);
    case TSaveOutcome::RollUpFailed:
      return RollUpErrorMessage(replace, result.Error);
    case TSaveOutcome::DrawFailed:
      // A failed draw uses the query error box with no subject.
      return QueryErrorMessage(replace, result.Error, "");
  }
  // Reached only for a value outside the listed outcomes, which yields an empty message.
  return {};
}

void ShowSaveResult(TNoteboxCall& box, void* owner, const TReplaceStrings& replace, const TSaveResult& result) {
  // A committed save shows nothing and leaves the box's text untouched.
  if (result.Committed()) return;
  // The box is cleared first so that lines from an earlier message do not carry over into this
  // one.
  box.Clear();
  for (const TMessageLine& line : SaveMessage(replace, result)) box.AddLine(line.Text, line.Color);
  // Refusals go to the information box and every failure to the warning box, both built from the
  // text just added.
  if (result.Outcome == TSaveOutcome::Refused)
    box.InfoMessage(owner, box.GetText(), "", "");
  else
    box.WarnMessage(owner, box.GetText(), "", "");
}

void PublishStamps(const TOrderStamps& stamps, TValStoreCall& store,
                   const std::function<void(const std::string& key)>& publish) {
  // The change keys are published in Keys() order before any selection is written.
  for (const std::string& key : stamps.Keys()) publish(key);
  // The selection keys are written only when Select is set; SelectedDrw may be empty.
  if (!stamps.Select) return;
  store.SetValue("MRL_SELECTED_ODR_ID", stamps.SelectedOdr);
  store.SetValue("MRL_SELECTED_DRW_ID", stamps.SelectedDrw);
}

}  // namespace mirelo::orderentry
