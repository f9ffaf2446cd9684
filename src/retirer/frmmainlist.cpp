// The list of the data-retirement screen: the criterion, the order grid's
// rows, marks, sorting, widths and drawing, the count text.
#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <memory>
#include <set>

#include "components/activeedit.h"
#include "components/flashlabel.h"
#include "components/gridhelpers.h"
#include "components/transradio.h"
#include "core/asciicase.h"
#include "core/noteboxcall.h"
#include "frmmain.h"
#include "logic/orderlist.h"
#include "logic/retire.h"
#include "model/entrytexts.h"
#include "widgets/dberrorbox.h"
#include "widgets/drawhelpers.h"

namespace mirelo::retirer {

namespace {

// Qt strings and std::string convert as UTF-8 both ways.
QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

// The limit date as the user typed it ("yyyy/mm/dd" once the field was
// left, a short form before); no date for an empty or wrong text.
TDateTimeEx LimitDateOf(const std::string& text, const TClock& clock) {
  // Parse handles the full form the field holds after EdtLimitDateExit. TextToDate handles short
  // forms typed before leaving, and an empty result means no date.
  TDateTimeEx date = TDateTimeEx::Parse(text);
  return date.IsEmpty() ? TextToDate(text, false, clock) : date;
}

}  // namespace

// Every stamp move reloads the whole list, dropping cleared marks. The moved list is not read.
void TFrmMain::StampsMoved(const std::vector<std::string>& /*moved*/) { Refresh(true); }

// keepMarks is false, so each listed order comes back marked, as after 再読込 or a deletion.
void TFrmMain::Refresh(bool showWait) {
  LoadOrders(showWait, false);
  SetColumnWidths();
  ShowCount();
}

// Looks the title up in the header row, so the result follows any column move. Callers treat a
// negative result as a column not shown.
int TFrmMain::GridColumn(int column) const {
  return IndexOfText(SGT_ORDER->RowTexts(0), titles_[static_cast<size_t>(column)]);
}

int TFrmMain::ColumnAt(int gridCol) const { return ColumnOfTitle(titles_, SGT_ORDER->Cell(gridCol, 0)); }

bool TFrmMain::LoadOrders(bool showWait, bool keepMarks) {
  // The wait indicator starts only when showWait is set. It ends when wait leaves scope.
  THoldon wait;
  if (showWait) {
    wait.Start();
    activateWindow();
  }
  // Remembers the current row's order number, so the same order can be selected again after the
  // reload.
  const std::string current = GetCellByTitle(*SGT_ORDER, titles_[kOdrIdColumn], SGT_ORDER->Row());
  std::vector<std::string> unmarked;
  // With keepMarks, records the ids whose mark cell is empty. Rows refill marked by default, so
  // only cleared ones need remembering.
  if (keepMarks)
    for (int row = SGT_ORDER->FixedRows(); row < SGT_ORDER->RowCount(); ++row) {
      const std::string id = GetCellByTitle(*SGT_ORDER, titles_[kOdrIdColumn], row);
      if (!id.empty() && GetCellByTitle(*SGT_ORDER, titles_[kMarkColumn], row).empty()) unmarked.push_back(id);
    }

  TListCriterion criterion;
  criterion.ByDueDate = RbtnPAY_DT->Checked();
  if (criterion.ByDueDate) {
    criterion.LimitDate = LimitDateOf(S(EdtLimitDate->text()), clock_);
    // An empty or unreadable date returns before GridReset, leaving the old rows and count in
    // place.
    if (criterion.LimitDate.IsEmpty()) {
      EdtLimitDate->setFocus(Qt::OtherFocusReason);
      return false;
    }
  } else {
    criterion.FirstId = S(EdtODR_ID1->text());
    criterion.LastId = S(EdtODR_ID2->text());
    // Either bound alone is enough for a criterion. Only both empty stops the load.
    if (criterion.FirstId.empty() && criterion.LastId.empty()) {
      EdtODR_ID1->setFocus(Qt::OtherFocusReason);
      return false;
    }
  }

  // Clears the grid and the mark count together. FillRows counts marks again as it adds rows.
  GridReset(*SGT_ORDER);
  marked_ = 0;
  std::vector<TOrderRow> rows;
  std::string error;
  // Sort field and direction go into the statement, so the rows arrive already in order.
  const bool opened = ReadOrderRows(database_, ListSql(criterion, sortField_, ascending_), rows, error);
  if (opened) {
    FillRows(rows, unmarked);
  } else {
    // The wait indicator is stopped while the error box shows. It restarts only if this call
    // started it.
    wait.Stop();
    ShowDbErrorText(this, error, replace_, "");
    if (showWait) wait.Start();
  }
  // 削除 is enabled only after a successful read that found at least one row.
  BtnDelete->setEnabled(!rows.empty() && opened);

  const int idCol = GridColumn(kOdrIdColumn);
  // Matches by exact text here, unlike FillRows' case-folded compare. The first matching row wins.
  if (!current.empty() && idCol >= 0)
    for (int row = SGT_ORDER->FixedRows(); row < SGT_ORDER->RowCount(); ++row)
      if (SGT_ORDER->Cell(idCol, row) == current) {
        // OnClick is detached while SetRow moves the cursor, so the reselection fires no click. It
        // is put back afterwards.
        auto onClick = std::move(SGT_ORDER->OnClick);
        SGT_ORDER->OnClick = nullptr;
        SGT_ORDER->SetRow(row);
        SGT_ORDER->OnClick = std::move(onClick);
        break;
      }
  return opened;
}

void TFrmMain::FillRows(const std::vector<TOrderRow>& rows, const std::vector<std::string>& unmarked) {
  // Order numbers compare without regard to letter case, as the data file does.
  std::set<std::string> cleared;
  // Upper-cases each cleared id, so "ab12" cleared before the reload matches a row read back as
  // "AB12".
  for (const std::string& id : unmarked) cleared.insert(AsciiUpper(id));
  std::vector<int> columns;
  // Finds each logic column's grid column once. Columns not in the grid (negative) are skipped
  // below.
  for (size_t c = 0; c < kOrderColumns.size(); ++c) columns.push_back(GridColumn(static_cast<int>(c)));
  for (const TOrderRow& values : rows) {
    const int row = AddGridRow(*SGT_ORDER);
    // Each row is marked unless its id is in the cleared set. marked_ counts the marked ones.
    const bool mark = !cleared.contains(AsciiUpper(values[kOdrIdColumn]));
    if (mark) ++marked_;
    for (size_t c = 0; c < columns.size(); ++c) {
      if (columns[c] < 0) continue;
      // The mark cell holds "1" or "". Every other cell takes the row's value for that column.
      SGT_ORDER->SetCell(columns[c], row, static_cast<int>(c) == kMarkColumn ? (mark ? "1" : "") : values[c]);
    }
  }
}

void TFrmMain::ShowCount() {
  LblCount->setText(Q(CountText(replace_, marked_, GetGridDataRows(*SGT_ORDER))));
}

void TFrmMain::SetColumnWidths() {
  const QFontMetrics metrics(SGT_ORDER->font());
  // Width of the sample text plus 4 pixels of padding. The digitsN widths below size columns by
  // digit count.
  auto width = [&](const char* text) { return metrics.horizontalAdvance(QString::fromUtf8(text)) + 4; };
  auto number = [&](const std::string& text) { return TextCellWidth(SGT_ORDER->font(), text, kNumberInset); };
  const int digits10 = width("0123456789"), digits15 = width("012345678901234"),
            digits20 = width("01234567890123456789"), digits30 = width("012345678901234567890123456789");
  const int line = SGT_ORDER->GridLineWidth();
  int used = 0;
  for (int col = 0; col < SGT_ORDER->ColCount(); ++col) {
    int w = 0;
    switch (ColumnAt(col)) {
      case 0: case 10: case 11: w = width(" ● "); break;
      case 1: w = digits15; break;
      case 2: w = digits20; break;
      case 3: case 6: w = width(" YYYY/MM/DD "); break;
      // The order screen's fields: amounts of eight digits, quantities of four.
      case 4: case 8: w = number(CellText(TCellKind::Money, "99999999")); break;
      case 5: w = digits10; break;
      case 7: w = number("9999"); break;
      // Columns not listed, the remark column 9 among them, start at width 0. A grid column with
      // no title match gets 0 too.
      default: w = 0; break;
    }
    SGT_ORDER->SetColWidth(col, w);
    // used counts each column's width plus one grid line, so a line is reserved even for
    // zero-width columns.
    used += w + line;
  }
  const int client = SGT_ORDER->viewport()->width();
  const int remarkCol = GridColumn(9);
  if (remarkCol >= 0) {
    int remark = std::min(client - used - line, digits10);
    if (remark < width("0123")) remark = width("0123");
    SGT_ORDER->SetColWidth(remarkCol, remark);
    used += remark;
  }
  // A positive remainder is shared: each of columns 1, 2, 5 and 9 gains a quarter, capped at
  // thirty digits. Example: free 200 adds 50 to each.
  const int free = client - used - line;
  if (free < 0) return;
  for (int column : {1, 2, 5, 9}) {
    const int col = GridColumn(column);
    if (col >= 0) SGT_ORDER->SetColWidth(col, std::min(SGT_ORDER->ColWidth(col) + free / 4, digits30));
  }
}

// ---- Drawing

void TFrmMain::SGT_ORDERDrawCell(QPainter& p, int col, int row, const QRect& rect, TGridDrawState state) {
  const bool enabled = SGT_ORDER->isEnabled();
  // Text, lamps and lines all turn gray while the grid is disabled.
  const TColor ink = enabled ? clBlack : clGray;
  const std::string& text = SGT_ORDER->Cell(col, row);
  const QFont gridFont = p.font();
  if (row == 0) {
    FillRectWithImage(p, rect, ImgFixed);
    // A one-line title is centered. A title holding a newline is wrapped inside a 2-pixel inset
    // and cut with an ellipsis.
    if (text.find('\n') == std::string::npos) {
      DrawTextMiddleCenter(p, rect, ink, text);
    } else {
      p.save();
      p.setPen(ColorOf(ink));
      DrawTextVCentered(p, rect.adjusted(2, 2, -2, -2), text, TDrawTextParams{},
                        DT_CENTER | DT_NOPREFIX | DT_WORD_ELLIPSIS);
      p.restore();
    }
    // The sorted column is found by its title text, so the arrow follows a moved column. It shows
    // ▲ or ▼ in 8-pixel type.
    if (enabled && text == sortTitle_) {
      QFont small = gridFont;
      small.setPixelSize(8);
      p.setFont(small);
      DrawTextTopRight(p, rect, clGray, replace_.Replace(ascending_ ? "▲" : "▼"), TInset(2, 1));
      p.setFont(gridFont);
    }
    p.save();
    p.setPen(ColorOf(ink));
    DrawCellLines(p, rect, Qt::SolidLine, Qt::SolidLine);
    p.restore();
    return;
  }

  const bool marked = !GetCellByTitle(*SGT_ORDER, titles_[kMarkColumn], row).empty();
  // Marked rows get the gray image, unmarked ones the normal image, so the state shows across the
  // whole row.
  FillRectWithImage(p, rect, marked ? ImgGray : ImgNormal);
  // The dotted frame shows on the focused cell, and on selected cells only while the grid is the
  // active control.
  if ((state & gdFocused) || ((state & gdSelected) && ActiveControl() == SGT_ORDER)) {
    p.save();
    p.setPen(QPen(ColorOf(clBlack), 1, Qt::DotLine));
    p.drawRect(rect.adjusted(0, 0, -2, -2));
    p.restore();
  }
  const int column = ColumnAt(col);
  if (column >= 0) {
    const TCellKind kind = kOrderColumns[static_cast<size_t>(column)].Kind;
    const QRect inner = rect.adjusted(2, 0, -2, 0);
    switch (kind) {
      case TCellKind::Mark: {
        QStyleOptionButton box;
        // Insets 5 pixels, then centers the largest square. A 20×24 cell gives 10×14, then a 10×10
        // box.
        box.rect = rect.adjusted(5, 5, -5, -5);
        const int side = std::min(box.rect.width(), box.rect.height());
        box.rect = QRect(box.rect.center().x() - side / 2, box.rect.center().y() - side / 2, side, side);
        // Any non-empty mark text draws the box checked.
        box.state = (text.empty() ? QStyle::State_Off : QStyle::State_On) |
                    (enabled ? QStyle::State_Enabled : QStyle::State_None);
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &p, SGT_ORDER);
        break;
      }
      case TCellKind::PropText:
        // Proportional text uses the grid's pixel size, or 12 when the font has none.
        p.setFont(FormFont("ＭＳ Ｐゴシック", gridFont.pixelSize() > 0 ? gridFont.pixelSize() : 12));
        DrawTextMiddleLeft(p, inner, ink, text, TInset(0, 2));
        p.setFont(gridFont);
        break;
      case TCellKind::RightText:
      case TCellKind::Money:
        DrawTextMiddleRight(p, rect, ink, CellText(kind, text), kNumberInset);
        break;
      case TCellKind::Status:
        // An empty status draws nothing. A disabled grid always uses the list's last image, and
        // otherwise LampIndex picks the image.
        if (!text.empty())
          DrawFlagIcon(p, rect, ILSTS_FG,
                       enabled ? LampIndex(text, 2, ILSTS_FG.Count() - 2) : ILSTS_FG.Count() - 1);
        break;
      case TCellKind::Routing:
        if (!text.empty())
          DrawFlagIcon(p, rect, ILIND_FG,
                       enabled ? LampIndex(text, 1, ILIND_FG.Count() - 2) : ILIND_FG.Count() - 1);
        break;
      default:
        DrawTextMiddleLeft(p, inner, ink, CellText(kind, text), TInset(0, 2));
        break;
    }
  }
  p.save();
  p.setPen(ColorOf(ink));
  // Inner column edges are dotted. Only the last column's right edge is solid.
  DrawCellLines(p, rect, Qt::SolidLine, col == SGT_ORDER->ColCount() - 1 ? Qt::SolidLine : Qt::DotLine);
  p.restore();
}

