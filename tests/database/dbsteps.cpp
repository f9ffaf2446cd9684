// Steps on a data file in a process of its own, for what a test may not do
// to its own process (a file size limit):
//
//   dbsteps DATAFILE STEP...
//
// DATAFILE is relative to the test program folder. A STEP is "begin",
// "commit", "rollback", a SELECT (opened as a record set) or any other
// statement. Each step writes one line: "ok", or "error " and the error text
// with its line breaks written as "\r" and "\n". A write past the limit
// fails as an error instead of ending the process.
#include <csignal>
#include <cstdio>
#include <string>

#include "core/database.h"
#include "core/query.h"

namespace {

std::string OneLine(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
  return out;
}

// "" when the step succeeded, else why it failed.
std::string Step(mirelo::TDatabase& db, const std::string& step) {
  if (step == "begin" || step == "commit" || step == "rollback") {
    bool ok = step == "begin" ? db.BeginTrans() : step == "commit" ? db.CommitTrans() : db.RollbackTrans();
    std::string error = db.GetLastError();
    return ok ? std::string() : error.empty() ? std::string("(no text)") : error;
  }
  mirelo::TQuery q(&db);
  bool ok = step.rfind("SELECT", 0) == 0 ? q.OpenRecordSet(step) : q.ExecuteSQL(step);
  return ok ? std::string() : q.GetLastError();
}

}  // namespace

int main(int argc, char** argv) {
  signal(SIGXFSZ, SIG_IGN);
  if (argc < 2) return 2;
  mirelo::TDatabase db;
  std::string error = db.OpenDatabase(argv[1]);
  if (!error.empty()) {
    std::printf("open %s\n", OneLine(error).c_str());
    return 1;
  }
  for (int i = 2; i < argc; ++i) {
    error = Step(db, argv[i]);
    std::printf("%s\n", error.empty() ? "ok" : ("error " + OneLine(error)).c_str());
  }
  return 0;
}
