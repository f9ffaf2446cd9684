// The order-line list of the routing screen without widgets: its columns,
// the search words and sort state turned into the SELECT's clauses, the
// reading of the lines, and the small rules the owner drawing follows.
#pragma once
#include <string>
#include <vector>

namespace mirelo {
class TDatabase;
class TReplaceStrings;
namespace routemaker {

// One order line as the list shows it: texts as read, numbers as decimal
// text. PT_NM keeps the ideographic space the product cell gives it.
struct TOdrDetail {
  std::string ODR_ID;
  std::string DRW_ID;
  std::string PR_NM;
  std::string PT_NM;
  std::string QTY_CT;
  std::string STS_FG;
  std::string IND_FG;
  void Clear() { *this = TOdrDetail(); }
};

enum class TLineColumnKind { OrderId, DrawingId, Product, Quantity, Status, Routing };

struct TLineColumn {
  TLineColumnKind Kind;
  const char* Caption;   // before the term replacement
  const char* SortExpr;  // the ORDER BY expression
  const char* Sample;    // the widest text the column's cells draw
};

// The six columns in their order on the grid.
const std::vector<TLineColumn>& LineColumns();

// The search edit's text as the user is shown it back: ideographic spaces
// made blanks, leading and trailing blanks gone.
std::string NormalizeSearchText(const std::string& text);
// The words of a normalised text, sorted, each once.
std::vector<std::string> SearchWords(const std::string& normalized);
// " " for no word, else "AND (" the clause of each word joined by "OR" ")":
// a line is listed when any word occurs in its order number, product name,
// drawing number or part name. Wildcards of a word are bracketed and its
// clause takes the ESCAPE form.
std::string BuildSearchCondition(const std::string& normalized);

// The sort state of the list.
struct TLineSort {
  std::string SortColumn = "O.ODR_ID";
  std::string SortTitle;  // the replaced caption that carries the mark
  bool SortAscending = true;
  // A click on the header of that (replaced) caption whose column sorts by
  // `expr`: the same column inverts the direction, another one sorts
  // ascending on it. False for an empty expression (nothing changes).
  bool ApplyHeaderClick(const std::string& caption, const std::string& expr);
  // " ORDER BY ..." with the order and drawing numbers as tie-breakers.
  std::string BuildOrderClause() const;
};

std::string OrderLinesSql(const std::string& condition, const std::string& orderClause);

// The lines of the statement; false with the database's text in `error`.
bool ReadOrderLines(TDatabase& database, const std::string& sql, std::vector<TOdrDetail>& lines,
                    std::string& error);

// The product cell: the comma text of the product name and the part name
// after an ideographic space; and back.
std::string ProductCell(const std::string& prNm, const std::string& ptNm);
void SplitProductCell(const std::string& cell, std::string& prNm, std::string& ptNm);

// Whether the order-number cell of `row` shows its text: the first data
// row, the top visible row, the current row and any row whose cell above
// holds another number.
bool ShowsOrderNumber(int row, int topRow, int currentRow, const std::string& text, const std::string& above);

// The lamp of a state cell: the value when it lies in 0..known-1, else the
// second-to-last picture of the list, the last one while disabled; -1 for
// an empty cell.
int LampIndex(const std::string& cell, int known, int count, bool enabled);

// "登録数 %d 件" of `lines` listed lines.
std::string CountText(int lines, const TReplaceStrings& replace);

}  // namespace routemaker
}  // namespace mirelo
