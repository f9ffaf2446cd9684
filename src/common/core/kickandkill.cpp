#include "core/kickandkill.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace mirelo {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The program's end of the channel as the program sees it.
constexpr int kChildChannelFd = 3;
// A ready line longer than this is not ours.
constexpr size_t kMaxLine = 64;

bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// True once the child is reaped (or is no child of ours any more, so that
// nothing is left to reap); false when it is still there after `limit`. The
// wait wakes the moment the child ends (its pidfd becomes readable), so that
// ending a program costs no more than its going.
bool ReapWithin(pid_t pid, milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  bool reaped = false;
  for (;;) {
    pid_t r = waitpid(pid, nullptr, WNOHANG);
    if (r == pid || (r < 0 && errno != EINTR)) {
      reaped = true;
      break;
    }
    auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    if (fd >= 0) {
      pollfd p{fd, POLLIN, 0};
      poll(&p, 1, static_cast<int>(std::min<long long>(left, 50)));
    } else {
      std::this_thread::sleep_for(milliseconds(5));
    }
  }
  if (fd >= 0) close(fd);
  return reaped;
}

bool ReapNow(pid_t pid) {
  pid_t r;
  while ((r = waitpid(pid, nullptr, WNOHANG)) < 0 && errno == EINTR) {
  }
  return r == pid || r < 0;
}

void KillAndReap(pid_t pid) {
  kill(pid, SIGKILL);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

// Programs sent SIGTERM but not yet reaped, with the time they get SIGKILL.
// Waiting for a program to go costs the caller milliseconds on every ending,
// so it is reaped later: at the next start or end of any program, or at the
// latest when this process ends.
class TEndingList {
 public:
  ~TEndingList() { Finish(); }

  void Add(pid_t pid) {
    std::lock_guard<std::mutex> lock(mutex_);
    ending_.push_back({pid, Clock::now() + TKickAndKill::kTermGrace});
  }

  // Reaps those that went; those past their grace get SIGKILL.
  void Sweep() {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto now = Clock::now();
    std::erase_if(ending_, [&](const TEnding& e) {
      if (ReapNow(e.pid)) return true;
      if (now < e.killBy) return false;
      KillAndReap(e.pid);
      return true;
    });
  }

  // Waits for every one of them, SIGKILL after its grace.
  void Finish() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const TEnding& e : ending_) {
      const auto left = std::chrono::duration_cast<milliseconds>(e.killBy - Clock::now());
      if (!ReapWithin(e.pid, std::max(left, milliseconds(0)))) KillAndReap(e.pid);
    }
    ending_.clear();
  }

  size_t Size() {
    std::lock_guard<std::mutex> lock(mutex_);
    return ending_.size();
  }

 private:
  struct TEnding {
    pid_t pid;
    Clock::time_point killBy;
  };
  std::mutex mutex_;
  std::vector<TEnding> ending_;
};

TEndingList& EndingList() {
  static TEndingList list;
  return list;
}

void EndProcess(pid_t pid) {
  kill(pid, SIGTERM);
  EndingList().Sweep();
  if (!ReapNow(pid)) EndingList().Add(pid);
}

// Reads from the channel up to the first line break; true when that line is
// the ready line and it came within the limit.
bool ReadReadyLine(int fd, milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  std::string line;
  for (;;) {
    auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
    pollfd p{fd, POLLIN, 0};
    int n = poll(&p, 1, static_cast<int>(std::max<long long>(left, 0)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    char c = 0;
    ssize_t k = read(fd, &c, 1);
    if (k < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (k <= 0) return false;  // closed without a line: the program ended or gave up
    line += c;
    if (c == '\n') return line == TKickAndKill::kReadyLine;
    if (line.size() > kMaxLine) return false;
  }
}

std::vector<std::string> ChildEnvironment() {
  std::vector<std::string> env;
  const std::string fdKey = std::string(TKickAndKill::kReadyFdVariable) + "=";
  const std::string pidKey = std::string(TKickAndKill::kStarterPidVariable) + "=";
  for (char** e = environ; e && *e; ++e) {
    std::string_view v(*e);
    if (v.substr(0, fdKey.size()) == fdKey || v.substr(0, pidKey.size()) == pidKey) continue;
    env.emplace_back(v);
  }
  env.push_back(fdKey + std::to_string(kChildChannelFd));
  env.push_back(pidKey + std::to_string(getpid()));
  return env;
}

// Starts the program with its end of the channel as its fd 3 and nothing
// else inherited beyond the standard three; 0 when it could not be started.
pid_t Spawn(const std::string& program, const std::string& argument, int channelFd) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  posix_spawn_file_actions_adddup2(&actions, channelFd, kChildChannelFd);
  posix_spawn_file_actions_addclosefrom_np(&actions, kChildChannelFd + 1);
  // A signal the caller ignores or blocks must not make the program immune to
  // being ended.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGCHLD}) sigaddset(&defaults, sig);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<std::string> env = ChildEnvironment();
  std::vector<char*> envp;
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::string prog = program, arg = argument;
  char* argv[] = {prog.data(), arg.data(), nullptr};

  pid_t pid = 0;
  int rc = posix_spawn(&pid, prog.c_str(), &actions, &attr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  return rc == 0 ? pid : 0;
}

}  // namespace

TKickAndKill::~TKickAndKill() { Kill(); }

bool TKickAndKill::Kick(const std::string& program, const std::string& argument) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (pid_ != 0) return true;
  EndingList().Sweep();
  if (!IsExecutableFile(program)) return false;
  int fds[2];  // the starter's end, the program's end
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return false;
  // dup2 onto the same number would keep close-on-exec, so the program's end
  // must not already be its fd 3.
  if (fds[1] == kChildChannelFd) {
    int moved = fcntl(fds[1], F_DUPFD_CLOEXEC, kChildChannelFd + 1);
    close(fds[1]);
    if (moved < 0) {
      close(fds[0]);
      return false;
    }
    fds[1] = moved;
  }
  pid_t pid = Spawn(program, argument, fds[1]);
  close(fds[1]);  // from now on only the program holds its end
  if (pid == 0) {
    close(fds[0]);
    return false;
  }
  pid_ = pid;
  channel_ = fds[0];
  ready_ = false;
  return true;
}

bool TKickAndKill::WaitReady(milliseconds limit) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (pid_ == 0) return false;
  if (!ready_) ready_ = ReadReadyLine(channel_, std::max(limit, milliseconds(0)));
  return ready_;
}

void TKickAndKill::Kill() {
  std::lock_guard<std::mutex> lock(mutex_);
  EndLocked();
}

void TKickAndKill::EndLocked() {
  End({pid_, channel_});
  pid_ = 0;
  channel_ = -1;
  ready_ = false;
}

TKickAndKill::TReleased TKickAndKill::Release() {
  std::lock_guard<std::mutex> lock(mutex_);
  const TReleased released{pid_, channel_};
  pid_ = 0;
  channel_ = -1;
  ready_ = false;
  return released;
}

bool TKickAndKill::Send(int channel, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = send(channel, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

void TKickAndKill::End(const TReleased& program) {
  if (program.channel >= 0) close(program.channel);
  if (program.pid != 0) EndProcess(program.pid);
}

void TKickAndKill::FinishEnding() { EndingList().Finish(); }

size_t TKickAndKill::EndingCount() { return EndingList().Size(); }

bool TKickAndKill::Held() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return pid_ != 0;
}

pid_t TKickAndKill::Pid() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return pid_;
}

}  // namespace mirelo
