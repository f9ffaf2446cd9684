// The host program: everything it does is in RunHost; it takes no option.
#include <QApplication>

#include "hoststartup.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  return mirelo::RunHost(mirelo::THostPlaces::OfProgram());
}
