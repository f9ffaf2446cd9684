// Ops of the test plug-in for drawing job numbers: its own database client
// and its own generator, on a clock the test sets.
#include <string>

#include "core/clock.h"
#include "core/database.h"
#include "model/jobidgenerator.h"
#include "testcall.h"

namespace {

struct JobIds {
  mirelo::TDatabase db;
  mirelo::TFixedClock clock;
  mirelo::TJobIDGenerator generator{clock};
};

JobIds& State() {
  static JobIds state;
  return state;
}

bool Answer(const testplug::Request& r, int32_t& result, std::string& text) {
  auto& s = State();
  const std::string& op = r.op;
  if (op == "jobid.clock") {  // a: the instant in ms
    s.clock.Set(mirelo::TDateTimeEx::FromMs(std::stoll(r.a)));
  } else if (op == "jobid.get") {  // 1 with the number, 0 with the error text
    mirelo::TJobIDResult drawn = s.generator.GetID(s.db);
    result = drawn.Ok() ? 1 : 0;
    text = drawn.Ok() ? drawn.id : drawn.error;
  } else {
    return false;
  }
  return true;
}

const bool registered = testplug::Register(Answer);

}  // namespace
