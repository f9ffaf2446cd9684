/*
 * Deletes one stored actual, and whatever that leaves empty, inside one transaction. TDeletion
 * removes the actual by work number and previous start. If other actuals of the work remain, it
 * commits. Otherwise a planned job is reset to not started, or an unplanned job is deleted, and
 * then its order line and order too when they are left empty, with status roll-ups in between.
 * Each step marks changed tables in outcome_.Stamps and the record's Job/Line/OrderRowChanged
 * flags. Any failure stores a message and returns, and the uncommitted guard rolls back.
 * DeleteQuestion and ApplyDeletion handle the confirmation text and the grid row.
 */
#include "logic/deleteresult.h"

#include <optional>

#include "core/database.h"
#include "core/noteboxcall.h"
#include "core/query.h"
#include "core/readrows.h"
#include "core/scopedtransaction.h"
#include "core/sqlhelpers.h"
#include "model/statusrollup.h"

namespace mirelo::actuals {

namespace {

// %s takes values already quoted by QuoteSql, so the formats add no quotes of their own.
constexpr char kDeleteActual[] = "DELETE FROM T_MNFDATA WHERE (SPC_ID = %s) AND (ST_TM = %s)";
constexpr char kCountActuals[] =
    "SELECT COUNT(*) AS DATA_CNT FROM T_MNFDATA WHERE (ODR_ID = %s) AND (DRW_ID = %s) AND (SPC_ID = %s)";
constexpr char kJobFlag[] = "SELECT RLT_FG FROM T_MNFINFO WHERE (ODR_ID = %s) AND (DRW_ID = %s) AND (SPC_ID = %s)";
// The <UD_…> fields are filled by FormatAuditSql from the audit info; the %s fields are filled by
// the work key.
constexpr char kResetJob[] =
    "UPDATE T_MNFINFO SET STS_FG = 0, UD_DT = <UD_DT>, UD_MOD = <UD_MOD>, UD_FNC = <UD_FNC>, UD_USR = <UD_USR> "
    "WHERE (ODR_ID = %s) AND (DRW_ID = %s) AND (SPC_ID = %s)";
constexpr char kJob[] = "SELECT * FROM T_MNFINFO WHERE (ODR_ID = %s) AND (DRW_ID = %s) AND (SPC_ID = %s)";
constexpr char kDeleteJob[] = "DELETE FROM T_MNFINFO WHERE (ODR_ID = %s) AND (DRW_ID = %s) AND (SPC_ID = %s)";
constexpr char kCountLineJobs[] = "SELECT COUNT(*) AS DATA_CNT FROM T_MNFINFO WHERE (ODR_ID = %s) AND (DRW_ID = %s)";
constexpr char kLineFlag[] = "SELECT RLT_FG FROM T_ODRDETAIL WHERE (ODR_ID = %s) AND (DRW_ID = %s)";
constexpr char kDeleteLine[] = "DELETE FROM T_ODRDETAIL WHERE (ODR_ID = %s) AND (DRW_ID = %s)";
constexpr char kCountLines[] = "SELECT COUNT(*) AS DATA_CNT FROM T_ODRDETAIL WHERE (ODR_ID = %s)";
constexpr char kOrderFlag[] = "SELECT RLT_FG FROM T_ORDER WHERE (ODR_ID = %s)";
constexpr char kDeleteOrder[] = "DELETE FROM T_ORDER WHERE (ODR_ID = %s)";

// The function and unit names that ResetJob writes into the audit columns.
constexpr char kFunction[] = "TFrmMain::DeleteResult";
constexpr char kSourceUnit[] = "mainunit";

// One deletion in its transaction. Every step answers false after it has
// prepared the message; the guard then rolls everything back.
class TDeletion {
 public:
  TDeletion(TDatabase& database, const TClock& clock, const TReplaceStrings& replace, TJissekiData& request)
      : database_(database),
        clock_(clock),
        replace_(replace),
        r_(request),
        odrId_(QuoteSql(request.ODR_ID)),
        drwId_(QuoteSql(request.DRW_ID)),
        spcId_(QuoteSql(request.SPC_ID)),
        transaction_(database) {}

