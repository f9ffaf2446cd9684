/*
 * Holds the resource screen's loads, its charge parsing and formatting, the whole-input check and
 * the saves, all run on the caller's TDatabase. Each load clears its output first, and on a failed
 * query it returns false with the query's text. Each save builds its SQL with FormatAuditSql from
 * one Audit stamp, runs it through Exec and reports through a TSaveResult. That result names the
 * subject of the error box, and Stored is set only once the writes went through. SaveNewResource
 * and SaveDetail share WriteDetail, which writes the history row and then its frames inside the
 * caller's TScopedTransaction; any failure returns before Commit is reached.
 */
#include "resourcedata.h"

#include <algorithm>
#include <cstdlib>

#include "core/database.h"
#include "core/query.h"
#include "core/scopedtransaction.h"
#include "core/textformat.h"

namespace mirelo::resentry {

namespace {

// The module name given to TAuditInfo::Make for every stamp written here.
constexpr const char* kUnit = "MainUnit";
// This is the error-box subject for failures on the resource row, and kDateSubject is the one for
// the history row and its frames.
constexpr const char* kResourceSubject = "指定されたリソース";
constexpr const char* kDateSubject = "指定された適用日";

// Parses base 10 and gives 0 unless the whole text is a number: "12" gives 12, while "12a" and ""
// give 0.
int ToInt(const std::string& text) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  return (text.empty() || *end != '\0') ? 0 : static_cast<int>(value);
}

// Only Ok, Error and Subject are set, so Stored and GroupStored stay false on every failure.
TSaveResult Failed(std::string error, const char* subject) {
  TSaveResult r;
  r.Ok = false;
  r.Error = std::move(error);
  r.Subject = subject;
  return r;
}

// `error` is written only on failure, so a caller can reuse one string across a chain of calls
// joined by ||.
bool Exec(TDatabase& database, const std::string& sql, std::string& error) {
  TQuery query(&database);
  if (query.ExecuteSQL(sql)) return true;
  error = query.GetLastError();
  return false;
}

// The highest DISP_ID of a table plus 1; 1 for an empty table.
bool NextDispId(TDatabase& database, const char* table, int& next, std::string& error) {
  TQuery query(&database);
  if (!query.OpenRecordSet(std::string("SELECT MAX(DISP_ID) AS DISP_ID FROM ") + table)) {
    error = query.GetLastError();
    return false;
  }
  // An EOF result or a MAX text that ToInt cannot read counts as 0, so the next id is 1. For
  // example, a MAX of "7" gives 8.
  next = (query.IsEOF() ? 0 : ToInt(query.Fetch("DISP_ID"))) + 1;
  return true;
}

TAuditInfo Audit(const char* function, const TClock& clock) { return TAuditInfo::Make(function, kUnit, clock.Now()); }

// With newRow it inserts the row, and otherwise it updates the row keyed by RES_ID and APP_DT, so
// the date itself is never changed. The frames are saved after the row on the same connection, so
// both fall under the caller's transaction. `result` is filled only on failure.
bool WriteDetail(TDatabase& database, const std::string& resId, const TDetailInput& d, bool newRow,
                 TFrameList& frames, const TClock& clock, TSaveResult& result) {
  std::string sql;
  if (newRow)
    sql = FormatAuditSql(
        "INSERT INTO M_RESDETAIL (RES_ID, APP_DT, RES_CG, TTL_ID, REMARK, CR_DT, CR_USR, UD_DT, UD_MOD, UD_FNC, "
        "UD_USR) VALUES (%s, %s, %s, %s, %s, <CR_DT>, <CR_USR>, <UD_DT>, <UD_MOD>, <UD_FNC>, <UD_USR>)",
        Audit("TFrmMain::InsertDetail", clock),
        {QuoteSql(resId), QuoteSql(d.AppDt), std::to_string(d.Charge), QuoteSql(d.TtlId), QuoteSql(d.Remark)});
  else
    sql = FormatAuditSql(
        "UPDATE M_RESDETAIL SET RES_CG = %s, TTL_ID = %s, REMARK = %s, UD_DT = <UD_DT>, UD_MOD = <UD_MOD>, "
        "UD_FNC = <UD_FNC>, UD_USR = <UD_USR> WHERE (RES_ID = %s) AND (APP_DT = %s)",
        Audit("TFrmMain::UpdateDetail", clock),
        {std::to_string(d.Charge), QuoteSql(d.TtlId), QuoteSql(d.Remark), QuoteSql(resId), QuoteSql(d.AppDt)});
  std::string error;
  if (!Exec(database, sql, error)) {
    // An insert failure is reported under the date subject, and an update failure under the
    // resource subject.
    result = Failed(error, newRow ? kDateSubject : kResourceSubject);
    return false;
  }
  if (!frames.SaveResFrames(database, resId, d.AppDt, error)) {
    result = Failed(error, kDateSubject);
    return false;
  }
  return true;
}

}  // namespace

