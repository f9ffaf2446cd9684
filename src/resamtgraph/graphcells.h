// The cells of the amount graph by resource, painted without the form: the
// bar cell of a record on the pressed basis (bands, scale lines, bars, the
// overrun), the name cell with its small legend, and the header cells. The
// form's draw-cell callback calls them with what it reads from its
// controls at drawing time; tests call them on an image or the recording
// device.
#pragma once
#include <QBrush>
#include <QPixmap>
#include <QRect>
#include <string>

#include "components/graphscale.h"
#include "logic/graphtotals.h"
#include "widgets/drawhelpers.h"

class QPainter;

namespace mirelo::resamtgraph {

// What the cells take from the form: the legend shapes' brushes and the
// hidden labels' captions.
struct TCellLook {
  QBrush Budget{QColor(0, 255, 255)};
  QBrush Result{QColor(0, 255, 0)};
  QBrush OutSide{QColor(255, 255, 0)};
  QBrush Over{QColor(255, 0, 0)};
  std::string Captions[4] = {"予算(入力値)", "実績(入力値)", "予算(チャージ)", "実績(チャージ)"};
  std::string Unit = "単位 : [\u00a5]";
};

// The bands of a data cell on the basis, top to bottom: band numbers 1-4
// (1, 2 input value; 3, 4 charge), each a quarter (two: a half) of the
// height; the remainder stays empty at the bottom.
struct TBand {
  int number;
  QRect rect;
};
std::vector<TBand> Bands(const QRect& cell, TBasis basis);

// Column 1 of a data row: the band lines, and with an axis maximum above 0
// (in yen) the scale lines, the bars and the overrun of the record (amounts
// at 60 x yen).
void DrawBarCell(QPainter& painter, const QRect& cell, const TPriceData& record, TBasis basis, double axisMaximum,
                 const TCellLook& look);

// Column 0 of a data row: the name part (a text centred, or a key top-left
// with a remark bottom-right in the colour) and the legend bands right of
// it.
struct TRowName {
  std::string Centre;
  std::string Key;
  std::string Remark;
  TColor Color = clBlack;
};
void DrawNameCell(QPainter& painter, const QRect& cell, const TRowName& name, TBasis basis, const TCellLook& look);

// Header row: the period in column 0 (empty `period`: nothing), the scale of
// the axis maximum (in yen) in column 1.
void DrawPeriodHeader(QPainter& painter, const QRect& cell, const std::string& period);
void DrawScaleHeaderCell(QPainter& painter, const QRect& cell, double axisMaximum, const TCellLook& look);

// The group list's item: the picture, the text in black (grey when
// disabled) and a line along its bottom.
void DrawGroupItem(QPainter& painter, const QRect& rect, const std::string& text, bool enabled,
                   const QPixmap& background);

}  // namespace mirelo::resamtgraph
