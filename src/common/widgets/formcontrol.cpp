#include "widgets/formcontrol.h"

#include <QGuiApplication>
#include <QScreen>

namespace mirelo {

void TFormControl::FitToWorkArea(QWidget* form) {
  if (!form) return;
  QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect area = screen->availableGeometry();
  // move() places the frame, resize() the inside: take the frame's own
  // width off (none is known before the window is shown).
  QSize frame = form->frameGeometry().size() - form->geometry().size();
  form->move(area.topLeft());
  form->resize(area.size() - frame);
}

TFormControl& FormControl() {
  static TFormControl control;
  return control;
}

}  // namespace mirelo
