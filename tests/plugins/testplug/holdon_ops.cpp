// Ops of the test plug-in for a wait indicator of its own module: its own
// copy of the indicator's code, which must share the process's one wait
// program and count of waits with the test program's.
#include "testcall.h"
#include "widgets/holdon.h"

namespace {

mirelo::THoldon& Holdon() {
  static mirelo::THoldon holdon;
  return holdon;
}

bool Answer(const testplug::Request& r, int32_t& result, std::string&) {
  if (r.op == "holdon.start") Holdon().Start();
  else if (r.op == "holdon.stop") Holdon().Stop();
  else if (r.op == "holdon.pid") result = mirelo::THoldon::ProgramPid();
  else return false;
  return true;
}

const bool registered = testplug::Register(Answer);

}  // namespace
