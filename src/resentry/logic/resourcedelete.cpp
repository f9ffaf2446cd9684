#include "resourcedelete.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>

#include "core/cp932.h"
#include "core/database.h"
#include "core/datetimeex.h"
#include "core/query.h"
#include "core/scopedtransaction.h"
#include "core/sqlhelpers.h"
#include "core/textformat.h"
#include "model/statusrollup.h"

namespace mirelo::resentry {

namespace {

constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kBlue = 0xFF0000;

constexpr const char* kStartedOrders =
    "SELECT ODR_ID, PR_NM, PAY_DT FROM T_ORDER WHERE (STS_FG > 0) AND ((ODR_ID) IN (SELECT ODR_ID FROM T_MNFINFO "
    "WHERE (RES_ID = %s)))";

// A step that counts the rows it will change, then changes them; the stamp
// goes to the list when there were rows and the statement went through.
// Without a count, the rows the statements changed decide: a count over the
// orders' jobs and actuals read as much as the deletion itself.
struct TCountedStep {
  const char* Count;
  const char* Statement;
  std::vector<const char*> Stamps;
  const char* Then = nullptr;  // a second statement of the same step
};

std::string Padded(const std::string& text, size_t bytes) {
  std::string cut = Cp932Cut(text + std::string(30, ' '), bytes);
  cut.append(bytes - std::min(bytes, Cp932Length(cut)), ' ');
  return cut;
}

void AddStamp(std::vector<std::string>& stamps, const std::string& stamp) {
  if (std::find(stamps.begin(), stamps.end(), stamp) == stamps.end()) stamps.push_back(stamp);
}

// The deletion touches most pages of the jobs, the actuals and their
// indexes: more than the connection's cache holds, so pages were spilled
// (encrypted and written) and read back (decrypted) many times over. The
// cache grows for the deletion alone and is put back after the commit or
// rollback.
class TDeletionCache {
 public:
  explicit TDeletionCache(TDatabase& database) : database_(database) {
    TQuery query(&database_);
    if (!query.OpenRecordSet("PRAGMA cache_size") || query.IsEOF()) return;
    saved_ = query.Fetch("cache_size");
    if (!saved_.empty()) Set("-" + std::to_string(kKiB));
  }
  ~TDeletionCache() {
    if (!saved_.empty()) Set(std::to_string(std::strtol(saved_.c_str(), nullptr, 10)));
  }
  TDeletionCache(const TDeletionCache&) = delete;
  TDeletionCache& operator=(const TDeletionCache&) = delete;

