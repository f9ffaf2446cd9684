/*
 * Turns a grid's largest value into a rounded axis, maps that axis onto cell pixels, and draws the
 * header scale, the dotted step lines and the bars. ScaleOf and RoundScale fix Max and Step;
 * StepCount, StepX and BarWidth convert steps and values by truncation, so every row of a grid
 * uses the same pixels. ScaleLabels places the header labels that DrawScaleHeader paints. Per
 * band, TBandTexts tracks the first free x so that later texts and boxes start after earlier ones,
 * and it holds plain texts back until DrawTexts.
 */
#include "components/graphscale.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/axislabels.h"
#include "core/textformat.h"
#include "widgets/drawhelpers.h"

namespace mirelo {

namespace {

int Trunc(double value) { return static_cast<int>(std::trunc(value)); }

QPen DottedPen(const QPainter& painter) { return QPen(painter.pen().color(), 0, Qt::DotLine); }

}  // namespace

// b is ten to the length of the value written without decimals, so c lies below 1. If 20 is
// written as two characters, then b = 100 and c = 0.2, giving Max 25 and Step 5 (five steps).
// Likewise 3200 gives b = 10000 and c = 0.32, hence Max 5000 and Step 500 (ten steps).
void RoundScale(double& maximum, double& step) {
  const double value = maximum;
  const double b = std::pow(10.0, static_cast<double>(FormatFixed(value, 0, false).size()));
  const double c = value / b;
  if (c < 0.25) {
    maximum = 0.25 * b;
    step = maximum * 0.2;
  } else if (c < 0.5) {
    maximum = 0.5 * b;
    step = maximum * 0.1;
  } else {
    maximum = b;
    step = maximum * 0.1;
  }
}

TGraphScale ScaleOf(double axisMaximum) {
  TGraphScale scale;
  // The negated test also turns NaN away, since NaN > 0 is false; the default scale keeps Max 0
  // and is not Shown.
  if (!(axisMaximum > 0)) return scale;
  scale.Max = axisMaximum;
  RoundScale(scale.Max, scale.Step);
  return scale;
}

// Max 25 with Step 5 gives 5; without a scale the result is 0, so the step loops draw nothing.
int StepCount(const TGraphScale& scale) { return scale.Shown() ? Trunc(scale.Max / scale.Step) : 0; }

int StepWidth(const TGraphScale& scale, int width) { return scale.Shown() ? Trunc(width / scale.Max * scale.Step) : 0; }

// The last step lands on left + width, the cell's right edge. With left 10, width 200, Max 25 and
// Step 5, step 2 lies at 10 + 200 x 0.4 = 90.
int StepX(const TGraphScale& scale, int left, int width, int step) {
  if (!scale.Shown()) return left;
  return Trunc(width * (step * scale.Step / scale.Max) + left);
}

// StepWidth's formula with the value in place of the step: 12.5 of Max 25 across 200 pixels is
// 100.
int BarWidth(const TGraphScale& scale, int width, double value) {
  return scale.Shown() ? Trunc(width / scale.Max * value) : 0;
}

std::string ScaleText(double value) { return Format("%.0n", {value}); }

namespace {

// The gap a value text keeps from what is before it in its band, besides
// the insets.
constexpr int kTextGap = 4;

}  // namespace

std::vector<TScaleLabel> ScaleLabels(const TGraphScale& scale, int left, int width, bool thin,
                                     const std::function<int(const std::string&)>& textWidth) {
  std::vector<TScaleLabel> labels;
  for (int i = 1; i <= StepCount(scale); ++i) {
    TScaleLabel label{i, 0, 0, ScaleText(i * scale.Step)};
    // Centred on the tick, but whole: the last tick is the cell's right
    // edge, where a centred label would show only its left half.
    const int boxWidth = textWidth(label.text) + 6;
    const int x = StepX(scale, left, width, i);
    // The right-edge limit comes first and the left edge last, so a box wider than the cell starts
    // at the cell's left. With left 0, width 200 and a 40-wide box at tick 200, the centred start
    // 180 would overflow, so the box starts at 160.
    label.left = std::max(left, std::min(x - boxWidth / 2, left + width - boxWidth));
    label.right = label.left + boxWidth;
    labels.push_back(std::move(label));
  }
  // Boxes may meet but not overlap; what still overlaps after the thinning
  // (the axis end pushed left into the cell, a very narrow cell) gives way.
  if (thin) ThinAxisLabels(labels, 0);
  return labels;
}

// The unit is drawn first and without a clip. Labels and ticks then go under a clip to the cell
// that restore removes, and the cell lines follow on every call, with or without a scale.
void DrawScaleHeader(QPainter& painter, const QRect& cell, const TGraphScale& scale, const TScaleHeader& header) {
  const int left = cell.left();
  const int width = cell.width();
  const int top = cell.top();
  const int bottom = cell.top() + cell.height();
  if (scale.Shown()) {
    DrawTextTopLeft(painter, cell, clBlack, header.Unit);
    painter.save();
    painter.setClipRect(cell, Qt::IntersectClip);
    const QFontMetrics metrics = painter.fontMetrics();
    // Measured in the painter's current font, so each box fits the text that DrawTextBottomCenter
    // draws into it.
    const auto measure = [&](const std::string& text) {
      return metrics.horizontalAdvance(QString::fromStdString(text));
    };
    for (const TScaleLabel& label : ScaleLabels(scale, left, width, header.ThinLabels, measure))
      DrawTextBottomCenter(painter, EdgeRect(label.left, top, label.right, bottom - header.LabelBottom), clBlack,
                           label.text);
    painter.setPen(DottedPen(painter));
    for (int i = 1; i <= StepCount(scale); ++i) {
      const int x = StepX(scale, left, width, i);
      // Ticks run from where the label boxes end down to the cell's last pixel row.
      painter.drawLine(x, bottom - header.LabelBottom, x, bottom - 1);
    }
    painter.restore();
  }
  DrawCellLines(painter, cell, Qt::SolidLine, Qt::SolidLine);
}

void DrawScaleLines(QPainter& painter, const QRect& cell, const TGraphScale& scale) {
  if (!scale.Shown()) return;
  painter.save();
  painter.setClipRect(cell, Qt::IntersectClip);
  painter.setPen(DottedPen(painter));
  const int steps = StepCount(scale);
  for (int i = 1; i <= steps; ++i) {
    const int x = StepX(scale, cell.left(), cell.width(), i);
    painter.drawLine(x, cell.top(), x, cell.top() + cell.height() - 1);
  }
  painter.restore();
}

// With antialiasing off, the outline of a rectangle one pixel smaller covers exactly right - left
// by bottom - top pixels. A bar one pixel thin is filled with the pen colour instead.
void DrawBar(QPainter& painter, int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top) return;
  const QPen pen = painter.pen();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  QPen outline(pen.color(), 0, pen.style());
  painter.setPen(outline);
  if (right - left == 1 || bottom - top == 1) {
    painter.fillRect(EdgeRect(left, top, right, bottom), pen.color());
  } else {
    painter.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
  }
  painter.restore();
}

