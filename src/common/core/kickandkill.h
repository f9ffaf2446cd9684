// TKickAndKill: starts an outside program once, waits until it says it is
// ready, and later ends it. The wait indicator uses it for the wait program
// holdon. Kept apart from the indicator because it holds the process work.
//
// Readiness is a handshake: the started program finds the number of an
// inherited pipe in the environment variable named by kReadyFdVariable and
// writes kReadyLine to it once its window shows. The starter waits for that
// line for at most a limit, never longer. The starter's process id is in
// kStarterPidVariable, so that a program can end itself when it outlives its
// starter (holdon asks the kernel for that with PR_SET_PDEATHSIG).
#pragma once
#include <sys/types.h>

#include <chrono>
#include <mutex>
#include <string>

namespace mirelo {

class TKickAndKill {
 public:
  static constexpr const char* kReadyFdVariable = "MIRELO_READY_FD";
  static constexpr const char* kStarterPidVariable = "MIRELO_STARTER_PID";
  static constexpr const char* kReadyLine = "ready\n";
  static constexpr std::chrono::milliseconds kDefaultReadyLimit{5000};
  // How long an ended program may take to go after SIGTERM before SIGKILL.
  static constexpr std::chrono::milliseconds kTermGrace{1000};

  TKickAndKill() = default;
  // Ends a program still held: a starter never leaves its wait program
  // behind.
  ~TKickAndKill();
  TKickAndKill(const TKickAndKill&) = delete;
  TKickAndKill& operator=(const TKickAndKill&) = delete;

  // Starts `program` with the single argument `argument` and waits up to
  // `limit` for its ready line. Does nothing when a program is already held
  // or when `program` is not an executable file. A program that does not
  // become ready within the limit (or ends first) is ended and reaped; no
  // program is held then. A negative limit counts as 0. Returns Held().
  bool Kick(const std::string& program, const std::string& argument,
            std::chrono::milliseconds limit = kDefaultReadyLimit);

  // Ends the held program (SIGTERM, then SIGKILL after kTermGrace) and reaps
  // it; afterwards nothing is held. Without a held program nothing happens.
  void Kill();

  bool Held() const;
  // Process id of the held program, 0 when none.
  pid_t Pid() const;

 private:
  void EndLocked();

  mutable std::mutex mutex_;
  pid_t pid_ = 0;
};

}  // namespace mirelo
