/*
 * Implements the hint window. It is set up as a plain-text label in a light yellow box that takes
 * no focus, activation or mouse input. ShowAt positions it under the pointer and clamps it to the
 * screen; HideHint hides and empties it.
 */
#include "boardhint.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace mirelo {

TBoardHint::TBoardHint(QWidget* owner) : QLabel(owner, Qt::ToolTip | Qt::FramelessWindowHint) {
  setObjectName("BoardHint");
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  setTextFormat(Qt::PlainText);
  setFont(owner->font());
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setMargin(3);
  setAutoFillBackground(true);
  setPalette(QPalette(QColor(0xFF, 0xFF, 0xE1)));
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, Qt::black);
  setPalette(colours);
}

void TBoardHint::ShowAt(const QString& text, const QPoint& global) {
  QString lines = text;
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // Resizing only when the text changes lets repeated calls just move the window.
  if (lines != this->text()) {
    setText(lines);
    adjustSize();
  }
  QPoint at = global + QPoint(0, kBelow);
  if (const QScreen* screen = QGuiApplication::screenAt(global)) {
    const QRect area = screen->availableGeometry();
    // QRect::right is left + width - 1, hence the +1. With an area of 0..1919 and width 200, an x
    // of 1850 becomes 1720.
    at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - width())));
    at.setY(std::max(area.top(), std::min(at.y(), area.bottom() + 1 - height())));
  }
  move(at);
  if (!isVisible()) show();
}

void TBoardHint::HideHint() {
  if (isVisible()) hide();
  // Clearing makes the next ShowAt see changed text, so it always resizes.
  clear();
}

}  // namespace mirelo
