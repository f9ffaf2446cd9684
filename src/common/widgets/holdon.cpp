#include "widgets/holdon.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace mirelo {

namespace {

bool HasGuiApplication() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

// The busy cursor is the application's override cursor; Stop clears every
// override, so that the default cursor shows afterwards.
void SetBusyCursor() {
  if (!HasGuiApplication()) return;
  if (QGuiApplication::overrideCursor())
    QGuiApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
  else
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void SetDefaultCursor() {
  while (HasGuiApplication() && QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

}  // namespace

std::string THoldon::ProgramPath() {
  return (QCoreApplication::applicationDirPath() + QStringLiteral("/holdon")).toStdString();
}

void THoldon::Start() {
  SetBusyCursor();
  launcher_.Kick(ProgramPath(), kArgument);
}

void THoldon::Stop() {
  SetDefaultCursor();
  launcher_.Kill();
}

}  // namespace mirelo
