#include "core/waitprogram.h"

#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

#include "core/kickandkill.h"
#include "core/valstorecall.h"

namespace mirelo::waitprogram {

namespace {

constexpr const char* kKey = "MRL_WAIT_PROGRAM";

// The program as the value store holds it. The descriptor is only this
// process's: an entry carried into another one (a saved store loaded there)
// is not taken, and the channel's inode must still match before a line is
// written, so that a number since reused for another file is never written
// to.
struct TEntry {
  pid_t program = 0;
  int channel = -1;
  ino_t inode = 0;
  int waits = 0;  // started indicators of all modules
};

// Any client reaches the one map. An object, not a pointer left behind: a
// module being unloaded lets its client go. Every indicator makes it before
// itself (Prepare), so that an indicator that is a static of its module is
// destroyed, and stopped, before it.
TValStoreCall& Store() {
  static TValStoreCall store;
  return store;
}

TEntry Read() {
  std::istringstream in(Store().FindValue(kKey));
  pid_t owner = 0;
  TEntry e;
  if (!(in >> owner >> e.program >> e.channel >> e.inode >> e.waits) || owner != getpid()) return TEntry();
  return e;
}

void Write(const TEntry& e) {
  std::ostringstream out;
  out << getpid() << ' ' << e.program << ' ' << e.channel << ' ' << e.inode << ' ' << e.waits;
  Store().SetValue(kKey, out.str());
}

ino_t SocketInode(int fd) {
  struct stat st {};
  return fd >= 0 && fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode) ? st.st_ino : 0;
}

bool Reachable(const TEntry& e) { return e.program != 0 && e.inode != 0 && SocketInode(e.channel) == e.inode; }

// Ends the entry's program (gone, or not reading its lines); the channel is
// closed only while it still is the program's.
void Drop(TEntry& e) {
  TKickAndKill::End({e.program, Reachable(e) ? e.channel : -1});
  e.program = 0;
  e.channel = -1;
  e.inode = 0;
}

// A new program for the entry, handed over to the process at once: no
// module's object holds it, so that it outlives the module that started it.
void Launch(TEntry& e, const std::string& program, const std::string& argument) {
  TKickAndKill starter;
  starter.Kick(program, argument);
  const TKickAndKill::TReleased released = starter.Release();
  e.program = released.pid;
  e.channel = released.channel;
  e.inode = SocketInode(released.channel);
}

void Show(TEntry& e, const std::string& program, const std::string& argument, Instant showAt) {
  const auto at = std::chrono::duration_cast<std::chrono::nanoseconds>(showAt.time_since_epoch()).count();
  const std::string line = std::string(kShowWord) + " " + std::to_string(at) + "\n";
  if (Reachable(e) && TKickAndKill::Send(e.channel, line)) return;
  if (e.program != 0) Drop(e);
  Launch(e, program, argument);
  // The line waits in the channel until the program is up.
  if (e.program != 0) TKickAndKill::Send(e.channel, line);
}

}  // namespace

void Begin(const std::string& program, const std::string& argument, Instant showAt) {
  if (!Store().Loaded()) return;
  TEntry e = Read();
  if (++e.waits == 1) Show(e, program, argument, showAt);
  Write(e);
}

void End() {
  if (!Store().Loaded()) return;
  TEntry e = Read();
  if (e.waits <= 0) return;
  if (--e.waits == 0 && Reachable(e) && !TKickAndKill::Send(e.channel, std::string(kHideWord) + "\n")) Drop(e);
  Write(e);
}

void Prepare() { Store(); }

pid_t Pid() {
  const TEntry e = Read();
  return Reachable(e) ? e.program : 0;
}

}  // namespace mirelo::waitprogram
