/*
 * Pairs the application-wide busy cursor with the process's wait program. Start sets the cursor on
 * every call, but counts the wait in with waitprogram only on the first call since the last Stop.
 * Stop restores the default cursor on every call, but counts out only a started wait. The started_
 * flag keeps each object's Begin and End paired.
 */
#include "widgets/holdon.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

#include "core/waitprogram.h"

namespace mirelo {

namespace {

// Without a QGuiApplication there is no cursor to change, so both cursor helpers do nothing.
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

pid_t THoldon::ProgramPid() { return waitprogram::Pid(); }

// Prepare runs at construction, before any Start can call Begin.
THoldon::THoldon() { waitprogram::Prepare(); }

void THoldon::Start() {
  SetBusyCursor();
  if (started_) return;
  started_ = true;
  waitprogram::Begin(ProgramPath(), kArgument, std::chrono::steady_clock::now() + kShowDelay);
}

void THoldon::Stop() {
  SetDefaultCursor();
  if (!started_) return;
  started_ = false;
  waitprogram::End();
}

}  // namespace mirelo
