/*
 * Makes a splitter whose handles are all drawn by a private handle class. The splitter creates
 * each handle with its own orientation and the shared background picture, and the handle fills the
 * area it is asked to paint with that picture before drawing two grey lines. Handles are 6 pixels
 * wide, and no pane can be collapsed to nothing.
 */
#include "widgets/backsplitter.h"

#include <QPaintEvent>
#include <QPainter>

#include "widgets/drawhelpers.h"

namespace mirelo {

namespace {

class TBackHandle : public QSplitterHandle {
 public:
  TBackHandle(Qt::Orientation orientation, QSplitter* parent, const QPixmap* background)
      : QSplitterHandle(orientation, parent), background_(background) {}

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter p(this);
    FillRectWithImage(p, event->rect(), *background_);
    p.setPen(ColorOf(clGray));
    // A handle between columns splits left from right: lines down its sides.
    if (orientation() == Qt::Horizontal) {
      // The outer column of pixels on each side: x 0 and width() - 1.
      p.drawLine(0, 0, 0, height() - 1);
      p.drawLine(width() - 1, 0, width() - 1, height() - 1);
    } else {
      p.drawLine(0, 0, width() - 1, 0);
      p.drawLine(0, height() - 1, width() - 1, height() - 1);
    }
  }

 private:
  const QPixmap* background_;
};

}  // namespace

TBackSplitter::TBackSplitter(Qt::Orientation orientation, QWidget* parent, const QPixmap* background)
    : QSplitter(orientation, parent), background_(background) {
  setHandleWidth(6);
  setChildrenCollapsible(false);
}

// Each new handle gets the pointer to the picture, not a copy of it.
QSplitterHandle* TBackSplitter::createHandle() { return new TBackHandle(orientation(), this, background_); }

}  // namespace mirelo
