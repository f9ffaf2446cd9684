/*
 * Applies the TActiveEdit focus highlight to a plain text area. Focus-in saves the background and
 * text colours and applies the active pair once for each entry, and focus-out puts the saved pair
 * back. There is no handling of enabling and no byte limit.
 */
#include "components/activememo.h"

#include <QApplication>

#include "components/fieldcolors.h"

namespace mirelo {

TActiveMemo::TActiveMemo(QWidget* parent)
    : QPlainTextEdit(parent),
      activeColor_(QApplication::palette().color(QPalette::ToolTipBase)),
      activeFontColor_(Qt::black) {}

QColor TActiveMemo::Color() const { return palette().color(QPalette::Active, QPalette::Base); }

void TActiveMemo::SetColor(const QColor& color) { SetFieldColor(*this, color); }

QColor TActiveMemo::FontColor() const { return palette().color(QPalette::Active, QPalette::Text); }

void TActiveMemo::SetFontColor(const QColor& color) { SetFieldFontColor(*this, color); }

void TActiveMemo::focusInEvent(QFocusEvent* event) {
  QPlainTextEdit::focusInEvent(event);
  // A repeated focus-in would otherwise overwrite the saved colours with the active ones.
  if (entered_) return;
  savedColor_ = Color();
  savedFontColor_ = FontColor();
  entered_ = true;
  SetColor(activeColor_);
  SetFontColor(activeFontColor_);
}

void TActiveMemo::focusOutEvent(QFocusEvent* event) {
  QPlainTextEdit::focusOutEvent(event);
  // Without this guard, colours that were never saved would be applied.
  if (!entered_) return;
  entered_ = false;
  SetColor(savedColor_);
  SetFontColor(savedFontColor_);
}

}  // namespace mirelo
