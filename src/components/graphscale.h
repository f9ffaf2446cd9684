// The scale of the graph screens: horizontal bars in the cells of owner-drawn
// grids against a linear axis from 0 at the cell's left edge. The axis end
// and its step are rounded from the largest value a grid shows; axis values
// become pixels by truncation, so that every row of a grid lands on the same
// pixels. The arithmetic needs no widgets; the two drawings of the axis (the
// header's labels and ticks, the dotted lines behind the bars) take a
// painter and a cell.
#pragma once
#include <QRect>
#include <string>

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
  // When a label followed by "00" is wider than a step, only the labels of
  // even steps are drawn (the ticks stay); the load graph draws every one.
  bool ThinLabels = true;
  // How far above the cell's bottom the labels end (where the ticks start).
  int LabelBottom = 4;
};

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

// The rectangle of the edges left, top and right, bottom (the latter two
// excluded), as the graphs' pixel rules give them.
inline QRect EdgeRect(int left, int top, int right, int bottom) { return QRect(left, top, right - left, bottom - top); }

}  // namespace mirelo
