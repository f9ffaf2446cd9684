// The host run in a process of its own, for what a test may not do to its
// own process (a file size limit) or what needs a second program (one on
// the same data file): RunHost over the data file and folder given, the
// clock at 2026-12-14 08:30, the login cancelled. Every message of the
// message library is printed instead of shown: "message KIND" and one
// "COLOR TEXT" line per line; a plain message box as "box CAPTION: TEXT",
// then closed.
//
//   hostchild DATAFILE FOLDER     (both relative to the program's folder:
//                                  the test program folder, or a second one
//                                  of links to its files)
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

#include "core/clock.h"
#include "hoststartup.h"
#include "noteboxhook.h"
#include "testsupport.h"

using namespace mirelo;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 3) return 2;
  const std::string folder = test::TestBinDir() + argv[2];
  THostPlaces places = THostPlaces::OfProgram();
  places.dataFile = argv[1];
  places.iniFile = folder + "mirelo.ini";
  places.backupFolder = folder + "backup/";
  test::NoteboxHook hook;
  if (!hook.Installed()) return 3;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible()) continue;
      if (w->objectName() == "FrmLogin") {
        static_cast<QDialog*>(w)->reject();
      } else if (auto* box = qobject_cast<QMessageBox*>(w)) {
        std::printf("box %s: %s\n", qUtf8Printable(box->windowTitle()), qUtf8Printable(box->text()));
        box->accept();
      }
    }
  });
  timer.start(10);
  TFixedClock clock(TDateTimeEx::FromParts(2026, 12, 14, 8, 30));
  int code = RunHost(places, clock);
  for (const test::NoteMessage& m : hook.Messages()) {
    std::printf("message %d\n", m.kind);
    for (const test::NoteLine& line : m.lines) std::printf("%06x %s\n", line.color, line.text.c_str());
  }
  return code;
}
