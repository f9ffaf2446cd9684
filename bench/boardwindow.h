// The real board form in a window sized so that its chart's main area has
// the given size, as the board benchmarks paint and drive it.
#pragma once
#include <QApplication>
#include <QSize>
#include <QWidget>

#include "components/gantt.h"
#include "core/clock.h"
#include "frmmain.h"

namespace mirelo::bench {

// The form is a child of `host` and goes with it.
inline TFrmMain* ShowBoardForm(QWidget& host, const TClock& clock, QSize mainArea) {
  auto* form = new TFrmMain(&host, clock);
  host.resize(1920, 1080);
  form->setGeometry(0, 0, 1920, 1080);
  host.show();
  QApplication::processEvents();
  const QSize grow = mainArea - form->Gantt().GanttMainBox()->size();
  host.resize(host.size() + grow);
  form->resize(form->size() + grow);
  QApplication::processEvents();
  return form;
}

}  // namespace mirelo::bench
