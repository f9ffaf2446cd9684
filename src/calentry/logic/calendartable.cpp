/*
 * Reads and writes the M_CALENDAR rows behind the calendar grid. LoadMonth gives each of the 42
 * table slots a blank record carrying its date, then lays the stored rows over them and counts the
 * month's holidays. A save is two steps: PlanSave reads each selected day with ReadDay and asks
 * DayStatement for an insert, an update, a delete or nothing. RunSave then runs every planned
 * statement inside one transaction.
 */
#include "logic/calendartable.h"

#include "core/civildate.h"
#include "core/database.h"
#include "core/datetimeex.h"
#include "core/query.h"
#include "core/scopedtransaction.h"
#include "core/textformat.h"

namespace mirelo::calentry {

namespace {

// Get returns this shared blank record for an index outside the table.
const TMCalendarRecord kEmpty;

// Turns a day number into the YYYYMMDD text that REC_DT holds.
std::string DayText(int32_t day) { return TDateTimeEx::FromDayNumber(day).YYYYMMDD(); }

// Same rules as a whole-number parse of the field: "1" gives 1, while "", "x" and "1a" give 0.
int HolFgOf(const std::string& text) {
  try {
    size_t used = 0;
    const int value = std::stoi(text, &used);
    return used == text.size() ? value : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

void TMCalendarTable::Clear() {
  for (TMCalendarRecord& r : records_) r.Clear();
}

const TMCalendarRecord& TMCalendarTable::Get(int index) const {
  // An out-of-range index reads kEmpty and Set ignores it, so neither one fails.
  return index >= 0 && index < kSize ? records_[index] : kEmpty;
}

void TMCalendarTable::Set(int index, const TMCalendarRecord& record) {
  if (index >= 0 && index < kSize) records_[index] = record;
}

// Checks the first eight characters for digits, then rejects any other length and any impossible
// date; each failure gives 0. A non-digit in the first eight characters gives 0, a ninth character
// gives 0, and a February 30 gives 0.
int32_t RecDtDay(std::string_view recDt) {
  if (recDt.size() < 8) return 0;
  int parts[3] = {0, 0, 0};
  const std::pair<size_t, size_t> spans[3] = {{0, 4}, {4, 2}, {6, 2}};
  for (int i = 0; i < 3; ++i) {
    for (size_t k = spans[i].first; k < spans[i].first + spans[i].second; ++k) {
      const char c = recDt[k];
      if (c < '0' || c > '9') return 0;
      parts[i] = parts[i] * 10 + (c - '0');
    }
  }
  if (recDt.size() != 8 || !IsValidDate(parts[0], parts[1], parts[2])) return 0;
  return DayNumberOf(parts[0], parts[1], parts[2]);
}

bool LoadMonth(TDatabase& database, int32_t first, int32_t monthFirst, int32_t monthLast, TMCalendarTable& table,
               TMonthCounts& counts, std::string& error) {
  table.Clear();
  // Every slot gets its own date first, so days with no stored row still have the REC_DT that a
  // save needs.
  for (int i = 0; i < 42; ++i) table.Set(i, TMCalendarRecord{DayText(first + i), 0, {}});
  TQuery query(&database);
  // The range covers first through first + 41 inclusive, the same 42 days as the table.
  const std::string sql = Format("SELECT REC_DT, HOL_FG, REMARK FROM M_CALENDAR WHERE (%s<=REC_DT) AND (REC_DT<=%s)",
                                 {QuoteSql(DayText(first)), QuoteSql(DayText(first + 41))});
  if (!query.OpenRecordSet(sql)) {
    error = query.GetLastError();
    return false;
  }
  // Counts change only once the query has opened, so a failure leaves the caller's counts as they
  // were. The first field is the number of days in the month: 30 for a 30-day month.
  counts = TMonthCounts{monthLast - monthFirst + 1, 0};
  for (; !query.IsEOF(); query.MoveNext()) {
    TMCalendarRecord record{query.Fetch("REC_DT"), HolFgOf(query.Fetch("HOL_FG")), query.Fetch("REMARK")};
    const int32_t day = RecDtDay(record.RecDt);
    // Rows whose REC_DT cannot be read are skipped.
    if (day == 0) continue;
    table.Set(day - first, record);
    // Days of neighbouring months are shown but not counted.
    if (day >= monthFirst && day <= monthLast && record.HolFg == 1) ++counts.holidays;
  }
  return true;
}

TDayRead ReadDay(TDatabase& database, const std::string& recDt, TMCalendarRecord& record, std::string& holFgText,
                 std::string& error) {
  TQuery query(&database);
  if (!query.OpenRecordSet(
          Format("SELECT REC_DT,HOL_FG,REMARK FROM M_CALENDAR WHERE (REC_DT=%s)", {QuoteSql(recDt)}))) {
    error = query.GetLastError();
    return TDayRead::Failed;
  }
  // When there is no row, record and holFgText are left untouched.
  if (query.IsEOF()) return TDayRead::NoRow;
  holFgText = query.Fetch("HOL_FG");
  record = TMCalendarRecord{query.Fetch("REC_DT"), HolFgOf(holFgText), query.Fetch("REMARK")};
  return TDayRead::Row;
}

std::string DayStatement(const std::string& recDt, bool hasRow, const std::string& rowHolFg, bool remarkOnly,
                         int holFg, const std::string& remark, const TAuditInfo& audit) {
  const std::string day = QuoteSql(recDt), text = QuoteSql(remark);
  // Without a row, a business day with no remark needs nothing stored, so the empty statement is
  // returned.
  if (!hasRow) {
    if (holFg != 1 && remark.empty()) return {};
    return FormatAuditSql(
        "INSERT INTO M_CALENDAR (REC_DT,HOL_FG,REMARK,CR_DT,CR_USR,UD_DT,UD_MOD,UD_FNC,UD_USR) VALUES "
        "(%s,%d,%s,<CR_DT>,<CR_USR>,<UD_DT>,<UD_MOD>,<UD_FNC>,<UD_USR>)",
        audit, {day, holFg, text});
  }
  // Delete rules: a remark-only save deletes the row when the remark is empty and the stored
  // HOL_FG is "0". A full save deletes it when holFg is 0 and the remark is empty. For example, a
  // remark-only save with an empty remark on a holiday row becomes an update that sets REMARK to
  // ''.
  const bool remove = remarkOnly ? (remark.empty() && rowHolFg == "0") : (holFg == 0 && remark.empty());
  if (remove) return Format("DELETE FROM M_CALENDAR WHERE REC_DT=%s", {day});
  if (remarkOnly)
    return FormatAuditSql(
        "UPDATE M_CALENDAR SET REMARK=%s,UD_DT=<UD_DT>,UD_MOD=<UD_MOD>,UD_FNC=<UD_FNC>,UD_USR=<UD_USR> "
        "WHERE REC_DT=%s",
        audit, {text, day});
  return FormatAuditSql(
      "UPDATE M_CALENDAR SET HOL_FG=%d,REMARK=%s,UD_DT=<UD_DT>,UD_MOD=<UD_MOD>,UD_FNC=<UD_FNC>,UD_USR=<UD_USR> "
      "WHERE REC_DT=%s",
      audit, {holFg, text, day});
}

bool PlanSave(TDatabase& database, const std::vector<std::string>& recDts, bool remarkOnly, int holFg,
              const std::string& remark, const TAuditInfo& audit, std::vector<std::string>& statements,
              std::string& error) {
  // The output is cleared first and filled only at the end, so on a failed read it stays empty.
  statements.clear();
  std::vector<std::string> planned;
  for (const std::string& recDt : recDts) {
    TMCalendarRecord row;
    std::string rowHolFg;
    const TDayRead read = ReadDay(database, recDt, row, rowHolFg, error);
    if (read == TDayRead::Failed) return false;
    std::string sql = DayStatement(recDt, read == TDayRead::Row, rowHolFg, remarkOnly, holFg, remark, audit);
    if (!sql.empty()) planned.push_back(std::move(sql));
  }
  statements = std::move(planned);
  return true;
}

// One transaction covers every statement: the first failure rolls all of them back. An empty list
// begins a transaction and commits nothing.
bool RunSave(TDatabase& database, const std::vector<std::string>& statements, std::string& error) {
  TScopedTransaction transaction(database);
  if (!transaction.Begun()) {
    error = database.GetLastError();
    return false;
  }
  TQuery query(&database);
  for (const std::string& sql : statements) {
    if (!query.ExecuteSQL(sql)) {
      error = query.GetLastError();
      transaction.Rollback();
      return false;
    }
  }
  if (!transaction.Commit()) {
    error = database.GetLastError();
    return false;
  }
  return true;
}

}  // namespace mirelo::calentry
