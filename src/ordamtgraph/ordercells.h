// The cells of the amount graph by order, painted without the form: the
// order list's texts and lamps, and the two bar grids (the order's total and
// groups, the resources) with a budget and an actual band per basis. The
// form's draw-cell callbacks call them with what they read from the
// controls at drawing time; tests call them on an image.
#pragma once
#include <QBrush>
#include <QPixmap>
#include <QRect>
#include <string>
#include <vector>

#include "widgets/drawhelpers.h"

class QPainter;

namespace mirelo {
struct TAmount;
class TImageList;
}  // namespace mirelo

namespace mirelo::ordamtgraph {

// The bases the bars show, after the pressed basis button.
enum class TBasis { All, Budget, Charge };

// What the cells take from the form: the legend shapes' brushes and the
// hidden labels' captions.
struct TCellLook {
  QBrush Budget{QColor(0, 255, 255)};
  QBrush Result{QColor(0, 255, 0)};
  QBrush Outer{QColor(255, 255, 0)};
  QBrush Over{QColor(255, 0, 0)};
  QBrush Under{QColor(0, 0, 255)};
  std::string Captions[4] = {"予算(入力値)", "実績(入力値)", "予算(チャージ)", "実績(チャージ)"};
  std::string Unit = "単位 : [\u00a5]";
};

// The bands of a data cell, top to bottom: numbers 1, 2 (input-value budget
// and actual) and 3, 4 (charge budget and actual); four of a quarter of the
// height, or the basis's two of a half.
struct TBand {
  int number;
  QRect rect;
};
std::vector<TBand> Bands(const QRect& cell, TBasis basis);

// A budget band: the budget in aqua, continued in red up to the actual
// when the actual is higher, that difference labelled. `axisEnd` is the
// rounded axis end M (above 0).
void DrawBudgetBar(QPainter& painter, const QRect& cell, double axisEnd, const QRect& band, double budget,
                   double actual, const TCellLook& look);
// An actual band: planned work in lime, unplanned work in yellow after it,
// and for a finished order continued in blue up to the budget when it
// stayed below.
void DrawResultBar(QPainter& painter, const QRect& cell, double axisEnd, const QRect& band, double budget,
                   double planned, double unplanned, double actual, bool finished, const TCellLook& look);

// Column 1 of a data row: the band lines, and when the grid's maximum is
// above 0 the scale lines and the bars of the amount on the basis.
void DrawAmountBarCell(QPainter& painter, const QRect& cell, const TAmount& amount, TBasis basis,
                       double gridMaximum, bool finished, const TCellLook& look);

// Column 0 of a data row: the captions of the basis's bands at the right,
// and left of them either a centred text (total and group rows) or a
// resource's number top-left and name bottom-right in its colour.
struct TRowName {
  std::string Centre;
  std::string Number;
  std::string Name;
  TColor Color = clBlack;
};
void DrawAmountNameCell(QPainter& painter, const QRect& cell, const TRowName& name, TBasis basis,
                        const TCellLook& look);

// Header row, column 1: the unit and the scale of the grid's maximum, or
// only the lines without a scale.
void DrawScaleHeaderCell(QPainter& painter, const QRect& cell, double gridMaximum, const TCellLook& look);
// Header row, column 0 of the total grid: the order's number top-left and
// its product bottom-left behind their prefixes.
void DrawOrderHeaderCell(QPainter& painter, const QRect& cell, const std::string& numberPrefix,
                         const std::string& number, const std::string& productPrefix, const std::string& product);

// The lamp of an order list cell: the status column (4) shows images 0-2
// for 0-2 and the next to last for any other value, the routing column (5)
// images 0-1 likewise; a disabled grid shows the last.
int LampIndex(int col, const std::string& text, int count, bool enabled);

// One cell of the order list (six columns, the first one empty).
struct TOrderListCell {
  int col = 0;
  int row = 0;
  int lastCol = 5;
  std::string text;
  bool selected = false;
  bool focusFrame = false;
  bool enabled = true;
};
struct TOrderListLook {
  QPixmap Fixed, Normal, Select;
  const TImageList* Status = nullptr;
  const TImageList* Routing = nullptr;
};
void DrawOrderListCell(QPainter& painter, const QRect& rect, const TOrderListCell& cell, const TOrderListLook& look);

}  // namespace mirelo::ordamtgraph
