/*
 * Hands a TPaintBox's painting to its handler with the event's rectangle; tiling offsets the
 * picture by the rectangle's corner.
 */
#include "widgets/paintbox.h"

#include <QPaintEvent>

namespace mirelo {

void TPaintBox::paintEvent(QPaintEvent* event) {
  if (!onPaint_) return;
  QPainter painter(this);
  onPaint_(painter, event->rect());
}

void TileBitmap(QPainter& painter, const QRect& rect, const QPixmap& picture) {
  if (picture.isNull()) return;
  painter.drawTiledPixmap(rect, picture, rect.topLeft());
}

}  // namespace mirelo
