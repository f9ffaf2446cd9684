// Processes for the tests of what a crash or a hostile machine does: a
// process id that is gone, a live process of our own, a child (with a file
// size limit), and file permissions that bind root too.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace mirelo::test {

// The id of a process that has ended (a child that exited at once).
pid_t DeadPid();

// A child that sleeps until the object goes (then it is killed and reaped).
class LiveChild {
 public:
  LiveChild();
  ~LiveChild();
  LiveChild(const LiveChild&) = delete;
  LiveChild& operator=(const LiveChild&) = delete;
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
};

// Runs the program at `path` with the arguments and waits for it; with a
// `fileLimit` of 0 or more its files may not grow past that many bytes
// (RLIMIT_FSIZE). Its wait status; its standard output and error in *output.
int RunProgramFile(const std::string& path, const std::vector<std::string>& args, std::string* output,
                   long fileLimit = -1);

// RunProgramFile on a program of the test program folder, its files limited.
int RunWithFileLimit(const std::string& program, const std::vector<std::string>& args, long fileLimit,
                     std::string* output);

// A program of the test program folder run with its standard output piped
// to the test, for the kill trials: read while it runs, killed at a moment.
class TPipedChild {
 public:
  using Clock = std::chrono::steady_clock;

  TPipedChild(const std::string& program, std::vector<std::string> args);
  virtual ~TPipedChild();
  TPipedChild(const TPipedChild&) = delete;
  TPipedChild& operator=(const TPipedChild&) = delete;

  // Reads until the text has come; false when the child ended or `patience`
  // ran out first.
  bool WaitFor(const std::string& text, Clock::duration patience);
  // Reads what it writes until the moment comes; false when it ended before.
  bool ReadUntil(Clock::time_point moment);
  // Reads all it writes until it ends by itself; its exit code (-1 when it
  // did not exit).
  int Finish();
  // Kills and reaps it; what it wrote is then in `out`.
  void Kill();
  // The first line it wrote.
  std::string CheckLine() const { return out.substr(0, out.find('\n')); }

  std::string out;  // what it wrote

 protected:
  // After each read, with the time the read came back.
  virtual void Received(Clock::time_point /*now*/) {}

 private:
  bool ReadSome();

  pid_t pid_ = -1;
  int out_ = -1;
};

// While it lives, the calling thread is bound by file permissions even when
// it runs as root (CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH leave its
// effective set), so that a folder that may not be written means the same
// for every user.
class PermissionsBind {
 public:
  PermissionsBind();
  ~PermissionsBind();
  PermissionsBind(const PermissionsBind&) = delete;
  PermissionsBind& operator=(const PermissionsBind&) = delete;

 private:
  unsigned effective_ = 0;
  bool changed_ = false;
};

}  // namespace mirelo::test
