// TKickAndKill: starts an outside program once and later ends it, or hands
// it over. The wait indicator uses it for the wait program holdon. Kept apart
// from the indicator because it holds the process work.
//
// The starter never waits for the program: the work it shows goes on at once
// and ending it does not wait for it to be up. The program has a channel to
// its starter, a socket pair: it finds its end's number in the environment
// variable named by kReadyFdVariable, may say that it is up by writing
// kReadyLine to it (WaitReady reads that line) and may read the lines the
// starter sends (Send). The starter's process id is in kStarterPidVariable,
// so that a program can end itself when it outlives its starter (holdon asks
// the kernel for that with PR_SET_PDEATHSIG, and ends when its channel
// closes).
#pragma once
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

namespace mirelo {

class TKickAndKill {
 public:
  static constexpr const char* kReadyFdVariable = "MIRELO_READY_FD";
  static constexpr const char* kStarterPidVariable = "MIRELO_STARTER_PID";
  static constexpr const char* kReadyLine = "ready\n";
  // How long an ended program may take to go after SIGTERM before SIGKILL.
  static constexpr std::chrono::milliseconds kTermGrace{1000};

  // A program handed over by Release: its process and the starter's end of
  // its channel.
  struct TReleased {
    pid_t pid = 0;
    int channel = -1;
  };

  TKickAndKill() = default;
  // Ends a program still held: a starter never leaves its wait program
  // behind.
  ~TKickAndKill();
  TKickAndKill(const TKickAndKill&) = delete;
  TKickAndKill& operator=(const TKickAndKill&) = delete;

  // Starts `program` with the single argument `argument` and holds it at
  // once, without waiting for it. Does nothing when a program is already
  // held or when `program` is not an executable file, or when it cannot be
  // started. Returns Held().
  bool Kick(const std::string& program, const std::string& argument);

  // Waits up to `limit` (a negative one counts as 0) for the held program's
  // ready line; true once it came. False without a held program, after the
  // limit, or when the program closed its channel without the line (it ended
  // or gave up); the program is held all the same until Kill.
  bool WaitReady(std::chrono::milliseconds limit);

  // Ends the held program at once, whether it said it is up or not: its
  // channel closed and SIGTERM, without waiting for it to go; afterwards
  // nothing is held. A program not
  // gone yet is reaped by a later Kick or Kill of any starter (SIGKILL once
  // kTermGrace is over), by FinishEnding, or at the latest when this process
  // ends. Without a held program nothing happens.
  void Kill();

  // Hands the held program over without ending it: afterwards nothing is
  // held and the caller owns the channel, which stays open until it closes
  // it (at the latest when this process ends). Nothing ({0, -1}) without a
  // held program.
  TReleased Release();

  // Writes the text to a program's channel without waiting; false when the
  // program does not take it (it is gone, or it has not read what came
  // before). Never raises SIGPIPE.
  static bool Send(int channel, std::string_view text);
  // Ends a released program as Kill ends a held one, its channel closed.
  static void End(const TReleased& program);

  // Waits for every ended program not reaped yet (SIGKILL after its grace).
  static void FinishEnding();
  // How many ended programs are not reaped yet.
  static size_t EndingCount();

  bool Held() const;
  // Process id of the held program, 0 when none.
  pid_t Pid() const;

 private:
  void EndLocked();

  mutable std::mutex mutex_;
  pid_t pid_ = 0;
  int channel_ = -1;  // the starter's end of the channel while a program is held
  bool ready_ = false;
};

}  // namespace mirelo
