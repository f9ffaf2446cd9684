/*
 * Shows one of two same-sized pictures in a frameless, input-transparent tooltip-style label that
 * is moved to the global points it is given. SetPicture stores the pair. GetDragCursor picks a
 * picture by acceptance and rebuilds the window through BeginDrag only when the choice changes;
 * otherwise it just moves the window. The label is created on the first BeginDrag that has
 * pictures and is owned here.
 */
#include "widgets/dragobj.h"

#include <QLabel>

namespace mirelo {

TDragObj::TDragObj(QWidget* control) : control_(control) {}

TDragObj::~TDragObj() = default;

void TDragObj::SetPicture(const QPixmap& accept, const QPixmap& refuse) {
  ClearImage();
  QSize size = accept.size();
  pictures_[0] = accept;
  // Scaled, with the aspect ratio ignored, to the first picture's size, which is the size
  // BeginDrag gives the window.
  pictures_[1] = refuse.size() == size ? refuse : refuse.scaled(size);
  hasPictures_ = true;
}

void TDragObj::SetHotSpot(int x, int y) {
  hotSpot_ = QPoint(x, y);
  shown_ = 0;
  if (window_) window_->setPixmap(pictures_[0]);
}

void TDragObj::ClearImage() {
  pictures_[0] = pictures_[1] = QPixmap();
  hasPictures_ = false;
  if (window_) window_->hide();
}

int TDragObj::GetDragCursor(bool accepted, int x, int y) {
  int wanted = accepted ? 0 : 1;
  // While there is no window yet, every call tries BeginDrag, which does nothing until pictures
  // are set.
  if (wanted != shown_ || !window_) {
    HideDragImage();
    shown_ = wanted;
    BeginDrag(x, y);
  } else if (window_) {
    window_->move(QPoint(x, y) - hotSpot_);
  }
  return -1;
}

void TDragObj::BeginDrag(int x, int y) {
  if (!hasPictures_) return;
  if (!window_) {
    window_ = std::make_unique<QLabel>();
    window_->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput);
    window_->setAttribute(Qt::WA_TransparentForMouseEvents);
    window_->setAttribute(Qt::WA_ShowWithoutActivating);
  }
  window_->setPixmap(pictures_[shown_]);
  window_->resize(pictures_[0].size());
  window_->move(QPoint(x, y) - hotSpot_);
  window_->show();
}

void TDragObj::HideDragImage() {
  if (window_) window_->hide();
}

void TDragObj::ShowDragImage() {
  if (window_ && hasPictures_) window_->show();
}

QWidget* TDragObj::ImageWindow() const { return window_.get(); }

void DisplayDragImage(QWidget* control) {
  if (!control) return;
  control->setProperty("displayDragImage", true);
  for (QWidget* w : control->findChildren<QWidget*>()) w->setProperty("displayDragImage", true);
}

}  // namespace mirelo
