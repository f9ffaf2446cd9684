/*
 * A check box drawn entirely by one child paint box that the constructor sizes to cover the frame
 * and keeps covering on every resize. The paint box's mouse events reach the frame through
 * eventFilter, which turns a left press and release inside it into OnPaintBoxClick; Enter and
 * space arrive through keyPressEvent and OnCheckKeyPress. Both paths end in SetChecked, which is
 * also the only place OnClick fires. Focus, enabled and value changes each request a repaint of
 * the paint box.
 */
#include "components/transcheck.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include "widgets/formbuilding.h"

namespace mirelo {

TTransCheck::TTransCheck(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::NoFrame);
  resize(113, 17);
  SetTabStop(true);
  paintBox_ = new TPaintBox(this);
  // The paint callback fills every pixel with the picture or the colour, so nothing behind needs
  // painting first.
  paintBox_->setAttribute(Qt::WA_OpaquePaintEvent);
  paintBox_->setGeometry(rect());
  paintBox_->SetOnPaint([this](QPainter& p, const QRect& clip) { OnPaintBoxPaint(p, clip); });
  // Without the filter, mouse input on the paint box would never reach this frame.
  paintBox_->installEventFilter(this);
}

void TTransCheck::SetChecked(bool value) {
  const bool changed = value != checked_;
  checked_ = value;
  // While the form is being built, the value is stored with no repaint and no OnClick, even when
  // it changed.
  if (IsFormBuilding(this)) return;
  if (changed) paintBox_->update();
  if (OnClick) OnClick(*this);
}

void TTransCheck::SetBackBitmap(const QPixmap& bitmap) { backBitmap_ = bitmap.isNull() ? QPixmap() : bitmap.copy(); }

QColor TTransCheck::Color() const { return palette().color(QPalette::Window); }

void TTransCheck::SetColor(const QColor& color) {
  QPalette pal = palette();
  pal.setColor(QPalette::Window, color);
  setPalette(pal);
  paintBox_->update();
}

void TTransCheck::SetCaption(const QString& caption) {
  caption_ = caption;
  paintBox_->update();
}

void TTransCheck::OnPaintBoxPaint(QPainter& p, const QRect&) {
  const int w = paintBox_->width(), h = paintBox_->height();
  const QRect all(0, 0, w, h);
  if (backBitmap_.width() > 0 && backBitmap_.height() > 0)
    TileBitmap(p, all, backBitmap_);
  else
    p.fillRect(all, Color());

  QStyleOptionButton mark;
  mark.initFrom(this);
  // For h = 17 the mark spans (2, 2) to (14, 14), a 13 x 13 square at the left edge.
  mark.rect = QRect(QPoint(2, 2), QPoint(h - 3, h - 3));
  mark.state = (checked_ ? QStyle::State_On : QStyle::State_Off) | (isEnabled() ? QStyle::State_Enabled : QStyle::State_None);
  style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &mark, &p, this);

  const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
  if (isEnabled()) {
    p.setPen(Qt::black);
  } else {
    // The engraved look: white text one pixel right and down, then grey text drawn over it at the
    // normal place.
    p.setPen(Qt::white);
    p.drawText(QRect(h + 3, 1, w - h - 3, h), flags, caption_);
    p.setPen(QColor(128, 128, 128));
  }
  // Text starts at x = h + 2, for 113 x 17 that is x = 19 with 94 pixels of width.
  p.drawText(QRect(h + 2, 0, w - h - 2, h), flags, caption_);

  if (!hasFocus()) return;
  p.setPen(QPen(Qt::black, 1, Qt::DotLine));
  p.setBrush(Qt::NoBrush);
  // The frame starts at x = h and is 4 pixels wider than the caption; the -1 keeps the outline
  // inside that area.
  p.drawRect(QRect(h, 0, p.fontMetrics().horizontalAdvance(caption_) + 4, h).adjusted(0, 0, -1, -1));
}

void TTransCheck::OnPaintBoxClick() {
  if (TabStop() && isEnabled()) setFocus(Qt::MouseFocusReason);
  SetChecked(!checked_);
}

void TTransCheck::OnCheckKeyPress(QChar& key) {
  if (key != QLatin1Char('\r') && key != QLatin1Char(' ')) return;
  SetChecked(!checked_);
  key = QChar();
}

void TTransCheck::keyPressEvent(QKeyEvent* event) {
  QChar key;
  // Return and Enter map to '\r'; keys without text, such as arrows, keep a null key and go to
  // QFrame unchanged.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
    key = QLatin1Char('\r');
  else if (!event->text().isEmpty())
    key = event->text().at(0);
  if (key.isNull()) {
    QFrame::keyPressEvent(event);
    return;
  }
  OnCheckKeyPress(key);
  if (OnKeyPress) OnKeyPress(*this, key);
  // A key cleared by OnCheckKeyPress or by OnKeyPress is used up; any other is passed on to
  // QFrame.
  if (key.isNull())
    event->accept();
  else
    QFrame::keyPressEvent(event);
}

void TTransCheck::focusInEvent(QFocusEvent* event) {
  paintBox_->update();
  QFrame::focusInEvent(event);
  if (OnEnter) OnEnter(*this);
}

void TTransCheck::focusOutEvent(QFocusEvent* event) {
  paintBox_->update();
  QFrame::focusOutEvent(event);
  if (OnExit) OnExit(*this);
}

void TTransCheck::changeEvent(QEvent* event) {
  QFrame::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) update();
}

void TTransCheck::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  paintBox_->setGeometry(rect());
}

// A click is a left press and release on the paint box.
bool TTransCheck::eventFilter(QObject* watched, QEvent* event) {
  // A disabled box tracks no press, so it cannot be clicked.
  if (watched != paintBox_ || !isEnabled()) return QFrame::eventFilter(watched, event);
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
    // A double click counts as a press, so the second click of a fast pair toggles again.
    pressed_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
  } else if (event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Releasing outside the paint box cancels the click.
    const bool click = pressed_ && mouse->button() == Qt::LeftButton &&
                       paintBox_->rect().contains(mouse->position().toPoint());
    pressed_ = false;
    if (click) OnPaintBoxClick();
  }
  // False lets the paint box handle the event as well.
  return false;
}

}  // namespace mirelo