  TDeleteOutcome Run() {
    // Cleared first, so a reused record reports only this run's changes.
    r_.JobRowChanged = r_.LineRowChanged = r_.OrderRowChanged = false;
    TDeleteOutcome outcome = Steps();
    // Rolled back: no row went.
    if (!outcome.Ok) r_.JobRowChanged = r_.LineRowChanged = r_.OrderRowChanged = false;
    return outcome;
  }

 private:
  TDeleteOutcome Steps() {
    if (!transaction_.Begun()) return Fail(database_.GetLastError());
    // The previous start of the actual is its key together with SPC_ID; an unset start gives an
    // empty quoted value.
    const std::string start = QuoteSql(r_.PreviousStart.YYYYMMDDHHNNOrEmpty());
    if (!Execute(kDeleteActual, {spcId_, start})) return outcome_;
    outcome_.Stamps.MnfData = true;
    std::optional<int> left = Count(kCountActuals, WorkKey());
    if (!left) return outcome_;
    // If a work had two actuals and one is deleted, 1 is left, so the run commits with only the
    // MnfData stamp.
    if (*left > 0) return Commit();
    std::optional<int> flag = ReadInt(kJobFlag, WorkKey(), "RLT_FG");
    if (!flag) return outcome_;
    // A clear RLT_UNPLANNED bit keeps the planned job and resets it; a set bit deletes the job.
    if ((*flag & RLT_UNPLANNED) == 0) return ResetJob();
    return DeleteJob();
  }

  // The arguments refer to the quoted texts held by the object.
  std::vector<FmtArg> WorkKey() const { return {odrId_, drwId_, spcId_}; }
  std::vector<FmtArg> LineKey() const { return {odrId_, drwId_}; }
  std::vector<FmtArg> OrderKey() const { return {odrId_}; }

  // A planned job without actuals is not started.
  TDeleteOutcome ResetJob() {
    const TAuditInfo audit = TAuditInfo::Make(kFunction, kSourceUnit, clock_.Now());
    if (!Execute(FormatAuditSql(kResetJob, audit, WorkKey()))) return outcome_;
    outcome_.Stamps.MnfInfo = true;
    if (!RollUp(RollUpOrder(database_, clock_, replace_, r_.ODR_ID))) return outcome_;
    return Commit();
  }

  // A job of unplanned work goes, and the order line and the order made for
  // it when nothing is left on them.
  TDeleteOutcome DeleteJob() {
    // CNT_ID is read before the job row goes, because the lot roll-up needs it afterwards. A
    // missing row gives 0.
    std::optional<int> lot = ReadInt(kJob, WorkKey(), "CNT_ID");
    if (!lot) return outcome_;
    if (!Execute(kDeleteJob, WorkKey())) return outcome_;
    outcome_.Stamps.MnfInfo = true;
    r_.JobRowChanged = true;
    // On false, the failing query has already stored its message.
    if (!DeleteEmptyLine()) return outcome_;
    if (!RollUp(RollUpLot(database_, clock_, replace_, r_.ODR_ID, r_.DRW_ID, *lot))) return outcome_;
    // IND_FG says whether the line's remaining jobs are all released.
    if (!r_.LineRowChanged && !UpdateLineIND()) return outcome_;
    if (!RollUp(RollUpOrder(database_, clock_, replace_, r_.ODR_ID))) return outcome_;
    return Commit();
  }

  // Returns true when nothing needs deleting. The line is removed only when it has no jobs left
  // and its RLT_FG is at least 1; flag 0 keeps it.
  bool DeleteEmptyLine() {
    std::optional<int> n = Count(kCountLineJobs, LineKey());
    if (!n) return false;
    if (*n > 0) return true;
    std::optional<int> flag = ReadInt(kLineFlag, LineKey(), "RLT_FG");
    if (!flag) return false;
    if (*flag < 1) return true;
    if (!Execute(kDeleteLine, LineKey())) return false;
    outcome_.Stamps.OdrDetail = true;
    r_.LineRowChanged = true;
    return DeleteEmptyOrder();
  }

  // Same rule one level up: the order goes only when it has no lines left and its RLT_FG is at
  // least 1.
  bool DeleteEmptyOrder() {
    std::optional<int> n = Count(kCountLines, OrderKey());
    if (!n) return false;
    if (*n > 0) return true;
    std::optional<int> flag = ReadInt(kOrderFlag, OrderKey(), "RLT_FG");
    if (!flag) return false;
    if (*flag < 1) return true;
    if (!Execute(kDeleteOrder, OrderKey())) return false;
    outcome_.Stamps.Order = true;
    r_.OrderRowChanged = true;
    return true;
  }

