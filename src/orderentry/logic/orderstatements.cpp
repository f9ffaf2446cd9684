/*
 * Builds the INSERT and UPDATE texts for orders and order lines. Each builder runs its input check
 * first and, only if the check passes, appends statements to `out`. Numbers pass through NumberSql
 * and dates through DateSql. The audit columns are filled from a TAuditInfo made from the
 * builder's function name, kSourceUnit and `now`.
 */
#include "logic/orderstatements.h"

#include "core/sqlhelpers.h"
#include "model/entrytexts.h"
#include "model/statusrollup.h"

namespace mirelo::orderentry {

namespace {

// A checked number as SQL: its integer in decimal, NULL for an empty
// optional field.
std::string NumberSql(const std::string& text) {
  // For example, "12" gives 12 and an empty field gives NULL; no quotes are added, so the number
  // goes in as a literal.
  const std::optional<int32_t> value = PositiveNumber(text);
  return value ? std::to_string(*value) : "NULL";
}

// The stored form of the date is always quoted, unlike the numbers.
std::string DateSql(const std::string& text) { return QuoteSql(StorageDate(text)); }

TAuditInfo Audit(const char* function, TDateTimeEx now) { return TAuditInfo::Make(function, kSourceUnit, now); }

}  // namespace

std::optional<TInputError> InsertFromInputT_ORDER(const TOrderInput& input, TDateTimeEx now, TStatements& out) {
  if (auto error = CheckInputT_ORDER(input)) return error;
  // FormatAuditSql fills the %s and %d slots in order and the <CR_DT> to <UD_USR> placeholders
  // from the audit info. STS_FG goes in as the literal 0.
  out.push_back({FormatAuditSql(
      "INSERT INTO T_ORDER(ODR_ID, PR_NM, PAY_DT, BUD_CT, CST_NM, INC_DT, QTY_CT, AMT_CT, STS_FG, REMARK, CR_DT, "
      "CR_USR, UD_DT, UD_MOD, UD_FNC, UD_USR) VALUES (%s, %s, %s, %s, %s, %s, %s, %s, %d, %s, <CR_DT>, <CR_USR>, "
      "<UD_DT>, <UD_MOD>, <UD_FNC>, <UD_USR>)",
      Audit("TFrmMain::InsertFromInputT_ORDER", now),
      {QuoteSql(input.ODR_ID), QuoteSql(input.PR_NM), DateSql(input.PAY_DT), NumberSql(RemoveCommas(input.BUD_CT)),
       QuoteSql(input.CST_NM), DateSql(input.INC_DT), NumberSql(input.QTY_CT), NumberSql(RemoveCommas(input.AMT_CT)),
       0, QuoteSql(input.REMARK)})});
  return std::nullopt;
}

std::optional<TInputError> InsertFromInputT_ODRDETAIL(const TDetailInput& input, TDateTimeEx now, TStatements& out) {
  if (auto error = CheckInputT_ODRDETAIL(input)) return error;
  // Same layout as the grid insert: IND_FG starts at IND_NOT_CREATED and STS_FG at 0.
  out.push_back({FormatAuditSql(
      "INSERT INTO T_ODRDETAIL(ODR_ID, DRW_ID, PT_NM, PAY_DT, QTY_CT, COM_DT, IND_FG, STS_FG, REMARK, CR_DT, CR_USR, "
      "UD_DT, UD_MOD, UD_FNC, UD_USR) VALUES (%s, %s, %s, %s, %s, %s, %d, %d, %s, <CR_DT>, <CR_USR>, <UD_DT>, "
      "<UD_MOD>, <UD_FNC>, <UD_USR>)",
      Audit("TFrmMain::InsertFromInputT_ODRDETAIL", now),
      {QuoteSql(input.ODR_ID), QuoteSql(input.DRW_ID), QuoteSql(input.PT_NM), DateSql(input.PAY_DT),
       NumberSql(input.QTY_CT), DateSql(input.COM_DT), IND_NOT_CREATED, 0, QuoteSql(input.REMARK)})});
  return std::nullopt;
}

std::optional<TInputError> UpdateFromInputT_ORDER(const TOrderInput& input, TDateTimeEx now, TStatements& out) {
  if (auto error = CheckInputT_ORDER(input)) return error;
  // RLT_FG is reset to TRltFlgControl::NoFlag(). CR_DT, CR_USR and STS_FG are not in the SET list,
  // so they keep their stored values.
  out.push_back({FormatAuditSql(
      "UPDATE T_ORDER SET PR_NM = %s, PAY_DT = %s, BUD_CT = %s, CST_NM = %s, INC_DT = %s, QTY_CT = %s, AMT_CT = %s, "
      "REMARK = %s, RLT_FG = %d, UD_DT = <UD_DT>, UD_MOD = <UD_MOD>, UD_FNC = <UD_FNC>, UD_USR = <UD_USR> WHERE "
      "(ODR_ID = %s)",
      Audit("TFrmMain::UpdateFromInputT_ORDER", now),
      {QuoteSql(input.PR_NM), DateSql(input.PAY_DT), NumberSql(RemoveCommas(input.BUD_CT)), QuoteSql(input.CST_NM),
       DateSql(input.INC_DT), NumberSql(input.QTY_CT), NumberSql(RemoveCommas(input.AMT_CT)), QuoteSql(input.REMARK),
       TRltFlgControl::NoFlag(), QuoteSql(input.ODR_ID)})});
  return std::nullopt;
}

std::optional<TInputError> InsertFromGridT_ODRDETAIL(const std::string& odrId, const std::vector<TGridLine>& lines,
                                                     TDateTimeEx now, TStatements& out) {
  if (auto error = CheckGridT_ODRDETAIL(lines)) return error;
  // The audit placeholders are replaced once for the whole grid, so every row shares the same
  // audit values; only the per-row values are formatted in the loop.
  const std::string format = ReplaceAuditPlaceholders(
      "INSERT INTO T_ODRDETAIL(ODR_ID,DRW_ID,PT_NM,PAY_DT,QTY_CT,COM_DT,IND_FG,STS_FG,REMARK,CR_DT,CR_USR,UD_DT,"
      "UD_MOD,UD_FNC,UD_USR) VALUES (%s,%s,%s,%s,%s,%s,%d,%d,%s,<CR_DT>,<CR_USR>,<UD_DT>,<UD_MOD>,<UD_FNC>,<UD_USR>)",
      Audit("TFrmMain::InsertFromGridT_ODRDETAIL", now));
  for (const TGridLine& line : lines) {
    // The first row with an empty ODR_ID ends the grid, so filled rows after a blank one are not
    // inserted.
    if (line.ODR_ID.empty()) break;
    // Each row is written with the `odrId` parameter, not the row's own ODR_ID.
    out.push_back({Format(format, {QuoteSql(odrId), QuoteSql(line.DRW_ID), QuoteSql(line.PT_NM),
                                   DateSql(line.PAY_DT), NumberSql(line.QTY_CT), DateSql(line.COM_DT),
                                   IND_NOT_CREATED, 0, QuoteSql(line.REMARK)})});
  }
  return std::nullopt;
}

}  // namespace mirelo::orderentry
