#include "widgets/formreplace.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>

#include "widgets/formcomponents.h"

namespace mirelo {

namespace {

QString Replaced(const TReplaceStrings& replace, const QString& text) {
  return QString::fromStdString(replace.Replace(text.toStdString()));
}

// Both texts are read before either is set: an action's tool tip follows its
// text until set, and must not be replaced twice.
template <class T>
void ReplaceTextAndTip(const TReplaceStrings& replace, T* object) {
  QString text = object->text(), tip = object->toolTip();
  QString newText = Replaced(replace, text), newTip = Replaced(replace, tip);
  if (newText != text) object->setText(newText);
  if (newTip != tip) object->setToolTip(newTip);
}

void ReplaceTip(const TReplaceStrings& replace, QWidget* w) {
  QString tip = w->toolTip(), newTip = Replaced(replace, tip);
  if (newTip != tip) w->setToolTip(newTip);
}

// A panel that shows a caption of its own (the self-drawn radio and check
// boxes) offers it as its text property: caption and hint, as a panel's.
bool IsCaptionedPanel(QObject* o) {
  if (!qobject_cast<QFrame*>(o)) return false;
  const int index = o->metaObject()->indexOfProperty("text");
  return index >= 0 && o->metaObject()->property(index).isWritable();
}

void ReplaceCaptionAndTip(const TReplaceStrings& replace, QWidget* panel) {
  QString text = panel->property("text").toString(), newText = Replaced(replace, text);
  if (newText != text) panel->setProperty("text", newText);
  ReplaceTip(replace, panel);
}

bool HasTipOnly(QObject* o) {
  return qobject_cast<QLineEdit*>(o) || qobject_cast<QComboBox*>(o) || qobject_cast<QTextEdit*>(o) ||
         qobject_cast<QPlainTextEdit*>(o) || qobject_cast<QAbstractItemView*>(o) || qobject_cast<QScrollBar*>(o) ||
         qobject_cast<QDateTimeEdit*>(o) || qobject_cast<QFrame*>(o);
}

}  // namespace

void ApplyToForm(const TReplaceStrings& replace, QWidget* form) {
  if (!form) return;
  MarkOwnForm(form);
  for (QObject* o : FormComponents(form)) {
    if (auto* label = qobject_cast<QLabel*>(o)) ReplaceTextAndTip(replace, label);
    else if (auto* button = qobject_cast<QAbstractButton*>(o)) ReplaceTextAndTip(replace, button);
    else if (auto* action = qobject_cast<QAction*>(o)) ReplaceTextAndTip(replace, action);
    else if (IsCaptionedPanel(o)) ReplaceCaptionAndTip(replace, static_cast<QWidget*>(o));
    else if (HasTipOnly(o)) ReplaceTip(replace, static_cast<QWidget*>(o));
  }
}

}  // namespace mirelo
