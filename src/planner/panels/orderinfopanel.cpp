/*
 * Shows the selected job's order and order line in two grids built by one helper. Each grid has a
 * zero-width column 0 that holds a one-character code per row, column 1 with the item caption and
 * column 2 with the value. ShowJob fills column 2 from JobInfo. The shared draw handler reads a
 * row's code to right-align its value ('R') or to draw a status flag followed by a wording ('F').
 * The panel reacts to selections broadcast by other panels.
 */
#include "panels/orderinfopanel.h"

#include <QFontMetrics>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

#include "board/orderinfo.h"
#include "components/stringgrid.h"
#include "frmmain.h"
#include "widgets/drawhelpers.h"

namespace mirelo {

namespace {

// One name per order row; the main grid has 11 rows, the title plus these ten.
const std::vector<const char*> kOrderItems = {"Lbl0101", "Lbl0102", "Lbl0103", "Lbl0104", "Lbl0105",
                                              "Lbl0106", "Lbl0107", "Lbl0108", "Lbl0109", "Lbl0110"};
// One name per order-line row; the detail grid has 8 rows, the title plus these seven.
const std::vector<const char*> kDetailItems = {"LblD0101", "LblD0102", "LblD0103", "LblD0104",
                                               "LblD0105", "LblD0106", "LblD0107"};

}  // namespace

TFrm1::TFrm1(TFrmMain& main) : TSidePanel(main, "TFrm1") {
  AddTexts({{"Lbl0000", ""},          {"Lbl0100", "項目"},        {"Lbl0200", "内容"},
            {"Lbl0101", "受注番号"},   {"Lbl0102", "製品名"},       {"Lbl0103", "納期"},
            {"Lbl0104", "予算"},       {"Lbl0105", "取引先名"},     {"Lbl0106", "受注日"},
            {"Lbl0107", "数量"},       {"Lbl0108", "受注金額"},     {"Lbl0109", "備考"},
            {"Lbl0110", "状態"},       {"LblD0101", "図面番号"},    {"LblD0102", "部品名"},
            {"LblD0103", "完了期限"},   {"LblD0104", "最早着手日"},  {"LblD0105", "数量"},
            {"LblD0106", "備考"},       {"LblD0107", "状態"},        {"LblNone", "(未着手)"},
            {"LblInTrans", "(仕掛中)"}, {"LblOver", "(完了)"}});

  QVBoxLayout* column = TightColumn(this);
  auto* top = new QWidget(this);
  top->setObjectName("PnlMain");
  // The order part keeps a fixed height; the detail part below takes the stretch.
  top->setFixedHeight(280);
  QVBoxLayout* topColumn = TightColumn(top);
  QWidget* strip = BackStrip(top, "PnlMainTop", 25);
  StripLabel(strip, "Label1", "受注情報", QRect(8, 6, 200, 14));
  topColumn->addWidget(strip);
  SGMain = BuildGrid(top, "SGMain", 11, "受注情報が表示されます");
  topColumn->addWidget(SGMain, 1);
  column->addWidget(top);

  auto* bottom = new QWidget(this);
  bottom->setObjectName("PnlBottom");
  QVBoxLayout* bottomColumn = TightColumn(bottom);
  QWidget* strip2 = BackStrip(bottom, "PnlBottomTop", 25);
  StripLabel(strip2, "Label2", "受注明細情報", QRect(8, 6, 200, 14));
  bottomColumn->addWidget(strip2);
  SGDetail = BuildGrid(bottom, "SGDetail", 8, "受注情報明細が表示されます");
  bottomColumn->addWidget(SGDetail, 1);
  column->addWidget(bottom, 1);

  FinishForm();
  // Titles and codes are written after FinishForm, using TextOf.
  FillTitles(*SGMain, kOrderItems, kOrderInfoCodes);
  FillTitles(*SGDetail, kDetailItems, kDetailInfoCodes);
  FitOnResize(SGMain, [this] { FitColumns(*SGMain); });
  FitOnResize(SGDetail, [this] { FitColumns(*SGDetail); });
}

TStringGrid* TFrm1::BuildGrid(QWidget* parent, const char* name, int rows, const char* hint) {
  auto* grid = new TStringGrid(parent);
  grid->setObjectName(name);
  grid->setToolTip(QString::fromUtf8(hint));
  grid->SetColCount(3);
  grid->SetRowCount(rows);
  grid->SetFixedRows(1);
  // Two fixed columns: the hidden code column and the caption column.
  grid->SetFixedCols(2);
  grid->SetDefaultColWidth(80);
  grid->SetDefaultRowHeight(22);
  grid->SetOptions(0);
  grid->SetDefaultDrawing(false);
  // A zero width hides the code column while its cell texts stay readable to the draw handler.
  grid->SetColWidth(0, 0);
  // Both grids share the handler, which is told which grid is painting.
  grid->OnDrawCell = [this](TStringGrid& g, QPainter& p, int col, int row, const QRect& rect, unsigned state) {
    SGMainDrawCell(g, p, col, row, rect, state);
  };
  return grid;
}

void TFrm1::FillTitles(TStringGrid& grid, const std::vector<const char*>& items, const char* codes) {
  grid.SetRowTexts(0, {TextOf("Lbl0000"), TextOf("Lbl0100"), TextOf("Lbl0200")});
  // The i-th character of codes becomes row i + 1's code, so codes must have at least as many
  // characters as items.
  for (size_t i = 0; i < items.size(); ++i)
    grid.SetRowTexts(static_cast<int>(i) + 1, {std::string(1, codes[i]), TextOf(items[i])});
}

void TFrm1::SelectJob(QWidget* sender, TLinkNode* job) {
  // A selection this panel sent itself is not shown again.
  if (sender != this) ShowJob(job);
}

void TFrm1::RepaintPanel() {
  SGMain->InvalidateGrid();
  SGDetail->InvalidateGrid();
}

void TFrm1::ClearValues() {
  for (TStringGrid* grid : {SGMain, SGDetail})
    for (int row = 1; row < grid->RowCount(); ++row) grid->SetCell(2, row, "");
}

void TFrm1::ShowJob(TLinkNode* job) {
  // busy_ makes a nested call during filling return at once.
  if (busy_) return;
  busy_ = true;
  const TJobInfo info = JobInfo(Main().Board().Data(), job);
  // Clearing first means rows that the new job leaves empty do not keep the previous job's values.
  ClearValues();
  for (size_t i = 0; i < info.order.size(); ++i) SGMain->SetCell(2, static_cast<int>(i) + 1, info.order[i]);
  for (size_t i = 0; i < info.detail.size(); ++i) SGDetail->SetCell(2, static_cast<int>(i) + 1, info.detail[i]);
  busy_ = false;
}

void TFrm1::FitColumns(TStringGrid& grid) {
  const QFontMetrics metrics(grid.font());
  int width = grid.ColWidth(1);
  for (int row = 0; row < grid.RowCount(); ++row)
    width = std::max(width, metrics.horizontalAdvance(QString::fromStdString(grid.Cell(1, row))) + 16);
  // The code column is forced back to zero width on every fit.
  grid.SetColWidth(0, 0);
  grid.SetColWidth(1, width);
  // The value column takes what remains of the viewport, never negative.
  grid.SetColWidth(2, std::max(0, grid.viewport()->width() - width));
}

void TFrm1::SGMainDrawCell(TStringGrid& grid, QPainter& p, int col, int row, const QRect& rect, unsigned state) {
  const std::string& text = grid.Cell(col, row);
  // Title row, code column and caption column all get the fixed-cell look.
  if (row == 0 || col < 2) {
    DrawFixedCell(p, rect, text);
    return;
  }
  DrawValueBack(p, rect, (state & gdSelected) != 0, (state & gdFocused) != 0, Qt::SolidLine);
  const std::string& code = grid.Cell(0, row);
  if (code == "R") {
    DrawTextMiddleRight(p, rect, clBlack, text);
  } else if (code == "F" && !text.empty()) {
    // atoi gives 0 for text that is not a number.
    const int status = std::atoi(text.c_str());
    DrawFlagIcon(p, QRect(rect.left(), rect.top(), rect.height(), rect.height()), Main().FlagImages(), status);
    // StatusWording chooses among the three status words and falls back to the cell text.
    const std::string word =
        StatusWording(status, TextOf("LblNone"), TextOf("LblInTrans"), TextOf("LblOver"), text);
    // The text starts one cell height to the right, past the square icon.
    DrawTextMiddleLeft(p, rect.adjusted(rect.height(), 0, 0, 0), clBlack, word);
  } else {
    DrawTextMiddleLeft(p, rect, clBlack, text);
  }
}

}  // namespace mirelo
