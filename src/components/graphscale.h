// The scale of the graph screens: horizontal bars in the cells of owner-drawn
// grids against a linear axis from 0 at the cell's left edge. The axis end
// and its step are rounded from the largest value a grid shows; axis values
// become pixels by truncation, so that every row of a grid lands on the same
// pixels. The arithmetic needs no widgets; the two drawings of the axis (the
// header's labels and ticks, the dotted lines behind the bars) take a
// painter and a cell.
#pragma once
#include <QRect>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "widgets/drawhelpers.h"

class QPainter;

namespace mirelo {

// The axis of one grid: its end M and step T; M = 0 for a grid without a
// scale (its maximum was 0 or below).
struct TGraphScale {
  double Max = 0;
  double Step = 0;
  bool Shown() const { return Max > 0 && Step > 0; }
};

// The axis maximum (the largest value to show, above 0) becomes the axis end
// (never below it); `step` gets the step. The end is 2.5, 5 or 10 times a
// power of ten, reached by the number of digits the value has when written
// without decimals; the end is always 5 or 10 steps.
void RoundScale(double& maximum, double& step);
// The rounded scale of a grid maximum; no scale for 0 or below.
TGraphScale ScaleOf(double axisMaximum);

// Pixels of a cell `width` wide (right edge excluded), every conversion
// truncated toward zero.
int StepCount(const TGraphScale& scale);                             // M / T
int StepWidth(const TGraphScale& scale, int width);                  // W / M x T
int StepX(const TGraphScale& scale, int left, int width, int step);  // step 1..N; the last is left + width
int BarWidth(const TGraphScale& scale, int width, double value);     // W / M x v

// A value as the axis labels and the graphs write it: no decimals,
// thousands separators.
std::string ScaleText(double value);

struct TScaleHeader {
  // The unit caption drawn top-left ("単位 : [¥]", "単位 : [H]").
  std::string Unit;
  // When two labels would touch, only the labels of even steps are drawn
  // (the ticks stay), and of those a label that would still touch the next
  // one drawn is left out; the load graph draws every one.
  bool ThinLabels = true;
  // How far above the cell's bottom the labels end (where the ticks start).
  int LabelBottom = 4;
};

// A label of the scale header where it is drawn: its step and the box its
// text is centred in (edges left and right, the latter excluded).
struct TScaleLabel {
  int step = 0;
  int left = 0;
  int right = 0;
  std::string text;
};
// The labels a header cell `width` wide from `left` draws, left to right:
// each box its text's width plus 6, centred on its tick but whole inside
// the cell; with `thin`, thinned as TScaleHeader says, so that no two boxes
// overlap. `textWidth` measures a text in the header's font.
std::vector<TScaleLabel> ScaleLabels(const TGraphScale& scale, int left, int width, bool thin,
                                     const std::function<int(const std::string&)>& textWidth);

// The scale in a header cell: the unit, a dotted tick per step from the
// label bottom down, the labels bottom-centred over their ticks, then the
// cell's solid bottom and right lines. Nothing but the lines without a scale.
void DrawScaleHeader(QPainter& painter, const QRect& cell, const TGraphScale& scale, const TScaleHeader& header);
// The dotted step lines over the full height of a bar cell, drawn before
// the bars; nothing without a scale.
void DrawScaleLines(QPainter& painter, const QRect& cell, const TGraphScale& scale);

// A bar as the graphs draw one: filled with the painter's brush and
// outlined with its pen, covering the pixels from left to right - 1 and top
// to bottom - 1; nothing when it has no width or height.
void DrawBar(QPainter& painter, int left, int top, int right, int bottom);

// The value texts of one band of a bar cell, as the amount graphs write
// them, left to right: each in black, middle-left from where its part of
// the bar begins to the cell's right edge, but never over what was written
// before it in the band: when that reaches further, the next one starts a
// few pixels right of it. The texts are drawn by DrawTexts, once the band's
// bars are, so that no later bar covers them.
class TBandTexts {
 public:
  // `right`: the cell's right edge (excluded).
  TBandTexts(QPainter& painter, const QRect& band, int right);
  // Where something meant to start at x starts.
  int From(int x) const { return x > free_ ? x : free_; }
  void Text(int x, const std::string& text);
  // A value in a pale box with a grey shadow two pixels right and down, the
  // text centred in the colour; the box runs from left to right (excluded)
  // and over the band less a pixel at its top and bottom. Drawn at once.
  void Box(int left, int right, const std::string& text, TColor color);
  void DrawTexts();

 private:
  QPainter& painter_;
  QRect band_;
  int right_;
  int free_;
  std::vector<std::pair<QRect, std::string>> texts_;
};

// The rectangle of the edges left, top and right, bottom (the latter two
// excluded), as the graphs' pixel rules give them.
inline QRect EdgeRect(int left, int top, int right, int bottom) { return QRect(left, top, right - left, bottom - top); }

}  // namespace mirelo
