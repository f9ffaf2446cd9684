// THoldon: the wait indicator around long operations: the busy cursor plus
// the wait program holdon from the program folder. Callers make a local
// THoldon, Start it before the work and Stop it after (the destructor stops).
#pragma once
#include <string>

#include "core/kickandkill.h"

namespace mirelo {

class THoldon {
 public:
  // The fixed argument of the wait program, the same in every module.
  static constexpr const char* kArgument = "{5B0F6C2E-8D3A-4E71-9A46-C1E2D7F03B58}";

  THoldon() = default;
  ~THoldon() { Stop(); }
  THoldon(const THoldon&) = delete;
  THoldon& operator=(const THoldon&) = delete;

  // Busy cursor for the whole application, then the wait program of the
  // application's folder (the host's folder also inside a plug-in) started
  // and left to come up by itself: the work goes on at once. A missing
  // program only changes the cursor; a second Start while running starts
  // nothing.
  void Start();
  // Back to the default cursor (whatever was set before Start), and the wait
  // program ended and reaped at once, up or not. Harmless when nothing runs.
  void Stop();

  // The wait program's path for this process.
  static std::string ProgramPath();
  TKickAndKill& Launcher() { return launcher_; }

 private:
  TKickAndKill launcher_;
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
