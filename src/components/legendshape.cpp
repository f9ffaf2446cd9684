/*
 * Paints a legend swatch in its brush with a black outline; a new brush schedules a repaint.
 */
#include "components/legendshape.h"

#include <QPainter>

namespace mirelo {

TLegendShape::TLegendShape(QWidget* parent, const QBrush& brush) : QWidget(parent), brush_(brush) {
  resize(33, 9);
}

void TLegendShape::SetBrush(const QBrush& brush) {
  brush_ = brush;
  update();
}

void TLegendShape::paintEvent(QPaintEvent* /*event*/) {
  QPainter p(this);
  p.setPen(QPen(Qt::black, 0));
  p.setBrush(brush_);
  // Shrunk by one so the cosmetic pen's right and bottom edges fall inside.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace mirelo