// ---- Marks and sorting with the mouse

void TFrmMain::SGT_ORDERMouseDown(int x, int y) {
  const TGridCoord cell = SGT_ORDER->MouseToCell(QPoint(x, y));
  // Records the press cell even outside the data rows, so MouseUp can require press and release on
  // one cell.
  downCol_ = cell.col;
  downRow_ = cell.row;
  // The title row and clicks below the last row stop here. Only a data row moves the cursor and
  // toggles its mark.
  if (cell.row < SGT_ORDER->FixedRows() || cell.row >= SGT_ORDER->RowCount()) return;
  SGT_ORDER->SetRow(cell.row);
  // A row without an order number, such as the blank row GridReset leaves, cannot be marked.
  if (GetCellByTitle(*SGT_ORDER, titles_[kOdrIdColumn], cell.row).empty()) return;
  const std::string& markTitle = titles_[kMarkColumn];
  // Any text but "1" becomes "1", and "1" becomes empty. marked_ moves by one, and the count and
  // the row are redrawn at once.
  const bool mark = GetCellByTitle(*SGT_ORDER, markTitle, cell.row) != "1";
  SetCellByTitle(*SGT_ORDER, markTitle, cell.row, mark ? "1" : "");
  marked_ += mark ? 1 : -1;
  ShowCount();
  SGT_ORDER->InvalidateRow(cell.row);
}

