// TestCall of the test plug-in: each source file of the plug-in registers the
// ops it answers, so that areas add their own file without touching others.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace testplug {

struct Request {
  std::string op, a, b;
};

// Answers a request: true when the op is this handler's; result and text
// are then the answer.
using Handler = std::function<bool(const Request&, int32_t& result, std::string& text)>;

// Registers a handler; called from a static initialiser (no Qt objects there).
bool Register(Handler handler);

}  // namespace testplug
