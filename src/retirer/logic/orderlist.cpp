/*
 * Builds the retirement list's statement from a criterion and a sort, reads its rows as texts, and
 * turns stored values into what the grid shows. ListSql fills kListSql's two slots with
 * ListCondition and OrderByClause, and ReadOrderRows runs the result. Each row holds one text per
 * entry of kOrderColumns, in that order, so the column indices work for both rows and titles. The
 * titles go through the terminology replacement, and ColumnOfTitle maps a replaced title back to
 * its index. CellText, LampIndex and CountText turn the raw texts and counts into cell text, lamp
 * indices and the count line.
 */
#include "logic/orderlist.h"

#include <charconv>
#include <cmath>

#include "core/query.h"
#include "core/readrows.h"
#include "core/sqlhelpers.h"
#include "core/textformat.h"

namespace mirelo::retirer {

namespace {

// The derived table D gives each order the lowest IND_FG over its detail rows. The join drops
// orders that have no detail rows. The first %s takes the condition and the second takes the ORDER
// BY clause, so they must be passed in that order.
constexpr char kListSql[] =
    "SELECT O.ODR_ID AS ODR_ID, O.PR_NM AS PR_NM, O.PAY_DT AS PAY_DT, O.BUD_CT AS BUD_CT, O.CST_NM AS CST_NM, "
    "O.INC_DT AS INC_DT, O.QTY_CT AS QTY_CT, O.AMT_CT AS AMT_CT, O.STS_FG AS STS_FG, O.REMARK AS REMARK, "
    "O.RLT_FG AS RLT_FG, D.IND_FG AS D_IND_FG FROM T_ORDER O, (SELECT ODR_ID, MIN(IND_FG) AS IND_FG FROM "
    "T_ODRDETAIL GROUP BY ODR_ID) D WHERE (O.ODR_ID = D.ODR_ID) %s %s";

constexpr char kCountPattern[] = "削除対象 %d 件 / 登録数 %d 件";

// The text every due time on or before the limit day sorts below: the next
// day's date; for 9999/12/31, whose next day has no four-digit year, the
// limit day's 24:00.
std::string DueBound(const TDateTimeEx& limit) {
  // For a limit of 2024/03/05, day is "20240305" and next is "20240306". The due text
  // "202403052359" sorts below "20240306", so it is listed, and the 8-digit "20240305" is listed
  // too.
  const std::string day = limit.YYYYMMDD(), next = limit.DayStart().AddDays(1).YYYYMMDD();
  return next > day ? next : day + "2400";
}

}  // namespace

// The order here fixes each value's slot in a row, and it must agree with kMarkColumn and
// kOdrIdColumn. The routing column reads the alias D_IND_FG but sorts by D.IND_FG, the derived
// table's column.
const std::vector<TOrderColumn> kOrderColumns = {
    {"削除", "", "", TCellKind::Mark},
    {"受注番号", "ODR_ID", "O.ODR_ID", TCellKind::Text},
    {"製品名", "PR_NM", "O.PR_NM", TCellKind::PropText},
    {"納期・実績日", "PAY_DT", "O.PAY_DT", TCellKind::Date},
    {"予算", "BUD_CT", "O.BUD_CT", TCellKind::Money},
    {"取引先名", "CST_NM", "O.CST_NM", TCellKind::PropText},
    {"受注日", "INC_DT", "O.INC_DT", TCellKind::Date},
    {"数量", "QTY_CT", "O.QTY_CT", TCellKind::RightText},
    {"受注金額", "AMT_CT", "O.AMT_CT", TCellKind::Money},
    {"備考", "REMARK", "O.REMARK", TCellKind::PropText},
    {"状態", "STS_FG", "O.STS_FG", TCellKind::Status},
    {"工順\r\n作成", "D_IND_FG", "D.IND_FG", TCellKind::Routing},
};

std::vector<std::string> OrderTitles(const TReplaceStrings& replace) {
  std::vector<std::string> titles;
  // The titles are replaced in kOrderColumns order, so an index from ColumnOfTitle is also an
  // index into kOrderColumns and into each row.
  for (const TOrderColumn& column : kOrderColumns) titles.push_back(replace.Replace(column.Title));
  return titles;
}

int ColumnOfTitle(const std::vector<std::string>& titles, const std::string& title) {
  // When two replaced titles are equal, the first one wins.
  for (size_t i = 0; i < titles.size(); ++i)
    if (titles[i] == title) return static_cast<int>(i);
  return -1;
}

std::string ListCondition(const TListCriterion& criterion) {
  // Due-date mode ignores FirstId and LastId entirely.
  if (criterion.ByDueDate) return Format(" AND (O.PAY_DT < %s) ", {QuoteSql(DueBound(criterion.LimitDate))});
  const std::string first = QuoteSql(criterion.FirstId), last = QuoteSql(criterion.LastId);
  // Examples: with only FirstId "A100", the result is ">= A100" (quoted). With both ids empty,
  // there is no condition, and every order that has detail rows is listed.
  if (!criterion.FirstId.empty() && !criterion.LastId.empty())
    return Format(" AND (O.ODR_ID BETWEEN %s AND %s)", {first, last});
  if (!criterion.FirstId.empty()) return Format(" AND (O.ODR_ID >= %s)", {first});
  if (!criterion.LastId.empty()) return Format(" AND (O.ODR_ID <= %s)", {last});
  return std::string();
}

std::string OrderByClause(const std::string& sortField, bool ascending) {
  if (sortField.empty()) return " ORDER BY O.ODR_ID";
  // sortField is inserted as given, so it must be an SQL expression such as a column's SortField.
  return " ORDER BY " + sortField + (ascending ? "" : " DESC");
}

std::string ListSql(const TListCriterion& criterion, const std::string& sortField, bool ascending) {
  return Format(kListSql, {ListCondition(criterion), OrderByClause(sortField, ascending)});
}

bool ReadOrderRows(TDatabase& database, const std::string& sql, std::vector<TOrderRow>& rows, std::string& error) {
  rows.clear();
  TQuery query(&database);
  return ReadRows(query, sql, error, [&](const TQuery& q) {
    TOrderRow row;
    row.reserve(kOrderColumns.size());
    // The mark column's Field is "", so its slot gets an empty string and every row stays as long
    // as kOrderColumns.
    for (const TOrderColumn& column : kOrderColumns) row.push_back(*column.Field ? q.Fetch(column.Field) : "");
    rows.push_back(std::move(row));
  });
}

std::string CellText(TCellKind kind, const std::string& value) {
  switch (kind) {
    case TCellKind::Date:
      return TDateTimeEx::Parse(value).FormatStringOrEmpty("yyyy'/'mm'/'dd");
    case TCellKind::Money: {
      if (value.empty()) return std::string();
      double amount = 0;
      const char* end = value.data() + value.size();
      // from_chars reads the longest number prefix and does not skip spaces or accept a leading
      // '+'. So "1234.6abc" shows as ¥1,235, while " 12", "+12" and "abc" show as ¥0.
      if (std::from_chars(value.data(), end, amount).ec != std::errc() || !std::isfinite(amount)) amount = 0;
      // The yen sign itself: a backslash shows as a backslash in UTF-8 fonts.
      return Format("\u00a5%.0n", {amount});
    }
    // Mark, Text, PropText, RightText, Status and Routing values pass through unchanged.
    default:
      return value;
  }
}

int LampIndex(const std::string& value, int maxValue, int other) {
  if (value.empty()) return -1;
  // With maxValue 2 and other 3, "1" gives 1, while "7" and "-2" give 3. Text that TextToIntDef
  // cannot read gives its default of -1, which is out of range and so also gives 3.
  const int n = TextToIntDef(value, -1);
  return n >= 0 && n <= maxValue ? n : other;
}

std::string CountText(const TReplaceStrings& replace, int marked, int listed) {
  try {
    // The replaced pattern may no longer match two integers. When that raises FormatError, the
    // fixed pattern, which has exactly two %d, is used instead.
    return Format(replace.Replace(kCountPattern), {marked, listed});
  } catch (const FormatError&) {
    return Format(kCountPattern, {marked, listed});
  }
}

}  // namespace mirelo::retirer
