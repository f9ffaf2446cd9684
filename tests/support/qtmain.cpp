// The main of every test program: a QApplication exists for the whole run, so
// widget tests and plug-ins find one, as they would inside the host.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
