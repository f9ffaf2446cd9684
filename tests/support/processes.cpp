/*
 * Runs child processes for tests: a reaped child's id, a child paused until destroyed, a program
 * run to its end with its output piped back under an optional file size limit, and a program read
 * while it runs and killed on demand. PermissionsBind drops the thread's two DAC capabilities for
 * its lifetime and restores them afterwards.
 */
#include "processes.h"

#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>

#include <cerrno>

#include "testsupport.h"

extern char** environ;

namespace mirelo::test {

namespace {

struct Capabilities {
  // Version 3 with pid 0 addresses the calling thread and takes two data words; both DAC bits lie
  // in the first, so only data[0] is changed.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  bool Get() { return syscall(SYS_capget, &header, data) == 0; }
  bool Set() { return syscall(SYS_capset, &header, data) == 0; }
};

constexpr unsigned kDacBits = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

}  // namespace

pid_t DeadPid() {
  pid_t pid = fork();
  // The child exits at once and is reaped, so the returned id names no running process.
  if (pid == 0) _exit(0);
  int status = 0;
  waitpid(pid, &status, 0);
  return pid;
}

LiveChild::LiveChild() {
  pid_ = fork();
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives a test that crashed
    for (;;) pause();
  }
}

LiveChild::~LiveChild() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
}

int RunProgramFile(const std::string& path, const std::vector<std::string>& args, std::string* output,
                   long fileLimit) {
  std::string file = path;
  std::vector<std::string> copies = args;
  std::vector<char*> argv = {file.data()};
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  // A pipe, not a file: the limit would cut a file of output too.
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], 1);
    dup2(pipeFds[1], 2);
    close(pipeFds[0]);
    close(pipeFds[1]);
    if (fileLimit >= 0) {
      rlimit limit{static_cast<rlim_t>(fileLimit), static_cast<rlim_t>(fileLimit)};
      // Set in the child just before execv, so only the program gets the limit, not the test.
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    execv(file.c_str(), argv.data());
    _exit(127);
  }
  close(pipeFds[1]);
  std::string text;
  char buf[4096];
  // The loop ends at end of file, once every writer has closed the pipe; a read broken by a signal
  // is retried.
  for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) != 0;) {
    if (n > 0) text.append(buf, static_cast<size_t>(n));
    else if (errno != EINTR) break;
  }
  close(pipeFds[0]);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) status = -1;
  if (output) *output = text;
  return status;
}

int RunWithFileLimit(const std::string& program, const std::vector<std::string>& args, long fileLimit,
                     std::string* output) {
  return RunProgramFile(TestBinDir() + program, args, output, fileLimit);
}

PermissionsBind::PermissionsBind() {
  Capabilities caps;
  // Nothing changes when neither bit is effective, e.g. for an ordinary user; changed_ then stays
  // false and the destructor does nothing.
  if (!caps.Get() || (caps.data[0].effective & kDacBits) == 0) return;
  effective_ = caps.data[0].effective;
  caps.data[0].effective &= ~kDacBits;
  changed_ = caps.Set();
}

PermissionsBind::~PermissionsBind() {
  if (!changed_) return;
  Capabilities caps;
  if (!caps.Get()) return;
  caps.data[0].effective = effective_;
  caps.Set();
}

TPipedChild::TPipedChild(const std::string& program, std::vector<std::string> args) {
  int fds[2];
  // O_CLOEXEC keeps both ends out of the program; the dup2 onto its standard output is made
  // without the flag, so only that copy survives exec.
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  std::string path = TestBinDir() + program;
  std::vector<char*> argv = {path.data()};
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  if (posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end is closed so that a read returns end of file once the child has ended.
  close(fds[1]);
  out_ = fds[0];
}

TPipedChild::~TPipedChild() {
  Kill();
  if (out_ >= 0) close(out_);
}

bool TPipedChild::WaitFor(const std::string& text, Clock::duration patience) {
  const auto end = Clock::now() + patience;
  while (out.find(text) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    pollfd p{out_, POLLIN, 0};
    // The time left is rounded down to milliseconds, so under a millisecond counts as none; a poll
    // timeout or a pipe at end of file gives false.
    if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0 || !ReadSome()) return false;
  }
  return true;
}

bool TPipedChild::ReadUntil(Clock::time_point moment) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(moment - Clock::now()).count();
    if (left <= 0) return true;
    pollfd p{out_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) > 0 && !ReadSome()) return false;
  }
}

int TPipedChild::Finish() {
  while (ReadSome()) {
  }
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  // A child ended by a signal, as after Kill, gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void TPipedChild::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  Finish();
}

bool TPipedChild::ReadSome() {
  char buf[256];
  const ssize_t n = read(out_, buf, sizeof buf);
  if (n <= 0) return false;
  out.append(buf, static_cast<size_t>(n));
  Received(Clock::now());
  return true;
}

}  // namespace mirelo::test