// The ties in DISP_ID are broken by RES_ID, so the list order is stable.
bool LoadResources(TDatabase& database, std::vector<TResourceRow>& rows, std::string& error) {
  rows.clear();
  TQuery query(&database);
  if (!query.OpenRecordSet("SELECT RES_ID, OUT_FG, DISP_CL, REMARK FROM M_RESOURCE ORDER BY DISP_ID, RES_ID")) {
    error = query.GetLastError();
    return false;
  }
  for (; !query.IsEOF(); query.MoveNext())
    rows.push_back({query.Fetch("RES_ID"), query.Fetch("OUT_FG"), query.Fetch("DISP_CL"), query.Fetch("REMARK")});
  return true;
}

bool LoadResource(TDatabase& database, const std::string& resId, TResourceRow& row, bool& found,
                  std::string& error) {
  TQuery query(&database);
  if (!query.OpenRecordSet(Format("SELECT RES_ID, OUT_FG, DISP_CL, REMARK FROM M_RESOURCE WHERE RES_ID = %s",
                                  {QuoteSql(resId)}))) {
    error = query.GetLastError();
    return false;
  }
  // If no row matches, `row` keeps its old contents and the call still succeeds.
  found = !query.IsEOF();
  if (found) row = {query.Fetch("RES_ID"), query.Fetch("OUT_FG"), query.Fetch("DISP_CL"), query.Fetch("REMARK")};
  return true;
}

bool LoadDetails(TDatabase& database, const std::string& resId, std::vector<TDetailRow>& rows, std::string& error) {
  rows.clear();
  const std::string name = QuoteSql(resId);
  TQuery query(&database);
  // M_RESFRAME's OPE_LN is summed per date, with DN_FG 0 into DOPE_LEN and DN_FG 1 into NOPE_LEN.
  // The history rows are LEFT JOINed to these sums, so a date without frames is still listed. The
  // night sum is joined onto the basic sum, so night minutes show only for dates that also have
  // basic frames. A missing sum reaches ToInt, which gives 0 for empty or non-numeric text.
  const std::string sql = Format(
      "SELECT M.APP_DT AS APP_DT, M.RES_CG AS RES_CG, M.TTL_ID AS TTL_ID, D.DOPE_LEN AS DOPE_LN, D.NOPE_LEN AS "
      "NOPE_LN, M.REMARK AS REMARK FROM M_RESDETAIL M LEFT JOIN (SELECT DD.RES_ID, DD.APP_DT, DD.DOPE_LEN, "
      "DN.NOPE_LEN FROM (SELECT RES_ID, APP_DT, SUM(OPE_LN) AS DOPE_LEN FROM M_RESFRAME WHERE (DN_FG = 0) AND "
      "(RES_ID = %s) GROUP BY RES_ID, APP_DT) AS DD LEFT JOIN (SELECT RES_ID, APP_DT, SUM(OPE_LN) AS NOPE_LEN FROM "
      "M_RESFRAME WHERE (DN_FG = 1) AND (RES_ID = %s) GROUP BY RES_ID, APP_DT) AS DN ON (DD.RES_ID = DN.RES_ID) "
      "AND (DD.APP_DT = DN.APP_DT)) AS D ON (M.APP_DT = D.APP_DT) AND (M.RES_ID = D.RES_ID) WHERE (M.RES_ID = %s) "
      "ORDER BY M.APP_DT",
      {name, name, name});
  if (!query.OpenRecordSet(sql)) {
    error = query.GetLastError();
    return false;
  }
  for (; !query.IsEOF(); query.MoveNext())
    rows.push_back({query.Fetch("APP_DT"), query.Fetch("RES_CG"), query.Fetch("TTL_ID"), query.Fetch("REMARK"),
                    ToInt(query.Fetch("DOPE_LN")), ToInt(query.Fetch("NOPE_LN"))});
  return true;
}

