/*
 * Saves one actual. MakeOrderMnf builds the statements from the record, adding order, line and job
 * rows for unplanned work. SaveResult runs those statements in one transaction, rolls statuses up
 * from the lot to the order, and commits. The record carries state between the steps: MakeOrderMnf
 * sets the work number, link and step of unplanned work and marks the rows it creates. SaveResult
 * joins those marks with the roll-up's flags into the stamps the caller writes after the commit.
 */
#include "logic/saveresult.h"

#include <optional>

#include "core/database.h"
#include "core/guid.h"
#include "core/noteboxcall.h"
#include "core/numbertext.h"
#include "core/query.h"
#include "core/scopedtransaction.h"
#include "core/sqlhelpers.h"
#include "model/jobidgenerator.h"
#include "model/statusrollup.h"

namespace mirelo::actuals {

namespace {

// The product and part name given to orders and lines created for unplanned work, passed through
// the replacement strings.
constexpr char kUnplannedName[] = "（予定外作業）";

constexpr char kInsertOrder[] =
    "INSERT INTO T_ORDER (ODR_ID, PR_NM, PAY_DT, BUD_CT, STS_FG, RLT_FG, CR_DT, CR_USR, UD_DT, UD_MOD, UD_FNC, "
    "UD_USR) VALUES(%s, %s, %s, 0, 1, %d, <CR_DT>, <CR_USR>, <UD_DT>, <UD_MOD>, <UD_FNC>, <UD_USR>)";
constexpr char kInsertLine[] =
    "INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, PAY_DT, QTY_CT, IND_FG, STS_FG, RLT_FG, CR_DT, CR_USR, UD_DT, "
    "UD_MOD, UD_FNC, UD_USR) VALUES(%s, %s, %s, %s, %d, 0, 1, %d, <CR_DT>, <CR_USR>, <UD_DT>, <UD_MOD>, <UD_FNC>, "
    "<UD_USR>)";
constexpr char kInsertJob[] =
    "INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID, RES_ID, "
    "ST_TM, ED_TM, DN_FG, SC_FG, STS_FG, RLT_FG, CR_DT, CR_USR, UD_DT, UD_MOD, UD_FNC, UD_USR) VALUES(%s, %s, %d, %d, "
    "%d, %s, %s, %d, %d, NULL, %s, %s, %s, 0, 0, %d, %d, <CR_DT>, <CR_USR>, <UD_DT>, <UD_MOD>, <UD_FNC>, <UD_USR>)";
constexpr char kUpdateJob[] =
    "UPDATE T_MNFINFO SET STS_FG = %d, UD_DT = <UD_DT>, UD_MOD = <UD_MOD>, UD_FNC = <UD_FNC>, UD_USR = <UD_USR> WHERE "
    "(SPC_ID = %s)";
// An actual is found by its work number and start, so changing the start means deleting the old
// row.
constexpr char kDeleteActual[] = "DELETE FROM T_MNFDATA WHERE (SPC_ID = %s) AND (ST_TM = %s)";
constexpr char kInsertActual[] =
    "INSERT INTO T_MNFDATA (SPC_ID, ST_TM, ODR_ID, DRW_ID, RES_ID, ED_TM, MNF_SM, MNF_CT, MNF_TM, RESGRP_ID, REMARK, "
    "MAN_CT, RFL_FG, OUT_FG, STS_FG, CR_DT, CR_USR, UD_DT, UD_MOD, UD_FNC, UD_USR) VALUES(%s, %s, %s, %s, %s, %s, %d, "
    "%d, %d, NULL, %s, 1, 0, 0, %d, <CR_DT>, <CR_USR>, <UD_DT>, <UD_MOD>, <UD_FNC>, <UD_USR>)";

// The due day of unplanned work: the start's day, in the stored form of
// every due date.
std::string DueDay(TDateTimeEx start) { return start.YYYYMMDD() + "0000"; }

// False, with the query's error, when a count cannot be read: the rows
// would otherwise be guessed.
bool AppendOrderRows(TDatabase& database, const TReplaceStrings& replace, const TAuditInfo& audit,
                     std::vector<std::string>& statements, TJissekiData& record, std::string& error) {
  const std::string odr = QuoteSql(record.ODR_ID), drw = QuoteSql(record.DRW_ID);
  // One flag value serves both the new order row and the new line row.
  const int flag = TRltFlgControl::UnplannedFlag(0);
  std::optional<int> n =
      CheckUpdateData(database, Format("SELECT COUNT(*) AS DATA_CNT FROM T_ORDER WHERE (ODR_ID = %s)", {odr}), error);
  if (!n) return false;
  // With no order yet, the order is inserted and n stays 0, so the line insert below runs too; an
  // existing order makes n the count of matching lines.
  if (*n > 0) {
    n = CheckUpdateData(
        database,
        Format("SELECT COUNT(*) AS DATA_CNT FROM T_ODRDETAIL WHERE (ODR_ID = %s) AND (DRW_ID = %s)", {odr, drw}),
        error);
    if (!n) return false;
  } else {
    statements.push_back(FormatAuditSql(
        kInsertOrder, audit, {odr, QuoteSql(replace.Replace(kUnplannedName)), QuoteSql(DueDay(record.ST_TM)), flag}));
    // These marks become order and line stamps after the commit; a failed build clears them.
    record.OrderRowChanged = true;
  }
  if (*n < 1) {
    statements.push_back(FormatAuditSql(kInsertLine, audit,
                                        {odr, drw, QuoteSql(replace.Replace(kUnplannedName)),
                                         QuoteSql(DueDay(record.ST_TM)), record.MNF_CT, flag}));
    record.LineRowChanged = true;
  }
  return true;
}

// The step of a new job: after every step of its lot.
bool PlaceUnplannedJob(TDatabase& database, TJissekiData& record, std::string& error) {
  TQuery q(&database);
  // The new step follows the highest step of the lot's rows with DTL_ID 0. A MNF_ID that does not
  // read as a number counts as -1, so the step becomes 0.
  const std::string sql = Format(
      "SELECT MAX(MNF_ID) AS MNF_ID FROM T_MNFINFO WHERE (ODR_ID = %s) AND (DRW_ID = %s) AND (CNT_ID = %d) AND "
      "(DTL_ID = 0)",
      {QuoteSql(record.ODR_ID), QuoteSql(record.DRW_ID), record.CNT_ID});
  if (!q.OpenRecordSet(sql)) {
    error = q.GetLastError();
    return false;
  }
  // With no row, the record keeps the MNF_ID and DTL_ID it already had.
  if (q.IsEOF()) return true;
  record.MNF_ID = TextToIntDef(q.Fetch("MNF_ID"), -1) + 1;
  record.DTL_ID = 0;
  return true;
}

std::string JobStatement(const TAuditInfo& audit, TJissekiData& record) {
  // A planned job only has its status written.
  if (!record.Unplanned) return FormatAuditSql(kUpdateJob, audit, {record.JobStatus, QuoteSql(record.SPC_ID)});
  // A job without an end is stored as ending at its start.
  const TDateTimeEx end = record.ED_TM.IsEmpty() ? record.ST_TM : record.ED_TM;
  // Building the insert also marks the job row as changed for the stamps.
  record.JobRowChanged = true;
  return FormatAuditSql(
      kInsertJob, audit,
      {QuoteSql(record.ODR_ID), QuoteSql(record.DRW_ID), record.CNT_ID, record.MNF_ID, record.DTL_ID,
       QuoteSql(record.SPC_ID), QuoteSql(record.LNK_ID), record.MNF_CT, record.MNF_TM, QuoteSql(record.RES_ID),
       QuoteSql(record.ST_TM.YYYYMMDDHHNNOrEmpty()), QuoteSql(end.YYYYMMDDHHNNOrEmpty()), record.JobStatus,
       TRltFlgControl::UnplannedFlag(0)});
}

std::string DeleteActual(const TJissekiData& record, TDateTimeEx start) {
  return Format(kDeleteActual, {QuoteSql(record.SPC_ID), QuoteSql(start.YYYYMMDDHHNNOrEmpty())});
}

std::string InsertActual(const TAuditInfo& audit, const TJissekiData& record) {
  return FormatAuditSql(kInsertActual, audit,
                        {QuoteSql(record.SPC_ID), QuoteSql(record.ST_TM.YYYYMMDDHHNNOrEmpty()), QuoteSql(record.ODR_ID),
                         QuoteSql(record.DRW_ID), QuoteSql(record.RES_ID), QuoteSql(record.ED_TM.YYYYMMDDHHNNOrEmpty()),
                         record.MNF_SM, record.MNF_CT, record.MNF_TM, QuoteSql(record.REMARK), record.ResultStatus});
}

// The statements in order; the first failing one ends the run with its
// error text.
bool Execute(TDatabase& database, const std::vector<std::string>& statements, std::string& error) {
  for (const std::string& sql : statements) {
    TQuery q(&database);
    if (!q.ExecuteSQL(sql)) {
      error = q.GetLastError();
      return false;
    }
  }
  return true;
}

// The roll-up of a saved actual: the new job's lot, the line's IND_FG, the
// statuses up to the order.
TRollUpResult RollUp(TDatabase& database, const TClock& clock, const TReplaceStrings& replace,
                     const TJissekiData& record) {
  // The result starts as a success with no stamps, so a planned job skips the lot roll-up.
  TRollUpResult result{true, {}, {}};
  if (record.Unplanned) {
    result = RollUpLot(database, clock, replace, record.ODR_ID, record.DRW_ID, record.CNT_ID);
    if (!result.Ok) return result;
  }
  TRltFlgControl flags(database, clock);
  if (!flags.UpdateOrderIND(record.ODR_ID, record.DRW_ID)) {
    // Builds the error in the roll-up message form: the error text in red, a blank line, then the
    // replaced notice.
    return {false, {}, {{flags.ErrorText, TNoteboxCall::clRed}, {"", TNoteboxCall::clBlack},
                        {replace.Replace("エラーが発生しました。"), TNoteboxCall::clBlack}}};
  }
  result.Stamps.OdrDetail = result.Stamps.OdrDetail || flags.OdrDetailChanged;
  TRollUpResult order = RollUpOrder(database, clock, replace, record.ODR_ID);
  // The order roll-up's Ok and Message decide the result, which carries the stamps of every step.
  order.Stamps |= result.Stamps;
  return order;
}

}  // namespace

bool MakeOrderMnf(TDatabase& database, const TClock& clock, const TReplaceStrings& replace,
                  std::vector<std::string>& statements, TJissekiData& record, TMessage& message) {
  const TAuditInfo audit = TAuditInfo::Make("TFrmMain::MakeOrderMnf", "MainUnit", clock.Now());
  std::vector<std::string> own;
  // Clearing the row marks on failure keeps a build that failed from stamping rows it never wrote.
  auto fail = [&](const std::string& error) {
    message = QueryErrorMessage(replace, error, "");
    record.OrderRowChanged = record.LineRowChanged = false;
    return false;
  };
  std::string error;
  if (!AppendOrderRows(database, replace, audit, own, record, error)) return fail(error);
  if (record.Unplanned) {
    if (!PlaceUnplannedJob(database, record, error)) return fail(error);
    // The work number is requested only after the step is placed and the count queries succeed,
    // and each unplanned job gets a fresh link GUID.
    const TJobIDResult id = TJobIDGenerator(clock).GetID(database);
    if (!id.Ok()) return fail(id.error);
    record.SPC_ID = id.id;
    record.LNK_ID = NewGuidText();
  }
  own.push_back(JobStatement(audit, record));
  // A correction first deletes the actual at its old start. Then any actual at the new start is
  // deleted, so the insert cannot meet a row with the same work number and start.
  if (record.Correction) own.push_back(DeleteActual(record, record.PreviousStart));
  own.push_back(DeleteActual(record, record.ST_TM));
  own.push_back(InsertActual(audit, record));
  // The caller's list grows only when every statement was built; on failure it is left as it was.
  statements.insert(statements.end(), own.begin(), own.end());
  return true;
}

TSaveResult SaveResult(TDatabase& database, const TClock& clock, const TReplaceStrings& replace,
                       TJissekiData& record) {
  TSaveResult result;
  std::vector<std::string> statements;
  // A failed build returns before any transaction is started.
  if (!MakeOrderMnf(database, clock, replace, statements, record, result.Message)) return result;
  TScopedTransaction trans(database);
  std::string error;
  if (!trans.Begun()) {
    result.Message = QueryErrorMessage(replace, database.GetLastError(), "");
    return result;
  }
  // Each return from here to the commit leaves without calling Commit.
  if (!Execute(database, statements, error)) {
    result.Message = QueryErrorMessage(replace, error, "");
    return result;
  }
  // The roll-up runs in the same transaction after the statements, so it sees the new job, line
  // and actual.
  const TRollUpResult rollUp = RollUp(database, clock, replace, record);
  if (!rollUp.Ok) {
    result.Message = rollUp.Message;
    return result;
  }
  if (!trans.Commit()) {
    result.Message = QueryErrorMessage(replace, database.GetLastError(), "");
    return result;
  }
  result.Ok = true;
  result.Stamps = rollUp.Stamps;
  // Rows that MakeOrderMnf created add the order and line stamps even when the roll-up changed
  // nothing.
  result.Stamps.Order = result.Stamps.Order || record.OrderRowChanged;
  result.Stamps.OdrDetail = result.Stamps.OdrDetail || record.LineRowChanged;
  // Every save writes the job's status.
  result.Stamps.MnfInfo = true;
  // Every save deletes and inserts an actual, so T_MNFDATA is always stamped.
  result.Stamps.MnfData = true;
  return result;
}

}  // namespace mirelo::actuals
