// holdon: the wait program. Started by the wait indicator with one argument,
// it shows a small window until its starter ends it (SIGTERM), and ends by
// itself when its starter dies.
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/kickandkill.h"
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
  holdon::TWaitWindow window(EnvInt(mirelo::TKickAndKill::kReadyFdVariable));
  window.show();
  return app.exec();
}
