/*
 * Deletes the marked orders and their actual results, then prunes the two calendar tables, all
 * inside one scoped transaction. TRetirement first logs each order, runs DeletionStatements, and
 * prunes both calendars up to the PruneCutOff of the current time and the earliest job. It then
 * commits and reports the change stamps to write. Its steps share one query and one outcome: Fail
 * records the error and clears the stamps, and any return before Commit leaves the transaction
 * uncommitted for the guard to roll back. A failing calendar or earliest-job statement is passed
 * over only while the transaction is still open. The file also builds the confirmation and warning
 * message boxes.
 */
#include "logic/retire.h"

#include "core/database.h"
#include "core/noteboxcall.h"
#include "core/query.h"
#include "core/readrows.h"
#include "core/scopedtransaction.h"
#include "core/sqlhelpers.h"
#include "core/textformat.h"
#include "model/entrytexts.h"

namespace mirelo::retirer {

namespace {

constexpr char kDeleteOrder[] = "DELETE FROM T_ORDER WHERE ODR_ID=%s";
constexpr char kDeleteActuals[] = "DELETE FROM T_MNFDATA WHERE ODR_ID=%s";
// The padding lines up the two log texts for the same order.
constexpr char kLogOrder[] = "DELETE FROM T_ORDER   : ODR_ID=%s";
constexpr char kLogActuals[] = "DELETE FROM T_MNFDATA : ODR_ID=%s";
constexpr char kEarliestJob[] = "SELECT MIN(ST_TM) AS ST_TM FROM T_MNFINFO";
constexpr char kCountCalendar[] = "SELECT COUNT(*) AS DATA_CNT FROM M_CALENDAR WHERE (REC_DT < %s)";
constexpr char kDeleteCalendar[] = "DELETE FROM M_CALENDAR WHERE (REC_DT < %s)";
constexpr char kCountResCalendar[] = "SELECT COUNT(*) AS DATA_CNT FROM M_RESCALENDAR WHERE (HOL_DT < %s)";
constexpr char kDeleteResCalendar[] = "DELETE FROM M_RESCALENDAR WHERE (HOL_DT < %s)";

// These are added only after the commit, after any calendar stamps that Prune already added. So a
// successful outcome lists the calendar stamps first.
const char* const kOrderStamps[] = {"T_ORDER_CHANGED", "T_ODRDETAIL_CHANGED", "T_MNFINFO_CHANGED",
                                    "T_MNFDATA_CHANGED"};

constexpr int32_t kRed = TNoteboxCall::clRed;
constexpr int32_t kBlue = TNoteboxCall::clBlue;
constexpr int32_t kBlack = TNoteboxCall::clBlack;

// Wraps the replaced heading in double quotes for the red first line of a box.
std::string Quoted(const TReplaceStrings& replace, const char* text) { return "\"" + replace.Replace(text) + "\""; }

// One retirement in its transaction. A step that fails fills the outcome's
// error and answers false; the guard then rolls everything back.
class TRetirement {
 public:
  // Members are built in declaration order, so the transaction begins before query_ is created. On
  // destruction, query_ goes before the transaction guard.
  TRetirement(TDatabase& database, const TClock& clock, TLogControl& log)
      : database_(database), clock_(clock), log_(log), transaction_(database), query_(&database) {}

  TRetireOutcome Run(const std::vector<std::string>& odrIds) {
    // When the transaction did not begin, nothing is logged or run, and the database's error is
    // returned.
    if (!transaction_.Begun()) return Fail(database_.GetLastError());
    // Both log lines for every order are written before any deletion runs, including in a run that
    // fails later.
    for (const std::string& id : odrIds) {
      const std::string q = QuoteSql(id);
      log_.Write(Format(kLogOrder, {q}));
      log_.Write(Format(kLogActuals, {q}));
    }
    // The first statement that fails stops the loop. The deletions before it were never committed.
    for (const std::string& sql : DeletionStatements(odrIds))
      if (!query_.ExecuteSQL(sql)) return Fail(query_.GetLastError());
    // When Prune returns false, it has already filled outcome_ through Fail.
    if (!Prune()) return outcome_;
    if (!transaction_.Commit()) return Fail(database_.GetLastError());
    for (const char* key : kOrderStamps) outcome_.Stamps.push_back(key);
    outcome_.Ok = true;
    return outcome_;
  }

 private:
  bool Prune() {
    TDateTimeEx earliest;
    // An empty table leaves earliest default-constructed. A failed query with the transaction
    // still open goes on the same way. In both cases PruneCutOff uses the floor when earliest's
    // day number is 0.
    if (query_.OpenRecordSet(kEarliestJob)) {
      if (!query_.IsEOF()) earliest = ColumnTime(query_, "ST_TM");
    } else if (!Open(query_.GetLastError())) {
      return false;
    }
    // With now at 2024/06/15 10:00, the floor is 2023/06/16 10:00. An earliest job at 2023/05/01
    // 08:00 becomes the cut-off. One at 2024/01/01 does not, so the floor is used.
    outcome_.CutOff = PruneCutOff(PruneFloor(clock_.Now()), earliest);
    // Rows whose REC_DT or HOL_DT text sorts below this 12-digit text are counted and deleted.
    const std::string cut = QuoteSql(outcome_.CutOff.YYYYMMDDHHNN());
    // The && means the resource calendar is not touched once the first table ends the run.
    return PruneTable(kCountCalendar, kDeleteCalendar, cut, "M_CALENDAR_CHANGED") &&
           PruneTable(kCountResCalendar, kDeleteResCalendar, cut, "M_RESCALENDAR_CHANGED");
  }

