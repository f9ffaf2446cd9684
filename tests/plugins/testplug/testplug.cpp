// A plug-in for the tests: it speaks the plug-in protocol and offers one
// more entry point, TestCall, through which a test makes this module act with
// its own copies of the shared clients.
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <cstring>
#include <vector>

#include "testcall.h"

#define PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace testplug {

namespace {

QPointer<QWidget> g_form;

std::vector<Handler>& Handlers() {
  static std::vector<Handler> handlers;
  return handlers;
}

void CopyOut(const std::string& text, char* out, int32_t outSize) {
  if (!out || outSize <= 0) return;
  size_t n = std::min(text.size(), static_cast<size_t>(outSize - 1));
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

}  // namespace

bool Register(Handler handler) {
  Handlers().push_back(std::move(handler));
  return true;
}

}  // namespace testplug

PLUGIN_EXPORT int32_t OpenPlugin(void* /*app*/, void* panel) {
  auto* parent = static_cast<QWidget*>(panel);
  testplug::g_form = new QLabel(QStringLiteral("test plug-in"), parent);
  return 1;
}

PLUGIN_EXPORT void ClosePlugin() { delete testplug::g_form.data(); }

PLUGIN_EXPORT void* GetHandle() { return testplug::g_form.data(); }

// op names one call of this module's own clients; a and b are its texts; a
// text answer is copied into out. -1 for an unknown op, -2 when it threw.
PLUGIN_EXPORT int32_t TestCall(const char* op, const char* a, const char* b, char* out, int32_t outSize) {
  try {
    testplug::Request req{op ? op : "", a ? a : "", b ? b : ""};
    for (const auto& handler : testplug::Handlers()) {
      int32_t result = 1;
      std::string text;
      if (!handler(req, result, text)) continue;
      testplug::CopyOut(text, out, outSize);
      return result;
    }
    return -1;
  } catch (...) {
    return -2;
  }
}
