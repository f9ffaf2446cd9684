// The order and line lists: titles, search, sorting, loading, widths,
// counts, drawing and the title clicks and column drags.
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <algorithm>
#include <set>

#include "components/activecombobox.h"
#include "components/activeedit.h"
#include "components/gridhelpers.h"
#include "core/asciicase.h"
#include "core/commatext.h"
#include "core/liketext.h"
#include "core/numbertext.h"
#include "core/query.h"
#include "core/sqlhelpers.h"
#include "core/textformat.h"
#include "frmmain.h"
#include "logic/gridcells.h"
#include "model/entrytexts.h"
#include "widgets/dberrorbox.h"
#include "widgets/drawhelpers.h"

namespace mirelo::orderentry {

namespace {

// SelectToInputT_ORDER repeats this select with an order number condition. Orders are joined to
// the lowest IND_FG of their lines, so an order with no T_ODRDETAIL rows is never listed. The
// trailing space lets a search condition or ORDER BY be appended directly.
constexpr const char* kOrderSelect =
    "SELECT O.ODR_ID AS ODR_ID, O.PR_NM AS PR_NM, O.PAY_DT AS PAY_DT, O.BUD_CT AS BUD_CT, O.CST_NM AS CST_NM, "
    "O.INC_DT AS INC_DT, O.QTY_CT AS QTY_CT, O.AMT_CT AS AMT_CT, O.STS_FG AS STS_FG, O.REMARK AS REMARK, "
    "O.RLT_FG AS RLT_FG, D.IND_FG AS IND_FG FROM T_ORDER O, (SELECT ODR_ID, MIN(IND_FG) AS IND_FG FROM "
    "T_ODRDETAIL GROUP BY ODR_ID) D WHERE (O.ODR_ID = D.ODR_ID) ";

// Fields and titles are parallel: the title at index i heads the column of the field at index i.
// Every lookup from a header text back to a field relies on that pairing.
const std::vector<std::string> kOrderFields = {"ODR_ID", "PR_NM",  "PAY_DT", "BUD_CT", "CST_NM", "INC_DT",
                                               "QTY_CT", "AMT_CT", "REMARK", "RLT_FG", "STS_FG", "IND_FG"};
const std::vector<std::string> kOrderTitles = {"受注番号", "製品名", "納期", "予算", "取引先名", "受注日",
                                               "数量",     "受注金額", "備考", "不備", "状態", "工順\r\n作成"};
// The lines' fields, paired index by index with kDetailTitles in the same way.
const std::vector<std::string> kDetailFields = {"ODR_ID", "DRW_ID", "PT_NM",  "PAY_DT", "QTY_CT",
                                                "COM_DT", "REMARK", "RLT_FG", "STS_FG", "IND_FG"};
const std::vector<std::string> kDetailTitles = {"受注番号", "図面番号", "部品名", "完了期限", "数量",
                                                "最早着手日", "備考", "不備", "状態", "工順\r\n作成"};

// Fills a reset grid with the query's rows, each field in the column of its
// title: the rows are read first and the grid is sized once, since every
// row added one by one lays the grid out again.
void FillRows(TStringGrid& grid, TQuery& query, const std::vector<std::string>& fields,
              const std::vector<std::string>& titles) {
  // Holds, for each title, the grid column that currently shows it, or -1 when no header matches.
  // Titles are searched for rather than assumed at their index, because columns can be dragged to
  // new places.
  std::vector<int> cols;
  for (const std::string& title : titles) {
    int col = -1;
    for (int c = 0; c < grid.ColCount() && col < 0; ++c)
      if (grid.Cell(c, 0) == title) col = c;
    cols.push_back(col);
  }
  std::vector<std::vector<std::string>> rows;
  for (; !query.IsEOF(); query.MoveNext()) {
    // Each row starts with one empty text per grid column, so a column with no matching field
    // stays blank.
    std::vector<std::string>& texts = rows.emplace_back(static_cast<size_t>(grid.ColCount()));
    for (size_t i = 0; i < fields.size(); ++i)
      if (cols[i] >= 0) texts[static_cast<size_t>(cols[i])] = query.Fetch(fields[i]);
  }
  if (rows.empty()) return;
  // Rows are written from the row AddGridRow hands back, and the row count is set once to hold all
  // of them.
  const int first = AddGridRow(grid);
  grid.SetRowCount(first + static_cast<int>(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r) grid.SetRowTexts(first + static_cast<int>(r), rows[r]);
}

// The orders' own sort expressions; the lines sort by their column names.
std::string OrderSortExpression(const std::string& field) {
  // IND_FG exists only in the derived table D; every other order field is in T_ORDER O. For
  // example, "PAY_DT" becomes "O.PAY_DT" and "IND_FG" becomes "D.IND_FG".
  if (field == "IND_FG") return "D.IND_FG";
  return "O." + field;
}

// Strips leading and trailing bytes up to and including the space character, control characters
// among them. Bytes of multibyte UTF-8 characters lie above that range, so a full-width space
// survives unless it is replaced first.
std::string Trimmed(std::string text) {
  const auto blank = [](unsigned char c) { return c <= ' '; };
  while (!text.empty() && blank(static_cast<unsigned char>(text.back()))) text.pop_back();
  size_t i = 0;
  while (i < text.size() && blank(static_cast<unsigned char>(text[i]))) ++i;
  return text.substr(i);
}

// Field groups that choose how DrawGridCell draws a body cell.
bool IsDateField(const std::string& f) { return f == "PAY_DT" || f == "INC_DT" || f == "COM_DT"; }
bool IsAmountField(const std::string& f) { return f == "BUD_CT" || f == "AMT_CT"; }
bool IsFlagField(const std::string& f) { return f == "RLT_FG" || f == "STS_FG" || f == "IND_FG"; }
bool IsNameField(const std::string& f) { return f == "PR_NM" || f == "PT_NM" || f == "CST_NM" || f == "REMARK"; }

}  // namespace

void TFrmMain::InitGridT_ORDER() {
  orderTitles_.Fields = kOrderFields;
  orderTitles_.Titles.clear();
  // Header cells hold the titles as replaced by replace_. FillRows, DrawGridCell and TitleClick
  // all compare against these replaced texts, never the raw constants.
  for (const std::string& t : kOrderTitles) orderTitles_.Titles.push_back(replace_.Replace(t));
  SGT_ORDER->SetColCount(static_cast<int>(kOrderFields.size()));
  SGT_ORDER->SetRowTexts(0, orderTitles_.Titles);
  OrderColumnMoved = false;
  // The start key equals OrderSortExpression("ODR_ID"). The first click on the order number title
  // therefore finds the same key and switches to descending.
  OrderSortColumn = "O.ODR_ID";
  OrderSortTitle = orderTitles_.Of("ODR_ID");
  OrderSortAscending = true;
  GridReset(*SGT_ORDER);
}

void TFrmMain::InitGridT_ODRDETAIL() {
  detailTitles_.Fields = kDetailFields;
  detailTitles_.Titles.clear();
  for (const std::string& t : kDetailTitles) detailTitles_.Titles.push_back(replace_.Replace(t));
  SGT_ODRDETAIL->SetColCount(static_cast<int>(kDetailFields.size()));
  SGT_ODRDETAIL->SetRowTexts(0, detailTitles_.Titles);
  DetailColumnMoved = false;
  // Lines sort by plain column names, so "DRW_ID" is also the key TitleClick builds for the
  // drawing number title.
  DetailSortColumn = "DRW_ID";
  DetailSortTitle = detailTitles_.Of("DRW_ID");
  DetailSortAscending = true;
  GridReset(*SGT_ODRDETAIL);
}

std::string TFrmMain::GetSearchCondition() {
  std::string text = EdtSearchWord->text().toStdString();
  // Each full-width space (three UTF-8 bytes) becomes one ASCII space before trimming, since
  // Trimmed only removes single bytes up to the space.
  for (size_t p; (p = text.find("　")) != std::string::npos;) text.replace(p, 3, " ");
  text = Trimmed(text);
  // The cleaned text is written back, so the box shows exactly what was searched.
  EdtSearchWord->setText(QString::fromStdString(text));
  if (text.empty()) return {};
  // Each word is kept once, compared with its ASCII letters lowered: of "abc" and "ABC" only the
  // first one inserted stays. The set's order also fixes the order of the OR terms.
  std::set<std::string, bool (*)(const std::string&, const std::string&)> words(
      [](const std::string& a, const std::string& b) { return AsciiLower(a) < AsciiLower(b); });
  for (const std::string& w : FromCommaText(text)) words.insert(Trimmed(w));
  std::string condition;
  for (const std::string& word : words) {
    // A word holding a LIKE wildcard is escaped so that character matches only itself. Either way
    // the word is wrapped in % on both sides and quoted as an SQL literal.
    const std::string pattern = QuoteSql("%" + (HasLikeWildcard(word) ? EscapeLikePattern(word) : word) + "%");
    // Terms of different words are joined by OR, so an order matches when any word appears in its
    // ODR_ID, PR_NM, CST_NM or REMARK.
    if (!condition.empty()) condition += "OR";
    condition += Format(" (O.ODR_ID LIKE %s) OR (O.PR_NM LIKE %s) OR (O.CST_NM LIKE %s) OR (O.REMARK LIKE %s) ",
                        {pattern, pattern, pattern, pattern});
  }
  // Starts with AND because kOrderSelect already ends in a WHERE clause.
  return "AND (" + condition + ")";
}

std::string TFrmMain::GetOrderByT_ORDER() const {
  if (OrderSortColumn.empty()) return " ORDER BY O.ODR_ID";
  return " ORDER BY " + OrderSortColumn + (OrderSortAscending ? "" : " DESC");
}

std::string TFrmMain::GetOrderByT_ODRDETAIL() const {
  if (DetailSortColumn.empty()) return " ORDER BY DRW_ID";
  return " ORDER BY " + DetailSortColumn + (DetailSortAscending ? "" : " DESC");
}

void TFrmMain::SelectRowQuietly(TStringGrid& grid, int row) {
  // While quiet_ is set, the grids' OnClick handlers from ConnectEvents do nothing, so a row
  // chosen from code does not load the input panes.
  quiet_ = true;
  grid.SetRow(row);
  quiet_ = false;
}

void TFrmMain::ShowQueryError(const std::string& error) { ShowDbErrorText(this, error, replace_, ""); }

bool TFrmMain::SelectToGridT_ORDER() {
  const std::string idTitle = orderTitles_.Of("ODR_ID");
  // The order number of the current row is read before the reset, so the same order can be
  // selected again after the reload.
  const std::string kept = GetCellByTitle(*SGT_ORDER, idTitle, SGT_ORDER->Row());
  quiet_ = true;
  GridReset(*SGT_ORDER);
  quiet_ = false;
  std::string condition = GetSearchCondition();
  if (condition.empty()) condition = " ";
  TQuery query(&database_);
  bool ok = query.OpenRecordSet(kOrderSelect + condition + " " + GetOrderByT_ORDER());
  if (ok) {
    FillRows(*SGT_ORDER, query, kOrderFields, orderTitles_.Titles);
  } else {
    // On a failed query the grid stays empty and the error is shown, so the reselect below finds
    // nothing.
    ShowDbError(this, query, replace_, "");
  }
  // If the kept order is no longer listed, no row is selected from code.
  if (!kept.empty())
    for (int r = 1; r < SGT_ORDER->RowCount(); ++r)
      if (GetCellByTitle(*SGT_ORDER, idTitle, r) == kept) {
        SelectRowQuietly(*SGT_ORDER, r);
        break;
      }
  return ok;
}

bool TFrmMain::SelectToGridT_ODRDETAIL() {
  const std::string drwTitle = detailTitles_.Of("DRW_ID");
  const std::string kept = GetCellByTitle(*SGT_ODRDETAIL, drwTitle, SGT_ODRDETAIL->Row());
  quiet_ = true;
  GridReset(*SGT_ODRDETAIL);
  quiet_ = false;
  // The lines read are those of the text in column 0 of the order list's current row.
  const std::string odrId = SGT_ORDER->Cell(0, SGT_ORDER->Row());
  TQuery query(&database_);
  const bool ok = query.OpenRecordSet(
      "SELECT ODR_ID, DRW_ID, PT_NM, PAY_DT, QTY_CT, COM_DT, IND_FG, STS_FG, REMARK, RLT_FG FROM T_ODRDETAIL "
      "WHERE (ODR_ID=" +
      QuoteSql(odrId) + ")" + GetOrderByT_ODRDETAIL());
  if (ok) {
    FillRows(*SGT_ODRDETAIL, query, kDetailFields, detailTitles_.Titles);
  } else {
    ShowDbError(this, query, replace_, "");
  }
  if (!kept.empty())
    for (int r = 1; r < SGT_ODRDETAIL->RowCount(); ++r)
      if (GetCellByTitle(*SGT_ODRDETAIL, drwTitle, r) == kept) {
        SelectRowQuietly(*SGT_ODRDETAIL, r);
        break;
      }
  return ok;
}

void TFrmMain::SelectToComboCST_NM(int limit) {
  TQuery query(&database_);
  // If the query fails, the list and the typed text are left as they are.
  if (!query.OpenRecordSet("SELECT DISTINCT CST_NM FROM T_ORDER WHERE (CST_NM IS NOT NULL) ORDER BY CST_NM")) return;
  const QString kept = CmbCST_NM->currentText();
  CmbCST_NM->clear();
  int added = 0;
  while (!query.IsEOF()) {
    CmbCST_NM->addItem(QString::fromStdString(query.Fetch("CST_NM")));
    // The count is checked after each name is added, so the loop stops once limit + 1 names are
    // in: 31 for ReloadAll's 30.
    if (++added > limit) break;
    query.MoveNext();
  }
  CmbCST_NM->setEditText(kept);
}

namespace {

// A column measured on the text its cells draw at their widest.
struct TColumnSample {
  // field names the column through its title. text is measured in the grid's font with inset
  // padding, and an empty text gives width 0.
  std::string field;
  std::string text;
  TInset inset = kScreenInset;
};

// Widths from sample texts in the grid's font, the remark fitted to what is
// left, the spare shared among the wide columns.
void FitWidths(TStringGrid& grid, const TGridTitles& titles, const std::vector<TColumnSample>& samples,
               int remarkMax, const std::vector<std::string>& sharers) {
  // An empty sample measures 0, which hides its column.
  const auto w = [&](const std::string& sample, TInset inset = kScreenInset) {
    return sample.empty() ? 0 : TextCellWidth(grid.font(), sample, inset);
  };
  const int line = grid.GridLineWidth();
  int sum = 0;
  int remarkCol = -1;
  // Each column is matched to its sample by header title, so widths follow dragged columns. A
  // column with no sample keeps its width and is not counted in sum.
  for (int c = 0; c < grid.ColCount(); ++c) {
    const std::string title = grid.Cell(c, 0);
    for (const TColumnSample& sample : samples)
      if (titles.Of(sample.field) == title) {
        // The remark starts at 0 and is sized below from the room the other columns leave.
        const int width = sample.field == "REMARK" ? 0 : w(sample.text, sample.inset);
        if (sample.field == "REMARK") remarkCol = c;
        grid.SetColWidth(c, width);
        sum += width + line;
      }
  }
  const int client = grid.viewport()->width();
  if (remarkCol >= 0) {
    // Example: a viewport 800 wide, other columns summing to 600 and lines of 1 leave 199. With
    // remarkMax 84 the remark gets 84; when almost no room remains it still gets at least the
    // width of four digits.
    const int available = client - sum - line;
    const int w4 = w("0123");
    const int width = available < w4 ? w4 : std::min(available, remarkMax);
    grid.SetColWidth(remarkCol, width);
    sum += width + line;
  }
  // Continuing the example, sum becomes 685, so spare is 114 and four sharers each gain 28
  // (integer division), each capped at the width of thirty digits. The remark, being one of the
  // order sharers, can thus grow past remarkMax. Nothing is shared when the columns already
  // overflow.
  const int spare = client - sum - line;
  if (spare < 0) return;
  const int share = spare / static_cast<int>(sharers.size());
  const int w30 = w("012345678901234567890123456789");
  for (const std::string& field : sharers)
    for (int c = 0; c < grid.ColCount(); ++c)
      if (grid.Cell(c, 0) == titles.Of(field)) grid.SetColWidth(c, std::min(grid.ColWidth(c) + share, w30));
}

// Sample texts whose drawn width, not their meaning, sizes a column. kDate has the length of a
// displayed date, and kMark pads a flag icon.
constexpr const char* kW10 = "0123456789";
constexpr const char* kW15 = "012345678901234";
constexpr const char* kW20 = "01234567890123456789";
constexpr const char* kDate = "YYYY/MM/DD";
constexpr const char* kMark = " ● ";

// An amount as its cells show it.
std::string AmountText(const std::string& digits) { return "\xC2\xA5" + FormatThousands(digits); }

// The widest number an edit takes: all its digits nines.
std::string Widest(const TActiveEdit& edit) { return std::string(static_cast<size_t>(edit.MaxBytes()), '9'); }

}  // namespace

void TFrmMain::SetColWidthsT_ORDER() {
  // fm only measures the remark's upper bound: ten digits in the grid's font plus 4.
  const QFontMetrics fm(SGT_ORDER->font());
  // Number samples are the widest values their edits accept; for example, an edit with MaxBytes 5
  // gives "99999", and amounts add their grouping and prefix. ODR_ID, PR_NM, CST_NM and REMARK
  // share the spare room.
  FitWidths(*SGT_ORDER, orderTitles_,
            {{"ODR_ID", kW15},
             {"PR_NM", kW15},
             {"PAY_DT", kDate},
             {"BUD_CT", AmountText(Widest(*EdtBUD_CT)), kNumberInset},
             {"CST_NM", kW10},
             {"INC_DT", kDate},
             {"QTY_CT", Widest(*EdtQTY_CT), kNumberInset},
             {"AMT_CT", AmountText(Widest(*EdtAMT_CT)), kNumberInset},
             {"REMARK", ""},
             {"RLT_FG", kMark},
             {"STS_FG", kMark},
             {"IND_FG", kMark}},
            fm.horizontalAdvance(kW10) + 4, {"ODR_ID", "PR_NM", "CST_NM", "REMARK"});
}

void TFrmMain::SetColWidthsT_ODRDETAIL() {
  const QFontMetrics fm(SGT_ODRDETAIL->font());
  // ODR_ID has an empty sample, so the lines' order number column gets zero width. DRW_ID, PT_NM
  // and REMARK share the spare room.
  FitWidths(*SGT_ODRDETAIL, detailTitles_,
            {{"ODR_ID", ""},
             {"DRW_ID", kW15},
             {"PT_NM", kW20},
             {"PAY_DT", kDate},
             {"QTY_CT", Widest(*EdtDQTY_CT), kNumberInset},
             {"COM_DT", kDate},
             {"REMARK", ""},
             {"RLT_FG", kMark},
             {"STS_FG", kMark},
             {"IND_FG", kMark}},
            fm.horizontalAdvance(kW15) + 4, {"DRW_ID", "PT_NM", "REMARK"});
}

void TFrmMain::ClearInputT_ORDER() {
  // Each order field is emptied and enabled again, which undoes the lock that
  // SelectToInputT_ORDER(true) puts on the order number.
  for (TActiveEdit* e : {EdtODR_ID, EdtPR_NM, EdtPAY_DT, EdtBUD_CT, EdtINC_DT, EdtQTY_CT, EdtAMT_CT, EdtREMARK}) {
    e->clear();
    e->setEnabled(true);
  }
  CmbCST_NM->setEditText(QString());
  CmbCST_NM->setEnabled(true);
  for (QLabel* l : {LblRLT_FG, LblSTS_FG, LblD_IND_FG}) l->clear();
}

void TFrmMain::ClearInputT_ODRDETAIL() {
  // The line's order number is copied from the order pane and left disabled.
  EdtDODR_ID->setText(EdtODR_ID->text());
  for (TActiveEdit* e : {EdtDDRW_ID, EdtDPT_NM, EdtDPAY_DT, EdtDQTY_CT, EdtDCOM_DT, EdtDREMARK}) {
    e->clear();
    e->setEnabled(true);
  }
  for (QLabel* l : {LblDRLT_FG, LblDSTS_FG, LblDIND_FG}) l->clear();
  EdtDODR_ID->setEnabled(false);
}

void TFrmMain::ShowRecordCount() {
  const std::string format = replace_.Replace("登録数 %d 件");
  LblCount->setText(QString::fromStdString(Format(format, {GetGridDataRows(*SGT_ORDER)})));
  LblDetailCount->setText(QString::fromStdString(Format(format, {GetGridDataRows(*SGT_ODRDETAIL)})));
  std::string title = replace_.Replace("受注部品一覧");
  // In mode 2 the line list's heading is prefixed with the order number of the stored order whose
  // lines are shown.
  if (orderMode_ == 2)
    title = Format(replace_.Replace(" [受注番号：%s]"), {EdtODR_ID->text().toStdString()}) + " の" + title;
  LblDetailTitle->setText(QString::fromStdString(title));
  LblDetailTitle->setMinimumWidth(LblDetailTitle->sizeHint().width());
}

void TFrmMain::ReloadAll() {
  // Mode 0/0 comes first, so both grids are enabled and the button tags are reset before anything
  // reloads.
  SetMode(0, 0);
  SetButtonState(true);
  ClearInputT_ORDER();
  ClearInputT_ODRDETAIL();
  // Orders reload with the current search text, and the column widths are fitted once the rows are
  // in.
  SelectToGridT_ORDER();
  SelectToComboCST_NM(30);
  SetColWidthsT_ORDER();
  // The line list is emptied quietly, since no order is open after a reload.
  quiet_ = true;
  GridReset(*SGT_ODRDETAIL);
  quiet_ = false;
  ShowRecordCount();
}

namespace {

// A title centred on one line, or line by line from the top when it holds
// a line break ("工順" CR LF "作成").
void DrawTitle(QPainter& p, const QRect& rect, TColor color, const std::string& title) {
  if (title.find("\r\n") == std::string::npos) {
    DrawTextMiddleCenter(p, rect, color, title);
    return;
  }
  QRect line = rect;
  const int step = p.fontMetrics().lineSpacing();
  // Each piece between CR LF pairs is drawn top-centred, and the rectangle's top moves down one
  // line spacing per piece. The last piece, with cut at npos, takes the rest of the string.
  for (size_t from = 0;;) {
    const size_t cut = title.find("\r\n", from);
    DrawTextTopCenter(p, line, color, title.substr(from, cut == std::string::npos ? cut : cut - from));
    if (cut == std::string::npos) break;
    from = cut + 2;
    line.setTop(line.top() + step);
  }
}

TFlagColumn FlagColumnOf(const std::string& field) {
  // Any field other than RLT_FG and STS_FG maps to IND_FG, and DrawGridCell calls this only for
  // flag fields.
  return field == "RLT_FG" ? TFlagColumn::RLT_FG : field == "STS_FG" ? TFlagColumn::STS_FG : TFlagColumn::IND_FG;
}

}  // namespace

void TFrmMain::DrawGridCell(TStringGrid& grid, const TGridTitles& titles, QPainter& p, int col, int row,
                            const QRect& rect, unsigned state) {
  // Grids are told apart by address: SGT_ORDER uses the order sort state, and any other grid uses
  // the line sort state.
  const bool orders = &grid == SGT_ORDER;
  const bool enabled = grid.isEnabled();
  // A disabled grid draws in gray, which is why SetMode repaints a grid whose enabled state it
  // changes.
  const TColor color = enabled ? clBlack : clGray;
  const std::string& text = grid.Cell(col, row);
  p.setPen(ColorOf(color));
  if (row == 0) {
    FillRectWithImage(p, rect, ImgFixed);
    DrawTitle(p, rect, color, text);
    // The lines of a new order keep the order they were typed in: no mark.
    const bool sorted = orders ? text == OrderSortTitle : orderMode_ == 2 && text == DetailSortTitle;
    // The arrow is drawn only on an enabled grid, in an 8-pixel font at the top right, and the
    // previous font is then restored.
    if (enabled && sorted) {
      const bool ascending = orders ? OrderSortAscending : DetailSortAscending;
      const QFont font = p.font();
      QFont small = font;
      small.setPixelSize(8);
      p.setFont(small);
      DrawTextInRect(p, rect, kAlignRight | kAlignTop, clGray, replace_.Replace(ascending ? "▲" : "▼"), TInset(1, 0));
      p.setFont(font);
    }
    // The right line stands in for the grid's lines between fixed cells.
    DrawCellLines(p, rect, Qt::SolidLine, Qt::SolidLine);
    return;
  }
  // The whole current row gets the selection image, not only the focused cell.
  FillRectWithImage(p, rect, row == grid.Row() ? ImgSelect : ImgNormal);
  if ((state & gdFocused) != 0 || ((state & gdSelected) != 0 && grid.hasFocus())) DrawFocusFrame(p, rect);
  std::string field;
  const std::string& title = grid.Cell(col, 0);
  // The field comes from the column's header text, so cells keep their drawing after columns are
  // dragged. A header that matches no title leaves field empty, and only the lines are drawn.
  for (size_t i = 0; i < titles.Titles.size(); ++i)
    if (titles.Titles[i] == title) field = titles.Fields[i];
  if (IsFlagField(field)) {
    const TImageList& list = field == "STS_FG" ? ILSTS_FG : field == "IND_FG" ? ILIND_FG : ILRLT_FG;
    // The icon comes from the field's own image list, picked by FlagPicture from the cell text,
    // the list size and whether the grid is enabled.
    DrawFlagIcon(p, rect, list, FlagPicture(FlagColumnOf(field), text, list.Count(), enabled));
  } else if (IsDateField(field)) {
    // Stored date texts are shown in the same display pattern as the date edits.
    DrawTextMiddleLeft(p, rect, color, TDateTimeEx::Parse(text).FormatStringOrEmpty("yyyy'/'mm'/'dd"));
  } else if (IsAmountField(field)) {
    // An empty amount draws nothing, not a bare prefix.
    if (!text.empty()) DrawTextMiddleRight(p, rect, color, AmountText(text), kNumberInset);
  } else if (field == "QTY_CT") {
    DrawTextMiddleRight(p, rect, color, text, kNumberInset);
  } else if (IsNameField(field)) {
    const QFont font = p.font();
    QFont proportional = font;
    proportional.setFamily(this->font().family());
    p.setFont(proportional);
    DrawTextMiddleLeft(p, rect, color, text);
    p.setFont(font);
  } else if (!field.empty()) {
    DrawTextMiddleLeft(p, rect, color, text);
  }
  p.setPen(ColorOf(color));
  // Only the last column gets a solid right line; inner column borders are dotted.
  DrawCellLines(p, rect, Qt::SolidLine, col == grid.ColCount() - 1 ? Qt::SolidLine : Qt::DotLine);
}

void TFrmMain::GridMouseDown(TStringGrid& grid, int x, int y) {
  const bool orders = &grid == SGT_ORDER;
  (orders ? OrderColumnMoved : DetailColumnMoved) = false;
  TGridCoord& down = orders ? OrderDownCell : DetailDownCell;
  down = grid.MouseToCell(QPoint(x, y));
  // The grid itself ignores a press on a fixed cell: the order or drawing
  // number selects its row too (the click handler runs as for any row).
  if (down.row > 0) grid.SetRow(down.row);
}

void TFrmMain::GridMouseUp(TStringGrid& grid, Qt::MouseButton button, int x, int y) {
  const bool orders = &grid == SGT_ORDER;
  bool& movedFlag = orders ? OrderColumnMoved : DetailColumnMoved;
  TGridCoord& downCell = orders ? OrderDownCell : DetailDownCell;
  const bool moved = movedFlag;
  const TGridCoord down = downCell;
  movedFlag = false;
  // The press state is cleared before any early return, so a later release never pairs with an old
  // press.
  downCell = {-1, -1};
  if (!grid.isEnabled() || button != Qt::LeftButton) return;
  const TGridCoord up = grid.MouseToCell(QPoint(x, y));
  // A title click needs a left-button release on the same header cell as the press, with no column
  // drag in between. For example, a press on column 2 released on column 3 is not a click.
  if (up.col < 0 || up.row != 0 || !(up == down) || moved) return;
  // The lines of a new order are the typed ones: reading stored lines would
  // replace them.
  if (!orders && orderMode_ != 2) return;
  TitleClick(grid, up.col);
}

void TFrmMain::TitleClick(TStringGrid& grid, int col) {
  const bool orders = &grid == SGT_ORDER;
  const TGridTitles& titles = orders ? orderTitles_ : detailTitles_;
  const std::string title = grid.Cell(col, 0);
  std::string field;
  for (size_t i = 0; i < titles.Titles.size(); ++i)
    if (titles.Titles[i] == title) field = titles.Fields[i];
  if (field.empty()) return;
  std::string& sortTitle = orders ? OrderSortTitle : DetailSortTitle;
  std::string& sortColumn = orders ? OrderSortColumn : DetailSortColumn;
  bool& ascending = orders ? OrderSortAscending : DetailSortAscending;
  const std::string key = orders ? OrderSortExpression(field) : field;
  // Clicking the title of the current key flips the direction, while another title starts
  // ascending. For example, on the orders PAY_DT sorts O.PAY_DT ascending on the first click and
  // descending on the second.
  ascending = sortColumn == key ? !ascending : true;
  sortTitle = title;
  sortColumn = key;
  if (orders) {
    THoldonScope wait(holdon_);
    SelectToGridT_ORDER();
    SetColWidthsT_ORDER();
  } else {
    SelectToGridT_ODRDETAIL();
    SetColWidthsT_ODRDETAIL();
  }
  // The counts are refreshed and the header arrow repainted after either reload.
  ShowRecordCount();
  grid.viewport()->update();
}

void TFrmMain::ColumnMoved(TStringGrid& grid, int from, int to) {
  const bool orders = &grid == SGT_ORDER;
  (orders ? OrderColumnMoved : DetailColumnMoved) = true;
  MovePanel(orders ? OrderPanels : DetailPanels, from, to);
}

}  // namespace mirelo::orderentry
