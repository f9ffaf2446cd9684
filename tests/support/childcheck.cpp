#include "childcheck.h"

#include <cstdio>

#include "core/database.h"
#include "core/query.h"

namespace mirelo::test {

namespace {

std::string Sound(TDatabase& db, const std::string& file) {
  std::string error = db.OpenDatabase(file);
  if (!error.empty()) return error;
  TQuery q(&db);
  if (!q.OpenRecordSet("PRAGMA integrity_check")) return q.GetLastError();
  if (q.Fetch("integrity_check") != "ok") return "integrity check: " + q.Fetch("integrity_check");
  return "";
}

}  // namespace

bool WriteCheckLine(TDatabase& db, const std::string& file,
                    const std::function<std::string(std::string& error)>& line) {
  std::string error = Sound(db, file);
  // The line function may set error, and then that error is printed instead of its text.
  const std::string text = error.empty() ? line(error) : "";
  std::printf("%s\n", error.empty() ? text.c_str() : error.c_str());
  // Flushing at once puts the line out of the buffer before the child can be killed.
  std::fflush(stdout);
  return error.empty();
}

}  // namespace mirelo::test