 private:
  // An upper bound: pages are taken as they are read.
  static constexpr int kKiB = 256 * 1024;
  void Set(const std::string& size) {
    TQuery query(&database_);
    query.ExecuteSQL("PRAGMA cache_size=" + size);
  }
  TDatabase& database_;
  std::string saved_;
};

TDeleteResult Failure(TDeleteResult::TKind kind, std::string error) {
  TDeleteResult r;
  r.Kind = kind;
  r.Error = error.empty() ? std::string("データベースの処理に失敗しました。") : std::move(error);
  return r;
}

}  // namespace

// NOT IN over the whole table read every actual row of the years of
// history. The order ids of the actuals come from their order index instead,
// one seek per id rather than a probe per row, and only the rows of ids
// without an order are read. A NULL id is not in that list; it goes only
// when no order is left at all, as NOT IN has it.
#define MIRELO_ORPHAN_ORDER_IDS                                                                                   \
  "WITH RECURSIVE ids(id) AS (SELECT MIN(ODR_ID) FROM T_MNFDATA UNION ALL SELECT (SELECT MIN(ODR_ID) FROM "         \
  "T_MNFDATA WHERE ODR_ID > ids.id) FROM ids WHERE id IS NOT NULL) SELECT id FROM ids WHERE (id IS NOT NULL) AND " \
  "(id COLLATE NOCASE NOT IN (SELECT ODR_ID FROM T_ORDER))"
const char kCountOrphanActuals[] =
    "SELECT (SELECT COUNT(*) FROM T_MNFDATA WHERE ODR_ID IN (" MIRELO_ORPHAN_ORDER_IDS
    ")) + (SELECT COUNT(*) FROM T_MNFDATA WHERE (ODR_ID IS NULL) AND NOT EXISTS (SELECT ODR_ID FROM T_ORDER)) AS "
    "DATA_CNT";
const char* const kDeleteOrphanActuals[2] = {
    "DELETE FROM T_MNFDATA WHERE ODR_ID IN (" MIRELO_ORPHAN_ORDER_IDS ")",
    "DELETE FROM T_MNFDATA WHERE (ODR_ID IS NULL) AND NOT EXISTS (SELECT ODR_ID FROM T_ORDER)"};
#undef MIRELO_ORPHAN_ORDER_IDS

std::string FormatOrderLine(const std::string& order, const std::string& product, const std::string& due) {
  return Padded(order, 22) + Padded(product, 32) + Padded(due, 10);
}

bool DeleteQuestion(TDatabase& database, const std::string& resId, const TReplaceStrings& replace,
                    TMessage& question, std::string& error) {
  question.clear();
  TQuery query(&database);
  if (!query.OpenRecordSet(Format(kStartedOrders, {QuoteSql(resId)}))) {
    error = query.GetLastError();
    return false;
  }
  question.push_back({replace.Replace("リソース名 : ") + resId, kRed});
  if (query.IsEOF()) {
    question.push_back({replace.Replace("を削除します。よろしいですか？"), 0});
    return true;
  }
  question.push_back({replace.Replace("を削除します。"), 0});
  question.push_back(
      {replace.Replace("また、このリソースを使用している以下の受注番号を同時に削除します。よろしいですか？"), 0});
  question.push_back({"", 0});
  question.push_back(
      {FormatOrderLine(replace.Replace("受注番号"), replace.Replace("製品名"), replace.Replace("納期")), kBlue});
  for (; !query.IsEOF(); query.MoveNext())
    question.push_back({FormatOrderLine(query.Fetch("ODR_ID"), query.Fetch("PR_NM"),
                                        TDateTimeEx::Parse(query.Fetch("PAY_DT")).YYYYMMDDSep()),
                        0});
  return true;
}

TDeleteResult DeleteResourceRows(TDatabase& database, const std::string& resId, const TClock& clock) {
  const std::string name = QuoteSql(resId);
  const TDeletionCache cache(database);
  TScopedTransaction transaction(database);
  if (!transaction.Begun()) return Failure(TDeleteResult::QueryFailed, database.GetLastError());
  TDeleteResult result;
  std::string error;
  // `changed` adds the rows the statement changed itself (not those of the
  // relations' cascades).
  auto exec = [&](const std::string& sql, int* changed = nullptr) {
    TQuery query(&database);
    int32_t rows = 0;
    if (query.ExecuteSQLEx(sql, rows, error)) {
      if (changed != nullptr) *changed += rows;
      return true;
    }
    if (error.empty()) error = query.GetLastError();
    return false;
  };
  if (!exec(Format("DELETE FROM M_RESOURCE WHERE RES_ID = %s", {name})))
    return Failure(TDeleteResult::QueryFailed, error);

  const TCountedStep emptied[] = {
      {"SELECT COUNT(*) AS DATA_CNT FROM M_RESGROUP WHERE RESGRP_ID NOT IN (SELECT DISTINCT RESGRP_ID FROM "
       "M_RESGRPDETAIL)",
       "DELETE FROM M_RESGROUP WHERE RESGRP_ID NOT IN (SELECT DISTINCT RESGRP_ID FROM M_RESGRPDETAIL)",
       {"M_RESGROUP_CHANGED"}},
      {"SELECT COUNT(*) AS DATA_CNT FROM M_MNFPATTERN WHERE MNFPTN_ID NOT IN (SELECT DISTINCT MNFPTN_ID FROM "
       "M_MNFPTNDETAIL)",
       "DELETE FROM M_MNFPATTERN WHERE MNFPTN_ID NOT IN (SELECT DISTINCT MNFPTN_ID FROM M_MNFPTNDETAIL)",
       {"M_MNFPATTERN_CHANGED"}},
      {nullptr,
       "DELETE FROM T_ORDER WHERE (STS_FG > 0) AND ((ODR_ID) IN (SELECT ODR_ID FROM T_MNFINFO WHERE (RES_ID = %s)))",
       {"T_ORDER_CHANGED", "T_ODRDETAIL_CHANGED", "T_MNFINFO_CHANGED"}},
      {nullptr, kDeleteOrphanActuals[0], {"T_MNFDATA_CHANGED"}, kDeleteOrphanActuals[1]},
  };
  auto fill = [&](const char* sql) {
    return std::string(sql).find("%s") == std::string::npos ? std::string(sql) : Format(sql, {name});
  };
  // A count that fails stops the deletion: nothing goes unseen.
  auto counted = [&](const char* count, const std::string& statement, const std::vector<const char*>& stamps,
                     const char* then = nullptr) {
    int n = 0;
    if (count != nullptr) {
      const std::optional<int> c = CheckUpdateData(database, fill(count), error);
      if (!c) return false;
      n = *c;
    }
    int* changed = count == nullptr ? &n : nullptr;
    if (!exec(statement, changed) || (then != nullptr && !exec(then, changed))) return false;
    if (n > 0)
      for (const char* s : stamps) AddStamp(result.Stamps, s);
    return true;
  };
  for (const TCountedStep& step : emptied)
    if (!counted(step.Count, fill(step.Statement), step.Stamps, step.Then))
      return Failure(TDeleteResult::QueryFailed, error);

  // The lines and orders to roll up again, taken before their jobs change.
  std::vector<std::pair<std::string, std::string>> lines;
  std::set<std::string> orders;
  {
    TQuery query(&database);
    if (!query.OpenRecordSet("SELECT DISTINCT ODR_ID, DRW_ID FROM T_MNFINFO WHERE (RES_ID NOT IN (SELECT RES_ID "
                             "FROM M_RESOURCE)) OR (RESGRP_ID NOT IN (SELECT RESGRP_ID FROM M_RESGROUP))"))
      return Failure(TDeleteResult::QueryFailed, query.GetLastError());
    for (; !query.IsEOF(); query.MoveNext()) {
      lines.emplace_back(query.Fetch("ODR_ID"), query.Fetch("DRW_ID"));
      orders.insert(query.Fetch("ODR_ID"));
    }
  }
  // A line is its key pair: joined into one text, "A,B"/"C" and "A"/"B,C"
  // would be the same line.
  constexpr const char* kUsedLines =
      "(ODR_ID, DRW_ID) IN (SELECT ODR_ID, DRW_ID FROM T_MNFINFO  WHERE RES_ID NOT IN (SELECT RES_ID FROM "
      "M_RESOURCE))";
  const TAuditInfo audit = TAuditInfo::Make("TFrmMain::BtnDeleteClick", "MainUnit", clock.Now());
  if (!counted(nullptr,
               ReplaceAuditPlaceholders(std::string("UPDATE T_MNFINFO SET RES_ID = NULL, ST_TM = NULL, ED_TM = NULL, "
                                                    "DN_FG = 0, SC_FG = 0, STS_FG = 0, UD_DT = <UD_DT>, UD_MOD = "
                                                    "<UD_MOD>, UD_FNC = <UD_FNC>, UD_USR = <UD_USR> WHERE ") +
                                            kUsedLines,
                                        audit),
               {"T_MNFINFO_CHANGED"}))
    return Failure(TDeleteResult::QueryFailed, error);

  TRltFlgControl flags(database, clock);
  if (!flags.SetMnfInfoRTL()) return Failure(TDeleteResult::StatusFailed, flags.ErrorText);
  if (flags.MnfInfoChanged) AddStamp(result.Stamps, "T_MNFINFO_CHANGED");
  for (const auto& [odr, drw] : lines) {
    if (!flags.UpdateOrderIND(odr, drw)) return Failure(TDeleteResult::StatusFailed, flags.ErrorText);
    if (flags.OdrDetailChanged) AddStamp(result.Stamps, "T_ODRDETAIL_CHANGED");
  }
  if (!orders.empty()) {
    TStatusUpdate status(database, clock);
    if (!status.UpdateOrders({orders.begin(), orders.end()}))
      return Failure(TDeleteResult::StatusFailed, status.ErrorText);
    if (status.OrderChanged) AddStamp(result.Stamps, "T_ORDER_CHANGED");
    // The lines are rolled up from their jobs as well.
    if (status.OdrDetailChanged) AddStamp(result.Stamps, "T_ODRDETAIL_CHANGED");
  }
  if (!transaction.Commit()) return Failure(TDeleteResult::QueryFailed, database.GetLastError());
  return result;
}

TDeleteResult DeleteResource(TDatabase& database, const std::string& resId, const TReplaceStrings& replace,
                             const TClock& clock, const std::function<int(const TMessage&)>& ask) {
  TMessage question;
  std::string error;
  if (!DeleteQuestion(database, resId, replace, question, error))
    return Failure(TDeleteResult::QueryFailed, error);
  if (ask(question) != 6) {
    TDeleteResult r;
    r.Kind = TDeleteResult::Cancelled;
    return r;
  }
  return DeleteResourceRows(database, resId, clock);
}

}  // namespace mirelo::resentry
