// The palette and the small drawing helpers that every group of pictures
// shares, so that they look alike.
#include <QtMath>

#include "glyphart.h"

namespace glyphart {

const QColor kInk(0x2e, 0x3a, 0x48);
const QColor kBlue(0x2f, 0x7b, 0xea);
const QColor kGreen(0x2e, 0x9e, 0x5b);
const QColor kOrange(0xf0, 0x8c, 0x1a);
const QColor kRed(0xd9, 0x3b, 0x3b);
const QColor kTeal(0x1a, 0x9a, 0xa0);
const QColor kYellow(0xf2, 0xc1, 0x2e);
const QColor kViolet(0x8e, 0x44, 0xad);
const QColor kPaper(0xfd, 0xfe, 0xff);

QColor Tint(const QColor& color, qreal amount) {
  // Moves each channel toward 255 by amount and gives an opaque colour: kBlue's red 47 with amount
  // 0.35 becomes 47 + 208 x 0.35 = 119.
  auto mix = [amount](int c) { return static_cast<int>(c + (255 - c) * amount); };
  return QColor(mix(color.red()), mix(color.green()), mix(color.blue()));
}

QPen InkPen(qreal width) {
  QPen pen(kInk, width);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

void ArrowHead(QPainter& p, QPointF tip, QPointF direction, qreal length, qreal width, const QColor& color) {
  qreal norm = std::hypot(direction.x(), direction.y());
  // Only the direction's angle counts, since it is normalised; n, its perpendicular, spreads the
  // base by half the width to each side.
  QPointF d = direction / norm, n(-d.y(), d.x());
  QPointF base = tip - d * length;
  QPolygonF head{tip, base + n * (width / 2), base - n * (width / 2)};
  // save and restore keep the caller's pen and brush.
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawPolygon(head);
  p.restore();
}

void Pin(QPainter& p, QPointF head, qreal radius, QPointF needleEnd, const QColor& color) {
  p.save();
  // The widths scale with the radius down to a floor: radius 4.3 gives a 1.43 needle and a 1.08
  // rim, while radius 2.7 gives 0.9, which is raised to 1.
  QPen needle(kInk, std::max(radius / 3.0, 1.0));
  needle.setCapStyle(Qt::RoundCap);
  p.setPen(needle);
  // The needle goes first, so the head drawn over it hides its upper end.
  p.drawLine(head, needleEnd);
  QRadialGradient glow(head - QPointF(radius / 3, radius / 3), radius * 1.4);
  glow.setColorAt(0, Tint(color, 0.6));
  glow.setColorAt(1, color);
  p.setPen(QPen(color.darker(150), std::max(radius / 4.0, 0.8)));
  p.setBrush(glow);
  p.drawEllipse(head, radius, radius);
  p.restore();
}

}  // namespace glyphart
