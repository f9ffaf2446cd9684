#include "components/activecombobox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>

#include "components/bytelimit.h"

namespace mirelo {

namespace {

// A combo box paints its field with the button role when it is not editable
// and with the base role when it is; its list uses the base role.
constexpr QPalette::ColorRole kGroundRoles[] = {QPalette::Base, QPalette::Button};
constexpr QPalette::ColorRole kTextRoles[] = {QPalette::Text, QPalette::ButtonText};
constexpr QPalette::ColorGroup kEnabledGroups[] = {QPalette::Active, QPalette::Inactive};

}  // namespace

TActiveComboBox::TActiveComboBox(QWidget* parent)
    : QComboBox(parent),
      activeColor_(QApplication::palette().color(QPalette::ToolTipBase)),
      activeFontColor_(Qt::black) {}

void TActiveComboBox::SetMaxBytes(int maxBytes) { SetComboMaxBytes(*this, maxBytes); }

QColor TActiveComboBox::Color() const { return palette().color(QPalette::Active, QPalette::Base); }

void TActiveComboBox::SetColor(const QColor& color) {
  QPalette pal = palette();
  for (auto group : kEnabledGroups)
    for (auto role : kGroundRoles) pal.setColor(group, role, color);
  setPalette(pal);
}

QColor TActiveComboBox::FontColor() const { return palette().color(QPalette::Active, QPalette::Text); }

void TActiveComboBox::SetFontColor(const QColor& color) {
  QPalette pal = palette();
  for (auto group : kEnabledGroups)
    for (auto role : kTextRoles) pal.setColor(group, role, color);
  setPalette(pal);
}

void TActiveComboBox::focusInEvent(QFocusEvent* event) {
  QComboBox::focusInEvent(event);
  if (entered_) return;
  savedColor_ = Color();
  savedFontColor_ = FontColor();
  entered_ = true;
  SetColor(activeColor_);
  SetFontColor(activeFontColor_);
}

void TActiveComboBox::focusOutEvent(QFocusEvent* event) {
  QComboBox::focusOutEvent(event);
  // The open list takes the focus while it is open; the box is still entered.
  if (!entered_ || event->reason() == Qt::PopupFocusReason || view()->isVisible()) return;
  entered_ = false;
  SetColor(savedColor_);
  SetFontColor(savedFontColor_);
}

}  // namespace mirelo
