// A starter of the wait program that a test can kill. With a program and a
// file it starts the program through TKickAndKill, lets it come up and writes
// the program's process id to the file. With --holdon and a file it waits
// once through THoldon (the program of its own folder, kept after the wait)
// and writes the program's process id (0 when none runs), the cursor's shape
// during the wait and after it (-1 for no override cursor). Then it waits to
// be killed.
#include <unistd.h>

#include <QCursor>
#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <string>

#include "core/kickandkill.h"
#include "widgets/holdon.h"

namespace {

int CursorShape() {
  const QCursor* cursor = QGuiApplication::overrideCursor();
  return cursor ? static_cast<int>(cursor->shape()) : -1;
}

bool WriteFile(const std::string& file, const std::string& text) {
  const std::string tmp = file + ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "w");
  if (f == nullptr) return false;
  std::fputs(text.c_str(), f);
  std::fclose(f);
  return std::rename(tmp.c_str(), file.c_str()) == 0;
}

std::string WaitThroughHoldon() {
  mirelo::THoldon holdon;
  holdon.Start();
  const std::string during = std::to_string(mirelo::THoldon::ProgramPid()) + " " + std::to_string(CursorShape());
  holdon.Stop();
  return during + " " + std::to_string(CursorShape()) + "\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  QGuiApplication app(argc, argv);
  std::string text;
  mirelo::TKickAndKill starter;
  if (std::string(argv[1]) == "--holdon") {
    text = WaitThroughHoldon();
  } else {
    if (!starter.Kick(argv[1], "{kickstarter}") || !starter.WaitReady(std::chrono::seconds(20))) return 1;
    text = std::to_string(starter.Pid()) + "\n";
  }
  if (!WriteFile(argv[2], text)) return 1;
  for (;;) pause();
}
