// Ops of the test plug-in for its own value-store client and resources.
#include "core/qmxres.h"
#include "testcall.h"
#include "core/valstorecall.h"

namespace {

// One client is built on the first call and kept for the life of the process, so every op answered
// below goes through the same TValStoreCall object.
mirelo::TValStoreCall& Store() {
  static mirelo::TValStoreCall store;
  return store;
}

// Each op maps to one store call: ops that return a number fill result, ops that return a string
// fill text, and the rest leave both as the caller passed them. An unknown op returns false and
// calls nothing.
bool Answer(const testplug::Request& r, int32_t& result, std::string& text) {
  auto& s = Store();
  const std::string& op = r.op;
  if (op == "set") s.SetValue(r.a, r.b);
  else if (op == "insert") result = s.InsertValue(r.a, r.b);
  else if (op == "find") text = s.FindValue(r.a);
  else if (op == "delete") s.DeleteValue(r.a);
  else if (op == "clear") s.ClearValue();
  else if (op == "count") result = s.CountOfValue();
  else if (op == "size") result = s.SizeOfValue(r.a);
  else if (op == "save") result = s.SaveToFile(r.a);
  else if (op == "load") result = s.LoadFromFile(r.a);
  else if (op == "module") text = s.ModuleFileName();
  else if (op == "version") text = mirelo::qmxres::OwnModule().Version(r.a);
  else return false;
  return true;
}

// Register is called once, while the module's statics are initialised, handing Answer to testplug.
const bool registered = testplug::Register(Answer);

}  // namespace
