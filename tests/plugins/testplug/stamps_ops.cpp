// Ops of the test plug-in for its own change watch, on its own value-store
// client and a clock the test sets.
#include <memory>

#include "core/clock.h"
#include "core/commatext.h"
#include "testcall.h"
#include "model/updatecontrol.h"

namespace {

struct Stamps {
  mirelo::TValStoreCall store;
  mirelo::TFixedClock clock;
  std::unique_ptr<mirelo::TUpdateControl> watch = std::make_unique<mirelo::TUpdateControl>();
};

Stamps& State() {
  static Stamps state;
  return state;
}

bool Answer(const testplug::Request& r, int32_t& result, std::string& text) {
  auto& s = State();
  const std::string& op = r.op;
  if (op == "stamps.watch") {
    // a: comma text of the watched keys; empty for the model's eight
    s.watch = r.a.empty() ? std::make_unique<mirelo::TUpdateControl>()
                          : std::make_unique<mirelo::TUpdateControl>(mirelo::FromCommaText(r.a));
  } else if (op == "stamps.islatest") {
    result = s.watch->IsLatest(s.store) ? 1 : 0;
  } else if (op == "stamps.clock") {
    s.clock.Set(mirelo::TDateTimeEx::FromMs(std::stoll(r.a)));
  } else if (op == "stamps.publish") {
    text = s.watch->Publish(s.store, r.a, s.clock.Now());
  } else {
    return false;
  }
  return true;
}

const bool registered = testplug::Register(Answer);

}  // namespace
