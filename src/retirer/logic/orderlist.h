// The list of the data-retirement screen: the orders chosen by due date or
// by a range of order numbers, each with its lowest IND_FG over its order
// lines (an order without lines is never listed), in the grid's columns.
// Every column is known by its title, so that the user may move columns.
#pragma once
#include <string>
#include <vector>

#include "core/datetimeex.h"
#include "core/replacestrings.h"

namespace mirelo {
class TDatabase;
}

namespace mirelo::retirer {

// How a column's text is shown.
enum class TCellKind { Mark, Text, PropText, RightText, Date, Money, Status, Routing };

struct TOrderColumn {
  const char* Title;      // before the terminology replacement
  const char* Field;      // the list statement's column; "" for the mark
  const char* SortField;  // the ORDER BY expression; "" when it does not sort
  TCellKind Kind;
};

// The twelve columns in their first order: the delete mark, then the order.
extern const std::vector<TOrderColumn> kOrderColumns;
constexpr int kMarkColumn = 0;
constexpr int kOdrIdColumn = 1;

// The titles of kOrderColumns through the replacement, in that order.
std::vector<std::string> OrderTitles(const TReplaceStrings& replace);

// The column of kOrderColumns whose replaced title is `title`; -1 for none.
int ColumnOfTitle(const std::vector<std::string>& titles, const std::string& title);

// What the list is chosen by. In due-date mode the limit day is the last
// due day listed, whatever the time of day of a due date; in order-number
// mode an empty number leaves that end open.
struct TListCriterion {
  bool ByDueDate = true;
  TDateTimeEx LimitDate;
  std::string FirstId, LastId;
};

// The condition of the criterion (" AND ..."), its values quoted. Due
// dates compare by day ("yyyymmdd" of the day after the limit), so 8- and
// 12-digit due dates of the same day are listed alike.
std::string ListCondition(const TListCriterion& criterion);
// " ORDER BY O.ODR_ID" for no field, else the field, " DESC" when descending.
std::string OrderByClause(const std::string& sortField, bool ascending);
std::string ListSql(const TListCriterion& criterion, const std::string& sortField, bool ascending);

// One listed order: the statement's texts by column of kOrderColumns (the
// mark's slot empty).
using TOrderRow = std::vector<std::string>;

// Runs the list statement; false with the query's error text.
bool ReadOrderRows(TDatabase& database, const std::string& sql, std::vector<TOrderRow>& rows,
                   std::string& error);

// The text a cell shows: dates "yyyy/mm/dd" ("" for no date), amounts "¥"
// (U+00A5) and the rounded number with thousands separators ("" when empty),
// other kinds as they are.
std::string CellText(TCellKind kind, const std::string& value);

// The lamp of a status or routing cell: the value when 0..maxValue, else
// `other`; -1 for an empty value (no lamp).
int LampIndex(const std::string& value, int maxValue, int other);

// "削除対象 %d 件 / 登録数 %d 件" through the replacement, formatted with the
// counts; the pattern itself when the replaced text is no valid format.
std::string CountText(const TReplaceStrings& replace, int marked, int listed);

}  // namespace mirelo::retirer
