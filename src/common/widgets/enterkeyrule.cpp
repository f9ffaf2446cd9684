#include "widgets/enterkeyrule.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace mirelo {

namespace {

// Tab's own move, reached through a member pointer named by a derived class
// (the only lawful way to a protected member of another object).
class TFocusMove : public QWidget {
 public:
  static void Next(QWidget* from) {
    auto move = &TFocusMove::focusNextPrevChild;
    (from->*move)(true);
  }
};

bool IsEnter(const QKeyEvent* key) {
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
  return (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

TEnterKeyRule::TEnterKeyRule(QWidget* form) : QObject(form), form_(form) {
  setObjectName(QStringLiteral("EnterKeyRule"));
  Watch(form);
}

TEnterKeyRule* TEnterKeyRule::Install(QWidget* form) {
  if (auto* rule = form->findChild<TEnterKeyRule*>(QStringLiteral("EnterKeyRule"), Qt::FindDirectChildrenOnly))
    return rule;
  return new TEnterKeyRule(form);
}

void TEnterKeyRule::Watch(QObject* object) {
  object->installEventFilter(this);  // a second install replaces the first
  for (QObject* child : object->children())
    if (child != this) Watch(child);
}

bool TEnterKeyRule::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ChildAdded) {
    QObject* child = static_cast<QChildEvent*>(event)->child();
    if (child != this) Watch(child);
    return false;
  }
  if (event->type() != QEvent::KeyPress || !form_ || !IsEnter(static_cast<QKeyEvent*>(event))) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || widget->window() != form_->window()) return false;
  if (auto* button = qobject_cast<QPushButton*>(widget)) {
    button->click();
    return true;
  }
  TFocusMove::Next(widget);
  return true;
}

}  // namespace mirelo
