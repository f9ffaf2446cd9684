/*
 * Paints the form's two plain widgets. TBackPanel fills the exposed area from a borrowed
 * background picture, and TShapeFrame strokes an unfilled rectangle with its pen.
 */
#include "boardwidgets.h"

#include <QPaintEvent>
#include <QPainter>

#include "widgets/drawhelpers.h"

namespace mirelo {

TBackPanel::TBackPanel(QWidget* parent, const QPixmap* background) : QWidget(parent), background_(background) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TBackPanel::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  FillRectWithImage(p, event->rect(), *background_);
}

TShapeFrame::TShapeFrame(QWidget* parent, const QColor& color, int width)
    : QWidget(parent), color_(color), width_(width) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TShapeFrame::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QPen pen(color_, width_);
  pen.setJoinStyle(Qt::MiterJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  // A pen is centred on the edge, so insetting by half its width keeps the stroke inside. Width 4
  // on 100x50 draws a 96x46 rectangle at (2,2).
  const qreal inset = width_ / 2.0;
  p.drawRect(QRectF(inset, inset, width() - width_, height() - width_));
}

}  // namespace mirelo