  // A failing count or deletion only leaves the stamp out, as long as the
  // transaction is still open: after the engine ended it, every statement
  // from here on would run and commit on its own.
  bool PruneTable(const char* count, const char* remove, const std::string& cut, const char* stamp) {
    std::string error;
    // A failing count yields -1 with the transaction still open, so the deletion still runs but no
    // stamp is added.
    const int n = CountRecords(database_, Format(count, {cut}), error);
    if (!error.empty() && !Open(error)) return false;
    // A deletion that fails while the transaction stays open returns true before the stamp is
    // added, even when the count found rows.
    if (!query_.ExecuteSQL(Format(remove, {cut}))) return Open(query_.GetLastError());
    // A count of 0 or -1 adds no stamp, even though the deletion ran.
    if (n > 0) outcome_.Stamps.push_back(stamp);
    return true;
  }

  bool Open(const std::string& error) {
    // While the transaction is still open, the error is dropped and the caller carries on.
    if (transaction_.StillOpen()) return true;
    Fail(error);
    return false;
  }

  // Returns a copy of outcome_ and keeps any CutOff already set.
  TRetireOutcome Fail(const std::string& error) {
    outcome_.Ok = false;
    outcome_.Stamps.clear();
    outcome_.Error = error;
    return outcome_;
  }

  TDatabase& database_;
  const TClock& clock_;
  TLogControl& log_;
  TScopedTransaction transaction_;
  TQuery query_;
  TRetireOutcome outcome_;
};

}  // namespace

int CountRecords(TDatabase& database, const std::string& sql, std::string& error) {
  TQuery q(&database);
  if (!q.OpenRecordSet(sql)) {
    error = q.GetLastError();
    return -1;
  }
  // A result with no row gives -1 without setting error, which is how callers tell it apart from a
  // failure.
  return q.IsEOF() ? -1 : ColumnInt(q, "DATA_CNT");
}

std::vector<std::string> DeletionStatements(const std::vector<std::string>& odrIds) {
  std::vector<std::string> statements;
  // Ids are not deduplicated, so a repeated id produces its pair of statements again.
  statements.reserve(odrIds.size() * 2);
  for (const std::string& id : odrIds) {
    const std::string q = QuoteSql(id);
    statements.push_back(Format(kDeleteOrder, {q}));
    statements.push_back(Format(kDeleteActuals, {q}));
  }
  return statements;
}

TDateTimeEx PruneFloor(TDateTimeEx now) { return IncMonth(now, -12).AddDays(1); }

TDateTimeEx PruneCutOff(TDateTimeEx floor, TDateTimeEx earliestJob) {
  // A job on the floor's own day, at any time of day, still wins. Its own time is kept in the
  // cut-off.
  if (earliestJob.DayNumber() == 0 || earliestJob.DayNumber() > floor.DayNumber()) return floor;
  return earliestJob;
}

TRetireOutcome RetireOrders(TDatabase& database, const TClock& clock, const std::vector<std::string>& odrIds,
                            TLogControl& log) {
  // The temporary lives until Run returns. Its guard ends afterwards, so it rolls back whenever
  // Run did not commit.
  return TRetirement(database, clock, log).Run(odrIds);
}

TMessage RetireQuestion(const TReplaceStrings& replace) {
  // The red heading is followed by black lines for the action, blue lines for what else goes with
  // it, and black lines for the warning. Empty lines separate the groups.
  return {{Quoted(replace, "データ退役実行"), kRed},
          {"", kBlack},
          {replace.Replace("選択した受注情報を削除します。"), kBlack},
          {"", kBlack},
          {replace.Replace("同時に、その受注明細・工順情報も同時に削除します。"), kBlue},
          {replace.Replace("また、削除する受注番号で登録された実績も削除します。"), kBlue},
          {"", kBlack},
          {replace.Replace("一度削除すると元に戻すことはできません。"), kBlack},
          {replace.Replace("削除してよろしいですか？"), kBlack},
          {"", kBlack}};
}

TMessage NothingMarkedMessage(const TReplaceStrings& replace) {
  return {{Quoted(replace, "削除対象"), kRed},
          {"", kBlack},
          {replace.Replace("削除する受注情報が一つも選択されていません。"), kBlack}};
}

TMessage NoCriterionMessage(const TReplaceStrings& replace) {
  return {{Quoted(replace, "検索条件"), kRed}, {"", kBlack}, {replace.Replace("入力されていません。"), kBlack}};
}

}  // namespace mirelo::retirer