// free_ starts at the band's left edge, so From returns x unchanged until something has been
// written.
TBandTexts::TBandTexts(QPainter& painter, const QRect& band, int right)
    : painter_(painter), band_(band), right_(right), free_(band.left()) {}

// free_ moves past this text: its measured width, capped by the room inside the inset rectangle (0
// when there is none), plus the inset and kTextGap. For a 30-pixel text with room to spare, free_
// = left + kScreenInset.x + 30 + 4.
void TBandTexts::Text(int x, const std::string& text) {
  const int left = From(x);
  const QRect rect = EdgeRect(left, band_.top(), right_, band_.top() + band_.height());
  texts_.emplace_back(rect, text);
  const int inside = kScreenInset.Inside(rect).width();
  const int width = painter_.fontMetrics().horizontalAdvance(QString::fromStdString(text));
  free_ = left + kScreenInset.x + std::min(width, std::max(inside, 0)) + kTextGap;
}

// The grey shadow is drawn first, 2 pixels right and down, and the box is drawn over it. The
// caller's pen outlines the box, and the brush stays at the box colour afterwards. free_ becomes
// right + 2 + kTextGap whatever it held before.
void TBandTexts::Box(int left, int right, const std::string& text, TColor color) {
  const int top = band_.top() + 1;
  const int bottom = band_.top() + band_.height() - 1;
  const QPen pen = painter_.pen();
  painter_.setBrush(ColorOf(clGray));
  painter_.setPen(ColorOf(clGray));
  DrawBar(painter_, left + 2, top + 2, right + 2, bottom + 2);
  painter_.setPen(pen);
  painter_.setBrush(ColorOf(clInfoBk));
  DrawBar(painter_, left, top, right, bottom);
  DrawTextMiddleCenter(painter_, EdgeRect(left, top, right, bottom), color, text);
  free_ = right + 2 + kTextGap;
}

// Drawn in the order added and then cleared, so a second call draws nothing more.
void TBandTexts::DrawTexts() {
  for (const auto& [rect, text] : texts_) DrawTextMiddleLeft(painter_, rect, clBlack, text);
  texts_.clear();
}

}  // namespace mirelo
