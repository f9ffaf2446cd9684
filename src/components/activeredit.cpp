#include "components/activeredit.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <memory>

#include "core/halfwidth.h"

namespace mirelo {

namespace {

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Printable text that holds something other than a digit.
bool RefusedText(const QString& text) {
  for (QChar c : text)
    if (c.isPrint() && !IsDigit(c)) return true;
  return false;
}

}  // namespace

QString PastedNumber(const QString& text) {
  const QString number = QString::fromStdString(ToHalfWidth(text.toStdString())).trimmed();
  for (QChar c : number)
    if (!IsDigit(c)) return QString();
  return number;
}

// Input methods would compose any character; a number needs none. Dropped
// text is not taken either, as a number edit never took it.
TActiveREdit::TActiveREdit(QWidget* parent) : TActiveEdit(parent) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setInputMethodHints(Qt::ImhDigitsOnly);
  setAcceptDrops(false);
}

void TActiveREdit::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    PasteNumber();
    event->accept();
    return;
  }
  const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (!command && RefusedText(event->text())) {
    event->accept();
    return;
  }
  TActiveEdit::keyPressEvent(event);
}

// The standard menu, its paste taking a number only. Its actions carry no
// names: the paste is the one with the line edit's own caption.
void TActiveREdit::contextMenuEvent(QContextMenuEvent* event) {
  std::unique_ptr<QMenu> menu(createStandardContextMenu());
  for (QAction* action : menu->actions()) {
    if (!action->text().startsWith(QLineEdit::tr("&Paste"))) continue;
    disconnect(action, &QAction::triggered, nullptr, nullptr);
    connect(action, &QAction::triggered, this, &TActiveREdit::PasteNumber);
  }
  menu->exec(event->globalPos());
}

void TActiveREdit::PasteNumber() {
  if (isReadOnly()) return;
  const QString number = PastedNumber(QGuiApplication::clipboard()->text());
  if (!number.isEmpty()) insert(number);
}

}  // namespace mirelo
