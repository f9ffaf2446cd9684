// Ops of the test plug-in for its own database client: a second module of
// the process, with its own TDatabase over the one dbbridge.so.
#include "core/database.h"
#include "core/query.h"
#include "core/sqlhelpers.h"
#include "testcall.h"

namespace {

mirelo::TDatabase& Db() {
  static mirelo::TDatabase db;
  return db;
}

bool Answer(const testplug::Request& r, int32_t& result, std::string& text) {
  const std::string& op = r.op;
  if (op == "db-open") {
    text = Db().OpenDatabase(r.a);
  } else if (op == "db-exec") {
    mirelo::TQuery q(&Db());
    result = q.ExecuteSQL(r.a) ? 1 : 0;
    text = q.GetLastError();
  } else if (op == "db-value") {  // the first row's column b; the result is the handle used
    mirelo::TQuery q(&Db());
    q.OpenRecordSet(r.a);
    text = q.IsErrorFound() ? q.GetLastError() : q.Fetch(r.b);
    result = q.Handle();
  } else if (op == "db-module") {
    text = mirelo::ExtractModuleName();
  } else {
    return false;
  }
  return true;
}

const bool registered = testplug::Register(Answer);

}  // namespace