bool LoadLatestDetail(TDatabase& database, const std::string& resId, TDetailRow& row, bool& found,
                      std::string& error) {
  const std::string name = QuoteSql(resId);
  TQuery query(&database);
  // The newest row is the one at MAX(APP_DT), which works because "yyyymmdd" texts sort in date
  // order. Only the first fetched row is taken.
  if (!query.OpenRecordSet(Format("SELECT APP_DT, RES_CG, TTL_ID, REMARK FROM M_RESDETAIL WHERE (RES_ID = %s) AND "
                                  "(APP_DT = (SELECT MAX(APP_DT) FROM M_RESDETAIL WHERE RES_ID = %s))",
                                  {name, name}))) {
    error = query.GetLastError();
    return false;
  }
  found = !query.IsEOF();
  if (found) row = {query.Fetch("APP_DT"), query.Fetch("RES_CG"), query.Fetch("TTL_ID"), query.Fetch("REMARK")};
  return true;
}

bool LoadTotals(TDatabase& database, std::vector<std::string>& totals, std::string& error) {
  totals.clear();
  TQuery query(&database);
  // These are the distinct TTL_ID values of all history rows, sorted, for the amount-total group
  // choice.
  if (!query.OpenRecordSet("SELECT DISTINCT TTL_ID FROM M_RESDETAIL ORDER BY TTL_ID")) {
    error = query.GetLastError();
    return false;
  }
  for (; !query.IsEOF(); query.MoveNext()) totals.push_back(query.Fetch("TTL_ID"));
  return true;
}

// Commas are dropped wherever they are, so "1,500" and "15,00" both give 1500 and "-2,000" gives
// -2000. Any other stray character, as in "12x", gives 0.
int64_t ChargeValue(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (c != ',') digits += c;
  if (digits.empty()) return 0;
  char* end = nullptr;
  const long long value = std::strtoll(digits.c_str(), &end, 10);
  return *end != '\0' ? 0 : value;
}

