// A plug-in for the tests: it speaks the plug-in protocol and offers one
// more entry point, TestCall, through which a test makes this module act with
// its own copies of the shared clients.
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "qmxres.h"
#include "valstorecall.h"

#define PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

QPointer<QWidget> g_form;

mirelo::TValStoreCall& Store() {
  static mirelo::TValStoreCall store;
  return store;
}

int32_t Answer(const std::string& text, char* out, int32_t outSize) {
  if (out && outSize > 0) {
    size_t n = std::min(text.size(), static_cast<size_t>(outSize - 1));
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
  }
  return 1;
}

int32_t ValueStoreCall(const std::string& op, const char* a, const char* b, char* out, int32_t outSize) {
  auto& s = Store();
  if (op == "set") s.SetValue(a, b);
  else if (op == "insert") return s.InsertValue(a, b);
  else if (op == "find") return Answer(s.FindValue(a), out, outSize);
  else if (op == "delete") s.DeleteValue(a);
  else if (op == "clear") s.ClearValue();
  else if (op == "count") return s.CountOfValue();
  else if (op == "size") return s.SizeOfValue(a);
  else if (op == "save") return s.SaveToFile(a);
  else if (op == "load") return s.LoadFromFile(a);
  else if (op == "module") return Answer(s.ModuleFileName(), out, outSize);
  else if (op == "version") return Answer(mirelo::qmxres::OwnModule().Version(a), out, outSize);
  else return -1;
  return 1;
}

}  // namespace

PLUGIN_EXPORT int32_t OpenPlugin(void* /*app*/, void* panel) {
  auto* parent = static_cast<QWidget*>(panel);
  g_form = new QLabel(QStringLiteral("test plug-in"), parent);
  return 1;
}

PLUGIN_EXPORT void ClosePlugin() { delete g_form.data(); }

PLUGIN_EXPORT void* GetHandle() { return g_form.data(); }

// op names one call of this module's own clients; a and b are its texts; a
// text answer is copied into out. -1 for an unknown op.
PLUGIN_EXPORT int32_t TestCall(const char* op, const char* a, const char* b, char* out, int32_t outSize) {
  try {
    return ValueStoreCall(op ? op : "", a ? a : "", b ? b : "", out, outSize);
  } catch (...) {
    return -2;
  }
}
