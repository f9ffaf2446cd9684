#include "widgets/erasebkkillers.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <cstring>

#include "widgets/formcomponents.h"

namespace mirelo {

namespace {

// The stand-ins of the classes that keep erasing their background, by exact
// class name as the original compared them.
bool KeepsErasing(QWidget* w) {
  static const char* const kExact[] = {"QListWidget", "QDateTimeEdit", "QDateEdit", "QTimeEdit", "QStatusBar"};
  const char* name = w->metaObject()->className();
  for (const char* exact : kExact)
    if (std::strcmp(name, exact) == 0) return true;
  return qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w);
}

}  // namespace

void TERASEBKKiller::SetKill(QWidget* control) {
  if (attached_) return;
  control_ = control;
  attached_ = true;
}

void TERASEBKKiller::ResetKill() {
  control_ = nullptr;
  attached_ = false;
}

void TERASEBKKillers::SetKill(QWidget* form) {
  auto attach = [this](QWidget* w) {
    killers_.push_back(std::make_unique<TERASEBKKiller>());
    killers_.back()->SetKill(w);
  };
  attach(form);
  for (QObject* o : FormComponents(form)) {
    // Menus are no controls of the form, only their actions are its components.
    auto* w = qobject_cast<QWidget*>(o);
    if (w && !qobject_cast<QMenu*>(w) && !KeepsErasing(w)) attach(w);
  }
}

void TERASEBKKillers::ResetKill() {
  for (auto& killer : killers_) killer->ResetKill();
  killers_.clear();
}

}  // namespace mirelo
