/*
 * A label that draws its text in a colour taken from an eight-entry table and steps through that
 * table on each timer tick. The constructor fills the table, resets the cycle and starts the
 * timer. OnTimer moves index_ by step_ and asks for a repaint, and paintEvent draws the text in
 * CurrentColor. The setters for flash, interval and reverse call DoFirst, which puts index_ back
 * to 0 and step_ back to 1.
 */
#include "components/flashlabel.h"

#include <QPainter>
#include <QStyle>

namespace mirelo {

TFlashLabel::TFlashLabel(QWidget* parent) : QLabel(parent) {
  setAutoFillBackground(false);
  CreateColorTables();
  DoFirst();
  timer_.setInterval(kDefaultInterval);
  connect(&timer_, &QTimer::timeout, this, &TFlashLabel::OnTimer);
  timer_.start();
}

void TFlashLabel::CreateColorTables() {
  for (int i = 0; i < kColorCount; ++i) colors_[static_cast<size_t>(i)] = (i % 2 == 0) ? Qt::black : Qt::white;
}

void TFlashLabel::DoFirst() {
  step_ = 1;
  index_ = 0;
}

QColor TFlashLabel::FlashColor(int n) const {
  return n >= 1 && n <= kColorCount ? colors_[static_cast<size_t>(n - 1)] : QColor();
}

void TFlashLabel::SetFlashColor(int n, const QColor& color) {
  if (n < 1 || n > kColorCount) return;
  colors_[static_cast<size_t>(n - 1)] = color;
  if (n == 1) update();
}

void TFlashLabel::SetFlash(bool on) {
  DoFirst();
  if (on) {
    timer_.start();
  } else {
    timer_.stop();
    update();
  }
}

void TFlashLabel::SetInterval(int ms) {
  DoFirst();
  update();
  timer_.setInterval(ms);
}

void TFlashLabel::SetReverse(bool on) {
  DoFirst();
  update();
  // reverse_ changes after DoFirst, so the cycle restarts at colour 1 going forward in either
  // mode.
  reverse_ = on;
}

void TFlashLabel::OnTimer() {
  if (!isVisible() || !isEnabled()) return;
  index_ += step_;
  if (reverse_) {
    // The ends repeat. For example, stepping -1 from index 0 gives -1, which is set back to 0 with
    // the step flipped, so colour 1 shows on two ticks. Index 8 likewise becomes 7.
    if (index_ < 0) {
      step_ = -step_;
      index_ = 0;
    } else if (index_ >= kColorCount) {
      step_ = -step_;
      index_ = kColorCount - 1;
    }
  } else if (index_ >= kColorCount) {
    // Round mode wraps from the eighth colour back to the first.
    index_ = 0;
  }
  update();
}

void TFlashLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QRect r = contentsRect();
  // Alignment is mirrored for right-to-left layouts. Word wrap is added when the label wraps, and
  // mnemonic handling when it has a buddy.
  int flags = static_cast<int>(QStyle::visualAlignment(layoutDirection(), alignment()));
  if (wordWrap()) flags |= Qt::TextWordWrap;
  if (buddy()) flags |= Qt::TextShowMnemonic;
  QPalette pal = palette();
  if (isEnabled()) {
    pal.setColor(QPalette::WindowText, CurrentColor());
    style()->drawItemText(&p, r, flags, pal, true, text(), QPalette::WindowText);
  } else {
    // The engraved look of a disabled label: highlight offset by one pixel,
    // shadow on top.
    pal.setColor(QPalette::WindowText, pal.color(QPalette::Light));
    style()->drawItemText(&p, r.translated(1, 1), flags, pal, true, text(), QPalette::WindowText);
    pal.setColor(QPalette::WindowText, pal.color(QPalette::Dark));
    style()->drawItemText(&p, r, flags, pal, true, text(), QPalette::WindowText);
  }
}

}  // namespace mirelo
