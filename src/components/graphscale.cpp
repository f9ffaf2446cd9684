#include "components/graphscale.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "core/textformat.h"
#include "widgets/drawhelpers.h"

namespace mirelo {

namespace {

int Trunc(double value) { return static_cast<int>(std::trunc(value)); }

QPen DottedPen(const QPainter& painter) { return QPen(painter.pen().color(), 0, Qt::DotLine); }

}  // namespace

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
  if (!(axisMaximum > 0)) return scale;
  scale.Max = axisMaximum;
  RoundScale(scale.Max, scale.Step);
  return scale;
}

int StepCount(const TGraphScale& scale) { return scale.Shown() ? Trunc(scale.Max / scale.Step) : 0; }

int StepWidth(const TGraphScale& scale, int width) { return scale.Shown() ? Trunc(width / scale.Max * scale.Step) : 0; }

int StepX(const TGraphScale& scale, int left, int width, int step) {
  if (!scale.Shown()) return left;
  return Trunc(width * (step * scale.Step / scale.Max) + left);
}

int BarWidth(const TGraphScale& scale, int width, double value) {
  return scale.Shown() ? Trunc(width / scale.Max * value) : 0;
}

std::string ScaleText(double value) { return Format("%.0n", {value}); }

void DrawScaleHeader(QPainter& painter, const QRect& cell, const TGraphScale& scale, const TScaleHeader& header) {
  const int left = cell.left();
  const int width = cell.width();
  const int top = cell.top();
  const int bottom = cell.top() + cell.height();
  if (scale.Shown()) {
    DrawTextTopLeft(painter, cell, clBlack, header.Unit);
    painter.save();
    painter.setClipRect(cell, Qt::IntersectClip);
    const QPen dotted = DottedPen(painter);
    const int stepWidth = StepWidth(scale, width);
    const int steps = StepCount(scale);
    for (int i = 1; i <= steps; ++i) {
      const int x = StepX(scale, left, width, i);
      const std::string label = ScaleText(i * scale.Step);
      const bool wide = painter.fontMetrics().horizontalAdvance(QString::fromStdString(label + "00")) > stepWidth;
      if (!header.ThinLabels || !wide || i % 2 == 0) {
        // Centred on the tick, but whole: the last tick is the cell's right
        // edge, where a centred label would show only its left half.
        const int textWidth = painter.fontMetrics().horizontalAdvance(QString::fromStdString(label)) + 6;
        const int labelLeft = std::max(left, std::min(x - textWidth / 2, left + width - textWidth));
        DrawTextBottomCenter(painter, EdgeRect(labelLeft, top, labelLeft + textWidth, bottom - header.LabelBottom),
                             clBlack, label);
      }
      painter.setPen(dotted);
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

}  // namespace mirelo