void TFrmMain::SGT_ORDERMouseUp(int x, int y) {
  const TGridCoord cell = SGT_ORDER->MouseToCell(QPoint(x, y));
  // A header sorts only when press and release fall on the same cell. The recorded cell is then
  // cleared.
  const bool sameCell = cell.col == downCol_ && cell.row == downRow_;
  downCol_ = downRow_ = -1;
  if (!SGT_ORDER->isEnabled() || !sameCell || cell.row != 0 || cell.col < 0) return;
  const int column = ColumnAt(cell.col);
  // Columns with an empty sort field ignore header clicks.
  if (column < 0 || *kOrderColumns[static_cast<size_t>(column)].SortField == '\0') return;
  const std::string field = kOrderColumns[static_cast<size_t>(column)].SortField;
  // Clicking the sorted column again flips the direction. A new column starts ascending, so two
  // clicks on one header give ascending, then descending.
  if (field == sortField_) {
    ascending_ = !ascending_;
  } else {
    sortField_ = field;
    sortTitle_ = titles_[static_cast<size_t>(column)];
    ascending_ = true;
  }
  // The reload keeps the user's cleared marks, unlike Refresh.
  LoadOrders(true, true);
  SetColumnWidths();
  ShowCount();
  SGT_ORDER->InvalidateGrid();
}

