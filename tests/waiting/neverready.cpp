// A stand-in for the wait program that never says it is ready and shrugs off
// SIGTERM, so that only the starter's limit and SIGKILL can end it. It writes
// its process id to the file named by NEVERREADY_PIDFILE.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main() {
  signal(SIGTERM, SIG_IGN);
  if (const char* file = std::getenv("NEVERREADY_PIDFILE")) {
    std::string tmp = std::string(file) + ".tmp";
    if (std::FILE* f = std::fopen(tmp.c_str(), "w")) {
      std::fprintf(f, "%d\n", static_cast<int>(getpid()));
      std::fclose(f);
      std::rename(tmp.c_str(), file);
    }
  }
  for (;;) pause();
}