  bool UpdateLineIND() {
    TRltFlgControl flags(database_, clock_);
    if (!flags.UpdateOrderIND(r_.ODR_ID, r_.DRW_ID)) {
      outcome_.Message = RollUpErrorMessage(replace_, flags.ErrorText);
      return false;
    }
    // OR keeps a true stamp from an earlier line deletion.
    outcome_.Stamps.OdrDetail = outcome_.Stamps.OdrDetail || flags.OdrDetailChanged;
    return true;
  }

  bool RollUp(const TRollUpResult& step) {
    if (!step.Ok) {
      outcome_.Message = step.Message;
      return false;
    }
    // Merges the roll-up's changed tables into the stamps already gathered.
    outcome_.Stamps |= step.Stamps;
    return true;
  }

  bool Execute(const std::string& format, const std::vector<FmtArg>& args) { return Execute(Format(format, args)); }
  bool Execute(const std::string& sql) {
    TQuery q(&database_);
    if (q.ExecuteSQL(sql)) return true;
    // The returned outcome is dropped; the message stays in outcome_ for the caller's early
    // return.
    Fail(q.GetLastError());
    return false;
  }

  std::optional<int> Count(const char* format, const std::vector<FmtArg>& args) {
    std::string error;
    // nullopt comes with the error text, which Fail turns into the message.
    std::optional<int> n = CheckUpdateData(database_, Format(format, args), error);
    if (!n) Fail(error);
    return n;
  }

  // The column of the first row as a whole number, 0 without a row or value.
  std::optional<int> ReadInt(const char* format, const std::vector<FmtArg>& args, const char* column) {
    TQuery q(&database_);
    if (!q.OpenRecordSet(Format(format, args))) {
      Fail(q.GetLastError());
      return std::nullopt;
    }
    return q.IsEOF() ? 0 : ColumnInt(q, column);
  }

  TDeleteOutcome Commit() {
    // A failed commit leaves Ok false, with the database's error as the message.
    if (!transaction_.Commit()) return Fail(database_.GetLastError());
    outcome_.Ok = true;
    return outcome_;
  }

  TDeleteOutcome Fail(const std::string& error) {
    outcome_.Message = QueryErrorMessage(replace_, error, "");
    return outcome_;
  }

  TDatabase& database_;
  const TClock& clock_;
  const TReplaceStrings& replace_;
  TJissekiData& r_;
  const std::string odrId_, drwId_, spcId_;
  TScopedTransaction transaction_;
  TDeleteOutcome outcome_;
};

}  // namespace

TDeleteOutcome DeleteResult(TDatabase& database, const TClock& clock, const TReplaceStrings& replace,
                            TJissekiData& record) {
  // The temporary lives until Run returns, and its uncommitted guard is destroyed with it.
  return TDeletion(database, clock, replace, record).Run();
}

TMessage DeleteQuestion(const TReplaceStrings& replace, const TJissekiData& record, const TResultData& result) {
  const int32_t red = TNoteboxCall::clRed;
  // Four red lines naming order, drawing, resource and start, then the question in black.
  return {{replace.Replace("受注番号 : ") + record.ODR_ID, red},
          {replace.Replace("図面番号 : ") + record.DRW_ID, red},
          {replace.Replace("リソース : ") + result.RES_ID, red},
          {replace.Replace("作業開始日時 : ") + result.ST_TM.FormatStringOrEmpty("yyyy'/'mm'/'dd hh:nn"), red},
          {replace.Replace("の実績を削除します。よろしいですか？"), TNoteboxCall::clBlack}};
}

void ApplyDeletion(TDrwData& row, const TJissekiData& record) {
  // A deleted line removes the whole row. Otherwise only a deleted job drops its work, and the row
  // goes when no works remain. A reset job or a lone deleted actual leaves the row as it is.
  if (record.LineRowChanged) {
    row.Removed = true;
    return;
  }
  if (!record.JobRowChanged) return;
  std::erase_if(row.Works, [&](const std::unique_ptr<TSpcData>& work) { return work->SPC_ID == record.SPC_ID; });
  row.Removed = row.Works.empty();
}

}  // namespace mirelo::actuals
