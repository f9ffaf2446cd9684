/*
 * Checks a typed order filter, turns it into SQL and loads one rebuild's data. `LoadReportData`
 * calls `GetDataWindow`, which builds the SQL with `MakeFilterSql`, lists the matching order
 * numbers and widens a window of days. The same `where` text is then appended to every table read,
 * so masters aside, only the filtered orders' rows are loaded. `CheckFilter` is separate and runs
 * before a filter is accepted.
 */
#include "orderfilter.h"

#include "core/database.h"
#include "core/numbertext.h"
#include "core/query.h"
#include "core/sqlhelpers.h"
#include "core/textformat.h"
#include "model/databasedata.h"
#include "model/orderamount.h"
#include "reportframe/likepattern.h"

namespace mirelo::ordamtrep {

namespace {

// The day of a typed date at 0:00 as the stored text, quoted; empty for a
// text that is no date.
std::string QuotedDay(const std::string& text, int addDays) {
  // A text that does not parse gives an empty string, which every caller reads as no bound at all.
  const TDateTimeEx day = TDateTimeEx::Parse(text);
  if (day.IsEmpty()) return "";
  // Rebuilding the day from its number drops the time of day. An `addDays` of 1 turns an end day N
  // into midnight of day N + 1, so a `BETWEEN` on that value still covers every time on day N.
  return QuoteSql(TDateTimeEx::FromDayNumber(day.DayNumber() + addDays).YYYYMMDDHHNN());
}

// Opens the query and moves the window out to its first start and last end.
bool WidenBy(TDatabase& database, const std::string& sql, const char* startField, const char* endField,
             TDateTimeEx& from, TDateTimeEx& to) {
  TQuery q(&database);
  // A failed open returns false. A result with no row returns true and leaves the window
  // unchanged.
  if (!q.OpenRecordSet(sql)) return false;
  if (q.IsEOF()) return true;
  if (startField != nullptr) {
    const TDateTimeEx start = TDateTimeEx::Parse(q.Fetch(startField));
    // Compares fixed-width text, so the text order follows the time order. An empty aggregate
    // parses as empty and widens nothing.
    if (!start.IsEmpty() && start.YYYYMMDDHHNN() < from.YYYYMMDDHHNN()) from = start;
  }
  const TDateTimeEx end = TDateTimeEx::Parse(q.Fetch(endField));
  if (!end.IsEmpty() && end.YYYYMMDDHHNN() > to.YYYYMMDDHHNN()) to = end;
  return true;
}

}  // namespace

TFilterCheck CheckFilter(const TOrderFilter& filter) {
  // Order numbers are compared as text, so a start of "9" and an end of "10" count as swapped.
  if (!filter.FltST_ODR_ID.empty() && !filter.FltED_ODR_ID.empty() && filter.FltST_ODR_ID > filter.FltED_ODR_ID)
    return TFilterCheck::OrdersSwapped;
  // The dates are checked only when the span is on. With the span off, any typed dates are
  // ignored.
  if (filter.FltJSpan && !filter.FltST_DT.empty() && !filter.FltED_DT.empty() &&
      TDateTimeEx::Parse(filter.FltST_DT).YYYYMMDDHHNNOrEmpty() >
          TDateTimeEx::Parse(filter.FltED_DT).YYYYMMDDHHNNOrEmpty())
    return TFilterCheck::DatesSwapped;
  if (!filter.FltStsFg[0] && !filter.FltStsFg[1] && !filter.FltStsFg[2]) return TFilterCheck::NoStatus;
  return TFilterCheck::Ok;
}

TFilterMessage FilterMessage(TFilterCheck check) {
  switch (check) {
    case TFilterCheck::OrdersSwapped:
      return {"受注番号による絞込み", "開始受注番号と終了受注番号が入れ替わっています。"};
    case TFilterCheck::DatesSwapped:
      return {"最新実績日による絞込み", "開始日と終了日が入れ替わっています。"};
    case TFilterCheck::NoStatus:
      return {"状態による絞込み", "状態が選択されていません。"};
    case TFilterCheck::Ok:
      break;
  }
  // `Ok`, or any other value, gives an empty title and an empty text.
  return {};
}

TFilterSql MakeFilterSql(const TOrderFilter& f) {
  std::string conditions;
  // Both order bounds are inclusive. A single bound becomes an open range.
  if (!f.FltST_ODR_ID.empty() && !f.FltED_ODR_ID.empty())
    conditions += " AND (ODR_ID BETWEEN " + QuoteSql(f.FltST_ODR_ID) + " AND " + QuoteSql(f.FltED_ODR_ID) + ")";
  else if (!f.FltST_ODR_ID.empty())
    conditions += " AND (ODR_ID >= " + QuoteSql(f.FltST_ODR_ID) + ")";
  else if (!f.FltED_ODR_ID.empty())
    conditions += " AND (ODR_ID <= " + QuoteSql(f.FltED_ODR_ID) + ")";
  if (!f.FltPR_NM.empty()) conditions += " AND (PR_NM LIKE " + report::MakeLikePattern(f.FltPR_NM, true, true) + ")";
  if (!f.FltCST_NM.empty()) conditions += " AND (CST_NM = " + QuoteSql(f.FltCST_NM) + ")";
  if (!f.FltREMARK.empty())
    conditions += " AND (REMARK LIKE " + report::MakeLikePattern(f.FltREMARK, true, true) + ")";
  // With all three statuses checked, no status condition is added. With {true, false, true} the
  // loop builds "0, 2, ", trims it to "0, 2" and adds " AND (STS_FG IN (0, 2))". On the reload
  // path `CheckFilter` has already refused a filter with no status.
  if (!(f.FltStsFg[0] && f.FltStsFg[1] && f.FltStsFg[2])) {
    std::string set;
    for (int i = 0; i < 3; ++i)
      if (f.FltStsFg[static_cast<size_t>(i)]) set += std::to_string(i) + ", ";
    if (!set.empty()) set.resize(set.size() - 2);
    conditions += " AND (STS_FG IN (" + set + "))";
  }

  std::string where;
  if (!conditions.empty()) {
    // The first "AND" always sits at position 1, because every condition starts with " AND (".
    // That one is turned into the subquery's WHERE.
    conditions.replace(conditions.find("AND"), 3, "WHERE");
    where = " WHERE (ODR_ID IN (SELECT ODR_ID FROM T_ORDER" + conditions + "))";
  }
  // An order is kept when any of its `T_MNFDATA` rows starts or ends inside the span, whether or
  // not the other end also falls in it.
  if (f.FltJSpan) {
    const std::string s = QuotedDay(f.FltST_DT, 0);
    const std::string e1 = QuotedDay(f.FltED_DT, 1);
    std::string span;
    if (!s.empty() && !e1.empty())
      span = "((ST_TM BETWEEN " + s + " AND " + e1 + ") OR (ED_TM BETWEEN " + s + " AND " + e1 + "))";
    else if (!s.empty())
      span = "((ST_TM >= " + s + ") OR (ED_TM >= " + s + "))";
    else if (!e1.empty())
      span = "((ST_TM <= " + e1 + ") OR (ED_TM <= " + e1 + "))";
    // Neither day: no span at all, rather than a subquery with an empty
    // WHERE that the database refuses.
    if (!span.empty()) {
      if (!where.empty())
        where += " AND (ODR_ID IN (SELECT ODR_ID FROM T_MNFDATA WHERE " + span + "))";
      else
        where = " WHERE (ODR_ID IN (SELECT ODR_ID FROM T_MNFDATA WHERE " + span + "))";
    }
  }
  TFilterSql sql;
  // The single blank lets callers append this text straight after a table name even when there is
  // no condition.
  sql.where = where.empty() ? " " : where;
  sql.orderQuery = where + " ORDER BY ODR_ID";
  return sql;
}

bool GetDataWindow(TDatabase& database, const TOrderFilter& filter, TDateTimeEx today, int backDays, int foreDays,
                   TDataWindow& window, std::vector<std::string>& orderFilter) {
  // With today as day D and the defaults 180 and 365, the window starts at D - 180 and ends at D +
  // 365, before any widening.
  const int32_t day = today.DayNumber();
  window.from = TDateTimeEx::FromDayNumber(day - backDays);
  window.to = TDateTimeEx::FromDayNumber(day + foreDays);
  const TFilterSql sql = MakeFilterSql(filter);
  window.where = sql.where;
  std::vector<std::string> orders;
  {
    TQuery q(&database);
    if (!q.OpenRecordSet("SELECT ODR_ID FROM T_ORDER" + sql.orderQuery)) return false;
    // The order numbers arrive sorted by `ODR_ID`, because `orderQuery` ends with " ORDER BY
    // ODR_ID".
    for (; !q.IsEOF(); q.MoveNext()) orders.push_back(q.Fetch("ODR_ID"));
  }
  // Without an order nothing is loaded over the window: it need not be
  // widened.
  if (!orders.empty()) {
    // Each of the three queries can only move `from` earlier and `to` later, so the order in which
    // they run does not change the result.
    if (!WidenBy(database, "SELECT MIN(ST_TM) AS ST_TM, MAX(ED_TM) AS ED_TM FROM T_MNFINFO" + sql.where, "ST_TM",
                 "ED_TM", window.from, window.to))
      return false;
    if (!WidenBy(database, "SELECT MIN(ST_TM) AS ST_TM, MAX(ED_TM) AS ED_TM FROM T_MNFDATA" + sql.where, "ST_TM",
                 "ED_TM", window.from, window.to))
      return false;
    // Due dates only ever widen the end, so no start field is passed.
    if (!WidenBy(database, "SELECT MAX(PAY_DT) AS PAY_DT FROM T_ODRDETAIL" + sql.where, nullptr, "PAY_DT",
                 window.from, window.to))
      return false;
  }
  // The list is stored only after every query has succeeded.
  orderFilter = std::move(orders);
  return true;
}

bool LoadReportData(TDatabase& database, TDatabaseData& data, TAmountManager& model, const TOrderFilter& filter,
                    TDateTimeEx today, int backDays, int foreDays) {
  TDataWindow window;
  // The order numbers go straight into the model's `FOrderFilter`, which is empty when no order
  // matches.
  if (!GetDataWindow(database, filter, today, backDays, foreDays, window, model.FOrderFilter)) return false;
  // No order matches: the model of no order, without reading the data of
  // every order that its statements read when given none.
  if (model.FOrderFilter.empty()) {
    model.Clear();
    return true;
  }
  // The window is padded by one day on each side before the data is read over it.
  const TDateTimeEx from = TDateTimeEx::FromDayNumber(window.from.DayNumber() - 1);
  const TDateTimeEx to = TDateTimeEx::FromDayNumber(window.to.DayNumber() + 1);
  // The resource and group masters are read whole. The orders, their details and the jobs are
  // limited by `window.where`. The job rows are sorted by order, drawing, count, job and detail.
  data.ReadResource(database);
  data.ReadResGroup(database);
  data.ReadOrder(database, "SELECT * FROM T_ORDER" + window.where, "SELECT * FROM T_ODRDETAIL" + window.where);
  data.BuildTime(database, from, to);
  data.LinkNodeManager.Read(
      database, "SELECT * FROM T_MNFINFO" + window.where + " ORDER BY ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID", false);
  // The model is calculated only after every read above has finished, over the same padded window.
  model.Calculate(database, data, from, to, false);
  return true;
}

}  // namespace mirelo::ordamtrep
