/*
 * Checks and writes the per-date frames of the operating-hours screen. CheckSave tests the
 * refusals in a fixed order and returns the first that applies. SaveDates first hands the frames
 * the whole date list. Then, in one transaction, it writes a calendar row for each date followed
 * by that date's frames for each resource. DeleteDates runs a single delete in a transaction. A
 * failing statement stops the work before the commit.
 */
#include "savedates.h"

#include "core/database.h"
#include "core/query.h"
#include "core/readrows.h"
#include "core/scopedtransaction.h"
#include "core/sqlhelpers.h"
#include "core/textformat.h"
#include "model/framelist.h"

namespace mirelo {
namespace {

// The module name written into the audit columns of calendar rows.
constexpr char kSourceUnit[] = "frmmain";

TSaveRefusal Refusal(std::string subject, std::vector<std::string> lines,
                     TSaveRefusal::Focus focus = TSaveRefusal::Focus::StartTime) {
  return TSaveRefusal{std::move(subject), std::move(lines), focus};
}

std::string QuotedList(const std::vector<std::string>& values) {
  std::string out;
  // Each value is quoted and joined with ", "; an empty list gives an empty string.
  for (const std::string& v : values) out += (out.empty() ? "" : ", ") + QuoteSql(v);
  return out;
}

bool InsertData(TDatabase& database, const std::vector<std::string>& dates, const std::vector<std::string>& resIds,
                const std::string& remark, TFrameList& frames, const TClock& clock, std::string& error) {
  TQuery query(&database);
  TQuery lookup(&database);
  for (const std::string& date : dates) {
    bool exists = false;
    // A separate lookup query tests whether the date's calendar row exists, leaving query for the
    // writes.
    if (!ReadRows(lookup, Format("SELECT HOL_DT FROM M_RESCALENDAR WHERE (HOL_DT = %s)", {QuoteSql(date)}), error,
                  [&](const TQuery&) { exists = true; }))
      return false;
    // Audit info is made per date, with the clock's time when that date is written.
    const TAuditInfo audit = TAuditInfo::Make("TFrmMain::InsertData", kSourceUnit, clock.Now());
    // An existing row gets the remark and the update columns only, so its creation columns stay; a
    // new row gets both sets.
    const std::string sql =
        exists ? FormatAuditSql("UPDATE M_RESCALENDAR SET REMARK = %s, UD_DT = <UD_DT>, UD_MOD = <UD_MOD>, UD_FNC = "
                                "<UD_FNC>, UD_USR = <UD_USR> WHERE (HOL_DT = %s)",
                                audit, {QuoteSql(remark), QuoteSql(date)})
               : FormatAuditSql("INSERT INTO M_RESCALENDAR (HOL_DT, REMARK, CR_DT, CR_USR, UD_DT, UD_MOD, UD_FNC, "
                                "UD_USR) VALUES (%s, %s, <CR_DT>, <CR_USR>, <UD_DT>, <UD_MOD>, <UD_FNC>, <UD_USR>)",
                                audit, {QuoteSql(date), QuoteSql(remark)});
    if (!query.ExecuteSQL(sql)) {
      error = query.GetLastError();
      return false;
    }
    for (const std::string& resId : resIds)
      if (!frames.SaveDateFrames(database, resId, date, error)) return false;
  }
  return true;
}

// Runs the work in one transaction; a failed begin or commit reads as a
// failed statement.
template <class Work>
bool InTransaction(TDatabase& database, std::string& error, Work work) {
  TScopedTransaction transaction(database);
  if (!transaction.Begun()) {
    error = database.GetLastError();
    return false;
  }
  // When the work fails, the commit is skipped and the error the work set is kept.
  if (!work()) return false;
  if (!transaction.Commit()) {
    error = database.GetLastError();
    return false;
  }
  return true;
}

}  // namespace

std::optional<TSaveRefusal> CheckSave(size_t selectedDates, size_t selectedResources, const TFrameList& frames) {
  if (selectedDates == 0) return NoDateSelected();
  if (selectedResources == 0)
    return Refusal("選択日に登録されているリソース", {"が選択されていません。"}, TSaveRefusal::Focus::Resources);
  if (frames.Count() == 0) return Refusal("稼働時間", {"が入力されていません。"});
  // Basic frames must exist, and their minutes must be positive whenever further frames follow
  // them.
  if (frames.BasicCount() == 0 || (frames.BasicMinutes() <= 0 && frames.Count() > frames.BasicCount()))
    return Refusal("基本稼働時間", {"が入力されていません。"});
  // Frame 0 is the first in sort order and must start on the day itself, not the next day.
  if (frames.GetFrame(0).StartDayOffset() == 1)
    return Refusal("最初の稼働時間", {"の開始時間は当日で入力してください。"});
  if (frames.TotalMinutes() < 0) return Refusal("稼働時間", {"に入力された値が不正です。"});
  // 1440 minutes is 24 hours: a total of 1500 minutes is refused here, and a first start to last
  // end over a day fails the span check next.
  if (frames.TotalMinutes() > 1440)
    return Refusal("稼働時間", {"に入力された範囲が大きすぎます。", "24 [H] 以内になるように入力してください。"});
  if (frames.SpanMinutes() > 1440)
    return Refusal("稼働時間の範囲", {"入力された範囲が大きすぎます。",
                                      "最初の開始時刻 ～ 最後の終了時刻が 24 時間以内になるように入力してください。"});
  return std::nullopt;
}

TSaveRefusal NoDateSelected() { return Refusal("日付", {"選択が行われていません。"}, TSaveRefusal::Focus::Days); }

bool SaveDates(TDatabase& database, const std::vector<std::string>& dates, const std::vector<std::string>& resIds,
               const std::string& remark, TFrameList& frames, const TClock& clock, std::string& error) {
  std::string commaDates;
  // Dates are joined with a bare comma, for example "20060901,20060902", and set on the frames
  // before any write.
  for (const std::string& d : dates) commaDates += (commaDates.empty() ? "" : ",") + d;
  frames.SetEditDates(commaDates);
  return InTransaction(database, error,
                       [&] { return InsertData(database, dates, resIds, remark, frames, clock, error); });
}

bool DeleteDates(TDatabase& database, const std::vector<std::string>& dates, const std::vector<std::string>& resIds,
                 std::string& error) {
  // Built before the transaction: with no resources, the whole calendar rows of the dates go;
  // otherwise only the detail rows of the listed dates and resources.
  const std::string sql =
      resIds.empty()
          ? Format("DELETE FROM M_RESCALENDAR WHERE (HOL_DT IN (%s))", {QuotedList(dates)})
          : Format("DELETE FROM M_RESCALDETAIL WHERE (HOL_DT IN (%s)) AND (RES_ID IN (%s))",
                   {QuotedList(dates), QuotedList(resIds)});
  return InTransaction(database, error, [&] {
    TQuery query(&database);
    if (query.ExecuteSQL(sql)) return true;
    error = query.GetLastError();
    return false;
  });
}

}  // namespace mirelo
