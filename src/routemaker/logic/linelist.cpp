/*
 * Helpers for the order-line list, kept apart from the widgets. They hold the column table and
 * turn search text into an SQL condition and the sort state into an ORDER BY clause. They also
 * build and read the order-line query, pack the product cell, and decide what is drawn. The form
 * chains NormalizeSearchText, BuildSearchCondition, BuildOrderClause, OrderLinesSql and
 * ReadOrderLines. ProductCell fills a product cell and SplitProductCell reads it back.
 */
#include "logic/linelist.h"

#include <set>

#include "core/commatext.h"
#include "core/liketext.h"
#include "core/numbertext.h"
#include "core/query.h"
#include "core/readrows.h"
#include "core/replacestrings.h"
#include "core/sqlhelpers.h"
#include "core/textformat.h"

namespace mirelo::routemaker {

namespace {

constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";  // "　"

// Trims ASCII spaces only; text made only of spaces gives an empty string.
std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// Copies the text with each occurrence of from replaced, scanning on past each replacement. For
// example, "a", ideographic space, "b" becomes "a b".
std::string ReplaceAll(const std::string& text, std::string_view from, std::string_view to) {
  std::string out;
  size_t start = 0;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
    out.append(text, start, at - start).append(to);
    start = at + from.size();
  }
  return out.append(text, start, std::string::npos);
}

}  // namespace

const std::vector<TLineColumn>& LineColumns() {
  // Each entry holds the kind, header caption, sort expression and sample width text. The table
  // order is the grid's column order, and a "\r\n" in a caption makes a two-line header.
  static const std::vector<TLineColumn> columns = {
      {TLineColumnKind::OrderId, "受注番号", "O.ODR_ID", "0123456789"},
      {TLineColumnKind::DrawingId, "図面番号", "D.DRW_ID", "0123456789012345"},
      {TLineColumnKind::Product, "製品名\r\n　部品名", "O.PR_NM", "0123456789"},
      {TLineColumnKind::Quantity, "数量", "D.QTY_CT", "9999"},  // the order screen's four digits
      {TLineColumnKind::Status, "状態", "D.STS_FG", " ● "},
      {TLineColumnKind::Routing, "工順\r\n作成", "D.IND_FG", " ● "},
  };
  return columns;
}

std::string NormalizeSearchText(const std::string& text) {
  return Trim(ReplaceAll(text, kIdeographicSpace, " "));
}

// The set sorts the words and drops duplicates: "b,a,b" gives "a" and "b".
std::vector<std::string> SearchWords(const std::string& normalized) {
  std::set<std::string> words;
  for (const std::string& item : FromCommaText(normalized)) {
    std::string word = Trim(item);
    words.insert(std::move(word));
  }
  return {words.begin(), words.end()};
}

std::string BuildSearchCondition(const std::string& normalized) {
  // A single blank, so that the condition can still be spliced into OrderLinesSql.
  if (normalized.empty()) return " ";
  std::string condition;
  bool first = true;
  // Each word is tested with LIKE on four fields joined by OR, and the words are joined by OR too,
  // so a line matching any word is listed. Words that hold a LIKE wildcard are escaped and get an
  // ESCAPE clause.
  for (const std::string& word : SearchWords(normalized)) {
    const bool wild = HasLikeWildcard(word);
    // The operand is quoted as a whole and placed by concatenation, so no
    // character of the word is ever read as a format.
    const std::string operand = QuoteSql("%" + (wild ? EscapeLikePattern(word) : word) + "%");
    const std::string escape = wild ? " ESCAPE '\\'" : "";
    std::string clause;
    const char* fields[] = {"O.ODR_ID", "O.PR_NM", "D.DRW_ID", "D.PT_NM"};
    for (int i = 0; i < 4; ++i)
      clause += std::string(i == 0 ? " (" : " OR (") + fields[i] + " LIKE " + operand + escape + ")";
    clause += " ";
    condition += (first ? "" : "OR") + clause;
    first = false;
  }
  return "AND (" + condition + ")";
}

