#include "widgets/formcomponents.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabBar>
#include <QVariant>

namespace mirelo {

namespace {

const char kOwnForm[] = "mireloOwnForm";

// A control whose child widgets are its own inner parts (an edit's buttons,
// a view's scroll bars), not widgets placed on the form.
bool IsControl(QWidget* w) {
  if (qobject_cast<QAbstractScrollArea*>(w)) return !qobject_cast<QScrollArea*>(w);
  return qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w) || qobject_cast<QLineEdit*>(w) ||
         qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QAbstractSlider*>(w) ||
         qobject_cast<QTabBar*>(w) || qobject_cast<QProgressBar*>(w) || qobject_cast<QStatusBar*>(w) ||
         qobject_cast<QCalendarWidget*>(w);
}

void Walk(const QObject* parent, std::vector<QObject*>& out) {
  for (QObject* child : parent->children()) {
    if (auto* w = qobject_cast<QWidget*>(child)) {
      if (IsOwnForm(w)) continue;
      if (w->isWindow() && !qobject_cast<QMenu*>(w)) continue;
      // Qt's own helpers (a scroll area's viewport, a tab widget's page
      // stack) are no components, but what they hold is.
      if (!w->objectName().startsWith(QLatin1String("qt_"))) out.push_back(w);
      if (IsControl(w)) continue;
    } else if (qobject_cast<QAction*>(child)) {
      out.push_back(child);
    }
    Walk(child, out);
  }
}

}  // namespace

void MarkOwnForm(QWidget* form) {
  if (form) form->setProperty(kOwnForm, true);
}

bool IsOwnForm(const QObject* object) { return object && object->property(kOwnForm).toBool(); }

std::vector<QObject*> FormComponents(QWidget* form) {
  std::vector<QObject*> out;
  if (form) Walk(form, out);
  return out;
}

bool SelectNextControl(QWidget* form, bool forward) {
  QWidget* start = QApplication::focusWidget();
  if (start == nullptr || !form->isAncestorOf(start)) start = form;
  // The window's focus chain is a ring: walking it from `start` comes back.
  for (QWidget* w = forward ? start->nextInFocusChain() : start->previousInFocusChain(); w != nullptr && w != start;
       w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
    if (!form->isAncestorOf(w) || (w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus) continue;
    if (w->focusProxy() != nullptr || !w->isVisible() || !w->isEnabled()) continue;
    w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  }
  return false;
}

}  // namespace mirelo
