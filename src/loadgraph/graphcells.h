// The cells of the load graph, painted without the form: the bar cell of a
// capacity and a load (bands, scale lines, the three bars, the ratio box),
// the name cell with its two band captions, the header cells and the
// detail grid's cells. The form's draw-cell callbacks call them with what
// they read from its controls at drawing time; tests call them on an image
// or the recording device.
#pragma once
#include <QBrush>
#include <QRect>
#include <string>

#include "widgets/drawhelpers.h"

class QPainter;

namespace mirelo::loadgraph {

// What the cells take from the form: the legend shapes' brushes and the
// hidden labels' captions.
struct TCellLook {
  QBrush Time{QColor(0, 255, 255)};
  QBrush Load{QColor(0, 255, 0)};
  QBrush Remain{QColor(255, 255, 0)};
  std::string TimeCaption = "能力";
  std::string LoadCaption = "負荷";
  std::string Unit = "単位 : [H]";
  std::string Ratio = "負荷率 %.2n";
};

// The ratio box's text: the caption as a format of the percentage, then
// " [%]"; a caption that is no format for one number falls back to the
// built-in one.
std::string RatioText(const std::string& caption, double percent);

// Column 1 of a data row: the capacity band over the load band, and with
// an axis maximum (hours) above 0 the scale lines, the bars of the capacity
// and the load (minutes; below 0: no entry, no bar), the remaining bar and
// the ratio box.
void DrawLoadBarCell(QPainter& painter, const QRect& cell, int capacity, int load, double axisMaximum,
                     const TCellLook& look);

// Column 0 of a data row: the name part (a text centred, or a key top-left
// with a remark bottom-right in the colour) and the two band captions in
// the last 80 pixels.
struct TRowName {
  std::string Centre;
  std::string Key;
  std::string Remark;
  TColor Color = clBlack;
};
void DrawLoadNameCell(QPainter& painter, const QRect& cell, const TRowName& name, const TCellLook& look);

// Header row: the period in column 0 (empty: nothing), the scale of the
// axis maximum (hours) with every label in column 1.
void DrawPeriodHeader(QPainter& painter, const QRect& cell, const std::string& period);
void DrawScaleHeaderCell(QPainter& painter, const QRect& cell, double axisMaximum, const TCellLook& look);

// The detail grid: the captions of the header cell `col`, and a data cell
// with its key top-left and its name bottom-right (columns 0, 1) or the
// minutes as hours (column 2).
struct TDetailCaptions {
  std::string ODR_ID = "受注番号";
  std::string PR_NM = "製品名";
  std::string DRW_ID = "図面番号";
  std::string PT_NM = "部品名";
  std::string LoadTime = "時間[H]";
};
void DrawDetailHeader(QPainter& painter, const QRect& cell, int col, const TDetailCaptions& captions);
void DrawDetailCell(QPainter& painter, const QRect& cell, int col, bool lastCol, const std::string& text,
                    const std::string& name);

}  // namespace mirelo::loadgraph
