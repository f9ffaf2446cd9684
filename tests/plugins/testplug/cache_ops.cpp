// Ops of the test plug-in for its own master and order cache, read through
// its own database client over the process's one connection.
#include "core/commatext.h"
#include "core/database.h"
#include "model/databasedata.h"
#include "testcall.h"

namespace {

struct Cache {
  mirelo::TDatabase db;
  mirelo::TDatabaseData data;
};

Cache& State() {
  static Cache cache;
  return cache;
}

bool Answer(const testplug::Request& r, int32_t& result, std::string& text) {
  auto& s = State();
  const std::string& op = r.op;
  if (op == "cache.resgroup") {  // the loader's result; its error text
    result = s.data.ReadResGroup(s.db);
    text = s.data.LastError();
  } else if (op == "cache.resource") {  // the loader's result; the resource list as a comma text
    result = s.data.ReadResource(s.db);
    std::vector<std::string> list;
    s.data.GetResourceList(list);
    text = mirelo::ToCommaText(list);
  } else {
    return false;
  }
  return true;
}

const bool registered = testplug::Register(Answer);

}  // namespace
