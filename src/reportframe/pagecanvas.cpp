#include "reportframe/pagecanvas.h"

#include <QFontMetrics>
#include <cmath>
#include <cstdlib>

namespace mirelo::report {

namespace {

// The centre of a unit: strokes run through it, so that a pen of width 1
// covers exactly that unit at actual size and stays centred when scaled.
QPointF Centre(int x, int y) { return QPointF(x + 0.5, y + 0.5); }

}  // namespace

int PointsToUnits(int points) { return static_cast<int>(std::lround(points * 96.0 / 72.0)); }

TPageCanvas::TPageCanvas(QPainter& painter) : painter_(painter) {
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setBackgroundMode(Qt::TransparentMode);
}

void TPageCanvas::SetFont(const std::string& name, int height, bool bold) {
  QFont font = FormFont(name, std::abs(height));
  font.setBold(bold);
  painter_.setFont(font);
}

void TPageCanvas::SetFontSize(int points) {
  QFont font = painter_.font();
  font.setPixelSize(PointsToUnits(points));
  painter_.setFont(font);
}

void TPageCanvas::SetFontBold(bool bold) {
  QFont font = painter_.font();
  font.setBold(bold);
  painter_.setFont(font);
}

int TPageCanvas::FontUnits() const { return painter_.font().pixelSize(); }

QPen TPageCanvas::Pen() const {
  QPen pen(ColorOf(penColor_), penWidth_, penStyle_ == TPenStyle::Dot ? Qt::DotLine : Qt::SolidLine);
  pen.setCapStyle(Qt::SquareCap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

template <class Draw>
void TPageCanvas::Stroke(Draw draw) {
  const QPen pen = Pen();
  // Qt fades a stroke thinner than a device pixel (the preview shrinks a
  // page to about two thirds), where the original's lines stay one black
  // pixel: a solid 1-unit line gets a hairline under it, which the stroke
  // covers wholly at any larger scale.
  if (penWidth_ == 1 && penStyle_ == TPenStyle::Solid) {
    QPen hairline = pen;
    hairline.setWidth(0);
    painter_.setPen(hairline);
    draw();
  }
  painter_.setPen(pen);
  draw();
}

void TPageCanvas::Rectangle(const TPageRect& rect) {
  if (rect.Width() <= 0 || rect.Height() <= 0) return;
  FillRect(rect);
  if (penStyle_ == TPenStyle::Clear) return;
  painter_.setBrush(Qt::NoBrush);
  const QRectF border(Centre(rect.Left, rect.Top), Centre(rect.Right - 1, rect.Bottom - 1));
  Stroke([&] { painter_.drawRect(border); });
}

void TPageCanvas::FillRect(const TPageRect& rect) {
  if (brushStyle_ == TBrushStyle::Clear || rect.Width() <= 0 || rect.Height() <= 0) return;
  painter_.fillRect(rect.ToQRect(), ColorOf(brushColor_));
}

void TPageCanvas::MoveTo(int x, int y) { penPos_ = QPoint(x, y); }

void TPageCanvas::LineTo(int x, int y) {
  const QPoint from = penPos_;
  penPos_ = QPoint(x, y);
  if (penStyle_ == TPenStyle::Clear || from == penPos_) return;
  // The last unit drawn is one step short of the end point along the longer
  // axis, as the original's line drawing leaves the end point out.
  const int dx = x - from.x(), dy = y - from.y();
  const double steps = std::max(std::abs(dx), std::abs(dy));
  const QPointF last(x - dx / steps, y - dy / steps);
  Stroke([&] {
    if (steps == 1)
      painter_.drawPoint(Centre(from.x(), from.y()));
    else
      painter_.drawLine(Centre(from.x(), from.y()), last + QPointF(0.5, 0.5));
  });
}

int TPageCanvas::TextWidth(const std::string& text) const {
  return QFontMetrics(painter_.font(), painter_.device()).horizontalAdvance(QString::fromStdString(text));
}

int TPageCanvas::TextHeight(const std::string& /*text*/) const {
  return QFontMetrics(painter_.font(), painter_.device()).height();
}

void TPageCanvas::FillWithImage(const TPageRect& rect, const QPixmap& image) {
  FillRectWithImage(painter_, rect.ToQRect(), image);
}

void TPageCanvas::DrawPage(const QPicture& page) { painter_.drawPicture(0, 0, page); }

}  // namespace mirelo::report
