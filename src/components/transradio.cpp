/*
 * A self-painting radio button whose group is its direct siblings of the same class. Mouse press
 * and release inside the button, or Enter, Return and space, call SetChecked(true) through
 * OnPaintBoxClick or OnRadioKeyPress. SetChecked unchecks every other TTransRadio directly under
 * the same parent, then fires OnClick. paintEvent draws background, mark, caption and focus frame
 * in one pass.
 */
#include "components/transradio.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include "widgets/formbuilding.h"
#include "widgets/paintbox.h"

namespace mirelo {

TTransRadio::TTransRadio(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::TabFocus);  // a click focuses it itself (OnPaintBoxClick)
  resize(113, 17);
}

void TTransRadio::SetChecked(bool value) {
  const bool old = checked_;
  checked_ = value;
  // Repaints before the form-building check, so a value set while the form is built still shows.
  if (checked_ != old) update();
  if (IsFormBuilding(this)) return;
  if (value && parentWidget() != nullptr) {
    // Each sibling gets SetChecked(false), which leaves its own siblings alone and fires no
    // OnClick for it.
    for (TTransRadio* other : parentWidget()->findChildren<TTransRadio*>(Qt::FindDirectChildrenOnly))
      if (other != this) other->SetChecked(false);
  }
  // Fires after the siblings are unchecked, so a handler sees the group's final state.
  if (checked_ && OnClick) OnClick(*this);
}

void TTransRadio::SetCaption(const QString& caption) {
  caption_ = caption;
  update();
}

void TTransRadio::SetBackBitmap(const QPixmap& bitmap) {
  backBitmap_ = bitmap;
  update();
}

QColor TTransRadio::Color() const { return palette().color(QPalette::Window); }

void TTransRadio::SetColor(const QColor& color) {
  QPalette pal = palette();
  pal.setColor(QPalette::Window, color);
  setPalette(pal);
}

bool TTransRadio::TabStop() const { return focusPolicy() != Qt::NoFocus; }

void TTransRadio::SetTabStop(bool tabStop) { setFocusPolicy(tabStop ? Qt::TabFocus : Qt::NoFocus); }

void TTransRadio::OnPaintBoxPaint(QPainter& painter) {
  const int h = height(), w = width();
  if (backBitmap_.width() > 0 && backBitmap_.height() > 0)
    TileBitmap(painter, rect(), backBitmap_);
  else
    painter.fillRect(rect(), Color());

  QStyleOptionButton mark;
  mark.initFrom(this);
  // For h = 17 the mark is a 13 x 13 square at (2, 2).
  mark.rect = QRect(2, 2, h - 4, h - 4);
  // Focus is shown by the frame around the caption, not on the mark.
  mark.state &= ~QStyle::State_HasFocus;
  mark.state |= checked_ ? QStyle::State_On : QStyle::State_Off;
  style()->drawPrimitive(QStyle::PE_IndicatorRadioButton, &mark, &painter, this);

  const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
  painter.setFont(font());
  if (isEnabled()) {
    painter.setPen(Qt::black);
  } else {
    painter.setPen(Qt::white);
    // Disabled caption: white one pixel right and down, then grey over it.
    painter.drawText(QRect(h + 3, 1, w - h - 3, h - 1), flags, caption_);
    painter.setPen(QColor(0x80, 0x80, 0x80));
  }
  painter.drawText(QRect(h + 2, 0, w - h - 2, h), flags, caption_);

  if (hasFocus()) {
    // A cosmetic one-pixel pen with a one-on, one-off dash gives the dotted focus frame.
    QPen dots(Qt::black, 0);
    dots.setDashPattern({1.0, 1.0});
    painter.setPen(dots);
    painter.setBrush(Qt::NoBrush);
    const int textWidth = painter.fontMetrics().horizontalAdvance(caption_);
    // The -1 adjustment keeps the outline inside the h-based rectangle.
    painter.drawRect(QRect(h, 0, textWidth + 4, h).adjusted(0, 0, -1, -1));
  }
}

void TTransRadio::OnPaintBoxClick() {
  if (TabStop() && isEnabled()) setFocus(Qt::MouseFocusReason);
  SetChecked(true);
}

bool TTransRadio::OnRadioKeyPress(int key) {
  if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space) return false;
  SetChecked(true);
  return true;
}

void TTransRadio::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  OnPaintBoxPaint(painter);
}

void TTransRadio::mousePressEvent(QMouseEvent* event) {
  // Only a left press arms the click; any other button clears it.
  pressed_ = event->button() == Qt::LeftButton;
}

void TTransRadio::mouseReleaseEvent(QMouseEvent* event) {
  // A release outside the button, or one with another button, is no click.
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (click) OnPaintBoxClick();
}

void TTransRadio::keyPressEvent(QKeyEvent* event) {
  // Used keys are accepted; all others go to QFrame and may reach the parent.
  if (OnRadioKeyPress(event->key())) {
    event->accept();
    return;
  }
  QFrame::keyPressEvent(event);
}

void TTransRadio::focusInEvent(QFocusEvent* event) {
  // Repaints so the focus frame appears or disappears.
  update();
  QFrame::focusInEvent(event);
}

void TTransRadio::focusOutEvent(QFocusEvent* event) {
  update();
  QFrame::focusOutEvent(event);
}

void TTransRadio::changeEvent(QEvent* event) {
  QFrame::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) update();
}

}  // namespace mirelo
