/*
 * Lists the board's colours in a two-column grid with captions in column 0, and draws each colour
 * cell as a swatch plus a push button. Pressing inside a cell's button records the row and rect
 * and draws it sunken. Releasing inside the same rect opens a colour dialog. An accepted colour
 * goes to UpdateColor, which stores it in the database and then, only when that store succeeds, in
 * the board's params, the shared store and the grid; the board is repainted afterwards.
 */
#include "panels/colorpanel.h"

#include <QColorDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QStyleOptionButton>
#include <QVBoxLayout>
#include <algorithm>

#include "board/ganttcolors.h"
#include "components/stringgrid.h"
#include "frmmain.h"
#include "model/dberrormessage.h"
#include "widgets/drawhelpers.h"

namespace mirelo {

TFrm3::TFrm3(TFrmMain& main) : TSidePanel(main, "TFrm3") {
  AddTexts({{"Lbl0000", "項目"}, {"Lbl0100", "色"}, {"LblChange", "変更"}});
  TTexts items;
  // One text name per colour row; row r uses kNames[r - 1].
  static const char* const kNames[] = {"Lbl0001", "Lbl0002", "Lbl0003", "Lbl0004", "Lbl0005", "Lbl0006", "Lbl0007",
                                       "Lbl0008", "Lbl0009", "Lbl0010", "Lbl0011", "Lbl0012", "Lbl0013"};
  for (int row = 1; row <= TGanttParams::kColorCount; ++row) items.emplace_back(kNames[row - 1], GanttColorCaption(row));
  AddTexts(items);

  QVBoxLayout* column = TightColumn(this);
  QWidget* top = BackStrip(this, "PnlTop", 25);
  StripLabel(top, "Label1", "変更ボタンで色を変更できます", QRect(8, 6, 260, 14));
  column->addWidget(top);
  SGMain = new TStringGrid(this);
  SGMain->setObjectName("SGMain");
  SGMain->SetColCount(2);
  // One title row plus one row per colour.
  SGMain->SetRowCount(TGanttParams::kColorCount + 1);
  SGMain->SetFixedRows(1);
  SGMain->SetFixedCols(1);
  SGMain->SetDefaultRowHeight(26);
  SGMain->SetOptions(goRowSelect);
  // Every cell goes through SGMainDrawCell.
  SGMain->SetDefaultDrawing(false);
  SGMain->OnDrawCell = [this](TStringGrid&, QPainter& p, int col, int row, const QRect& rect, unsigned state) {
    SGMainDrawCell(p, col, row, rect, state);
  };
  SGMain->OnMouseDown = [this](TStringGrid&, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    SGMainMouseDown(x, y);
  };
  SGMain->OnMouseUp = [this](TStringGrid&, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    SGMainMouseUp(x, y);
  };
  column->addWidget(SGMain, 1);
  setFocusProxy(SGMain);

  FinishForm();
  SGMain->SetRowTexts(0, {TextOf("Lbl0000"), TextOf("Lbl0100")});
  for (int row = 1; row <= TGanttParams::kColorCount; ++row) SGMain->SetCell(0, row, TextOf(kNames[row - 1]));
  // Columns are fitted now and again on every resize of the grid.
  FitColumns();
  FitOnResize(SGMain, [this] { FitColumns(); });
}

void TFrm3::RepaintPanel() { SGMain->InvalidateGrid(); }

int32_t TFrm3::ItemColor(int row) const { return Main().Params().Color(row); }

void TFrm3::FitColumns() {
  const QFontMetrics metrics(SGMain->font());
  // Column 0 never shrinks below its current width and grows to the widest caption plus 16 px.
  int width = SGMain->ColWidth(0);
  for (int row = 0; row < SGMain->RowCount(); ++row)
    width = std::max(width, metrics.horizontalAdvance(QString::fromStdString(SGMain->Cell(0, row))) + 16);
  SGMain->SetColWidth(0, width);
  // Column 1 takes the rest of the viewport, never negative; for example, a 300 px viewport with
  // column 0 at 120 leaves 180.
  SGMain->SetColWidth(1, std::max(0, SGMain->viewport()->width() - width));
}

QRect TFrm3::ButtonRect(const QRect& cell) {
  const int h = cell.height();
  // Twice the cell height wide and 4 px shorter, 2 px in from the right and top. For a cell 26
  // high whose right edge is at 299, it spans x 246 to 297, 22 px high.
  return QRect(cell.right() - 2 - 2 * h + 1, cell.top() + 2, 2 * h, h - 4);
}

void TFrm3::SGMainDrawCell(QPainter& p, int col, int row, const QRect& rect, unsigned state) {
  // Title cells and caption cells get the plain fixed-cell look.
  if (row == 0 || col == 0) {
    DrawFixedCell(p, rect, SGMain->Cell(col, row));
    return;
  }
  DrawValueBack(p, rect, (state & gdSelected) != 0, (state & gdFocused) != 0, Qt::SolidLine);
  const QRect button = ButtonRect(rect);
  // The swatch sits 6 px inside the cell and stops 7 px left of the button.
  const QRect swatch(QPoint(rect.left() + 6, rect.top() + 6), QPoint(button.left() - 7, rect.bottom() - 6));
  p.save();
  p.setPen(ColorOf(clBlack));
  p.setBrush(ColorOf(ItemColor(row)));
  // One pixel is taken off each side because a pen-outlined rect covers one pixel more than its
  // size.
  p.drawRect(swatch.adjusted(0, 0, -1, -1));
  p.restore();
  QStyleOptionButton option;
  option.initFrom(SGMain);
  option.rect = button;
  // Only the row whose button is held is drawn sunken.
  option.state = QStyle::State_Enabled | (held_ == row ? QStyle::State_Sunken : QStyle::State_Raised);
  SGMain->style()->drawControl(QStyle::CE_PushButtonBevel, &option, &p, SGMain);
  DrawTextMiddleCenter(p, button, clBlack, TextOf("LblChange"));
}

void TFrm3::SGMainMouseDown(int x, int y) {
  const TGridCoord cell = SGMain->MouseToCell(QPoint(x, y));
  // Presses outside column 1 or outside the colour rows are ignored.
  if (cell.col != 1 || cell.row < 1 || cell.row > TGanttParams::kColorCount) return;
  const QRect button = ButtonRect(SGMain->CellRect(cell.col, cell.row));
  if (!button.contains(x, y)) return;
  held_ = cell.row;
  // The rect is kept so the release can be tested against the button that was pressed.
  heldRect_ = button;
  SGMain->InvalidateCell(1, held_);
}

void TFrm3::SGMainMouseUp(int x, int y) {
  // A release with nothing held does nothing.
  if (held_ == 0) return;
  const int held = held_;
  held_ = 0;
  // The button is released and redrawn raised before any test, so a release outside still pops it
  // back up.
  SGMain->InvalidateCell(1, held);
  const TGridCoord cell = SGMain->MouseToCell(QPoint(x, y));
  // Releasing outside the pressed button's rect opens no dialog.
  if (cell.col != 1 || cell.row < 1 || cell.row > TGanttParams::kColorCount || !heldRect_.contains(x, y)) return;
  QColorDialog dialog(ColorOf(ItemColor(cell.row)), this);
  dialog.setObjectName("CDMain");
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  if (dialog.exec() != QDialog::Accepted) return;
  // The board is repainted only when the colour was stored.
  if (UpdateColor(cell.row, TColorOf(dialog.currentColor()))) Main().RepaintBoard();
}

bool TFrm3::UpdateColor(int row, int32_t color) {
  std::string error;
  const TAuditInfo audit = TAuditInfo::Make("TFrm3::UpdateColor", "colorpanel", Main().Board().Clock().Now());
  // StoreGanttColor returns NoItem when there is nothing to update, and then the call returns
  // false with no message.
  const TStoreColor stored = StoreGanttColor(Main().Database(), row, color, audit, error);
  if (stored == TStoreColor::NoItem) return false;
  // On a failure the params and shared store are left untouched, so the previous colour stays in
  // use.
  if (stored == TStoreColor::Failed) {
    const TReplaceStrings& replace = Main().Replace();
    ShowNote(true, "保存に失敗しました。", {DbErrorMessage(error, replace.Replace("指定された色"))},
             true);
    return false;
  }
  // Params, the shared store and the grid row are updated only after a successful store.
  Main().Params().SetColor(row, color);
  // A board opened later reads its colours from the shared values.
  Main().Store().SetValue(TGanttParams::ColorKey(row), std::to_string(color));
  SGMain->InvalidateRow(row);
  return true;
}

}  // namespace mirelo
