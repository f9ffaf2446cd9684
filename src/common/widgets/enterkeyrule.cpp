/*
 * Each Enter press on the form is handled by one rule object, a child of the form. It filters
 * events of the form and of every descendant, and through ChildAdded also of those added later. An
 * Enter without modifiers, keypad aside, is taken as the focused control's key. If that control
 * belongs to this form, a push button is clicked and any other control passes the focus on with
 * SelectNextControl.
 */
#include "widgets/enterkeyrule.h"

#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

#include "widgets/formcomponents.h"

namespace mirelo {

namespace {

bool IsEnter(const QKeyEvent* key) {
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
  // Keypad Enter counts, while Shift+Enter does not.
  return (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

TEnterKeyRule::TEnterKeyRule(QWidget* form) : QObject(form), form_(form) {
  setObjectName(QStringLiteral("EnterKeyRule"));
  Watch(form);
}

TEnterKeyRule* TEnterKeyRule::Install(QWidget* form) {
  // The rule is found by its object name, so a second Install returns the first rule.
  if (auto* rule = form->findChild<TEnterKeyRule*>(QStringLiteral("EnterKeyRule"), Qt::FindDirectChildrenOnly))
    return rule;
  return new TEnterKeyRule(form);
}

void TEnterKeyRule::Watch(QObject* object) {
  object->installEventFilter(this);  // a second install replaces the first
  for (QObject* child : object->children())
    if (child != this) Watch(child);
}

bool TEnterKeyRule::IsOwnControl(const QWidget* widget) const {
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    if (w == form_) return true;
    // The walk stops at a window or an own form, whose Enter is its own.
    if (w->isWindow() || IsOwnForm(w)) return false;
  }
  return false;
}

bool TEnterKeyRule::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ChildAdded) {
    QObject* child = static_cast<QChildEvent*>(event)->child();
    // A new child is watched together with the children it already holds.
    if (child != this) Watch(child);
    return false;
  }
  if (event->type() != QEvent::KeyPress || !form_ || !IsEnter(static_cast<QKeyEvent*>(event))) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr) return false;
  // A key that a control let pass reaches its parents too: it is still the
  // focused control's key.
  QWidget* focused = QApplication::focusWidget();
  if (focused != nullptr && widget->isAncestorOf(focused)) widget = focused;
  if (!IsOwnControl(widget)) return false;
  if (auto* button = qobject_cast<QPushButton*>(widget)) {
    button->click();
    // Returning true consumes the key, so the parents never see it.
    return true;
  }
  SelectNextControl(form_, true);
  return true;
}

}  // namespace mirelo
