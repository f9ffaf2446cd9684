#include "widgets/drawcross.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

namespace mirelo {

// The widget that shows the cross over the box's parent. It takes no mouse
// input and paints nothing but the lines.
class TCrossOverlay : public QWidget {
 public:
  explicit TCrossOverlay(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(parent->rect());
  }

  struct Cross {
    QPoint at{-1, -1};  // in the parent's coordinates
    QSize box;          // the paint box's size: the lines' lengths
    int width = 1;
    bool horz = false, vert = false;
  };

  void Show(const Cross& cross) {
    cross_ = cross;
    bool visible = cross.at.x() >= 0 && cross.at.y() >= 0 && (cross.horz || cross.vert);
    if (visible) {
      setGeometry(parentWidget()->rect());
      raise();
    }
    setVisible(visible);
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // One region, filled once, so that the point where the lines cross is
    // inverted too (inverting each line on its own would restore it).
    const int w = std::max(cross_.width, 1);
    QRegion lines;
    if (cross_.horz) lines += QRect(0, cross_.at.y() - (w - 1) / 2, cross_.box.width(), w);
    if (cross_.vert) lines += QRect(cross_.at.x() - (w - 1) / 2, 0, w, cross_.box.height());
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Difference);
    for (const QRect& r : lines) p.fillRect(r, Qt::white);
  }

 private:
  Cross cross_;
};

TDrawCross::TDrawCross(QWidget* paintBox) : box_(paintBox) {
  if (!paintBox) return;
  QWidget* host = paintBox->parentWidget() ? paintBox->parentWidget() : paintBox;
  overlay_ = new TCrossOverlay(host);
  overlay_->hide();
  hadTracking_ = paintBox->hasMouseTracking();
  paintBox->setMouseTracking(true);
  paintBox->installEventFilter(this);
  if (host != paintBox) host->installEventFilter(this);
}

TDrawCross::~TDrawCross() {
  if (box_) {
    box_->removeEventFilter(this);
    box_->setMouseTracking(hadTracking_);
  }
  if (overlay_) {
    if (QWidget* host = overlay_->parentWidget()) host->removeEventFilter(this);
    delete overlay_.data();
  }
}

void TDrawCross::DoDrawCross(int x, int y) {
  if (!HorzLine && !VertLine) return;
  last_ = QPoint(x, y);
  if (!overlay_ || !box_) return;
  TCrossOverlay::Cross cross;
  if (Shown()) cross.at = QPoint(x + OffsetX, y + OffsetY);
  cross.box = box_->size();
  cross.width = PenWidth;
  cross.horz = HorzLine;
  cross.vert = VertLine;
  overlay_->Show(cross);
}

void TDrawCross::CrossOff() {
  if (Shown()) DoDrawCross(-1, -1);
}

void TDrawCross::BeginUpdate() {
  if (box_ && box_->parentWidget()) box_->parentWidget()->setUpdatesEnabled(false);
}

void TDrawCross::EndUpdate() {
  if (box_ && box_->parentWidget()) box_->parentWidget()->setUpdatesEnabled(true);
  if (box_) box_->update();
}

bool TDrawCross::eventFilter(QObject* watched, QEvent* event) {
  if (overlay_ && watched == overlay_->parentWidget() && event->type() == QEvent::Resize)
    overlay_->setGeometry(overlay_->parentWidget()->rect());
  if (watched == box_) {
    if (event->type() == QEvent::MouseMove) {
      // Painting happens later, so the box's own handler still runs first.
      QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
      DoDrawCross(pos.x(), pos.y());
    } else if (event->type() == QEvent::Leave) {
      CrossOff();
    }
  }
  return false;
}

}  // namespace mirelo