// ---- The criterion

void TFrmMain::RbtnPAY_DTClick() {
  // Flashing is recomputed first, so it follows the new criterion.
  EdtODR_ID2Change();
  const bool byDate = RbtnPAY_DT->Checked();
  EdtLimitDate->setEnabled(byDate);
  LblLimitDate->setEnabled(byDate);
  for (QWidget* w : std::initializer_list<QWidget*>{EdtODR_ID1, EdtODR_ID2, LblODR_ID1, LblODR_ID2})
    w->setEnabled(!byDate);
  // Focus goes to the first field of whichever criterion is now enabled.
  if (EdtLimitDate->isEnabled())
    EdtLimitDate->setFocus(Qt::OtherFocusReason);
  else if (EdtODR_ID1->isEnabled())
    EdtODR_ID1->setFocus(Qt::OtherFocusReason);
}

void TFrmMain::EdtODR_ID2Change() {
  const bool byDate = RbtnPAY_DT->Checked();
  // Only empty fields of the active criterion flash. Both order-number labels flash together, and
  // only when both numbers are empty.
  LblLimitDate->SetFlash(byDate && EdtLimitDate->text().isEmpty());
  const bool numbersEmpty = EdtODR_ID1->text().isEmpty() && EdtODR_ID2->text().isEmpty();
  LblODR_ID1->SetFlash(!byDate && numbersEmpty);
  LblODR_ID2->SetFlash(!byDate && numbersEmpty);
}

