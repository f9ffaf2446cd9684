// The main of every test program: a QApplication exists for the whole run, so
// widget tests and plug-ins find one, as they would inside the host, with
// Qt's texts and the locale Japanese as the host makes them.
#include <gtest/gtest.h>

#include <QApplication>

#include "widgets/japaneseqt.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  mirelo::UseJapaneseQt();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
