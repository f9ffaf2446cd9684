/*
 * Builds the order list's SQL from the search words and number range, and loads one order for the
 * graph. LoadOrder first fixes the date window through OrderWindow, then reads the resource and
 * group masters and the order into the data model. It builds operating time for only the resources
 * the order touches, reads the order's jobs into the link nodes, and recalculates the amount
 * manager for that order alone. Every value put into a statement goes through QuoteSql.
 */
#include "orderload.h"

#include <functional>
#include <set>
#include <vector>

#include "core/asciicase.h"
#include "core/commatext.h"
#include "core/liketext.h"
#include "core/query.h"
#include "core/sqlhelpers.h"
#include "core/textformat.h"
#include "model/databasedata.h"
#include "model/orderamount.h"

namespace mirelo::ordamtgraph {

namespace {

// Strips every byte up to and including a blank (controls too) from both ends; bytes above 0x7F
// count as non-blank, so multibyte characters at the edges stay.
std::string Trim(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
  return std::string(text.substr(b, e - b));
}

// Orders words by their ASCII lower case, so the set below also keeps one of two words that differ
// only in case: "Abc" and "abc" give one condition.
bool CaseLess(const std::string& a, const std::string& b) { return AsciiLower(a) < AsciiLower(b); }

std::string WordsCondition(std::string_view words) {
  std::string text(words);
  // Each full-width blank is three bytes in UTF-8 and becomes one plain blank, so it separates
  // words like a plain blank does.
  for (size_t p; (p = text.find("\u3000")) != std::string::npos;) text.replace(p, 3, " ");
  text = Trim(text);
  // An all-blank text gives no condition, and MakeOrderSearchSql then leaves the word filter out.
  if (text.empty()) return {};
  std::set<std::string, bool (*)(const std::string&, const std::string&)> sorted(CaseLess);
  for (const std::string& item : FromCommaText(text)) sorted.insert(Trim(item));
  std::string condition;
  for (const std::string& word : sorted) {
    // A word holding LIKE wildcards is escaped so they match literally, wrapped in % for a
    // contains match and quoted once; the same literal serves all three columns.
    const std::string p = QuoteSql("%" + (HasLikeWildcard(word) ? EscapeLikePattern(word) : word) + "%");
    // Each word's three column tests are ORed onto the previous word's, so an order matches when
    // any word occurs in any of the columns.
    if (!condition.empty()) condition += "OR";
    condition += Format(" (O.ODR_ID LIKE %s) OR (O.PR_NM LIKE %s) OR (O.REMARK LIKE %s) ", {p, p, p});
  }
  return "(" + condition + ")";
}

// Both ends give BETWEEN, inclusive at both ends; one end alone leaves the other open; neither
// gives no condition at all.
std::string RangeCondition(std::string_view first, std::string_view last) {
  if (!first.empty() && !last.empty())
    return Format("(O.ODR_ID BETWEEN %s AND %s)", {QuoteSql(first), QuoteSql(last)});
  if (!first.empty()) return Format("(O.ODR_ID >= %s)", {QuoteSql(first)});
  if (!last.empty()) return Format("(O.ODR_ID <= %s)", {QuoteSql(last)});
  return {};
}

// Widens the window to the text's date; an empty or unreadable text leaves
// it as it is.
void Widen(const std::string& text, TDateTimeEx& edge, bool later) {
  const TDateTimeEx t = TDateTimeEx::Parse(text);
  if (t.IsEmpty()) return;
  // `later` picks the direction: the end only moves later and the start only earlier, so the
  // default window is never narrowed.
  if (later ? t > edge : t < edge) edge = t;
}

// The resources whose operating time and history the order's amounts read:
// its jobs' own ones, every member of its jobs' groups and those of its
// actual results (as stored: no DISTINCT, which would fold letter case).
// False when a statement could not be run.
bool OrderResources(TDatabase& database, const TDatabaseData& data, const std::string& quotedId,
                    std::set<std::string, std::less<>>& resources) {
  TQuery query(&database);
  if (!query.OpenRecordSet(Format("SELECT RES_ID, RESGRP_ID FROM T_MNFINFO WHERE (ODR_ID = %s)", {quotedId})))
    return false;
  // Groups are gathered in a set so each group's members are looked up once however many jobs
  // share it.
  std::set<std::string, std::less<>> groups;
  for (; !query.IsEOF(); query.MoveNext()) {
    resources.insert(query.Fetch("RES_ID"));
    groups.insert(query.Fetch("RESGRP_ID"));
  }
  for (const std::string& group : groups) {
    std::vector<std::string> members;
    // A group without detail keys adds no resources.
    if (data.ResGrpDetails().GetDetailKeys(group, members)) resources.insert(members.begin(), members.end());
  }
  TQuery results(&database);
  // A failure here returns false although `resources` already holds the jobs' resources; LoadOrder
  // then ignores that partial set.
  if (!results.OpenRecordSet(Format("SELECT RES_ID FROM T_MNFDATA WHERE (ODR_ID = %s)", {quotedId}))) return false;
  for (; !results.IsEOF(); results.MoveNext()) resources.insert(results.Fetch("RES_ID"));
  return true;
}

}  // namespace

// The filter starts as a single blank so the statement stays well formed with no condition; each
// condition is joined with AND because the WHERE already holds the join to D.
std::string MakeOrderSearchSql(std::string_view words, std::string_view first, std::string_view last) {
  const std::string w = WordsCondition(words);
  const std::string r = RangeCondition(first, last);
  std::string filter = " ";
  if (!r.empty() && !w.empty())
    filter = " AND " + r + " AND " + w;
  else if (!r.empty())
    filter = " AND " + r;
  else if (!w.empty())
    filter = " AND " + w;
  // The inner select keeps one row per order with its lowest IND_FG, so orders without order lines
  // drop out of the join.
  return Format(
      "SELECT O.ODR_ID AS ODR_ID, O.PR_NM AS PR_NM, O.PAY_DT AS PAY_DT, O.STS_FG AS STS_FG, O.REMARK AS REMARK, "
      "O.RLT_FG AS RLT_FG, D.IND_FG AS IND_FG FROM T_ORDER O, (SELECT ODR_ID, MIN(IND_FG) AS IND_FG FROM "
      "T_ODRDETAIL GROUP BY ODR_ID) D WHERE (O.ODR_ID = D.ODR_ID) %s ORDER BY O.ODR_ID",
      {filter});
}

bool OrderWindow(TDatabase& database, const std::string& odrId, TDateTimeEx today, int backDays, int foreDays,
                 TOrderWindow& window) {
  const std::string q = QuoteSql(odrId);
  // With backDays 30 and foreDays 60 the default window runs from midnight 30 days before today to
  // midnight 60 days after, whatever the time of day of `today`.
  TDateTimeEx first = today.DayStart().AddDays(-backDays);
  TDateTimeEx last = today.DayStart().AddDays(foreDays);
  // Jobs and actuals each widen the start to their earliest ST_TM and the end to their latest
  // ED_TM.
  for (const char* table : {"T_MNFINFO", "T_MNFDATA"}) {
    TQuery query(&database);
    if (!query.OpenRecordSet(Format(
            "SELECT MIN(ST_TM) AS ST_TM, MAX(ED_TM) AS ED_TM FROM %s WHERE (ODR_ID = %s)", {table, q})))
      return false;
    if (!query.IsEOF()) {
      Widen(query.Fetch("ST_TM"), first, false);
      Widen(query.Fetch("ED_TM"), last, true);
    }
  }
  TQuery query(&database);
  if (!query.OpenRecordSet(Format("SELECT MAX(PAY_DT) AS PAY_DT FROM T_ODRDETAIL WHERE (ODR_ID = %s)", {q})))
    return false;
  // A due date may carry a time of 0000: it counts by its day.
  if (!query.IsEOF()) {
    const TDateTimeEx due = TDateTimeEx::Parse(query.Fetch("PAY_DT"));
    if (!due.IsEmpty() && due.DayStart() > last) last = due.DayStart();
  }
  // The window is padded by a whole day on each side: from day 5 at 10:00 to day 20 at 08:00
  // becomes midnight of day 4 to midnight of day 21.
  window.first = first.DayStart().AddDays(-1);
  window.last = last.DayStart().AddDays(1);
  return true;
}

bool LoadOrder(TDatabase& database, TDatabaseData& data, TAmountManager& amounts, const std::string& odrId,
               TDateTimeEx today, int backDays, int foreDays) {
  TOrderWindow window;
  // Returns before anything is read, so `data` and `amounts` keep what they held.
  if (!OrderWindow(database, odrId, today, backDays, foreDays, window)) return false;
  const std::string q = QuoteSql(odrId);
  data.ReadResource(database);
  data.ReadResGroup(database);
  data.ReadOrder(database, Format("SELECT * FROM T_ORDER WHERE (ODR_ID = %s)", {q}),
                 Format("SELECT * FROM T_ODRDETAIL WHERE (ODR_ID = %s)", {q}));
  // Only the order's resources get operating time: the window may span
  // years, and the other resources' chains would never be read.
  std::set<std::string, std::less<>> resources;
  // When the resource statements fail, operating time is built for every resource instead.
  if (OrderResources(database, data, q, resources))
    data.BuildTime(database, window.first, window.last, resources);
  else
    data.BuildTime(database, window.first, window.last);
  data.LinkNodeManager.Read(
      database,
      Format("SELECT * FROM T_MNFINFO WHERE (ODR_ID = %s) ORDER BY ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID", {q}),
      false);
  // Clear drops the previous order's amounts; the filter then holds only this order, so Calculate
  // works on it alone.
  amounts.Clear();
  amounts.FOrderFilter.clear();
  amounts.FOrderFilter.push_back(odrId);
  amounts.Calculate(database, data, window.first, window.last, true);
  return true;
}

}  // namespace mirelo::ordamtgraph
