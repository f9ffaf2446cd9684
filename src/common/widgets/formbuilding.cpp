#include "widgets/formbuilding.h"

#include <QVariant>

namespace mirelo {

namespace {

constexpr const char* kProperty = "mireloFormBuilding";

void AddMark(QWidget* form, int delta) {
  const int marks = form->property(kProperty).toInt() + delta;
  form->setProperty(kProperty, marks > 0 ? QVariant(marks) : QVariant());
}

}  // namespace

TFormBuilding::TFormBuilding(QWidget* form) : form_(form) {
  if (form_) AddMark(form_, 1);
}

// The form may have gone while it was being built (a constructor that
// threw): then there is nothing left to unmark.
TFormBuilding::~TFormBuilding() {
  if (form_) AddMark(form_, -1);
}

bool IsFormBuilding(const QWidget* widget) {
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget())
    if (w->property(kProperty).toInt() > 0) return true;
  return false;
}

}  // namespace mirelo
