/*
 * Wraps TQuery so that every failed statement returns false with a reason in the caller's error
 * text, using a fixed fallback when the library gives none. CountThenUpdate runs a count and sends
 * the paired UPDATE only when rows match, raising the caller's changed flag. TRltFlgControl and
 * TStatusUpdate fill the actualsql templates with quoted ids and flag values, and stamp each
 * update through TAuditInfo and the clock. TStatusUpdate::UpdateOrder runs the four-argument
 * UpdateOdrDetail for each line, folding the results into a low and a high value before merging
 * them for the order. UpdateOrders repeats UpdateOrder and gathers the flags.
 */
#include "model/statusrollup.h"

#include <algorithm>

#include "core/database.h"
#include "core/numbertext.h"
#include "core/query.h"
#include "core/readrows.h"
#include "core/sqlhelpers.h"
#include "model/actualsql.h"

namespace mirelo {

using namespace actualsql;

namespace {

// Passed to TAuditInfo::Make as the source unit of every update this file writes.
const char kSourceUnit[] = "stsclasses";
// For a failed statement whose library gave no text (an unbound entry
// point), and for a count query without a row: the caller shows ErrorText,
// and an empty one would read as no error at all.
const char kNoReason[] = "データベースの処理に失敗しました。";

std::string ErrorOf(const TQuery& q) {
  std::string error = q.GetLastError();
  return error.empty() ? std::string(kNoReason) : error;
}

// On success q holds the open record set, and the caller reads its rows from q.
bool Open(TQuery& q, const std::string& sql, std::string& error) {
  if (q.OpenRecordSet(sql)) return true;
  error = ErrorOf(q);
  return false;
}

// A fresh TQuery serves each statement and is released on return.
bool Execute(TDatabase& database, const std::string& sql, std::string& error) {
  TQuery q(&database);
  if (q.ExecuteSQL(sql)) return true;
  error = ErrorOf(q);
  return false;
}

// A count that must give a row.
bool ReadCount(TDatabase& database, const std::string& sql, int& count, std::string& error) {
  // No value means `error` is already set. The -1 for a missing row is turned into a failure here
  // with kNoReason.
  std::optional<int> n = CheckUpdateData(database, sql, error);
  if (!n) return false;
  if (*n < 0) {
    error = kNoReason;
    return false;
  }
  count = *n;
  return true;
}

// Sends `update` only when `count` finds rows that it would change, so that
// `changed` tells whether anything was to be written.
bool CountThenUpdate(TDatabase& database, const std::string& count, const std::string& update, bool& changed,
                     std::string& error) {
  std::optional<int> n = CheckUpdateData(database, count, error);
  if (!n) return false;
  // A count of 0, or -1 when there is no row, returns true and leaves `changed` alone. `changed`
  // is set before the UPDATE is sent, so it stays true when Execute fails.
  if (*n < 1) return true;
  changed = true;
  return Execute(database, update, error);
}

}  // namespace

std::optional<int> CheckUpdateData(TDatabase& database, const std::string& sql, std::string& error) {
  TQuery q(&database);
  if (!Open(q, sql, error)) return std::nullopt;
  // The -1 lets callers tell an empty result apart from a count of 0.
  if (q.IsEOF()) return -1;
  return ColumnInt(q, "DATA_CNT");
}

int DebugMessage(std::string_view, std::string_view, int) { return 1; }

// ---- TRltFlgControl

TRltFlgControl::TRltFlgControl(TDatabase& database, const TClock& clock) : database_(database), clock_(clock) {}

bool TRltFlgControl::UpdateMnfInfoRTL(const TInfoKey& key) {
  OdrDetailChanged = MnfInfoChanged = false;
  ErrorText.clear();
  const std::string odr = QuoteSql(key.ODR_ID), drw = QuoteSql(key.DRW_ID);
  const int cnt = key.CNT_ID, none = NoFlag();
  TQuery q(&database_);
  // The flagged values passed are UnplannedFlag(0)=1, DeficientFlag(0)=2 and DeficientFlag(1)=3,
  // which are exactly the values that count as flagged.
  const std::string first = Format(
      kFirstFlaggedJob, {odr, drw, cnt, UnplannedFlag(none), DeficientFlag(none), DeficientFlag(UnplannedFlag(none))});
  if (!Open(q, first, ErrorText)) return false;
  // One audit stamp serves whichever of the two updates is sent.
  const TAuditInfo audit = TAuditInfo::Make("TRltFlgControl::UpdateMnfInfoRTL", kSourceUnit, clock_.Now());
  // With no flagged job in the lot, the lot-wide count and release run instead of the ones bounded
  // by a step.
  if (q.IsEOF()) {
    return CountThenUpdate(database_, Format(kCountHeldInLot, {odr, drw, cnt, none}),
                           FormatAuditSql(kReleaseLot, audit, {none, odr, drw, cnt, none}), MnfInfoChanged, ErrorText);
  }
  // These are the step and part numbers of the first flagged job, which bound the release.
  const int m = ColumnInt(q, "MNF_ID"), d = ColumnInt(q, "DTL_ID");
  return CountThenUpdate(database_, Format(kCountHeldBefore, {odr, drw, cnt, m, m, d, none}),
                         FormatAuditSql(kReleaseBefore, audit, {none, odr, drw, cnt, m, m, d, none}), MnfInfoChanged,
                         ErrorText);
}

bool TRltFlgControl::UpdateOrderIND(std::string_view odrId, std::string_view drwId) {
  OdrDetailChanged = MnfInfoChanged = false;
  ErrorText.clear();
  const std::string odr = QuoteSql(odrId), drw = QuoteSql(drwId);
  int jobs = 0;
  if (!ReadCount(database_, Format(kCountLineJobs, {odr, drw}), jobs, ErrorText)) return false;
  // A line without jobs keeps 0. For example, 5 jobs with none flagged give IND_CREATED, while 5
  // jobs with 1 flagged give 0.
  int ind = IND_NOT_CREATED;
  if (jobs > 0) {
    const int none = NoFlag();
    int flagged = 0;
    const std::string count = Format(
        kCountLineFlagged, {odr, drw, UnplannedFlag(none), DeficientFlag(none), DeficientFlag(UnplannedFlag(none))});
    if (!ReadCount(database_, count, flagged, ErrorText)) return false;
    ind = flagged <= 0 ? IND_CREATED : IND_NOT_CREATED;
  }
  const TAuditInfo audit = TAuditInfo::Make("TRltFlgControl::UpdateOrderIND", kSourceUnit, clock_.Now());
  // `ind` is passed to the count, and is both set and compared in the update, so nothing is
  // written when the line already holds it.
  return CountThenUpdate(database_, Format(kCountOtherInd, {odr, drw, ind}),
                         FormatAuditSql(kUpdateInd, audit, {ind, odr, drw, ind}), OdrDetailChanged, ErrorText);
}

bool TRltFlgControl::UpdateOdrDetailRTL(std::string_view odrId, int orderFlag) {
  OdrDetailChanged = MnfInfoChanged = false;
  ErrorText.clear();
  const std::string odr = QuoteSql(odrId);
  int flag = orderFlag;
  if (flag < 0) {
    TQuery q(&database_);
    if (!Open(q, Format(kOrderFlag, {odr}), ErrorText)) return false;
    // When no order row is found, `flag` stays negative and the next line returns true without
    // writing.
    if (!q.IsEOF()) flag = ColumnInt(q, "RLT_FG");
  }
  // For example, 3 or 1 stops here, while 4 or 0 goes on to release held lines.
  if (flag < 0 || (flag & RLT_UNPLANNED) != 0) return true;
  // held = NoDeficiencyFlag(0) = 4, so only lines holding 4 are set to 0.
  const int held = NoDeficiencyFlag(NoFlag()), none = NoFlag();
  const TAuditInfo audit = TAuditInfo::Make("TRltFlgControl::UpdateOdrDetailRTL", kSourceUnit, clock_.Now());
  return CountThenUpdate(database_, Format(kCountLinesFlagged, {odr, held}),
                         FormatAuditSql(kUpdateLinesFlag, audit, {none, odr, held}), OdrDetailChanged, ErrorText);
}

bool TRltFlgControl::SetMnfInfoRTL() {
  OdrDetailChanged = MnfInfoChanged = false;
  ErrorText.clear();
  // The record sets are read whole when they open, so updating the table
  // while walking them is safe.
  TQuery orphans(&database_);
  if (!Open(orphans, "SELECT * FROM T_MNFINFO WHERE RESGRP_ID NOT IN (SELECT RESGRP_ID FROM M_RESGROUP)",
            ErrorText))
    return false;
  // DeficientFlag keeps the other bits, so 4 becomes 2 and 1 becomes 3.
  for (; !orphans.IsEOF(); orphans.MoveNext()) {
    const TAuditInfo audit = TAuditInfo::Make("TRltFlgControl::SetMnfInfoRTL", kSourceUnit, clock_.Now());
    const std::string sql = FormatAuditSql(
        "UPDATE T_MNFINFO SET RESGRP_ID = NULL, RLT_FG = %d, UD_DT = <UD_DT>, UD_MOD = <UD_MOD>, UD_FNC = <UD_FNC>, "
        "UD_USR = <UD_USR> WHERE (SPC_ID = %s)",
        audit, {DeficientFlag(ColumnInt(orphans, "RLT_FG")), QuoteSql(orphans.Fetch("SPC_ID"))});
    if (!Execute(database_, sql, ErrorText)) return false;
    MnfInfoChanged = true;
  }
  TQuery jobs(&database_);
  if (!Open(jobs,
            "SELECT ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, RLT_FG FROM T_MNFINFO WHERE (SPC_ID IN (SELECT SPC_ID "
            "FROM T_MNFINFO WHERE RESGRP_ID IS NULL))",
            ErrorText))
    return false;
  // For each job without a group, its lot's later steps are read fresh, so they reflect updates
  // made for earlier jobs in this walk.
  for (; !jobs.IsEOF(); jobs.MoveNext()) {
    const std::string odr = QuoteSql(jobs.Fetch("ODR_ID")), drw = QuoteSql(jobs.Fetch("DRW_ID"));
    const int cnt = ColumnInt(jobs, "CNT_ID"), mnf = ColumnInt(jobs, "MNF_ID"), dtl = ColumnInt(jobs, "DTL_ID");
    TQuery later(&database_);
    if (!Open(later,
              Format("SELECT ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, RLT_FG FROM T_MNFINFO WHERE (ODR_ID = %s) AND "
                     "(DRW_ID = %s) AND (CNT_ID = %d) AND ((MNF_ID > %d) OR ((MNF_ID = %d) AND (DTL_ID > %d)))",
                     {odr, drw, cnt, mnf, mnf, dtl}),
              ErrorText))
      return false;
    for (; !later.IsEOF(); later.MoveNext()) {
      const int flag = ColumnInt(later, "RLT_FG");
      // Jobs holding 1, 2 or 3 are skipped. NoDeficiencyFlag turns 0 into 4 and leaves 4 at 4, so
      // a step reached from two groupless jobs ends with the same value.
      if ((flag & (RLT_UNPLANNED | RLT_DEFICIENT)) != 0) continue;
      // Each update takes a new audit stamp from the clock.
      const TAuditInfo audit = TAuditInfo::Make("TRltFlgControl::SetMnfInfoRTL", kSourceUnit, clock_.Now());
      const std::string sql = FormatAuditSql(
          "UPDATE T_MNFINFO SET RLT_FG = %d, UD_DT = <UD_DT>, UD_MOD = <UD_MOD>, UD_FNC = <UD_FNC>, UD_USR = "
          "<UD_USR> WHERE (ODR_ID = %s) AND (DRW_ID = %s) AND (CNT_ID = %d) AND (MNF_ID = %d) AND (DTL_ID = %d)",
          audit,
          {NoDeficiencyFlag(flag), odr, drw, ColumnInt(later, "CNT_ID"), ColumnInt(later, "MNF_ID"),
           ColumnInt(later, "DTL_ID")});
      if (!Execute(database_, sql, ErrorText)) return false;
      MnfInfoChanged = true;
    }
  }
  return true;
}

// ---- TStatusUpdate

TStatusUpdate::TStatusUpdate(TDatabase& database, const TClock& clock) : database_(database), clock_(clock) {}

bool TStatusUpdate::UpdateOdrDetail(std::string_view odrId, std::string_view drwId, int& status, int stored) {
  // Zeroed first, so a failing call leaves the caller with 0. For example, job statuses from 0 up
  // to 2 merge to 1, and 2 up to 2 merge to 2.
  status = 0;
  const std::string odr = QuoteSql(odrId), drw = QuoteSql(drwId);
  TQuery q(&database_);
  if (!Open(q, Format(kLineJobStatus, {odr, drw}), ErrorText)) return false;
  // MIN and MAX of no rows are NULL, read as 0: a line without jobs is 0.
  status = MergeStatus(ColumnInt(q, "L_STS_FG"), ColumnInt(q, "H_STS_FG"));
  // Flags and ErrorText are not cleared here. OdrDetailChanged accumulates across UpdateOrder's
  // lines.
  if (status == stored) return true;
  OdrDetailChanged = true;
  const TAuditInfo audit = TAuditInfo::Make("TStatusUpdate::UpdateOdrDetail", kSourceUnit, clock_.Now());
  return Execute(database_, FormatAuditSql(kUpdateLineStatus, audit, {status, odr, drw}), ErrorText);
}

bool TStatusUpdate::UpdateOdrDetail(std::string_view odrId, std::string_view drwId) {
  OrderChanged = OdrDetailChanged = false;
  ErrorText.clear();
  const std::string odr = QuoteSql(odrId), drw = QuoteSql(drwId);
  const TAuditInfo audit = TAuditInfo::Make("TStatusUpdate::UpdateOdrDetail", kSourceUnit, clock_.Now());
  TQuery q(&database_);
  // Aggregates always give a row; without jobs every value is NULL, read as
  // 0 on both sides, so the line is left as it is.
  if (!Open(q, Format(kJoinedLineStatus, {odr, drw}), ErrorText)) return false;
  const int line = MergeStatus(ColumnInt(q, "IL_STS_FG"), ColumnInt(q, "IH_STS_FG"));
  if (line != ColumnInt(q, "D_STS_FG")) {
    OdrDetailChanged = true;
    if (!Execute(database_, FormatAuditSql(kUpdateLineStatus, audit, {line, odr, drw}), ErrorText)) return false;
  }
  // q is reopened for the order query, which replaces the line record set already read.
  if (!Open(q, Format(kJoinedOrderStatus, {odr}), ErrorText)) return false;
  // The order row must exist, unlike in UpdateOrder, where a missing row is accepted.
  if (q.IsEOF()) {
    ErrorText = kNoReason;
    return false;
  }
  const int order = MergeStatus(ColumnInt(q, "DL_STS_FG"), ColumnInt(q, "DH_STS_FG"));
  if (order == ColumnInt(q, "O_STS_FG")) return true;
  OrderChanged = true;
  return Execute(database_, FormatAuditSql(kUpdateOrderStatus, audit, {order, odr}), ErrorText);
}

bool TStatusUpdate::UpdateOrder(std::string_view odrId, int stored) {
  OrderChanged = OdrDetailChanged = false;
  ErrorText.clear();
  const std::string odr = QuoteSql(odrId);
  TQuery lines(&database_);
  // Starting low above high marks "no lines seen". For example, lines at 0 and 2 give low 0 and
  // high 2, which merge to 1.
  int low = 2, high = 0;
  const bool linesDone = ReadRows(lines, Format(kOrderLines, {odr}), ErrorText, [&](const TQuery& line) {
    int status = 0;
    // Any failure in the nested call stops the walk, and ErrorText already holds its reason.
    if (!UpdateOdrDetail(odrId, line.Fetch("DRW_ID"), status, ColumnInt(line, "STS_FG"))) return false;
    low = std::min(low, status);
    high = std::max(high, status);
    return true;
  });
  if (!linesDone) {
    // ReadRows may report failure without setting a text, so the fallback keeps the caller from
    // seeing an empty reason.
    if (ErrorText.empty()) ErrorText = kNoReason;
    return false;
  }
  const int status = low > high ? 0 : MergeStatus(low, high);
  if (stored < 0) {
    TQuery q(&database_);
    if (!Open(q, Format(kOrderStatus, {odr}), ErrorText)) return false;
    // A missing order row is not written. Line updates already sent remain and are reported by
    // OdrDetailChanged.
    if (q.IsEOF()) return true;
    stored = ColumnInt(q, "STS_FG");
  }
  if (status == stored) return true;
  OrderChanged = true;
  const TAuditInfo audit = TAuditInfo::Make("TStatusUpdate::UpdateOrder", kSourceUnit, clock_.Now());
  return Execute(database_, FormatAuditSql(kUpdateOrderStatus, audit, {status, odr}), ErrorText);
}

bool TStatusUpdate::UpdateOrders(const std::vector<std::string>& orders) {
  bool orderChanged = false, detailChanged = false, ok = true;
  ErrorText.clear();
  for (const std::string& id : orders) {
    // UpdateOrder clears both flags on each call, so the run's flags are gathered in locals and
    // restored after the loop.
    ok = UpdateOrder(id, -1);
    orderChanged = orderChanged || OrderChanged;
    detailChanged = detailChanged || OdrDetailChanged;
    if (!ok) break;
  }
  OrderChanged = orderChanged;
  OdrDetailChanged = detailChanged;
  return ok;
}

}  // namespace mirelo
