// THoldon: the wait indicator around long operations: the busy cursor plus
// the window of the wait program holdon from the program folder, shown only
// when the wait lasts (core/waitprogram.h). Callers make a local THoldon,
// Start it before the work and Stop it after (the destructor stops).
#pragma once
#include <sys/types.h>

#include <chrono>
#include <string>

namespace mirelo {

class THoldon {
 public:
  // The fixed argument of the wait program, the same in every module.
  static constexpr const char* kArgument = "{5B0F6C2E-8D3A-4E71-9A46-C1E2D7F03B58}";
  // How long after its start a wait shows the wait window: a wait that ends
  // sooner shows none, a longer one has it on screen within 0.2 s. Close to
  // 0.2 s, so that few waits shorter than that flash it; the rest is for
  // mapping the window, painted before (a few milliseconds, also at load 10).
  static constexpr std::chrono::milliseconds kShowDelay{190};

  THoldon();
  ~THoldon() { Stop(); }
  THoldon(const THoldon&) = delete;
  THoldon& operator=(const THoldon&) = delete;

  // Busy cursor for the whole application, then this wait counted in with
  // the process's wait program (the program of the application's folder,
  // the host's folder also inside a plug-in), its window asked for at
  // kShowDelay from now; the work goes on at once. A missing program only
  // changes the cursor; a second Start while started counts nothing.
  void Start();
  // Back to the default cursor (whatever was set before Start), and this
  // wait counted out: the window hides once no wait of the process is left.
  // Harmless when not started.
  void Stop();

  // The wait program's path for this process.
  static std::string ProgramPath();
  // The process's wait program, 0 when none runs.
  static pid_t ProgramPid();

 private:
  bool started_ = false;
};

// The wait indicator for a block: started here, stopped however the block
// ends.
class THoldonScope {
 public:
  explicit THoldonScope(THoldon& holdon) : holdon_(holdon) { holdon_.Start(); }
  ~THoldonScope() { holdon_.Stop(); }
  THoldonScope(const THoldonScope&) = delete;
  THoldonScope& operator=(const THoldonScope&) = delete;

 private:
  THoldon& holdon_;
};

}  // namespace mirelo
