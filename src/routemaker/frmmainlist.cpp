// The order-line list: search, sort by header clicks, loading that keeps
// the current line, widths, the current line's record and the owner drawing.
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <algorithm>

#include "components/gridhelpers.h"
#include "components/ownerlistbox.h"
#include "core/query.h"
#include "core/textformat.h"
#include "frmmain.h"
#include "widgets/dberrorbox.h"
#include "widgets/drawhelpers.h"

namespace mirelo::routemaker {

namespace {

// Finds the column whose replaced caption equals a header text, or returns nullptr. Headers hold
// replaced captions (see SetupLineColumns), so the comparison must be made after Replace as well.
const TLineColumn* ColumnOfCaption(const std::string& caption, const TReplaceStrings& replace) {
  for (const TLineColumn& column : LineColumns())
    if (replace.Replace(column.Caption) == caption) return &column;
  return nullptr;
}

// Returns the replaced caption of the first column of that kind, or an empty string if there is
// none. Callers find cells through this header text and not through a fixed column index.
std::string Title(TLineColumnKind kind, const TReplaceStrings& replace) {
  for (const TLineColumn& column : LineColumns())
    if (column.Kind == kind) return replace.Replace(column.Caption);
  return {};
}

}  // namespace

// Writes one header per entry of LineColumns, in table order, into row 0. It resets the sort and
// puts the sort mark on the first header. titles[0] needs the table to be non-empty, and it holds
// six entries.
void TFrmMain::SetupLineColumns() {
  std::vector<std::string> titles;
  for (const TLineColumn& column : LineColumns()) titles.push_back(replace_.Replace(column.Caption));
  SGT_ODRDETAIL->SetColCount(static_cast<int>(titles.size()));
  SGT_ODRDETAIL->SetRowTexts(0, titles);
  sort_ = TLineSort();
  sort_.SortTitle = titles[0];
  GridReset(*SGT_ODRDETAIL);
}

// Writes the normalized text back into the search field, so the field shows exactly what was
// searched. For example, "abc" with an ideographic space on each side comes back as "abc".
std::string TFrmMain::BuildSearchCondition() {
  const std::string normalized = NormalizeSearchText(EdtSearchWord->text().toStdString());
  EdtSearchWord->setText(QString::fromStdString(normalized));
  return routemaker::BuildSearchCondition(normalized);
}

// Moves the current row with the click handler taken out and then put back. Whatever SetRow
// notifies therefore finds no handler.
void TFrmMain::SetRowQuiet(int row) {
  auto click = std::move(SGT_ODRDETAIL->OnClick);
  SGT_ODRDETAIL->OnClick = nullptr;
  SGT_ODRDETAIL->SetRow(row);
  SGT_ODRDETAIL->OnClick = std::move(click);
}

// Reloads the list with the current search and sort and then puts the current row back on the line
// it was on. A line is identified by its order and drawing ids joined by "\r\n", for example
// "A1\r\nD7". If the read fails, the grid stays reset and empty, the error is shown and false is
// returned.
bool TFrmMain::LoadOrderLines() {
  TStringGrid& grid = *SGT_ODRDETAIL;
  const std::string odrTitle = Title(TLineColumnKind::OrderId, replace_);
  const std::string drwTitle = Title(TLineColumnKind::DrawingId, replace_);
  const int current = grid.Row();
  // The key is empty when there are no data rows, and no row is then searched for after the
  // reload.
  const std::string key =
      GetGridDataRows(grid) > 0 ? GetCellByTitle(grid, odrTitle, current) + "\r\n" + GetCellByTitle(grid, drwTitle, current)
                                : std::string();
  // No click processing while the list is rebuilt: the reload reads the
  // current line itself.
  auto click = std::move(grid.OnClick);
  grid.OnClick = nullptr;
  // The grid is reset before the read, so a failed read leaves no stale lines behind.
  GridReset(grid);
  std::vector<TOdrDetail> lines;
  std::string error;
  const std::string sql = OrderLinesSql(BuildSearchCondition(), BuildOrderClause());
  const bool ok = ReadOrderLines(database_, sql, lines, error);
  if (ok) {
    // The rows are made at once: a grid grown row by row lays out and
    // resizes its scroll bar per row, which costs more than the reading.
    const std::vector<std::string> titles = grid.RowTexts(0);
    auto col = [&](TLineColumnKind kind) { return IndexOfText(titles, Title(kind, replace_)); };
    const int odrCol = col(TLineColumnKind::OrderId), drwCol = col(TLineColumnKind::DrawingId);
    const int prodCol = col(TLineColumnKind::Product), qtyCol = col(TLineColumnKind::Quantity);
    const int stsCol = col(TLineColumnKind::Status), indCol = col(TLineColumnKind::Routing);
    if (!lines.empty()) {
      // AddGridRow gives the first data row, and SetRowCount then makes room for every line in one
      // step.
      const int first = AddGridRow(grid);
      grid.SetRowCount(first + static_cast<int>(lines.size()));
    }
    // One buffer serves every row. Each column that was found is overwritten for each line, and
    // put skips any column whose index is -1.
    std::vector<std::string> texts(titles.size());
    auto put = [&texts](int c, const std::string& text) {
      if (c >= 0) texts[static_cast<size_t>(c)] = text;
    };
    int row = grid.FixedRows();
    for (const TOdrDetail& line : lines) {
      put(odrCol, line.ODR_ID);
      put(drwCol, line.DRW_ID);
      put(prodCol, ProductCell(line.PR_NM, line.PT_NM));
      put(qtyCol, line.QTY_CT);
      put(stsCol, line.STS_FG);
      put(indCol, line.IND_FG);
      grid.SetRowTexts(row++, texts);
    }
    // Looks for the remembered line among the new rows. If a changed search has dropped it, no
    // SetRow is made here.
    if (!key.empty()) {
      for (int r = grid.FixedRows(); r < grid.RowCount(); ++r) {
        if (grid.Cell(odrCol, r) + "\r\n" + grid.Cell(drwCol, r) == key) {
          grid.SetRow(r);
          break;
        }
      }
    }
  }
  grid.OnClick = std::move(click);
  // The handler is back before the error box opens, so it is in place whatever the box leads to.
  if (!ok) ShowDbErrorText(this, error, replace_, "");
  return ok;
}

// Sizes each column to its Sample text with its inset, using the number inset for Quantity. Any
// spare viewport width is then split in three among the order, drawing and product columns, each
// capped at the width of 30 digits. For example, a 600 px viewport with 500 px of columns and a 1
// px grid line leaves 99 spare, and each of the three gets 33.
void TFrmMain::SizeLineColumns() {
  TStringGrid& grid = *SGT_ODRDETAIL;
  const QFontMetrics metrics(grid.font());
  auto width = [&](const char* text) { return metrics.horizontalAdvance(QString::fromUtf8(text)) + 4; };
  const int w30 = width("012345678901234567890123456789");
  const std::vector<std::string> titles = grid.RowTexts(0);
  int sum = 0;
  for (const TLineColumn& column : LineColumns()) {
    const int col = IndexOfText(titles, replace_.Replace(column.Caption));
    if (col < 0) continue;
    const TInset inset = column.Kind == TLineColumnKind::Quantity ? kNumberInset : kScreenInset;
    grid.SetColWidth(col, TextCellWidth(grid.font(), column.Sample, inset));
  }
  for (int col = 0; col < grid.ColCount(); ++col) sum += grid.ColWidth(col);
  const int spare = grid.viewport()->width() - sum - grid.GridLineWidth();
  // When the columns already overflow the viewport, they keep their sample widths.
  if (spare < 0) return;
  const int share = spare / 3;
  for (TLineColumnKind kind : {TLineColumnKind::OrderId, TLineColumnKind::DrawingId, TLineColumnKind::Product}) {
    const int col = IndexOfText(titles, Title(kind, replace_));
    if (col >= 0) grid.SetColWidth(col, std::min(grid.ColWidth(col) + share, w30));
  }
}

// Copies the current row into currentLine_, splitting the product cell back into PR_NM and PT_NM.
// PT_NM keeps the prefix that ReadOrderLines put on it. With startEditing, the search word and the
// line are also remembered; ShowEditedLine and ShowLineLabels rely on these.
void TFrmMain::ReadCurrentLine(bool startEditing) {
  const TStringGrid& grid = *SGT_ODRDETAIL;
  const int row = grid.Row();
  currentLine_.Clear();
  currentLine_.ODR_ID = GetCellByTitle(grid, Title(TLineColumnKind::OrderId, replace_), row);
  currentLine_.DRW_ID = GetCellByTitle(grid, Title(TLineColumnKind::DrawingId, replace_), row);
  SplitProductCell(GetCellByTitle(grid, Title(TLineColumnKind::Product, replace_), row), currentLine_.PR_NM,
                   currentLine_.PT_NM);
  currentLine_.QTY_CT = GetCellByTitle(grid, Title(TLineColumnKind::Quantity, replace_), row);
  currentLine_.STS_FG = GetCellByTitle(grid, Title(TLineColumnKind::Status, replace_), row);
  currentLine_.IND_FG = GetCellByTitle(grid, Title(TLineColumnKind::Routing, replace_), row);
  if (startEditing) {
    savedSearchWord_ = EdtSearchWord->text().toStdString();
    editedLine_ = currentLine_;
  }
}

void TFrmMain::ShowEditedLine(bool quiet) {
  TStringGrid& grid = *SGT_ODRDETAIL;
  // When quiet is false, the handler is left in place and this empty value is never used.
  auto click = quiet ? std::move(grid.OnClick) : decltype(grid.OnClick)();
  if (quiet) grid.OnClick = nullptr;
  // If the search word has changed since editing started, the remembered word is restored and the
  // list reloaded, so the edited line can be found again.
  if (EdtSearchWord->text().toStdString() != savedSearchWord_) {
    EdtSearchWord->setText(QString::fromStdString(savedSearchWord_));
    THoldonScope wait(holdon_);
    LoadOrderLines();
    SizeLineColumns();
  }
  // Selects the first row whose order and drawing ids equal those of the edited line.
  for (int row = 1; row < grid.RowCount(); ++row) {
    if (GetCellByTitle(grid, Title(TLineColumnKind::OrderId, replace_), row) == editedLine_.ODR_ID &&
        GetCellByTitle(grid, Title(TLineColumnKind::DrawingId, replace_), row) == editedLine_.DRW_ID) {
      grid.SetRow(row);
      break;
    }
  }
  if (quiet) grid.OnClick = std::move(click);
}

void TFrmMain::ShowLineLabels() {
  std::string part = editedLine_.PT_NM;
  // Cuts the three-byte prefix that ReadOrderLines puts before each part name, so the label text
  // has no indent.
  if (part.rfind("\xE3\x80\x80", 0) == 0) part.erase(0, 3);
  // Each label reads "id (name)", cut by FitTextToWidth to the label's current width.
  LblODR_ID_PR_NM->setText(QString::fromStdString(FitTextToWidth(
      editedLine_.ODR_ID + " (" + editedLine_.PR_NM + ")", LblODR_ID_PR_NM->fontMetrics(), LblODR_ID_PR_NM->width())));
  LblDRW_ID_PT_NM->setText(QString::fromStdString(
      FitTextToWidth(editedLine_.DRW_ID + " (" + part + ")", LblDRW_ID_PT_NM->fontMetrics(), LblDRW_ID_PT_NM->width())));
}

void TFrmMain::ShowCounts() {
  // The line count is the number of data rows; the group count is the number of entries in
  // LBGroups.
  LblCount->setText(QString::fromStdString(CountText(GetGridDataRows(*SGT_ODRDETAIL), replace_)));
  LblGroupCount->setText(QString::fromStdString(CountText(LBGroups->count(), replace_)));
  LblMnfCount->setText(
      QString::fromStdString(Format(replace_.Replace("工程数 %d"), {manager_.StepCount()})));
}

// ---- Events

void TFrmMain::BtnSearchClick() {
  THoldonScope wait(holdon_);
  Reload(true);
}

void TFrmMain::SGT_ODRDETAILClick() {
  THoldonScope wait(holdon_);
  // Reads the line without taking an editing snapshot. currentLine_ is refreshed before the
  // routing, the input pane and the group list are loaded.
  ReadCurrentLine(false);
  LoadRouting();
  RefreshInputPane();
  // The group list is loaded with its current index passed in, and the row it returns becomes
  // current.
  LBGroups->setCurrentRow(LoadGroupList(*LBGroups, LBGroups->currentRow()));
  ShowCounts();
  ShowLineLabels();
}

// Remembers the cell under the press so that the release can check it.
void TFrmMain::SGT_ODRDETAILMouseDown(int x, int y) { downCell_ = SGT_ODRDETAIL->MouseToCell(QPoint(x, y)); }

void TFrmMain::SGT_ODRDETAILMouseUp(int x, int y) {
  // downCell_ is cleared on every release, so a release with no press of its own does nothing.
  const TGridCoord down = downCell_;
  downCell_ = {-1, -1};
  const TGridCoord up = SGT_ODRDETAIL->MouseToCell(QPoint(x, y));
  // Sorts only when the press and the release fall on the same header cell. A drag over the
  // headers is ignored.
  if (down.col < 0 || down.row != 0 || !(down == up)) return;
  const std::string caption = SGT_ODRDETAIL->Cell(up.col, 0);
  const TLineColumn* column = ColumnOfCaption(caption, replace_);
  // Clicking the sorted header again reverses the direction; another header sorts ascending by its
  // expression.
  if (column == nullptr || !sort_.ApplyHeaderClick(caption, column->SortExpr)) return;
  THoldonScope wait(holdon_);
  Reload(true);
}

void TFrmMain::SGT_ODRDETAILTopLeftChanged() {
  // The new top row shows its order number: drawn again.
  SGT_ODRDETAIL->InvalidateRow(SGT_ODRDETAIL->TopRow());
}

void TFrmMain::SGT_ODRDETAILDrawCell(QPainter& p, int col, int row, const QRect& rect, TGridDrawState state) {
  const TStringGrid& grid = *SGT_ODRDETAIL;
  const bool enabled = grid.isEnabled();
  const QColor ink = ColorOf(enabled ? clBlack : clGray);
  const QRect textRect = rect.adjusted(2, 2, -2, -2);
  const std::string& text = grid.Cell(col, row);
  p.save();
  p.setPen(ink);
  if (row == 0) {
    FillRectWithImage(p, rect, ImgFixed);
    // Two-line captions, such as the product header, are drawn without the single-line flags so
    // that both lines show.
    const bool twoLines = text.find("\r\n") != std::string::npos;
    DrawTextVCentered(p, textRect, text, {},
                      DT_WORD_ELLIPSIS | DT_NOPREFIX | DT_CENTER | (twoLines ? 0u : DT_SINGLELINE | DT_VCENTER));
    // The sorted column gets a small gray mark at its right edge, chosen by direction, and only
    // while the grid is enabled.
    if (enabled && text == sort_.SortTitle) {
      QFont small = p.font();
      small.setPixelSize(8);
      p.setFont(small);
      p.setPen(ColorOf(clGray));
      const std::string mark = replace_.Replace(sort_.SortAscending ? "▲" : "▼");
      p.drawText(rect.adjusted(0, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(mark));
    }
    p.setPen(QPen(ink, 1, Qt::SolidLine));
    DrawCellLines(p, rect, Qt::SolidLine, Qt::SolidLine);
    p.restore();
    return;
  }
  const bool selected = (state & gdSelected) != 0;
  FillRectWithImage(p, rect, selected ? ImgSelect : ImgNormal);
  if ((state & gdFocused) != 0 || (selected && grid.hasFocus())) DrawFocusFrame(p, rect);
  const std::vector<std::string> titles = grid.RowTexts(0);
  // A column beyond the headers, or one with an unknown caption, falls back to plain drawing-id
  // text.
  const TLineColumn* column = col < static_cast<int>(titles.size()) ? ColumnOfCaption(titles[col], replace_) : nullptr;
  const unsigned base = DT_WORD_ELLIPSIS | DT_NOPREFIX | DT_VCENTER;
  switch (column != nullptr ? column->Kind : TLineColumnKind::DrawingId) {
    case TLineColumnKind::OrderId:
      // A repeated order number is drawn only where ShowsOrderNumber allows it.
      if (ShowsOrderNumber(row, grid.TopRow(), grid.Row(), text, grid.Cell(col, row - 1)))
        DrawTextVCentered(p, textRect, text, {}, base | DT_SINGLELINE);
      break;
    case TLineColumnKind::DrawingId:
      DrawTextVCentered(p, textRect, text, {}, base | DT_SINGLELINE);
      break;
    case TLineColumnKind::Product: {
      std::string prNm, ptNm;
      SplitProductCell(text, prNm, ptNm);
      const QFont gridFont = p.font();
      QFont formFont = font();
      // Uses the form's font at the grid's pixel size, or 12 when the grid font has no pixel size.
      formFont.setPixelSize(gridFont.pixelSize() > 0 ? gridFont.pixelSize() : 12);
      p.setFont(formFont);
      DrawTextVCentered(p, textRect, prNm + "\r\n" + ptNm, {}, base);
      p.setFont(gridFont);
      break;
    }
    case TLineColumnKind::Quantity:
      DrawTextVCentered(p, kNumberInset.Inside(rect), text, {}, base | DT_SINGLELINE | DT_RIGHT);
      break;
    case TLineColumnKind::Status:
      // Status knows three lamp values and routing knows two; LampIndex maps any other value to a
      // fallback image.
      DrawFlagIcon(p, rect, ILSTS_FG, LampIndex(text, 3, ILSTS_FG.Count(), enabled));
      break;
    case TLineColumnKind::Routing:
      DrawFlagIcon(p, rect, ILIND_FG, LampIndex(text, 2, ILIND_FG.Count(), enabled));
      break;
  }
  p.setPen(QPen(ink, 1, Qt::SolidLine));
  // Only the last column gets a solid right edge; the others are separated by dotted lines.
  DrawCellLines(p, rect, Qt::SolidLine, col == grid.ColCount() - 1 ? Qt::SolidLine : Qt::DotLine);
  p.restore();
}

}  // namespace mirelo::routemaker
