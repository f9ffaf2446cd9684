#include "holdon.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace mirelo {

namespace {

bool HasGuiApplication() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

// The original set the one screen cursor; an override cursor stands for it.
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
