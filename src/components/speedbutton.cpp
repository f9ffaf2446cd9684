/*
 * Builds a checkable tool button owned by its parent; NoFocus leaves keyboard focus where it was
 * when the button is clicked.
 */
#include "components/speedbutton.h"

#include <QToolButton>

namespace mirelo {

QToolButton* SpeedButton(QWidget* parent, const char* name, const char* caption, const char* hint) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(QString::fromUtf8(caption));
  button->setToolTip(QString::fromUtf8(hint));
  button->setCheckable(true);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

}  // namespace mirelo