bool TLineSort::ApplyHeaderClick(const std::string& caption, const std::string& expr) {
  // An empty expression changes nothing and returns false. The same expression flips the
  // direction; a new one becomes the sort column, ascending.
  if (expr.empty()) return false;
  if (expr == SortColumn) {
    SortAscending = !SortAscending;
  } else {
    SortColumn = expr;
    SortTitle = caption;
    SortAscending = true;
  }
  return true;
}

std::string TLineSort::BuildOrderClause() const {
  // Any sort is tied off by order id and then drawing id unless these are already in it. For
  // example, D.QTY_CT descending gives " ORDER BY D.QTY_CT DESC ,O.ODR_ID ,D.DRW_ID".
  if (SortColumn.empty()) return " ORDER BY O.ODR_ID, D.DRW_ID";
  std::string clause = " ORDER BY " + SortColumn;
  if (!SortAscending) clause += " DESC";
  if (clause.find("ODR_ID") == std::string::npos) clause += " ,O.ODR_ID";
  if (clause.find("DRW_ID") == std::string::npos) clause += " ,D.DRW_ID";
  return clause;
}

std::string OrderLinesSql(const std::string& condition, const std::string& orderClause) {
  // Joins each detail to its order and keeps only details with RLT_FG = 0.
  return "SELECT O.ODR_ID, O.PR_NM, D.DRW_ID, D.PT_NM, D.QTY_CT, D.STS_FG, D.IND_FG FROM T_ORDER O, T_ODRDETAIL D "
         "WHERE (O.ODR_ID = D.ODR_ID) AND (D.RLT_FG = 0) " +
         condition + " " + orderClause;
}

bool ReadOrderLines(TDatabase& database, const std::string& sql, std::vector<TOdrDetail>& lines,
                    std::string& error) {
  // The list is emptied first and again on failure, so a caller never sees part of a result.
  lines.clear();
  TQuery query(&database);
  const bool ok = ReadRows(query, sql, error, [&lines](const TQuery& q) {
    TOdrDetail line;
    line.ODR_ID = q.Fetch("ODR_ID");
    line.DRW_ID = q.Fetch("DRW_ID");
    line.PR_NM = q.Fetch("PR_NM");
    // Each part name starts with an ideographic space, which indents it under the product name.
    line.PT_NM = std::string(kIdeographicSpace) + q.Fetch("PT_NM");
    line.QTY_CT = q.Fetch("QTY_CT");
    line.STS_FG = q.Fetch("STS_FG");
    line.IND_FG = q.Fetch("IND_FG");
    lines.push_back(std::move(line));
  });
  if (!ok) lines.clear();
  return ok;
}

std::string ProductCell(const std::string& prNm, const std::string& ptNm) { return ToCommaText({prNm, ptNm}); }

void SplitProductCell(const std::string& cell, std::string& prNm, std::string& ptNm) {
  const std::vector<std::string> items = FromCommaText(cell);
  // Missing items give empty strings.
  prNm = items.empty() ? std::string() : items[0];
  ptNm = items.size() > 1 ? items[1] : std::string();
}

bool ShowsOrderNumber(int row, int topRow, int currentRow, const std::string& text, const std::string& above) {
  // The first data row, the top visible row and the current row always show the order number.
  // Elsewhere it shows only when it differs from the row above, so a run of lines from one order
  // shows the number once.
  if (row < 2 || row == topRow || row == currentRow) return true;
  return text != above;
}

// Returns -1 for an empty cell and the last image when disabled. Values 0 to known-1 pick their
// own index; anything else picks count-2. For example, with known 3 and count 5, "7" gives 3.
int LampIndex(const std::string& cell, int known, int count, bool enabled) {
  if (cell.empty()) return -1;
  if (!enabled) return count - 1;
  const int value = TextToIntDef(cell, -1);
  return value >= 0 && value < known ? value : count - 2;
}

std::string CountText(int lines, const TReplaceStrings& replace) {
  return Format(replace.Replace("登録数 %d 件"), {lines});
}

}  // namespace mirelo::routemaker
