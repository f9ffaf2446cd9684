// holdon: the wait program. Started by the wait indicator with one argument,
// it keeps its window hidden and shows and hides it as its starter tells it
// on its channel (waitcontrol.h); it ends when the channel closes or its
// starter dies. Started by hand (no channel) it shows the window at once.
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/kickandkill.h"
#include "waitcontrol.h"
#include "waitwindow.h"

namespace {

int EnvInt(const char* name) {
  const char* v = std::getenv(name);
  if (v == nullptr || *v == '\0') return -1;
  char* end = nullptr;
  long n = std::strtol(v, &end, 10);
  return *end == '\0' && n >= 0 ? static_cast<int>(n) : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: holdon identifier\n");
    return 2;
  }
  // The kernel ends this program when the starter goes; a starter that went
  // before this line could not be noticed by it, hence the check after it.
  int starter = EnvInt(mirelo::TKickAndKill::kStarterPidVariable);
  if (starter > 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != starter) return 0;
  }
  QApplication app(argc, argv);
  holdon::TWaitWindow window;
  const int channel = EnvInt(mirelo::TKickAndKill::kReadyFdVariable);
  if (channel < 0) {
    window.show();
    return app.exec();
  }
  holdon::TWaitControl control(channel, window);
  return app.exec();
}