std::string ChargeText(const std::string& text) {
  if (text.empty()) return {};
  const int64_t value = ChargeValue(text);
  // The digits are taken without the sign, which is put back at the end, so "-1500" becomes
  // "-1,500".
  std::string digits = std::to_string(value < 0 ? -value : value), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before each digit that has a multiple of 3 digits after it. For "1234567" (7
    // digits), that is i=1 (6 left) and i=4 (3 left), giving "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}

// The checks run in a fixed order, and the first to fail returns its number from 1 to 11, its
// lines and the focus field. A default TCheckResult, with Check 0, means every check passed.
TCheckResult CheckInput(bool newResource, const std::string& appDateText, int frameRows, const TFrameList& frames,
                        bool outSide, int64_t charge, const std::string& total) {
  // Only checks 1 to 4 use this text, which differs between a new resource and an existing one.
  const std::string mode = newResource ? "新規作成の場合は入力を行ってください。" : "入力が行われていません。";
  // The frames beyond the basic ones are counted as night frames.
  const int nights = frames.Count() - frames.BasicCount();
  auto fail = [](int check, const char* field, std::vector<std::string> lines, TCheckFocus focus) {
    lines.insert(lines.begin(), std::string("\"") + field + "\"");
    return TCheckResult{check, std::move(lines), focus};
  };
  if (appDateText.empty()) return fail(1, "適用日", {mode}, TCheckFocus::AppDate);
  if (frameRows == 0) return fail(2, "稼働時間", {mode}, TCheckFocus::StartTime);
  if (frames.BasicCount() <= 0) return fail(3, "基本稼働時間", {mode}, TCheckFocus::StartTime);
  // Night frames are rejected when the basic frames add up to no minutes.
  if (frames.BasicMinutes() <= 0 && nights > 0) return fail(4, "基本稼働時間", {mode}, TCheckFocus::StartTime);
  if (outSide && nights > 0)
    return fail(5, "夜間稼働時間", {"外注もしくは倉庫として扱う場合、夜間稼働時間は入力しないでください。"},
                TCheckFocus::StartTime);
  // The first frame may not start on the following day (offset 1).
  if (frames.Count() > 0 && frames.GetFrame(0).StartDayOffset() == 1)
    return fail(6, "最初の稼働時間", {"開始時間は当日で入力を行ってください。"}, TCheckFocus::StartTime);
  if (frames.TotalMinutes() < 0) return fail(7, "稼働時間", {"入力された値が不正です。"}, TCheckFocus::StartTime);
  // 1440 is the number of minutes in 24 hours. Check 8 applies it to the summed minutes, and check
  // 9 to the span from the earliest start to the last end.
  if (frames.TotalMinutes() > 1440)
    return fail(8, "稼働時間", {"入力された値が大きすぎます。", "24 [H] 以内になるように入力してください。"},
                TCheckFocus::StartTime);
  if (frames.SpanMinutes() > 1440)
    return fail(9, "稼働時間の範囲",
                {"入力された範囲が大きすぎます。",
                 "最早開始時刻 ～ 最後終了時刻が 24 時間以内になるように入力してください。"},
                TCheckFocus::StartTime);
  if (charge < 0) return fail(10, "リソースチャージ", {"入力内容が不正です。"}, TCheckFocus::Charge);
  if (total.empty()) return fail(11, "金額集計グループ", {"入力が行われていません。"}, TCheckFocus::Total);
  return {};
}

// The steps run in order: the next DISP_ID, the resource row, then the history row with its frames
// through WriteDetail. After that come a group named after the resource with the next M_RESGROUP
// DISP_ID, and its membership row with RES_AV 1.0 and RES_PR 1.
TSaveResult SaveNewResource(TDatabase& database, const TResourceInput& r, const TDetailInput& detail,
                            TFrameList& frames, const TClock& clock) {
  TScopedTransaction transaction(database);
  if (!transaction.Begun()) return Failed(database.GetLastError(), kResourceSubject);
  int dispId = 0, groupId = 0;
  std::string error;
  if (!NextDispId(database, "M_RESOURCE", dispId, error)) return Failed(error, kResourceSubject);
  // One stamp is shared by every row of this save, so all of them carry the same dates.
  const TAuditInfo audit = Audit("TFrmMain::BtnSaveClick", clock);
  const std::string name = QuoteSql(r.ResId);
  const std::string sql = FormatAuditSql(
      "INSERT INTO M_RESOURCE (RES_ID, OUT_FG, ASY_FG, DISP_ID, DISP_CL, REMARK, CR_DT, CR_USR, UD_DT, UD_MOD, "
      "UD_FNC, UD_USR) VALUES (%s, %s, %s, %s, %s, %s, <CR_DT>, <CR_USR>, <UD_DT>, <UD_MOD>, <UD_FNC>, <UD_USR>)",
      audit,
      {name, std::string(r.OutSide ? "1" : "0"), std::string("0"), std::to_string(dispId), std::to_string(r.DispCl),
       QuoteSql(r.Remark)});
  if (!Exec(database, sql, error)) return Failed(error, kResourceSubject);
  TSaveResult result;
  if (!WriteDetail(database, r.ResId, detail, true, frames, clock, result)) return result;
  // Its own group in the same transaction: a resource stored without one
  // could never be planned.
  if (!NextDispId(database, "M_RESGROUP", groupId, error) ||
      !Exec(database,
            FormatAuditSql("INSERT INTO M_RESGROUP (RESGRP_ID, DISP_ID, REMARK, CR_DT, CR_USR, UD_DT, UD_MOD, UD_FNC, "
                           "UD_USR) VALUES (%s, %s, %s, <CR_DT>, <CR_USR>, <UD_DT>, <UD_MOD>, <UD_FNC>, <UD_USR>)",
                           audit, {name, std::to_string(groupId), name}),
            error) ||
      !Exec(database,
            FormatAuditSql("INSERT INTO M_RESGRPDETAIL (RESGRP_ID, RES_ID, RES_AV, RES_PR, CR_DT, CR_USR, UD_DT, "
                           "UD_MOD, UD_FNC, UD_USR) VALUES (%s, %s, %s, %s, <CR_DT>, <CR_USR>, <UD_DT>, <UD_MOD>, "
                           "<UD_FNC>, <UD_USR>)",
                           audit, {name, name, std::string("1.0"), std::string("1")}),
            error))
    return Failed(error, kResourceSubject);
  if (!transaction.Commit()) return Failed(database.GetLastError(), kResourceSubject);
  // Both flags are set only after the commit succeeds. If WriteDetail fails, its own result is
  // returned with both flags false.
  result.Stored = result.GroupStored = true;
  return result;
}

// This is a single statement without a transaction. It rewrites OUT_FG, ASY_FG (always 0), DISP_CL
// and REMARK, and leaves RES_ID and DISP_ID as they are.
TSaveResult UpdateResource(TDatabase& database, const TResourceInput& r, const TClock& clock) {
  std::string error;
  const std::string sql = FormatAuditSql(
      "UPDATE M_RESOURCE SET OUT_FG = %s, ASY_FG = %s, DISP_CL = %s, REMARK = %s, UD_DT = <UD_DT>, UD_MOD = "
      "<UD_MOD>, UD_FNC = <UD_FNC>, UD_USR = <UD_USR> WHERE RES_ID = %s",
      Audit("TFrmMain::BtnSaveClick", clock),
      {std::string(r.OutSide ? "1" : "0"), std::string("0"), std::to_string(r.DispCl), QuoteSql(r.Remark),
       QuoteSql(r.ResId)});
  if (!Exec(database, sql, error)) return Failed(error, kResourceSubject);
  TSaveResult ok;
  ok.Stored = true;
  return ok;
}

TSaveResult SaveDetail(TDatabase& database, const std::string& resId, const TDetailInput& detail, bool newRow,
                       TFrameList& frames, const TClock& clock) {
  TScopedTransaction transaction(database);
  if (!transaction.Begun()) return Failed(database.GetLastError(), kDateSubject);
  TSaveResult result;
  // For an existing row (newRow false) only the row's charge, total group and remark change; its
  // date stays.
  if (!WriteDetail(database, resId, detail, newRow, frames, clock, result)) return result;
  if (!transaction.Commit()) return Failed(database.GetLastError(), kDateSubject);
  result.Stored = true;
  return result;
}

TSaveResult DeleteDetail(TDatabase& database, const std::string& resId, const std::string& appDt) {
  TScopedTransaction transaction(database);
  // These failures carry an empty subject.
  if (!transaction.Begun()) return Failed(database.GetLastError(), "");
  std::string error;
  const std::string where = Format("WHERE (RES_ID = %s) AND (APP_DT = %s)", {QuoteSql(resId), QuoteSql(appDt)});
  // The frames are deleted before their history row, with both statements using the same WHERE on
  // the resource and date.
  if (!Exec(database, "DELETE FROM M_RESFRAME " + where, error) ||
      !Exec(database, "DELETE FROM M_RESDETAIL " + where, error))
    return Failed(error, "");
  if (!transaction.Commit()) return Failed(database.GetLastError(), "");
  TSaveResult ok;
  ok.Stored = true;
  return ok;
}

TSaveResult RenumberResources(TDatabase& database, const std::vector<std::string>& names, const TClock& clock) {
  constexpr const char* kSubject = "指定された表示順";
  TScopedTransaction transaction(database);
  if (!transaction.Begun()) return Failed(database.GetLastError(), kSubject);
  // The audit placeholders are filled once, and only the two %s slots change per row.
  const std::string format = ReplaceAuditPlaceholders(
      "UPDATE M_RESOURCE SET DISP_ID = %s, UD_DT = <UD_DT>, UD_MOD = <UD_MOD>, UD_FNC = <UD_FNC>, UD_USR = <UD_USR> "
      "WHERE RES_ID = %s",
      Audit("TFrmMain::SGResourcesRowMoved", clock));
  std::string error;
  // The positions are numbered from 1, so names[0] gets DISP_ID 1. An empty list commits with
  // nothing changed.
  for (size_t i = 0; i < names.size(); ++i)
    if (!Exec(database, Format(format, {std::to_string(i + 1), QuoteSql(names[i])}), error))
      return Failed(error, kSubject);
  if (!transaction.Commit()) return Failed(database.GetLastError(), kSubject);
  TSaveResult ok;
  ok.Stored = true;
  return ok;
}

}  // namespace mirelo::resentry
