/*
 * Gives a one-line edit a focus highlight. Entering saves the current colours and applies the
 * active pair, and leaving restores the saved pair; entered_ pairs each restore with exactly one
 * save. Colours are applied through the shared field-colour helpers. Enabling or disabling the
 * edit resets the background to the system colour for the new state.
 */
#include "components/activeedit.h"

#include <QApplication>
#include <QEvent>

#include "components/bytelimit.h"
#include "components/fieldcolors.h"

namespace mirelo {

TActiveEdit::TActiveEdit(QWidget* parent)
    : QLineEdit(parent),
      activeColor_(QApplication::palette().color(QPalette::ToolTipBase)),
      activeFontColor_(Qt::black) {}

QColor TActiveEdit::Color() const { return palette().color(QPalette::Active, QPalette::Base); }

void TActiveEdit::SetColor(const QColor& color) { SetFieldColor(*this, color); }

QColor TActiveEdit::FontColor() const { return palette().color(QPalette::Active, QPalette::Text); }

void TActiveEdit::SetFontColor(const QColor& color) { SetFieldFontColor(*this, color); }

// Read from the application palette for this widget, not from the edit's own palette, so colours
// set on the edit do not change these values.
QColor TActiveEdit::WindowColor() const { return QApplication::palette(this).color(QPalette::Active, QPalette::Base); }

QColor TActiveEdit::ButtonFaceColor() const {
  return QApplication::palette(this).color(QPalette::Active, QPalette::Button);
}

void TActiveEdit::SetMaxBytes(int maxBytes) {
  // A negative limit counts as 0, which installs no validator.
  maxBytes_ = maxBytes > 0 ? maxBytes : 0;
  const QValidator* old = validator();
  // The new validator is parented to the edit.
  setValidator(maxBytes_ > 0 ? new TByteLimitValidator(this, maxBytes_) : nullptr);
  // Only a validator the edit owns is deleted, and only after setValidator has replaced it, so the
  // edit never points at a deleted validator.
  if (old != nullptr && old->parent() == this) delete old;
}

void TActiveEdit::SetPasswordChar(QChar c) {
  passwordChar_ = c;
  setEchoMode(c.isNull() ? QLineEdit::Normal : QLineEdit::Password);
  // The style property takes the character's code point, for example 42 for '*'.
  setStyleSheet(c.isNull() ? QString() : QStringLiteral("lineedit-password-character: %1").arg(c.unicode()));
}

void TActiveEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (entered_) return;
  savedColor_ = Color();
  savedFontColor_ = FontColor();
  entered_ = true;
  SetColor(activeColor_);
  SetFontColor(activeFontColor_);
}

void TActiveEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // A focus-out without a matching focus-in restores nothing, so colours saved for an older entry
  // are not applied again.
  if (!entered_) return;
  entered_ = false;
  SetColor(savedColor_);
  SetFontColor(savedFontColor_);
}

void TActiveEdit::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  // Only the background is replaced; the text colour stays as it is.
  if (event->type() == QEvent::EnabledChange) SetColor(isEnabled() ? WindowColor() : ButtonFaceColor());
}

}  // namespace mirelo
