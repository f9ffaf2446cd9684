// A starter for the wait program that a test can kill: it starts the program
// given as its first argument through TKickAndKill, lets it come up, writes
// the program's process id to the file given as its second argument, and
// waits.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "core/kickandkill.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  mirelo::TKickAndKill starter;
  if (!starter.Kick(argv[1], "{kickstarter}") || !starter.WaitReady(std::chrono::seconds(20))) return 1;
  std::string tmp = std::string(argv[2]) + ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "w");
  if (f == nullptr) return 1;
  std::fprintf(f, "%d\n", static_cast<int>(starter.Pid()));
  std::fclose(f);
  std::rename(tmp.c_str(), argv[2]);
  for (;;) pause();
}
