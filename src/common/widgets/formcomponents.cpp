#include "formcomponents.h"

#include <QAction>
#include <QMenu>
#include <QVariant>

namespace mirelo {

namespace {

const char kOwnForm[] = "mireloOwnForm";

void Walk(const QObject* parent, std::vector<QObject*>& out) {
  for (QObject* child : parent->children()) {
    if (auto* w = qobject_cast<QWidget*>(child)) {
      if (IsOwnForm(w)) continue;
      if (w->isWindow() && !qobject_cast<QMenu*>(w)) continue;
      out.push_back(w);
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

}  // namespace mirelo