void TFrmMain::EdtLimitDateExit() {
  // Rewrites what was typed as yyyy/mm/dd, the form LimitDateOf parses first.
  EdtLimitDate->setText(Q(ReformatDate(S(EdtLimitDate->text()), false, "yyyy'/'mm'/'dd", clock_)));
}

void TFrmMain::DtpLimitDateChange() {
  const QDate d = DtpLimitDate->date();
  // The picker's date is written into the edit. Its textChanged then updates the flashing.
  EdtLimitDate->setText(Q(TDateTimeEx::FromParts(d.year(), d.month(), d.day()).FormatString("yyyy'/'mm'/'dd")));
}

void TFrmMain::DtpLimitDateCloseUp() { EdtLimitDate->setFocus(Qt::OtherFocusReason); }

void TFrmMain::DtpLimitDateEnter() {
  // An empty edit opens the picker on today. Unreadable text returns below and leaves the picker's
  // date as it was.
  const TDateTimeEx date =
      EdtLimitDate->text().isEmpty() ? clock_.Now() : TextToDate(S(EdtLimitDate->text()), false, clock_);
  if (date.IsEmpty()) return;
  const DateTimeParts parts = date.Parts();
  // Signals are blocked so that setDate does not fire DtpLimitDateChange and rewrite the edit.
  const QSignalBlocker quiet(DtpLimitDate);
  DtpLimitDate->setDate(QDate(parts.year, parts.month, parts.day));
}

void TFrmMain::BtnSearchClick() {
  const bool byDate = RbtnPAY_DT->Checked();
  // Checks emptiness only. LoadOrders can still refuse an unreadable date and return with the list
  // unchanged.
  const bool filled = byDate ? !EdtLimitDate->text().isEmpty()
                             : !(EdtODR_ID1->text().isEmpty() && EdtODR_ID2->text().isEmpty());
  if (filled) {
    Refresh(true);
    // After the reload, focus returns to the search button, whatever LoadOrders focused.
    BtnSearch->setFocus(Qt::OtherFocusReason);
    return;
  }
  ShowMessage(NoCriterionMessage(replace_));
  QWidget* empty = byDate ? static_cast<QWidget*>(EdtLimitDate) : EdtODR_ID1;
  // Focus moves only if the empty field is enabled.
  if (empty->isEnabled()) empty->setFocus(Qt::OtherFocusReason);
}

void TFrmMain::ShowMessage(const TMessage& message, bool /*question*/) {
  // The box is shared: it is cleared before the message's coloured lines are added.
  TNoteboxCall& box = NoteboxCall();
  box.Clear();
  for (const TMessageLine& line : message) box.AddLine(line.Text, line.Color);
  box.InfoMessage(this, box.GetText());
}

int TFrmMain::AskMessage(const TMessage& message) {
  TNoteboxCall& box = NoteboxCall();
  box.Clear();
  for (const TMessageLine& line : message) box.AddLine(line.Text, line.Color);
  // Returns the box's answer code, which BtnDeleteClick compares before deleting.
  return box.SelMessage2(this, box.GetText());
}

}  // namespace mirelo::retirer
