// What the tests of the data-retirement screen share: the fixture's file,
// the present moment of the tests, and a dump of every table of a data file
// row by row, to show that a failed retirement left the file as it was.
#pragma once
#include <string>
#include <vector>

#include "core/database.h"
#include "dbtest.h"

namespace mirelo::test {

// Every row of every table, each "TABLE|v1|v2|...", tables by name and rows
// by all their columns.
inline std::vector<std::string> DumpTables(TDatabase& db) {
  std::vector<std::string> dump;
  for (const std::string& table :
       Rows(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", {"name"})) {
    const std::vector<std::string> columns = Rows(db, "PRAGMA table_info(" + table + ")", {"name"});
    std::string order;
    for (size_t i = 1; i <= columns.size(); ++i) order += (i > 1 ? ", " : "") + std::to_string(i);
    for (const std::string& row : Rows(db, "SELECT * FROM " + table + " ORDER BY " + order, columns))
      dump.push_back(table + "|" + row);
  }
  return dump;
}

// The order numbers of a table, sorted, joined by blanks.
inline std::string OrdersIn(TDatabase& db, const std::string& table) {
  std::string ids;
  for (const std::string& id : Rows(db, "SELECT DISTINCT ODR_ID FROM " + table + " ORDER BY ODR_ID", {"ODR_ID"}))
    ids += (ids.empty() ? "" : " ") + id;
  return ids;
}

// The days of a calendar table, each once, sorted, joined by blanks.
inline std::string DaysIn(TDatabase& db, const std::string& table, const std::string& column) {
  std::string days;
  for (const std::string& d : Rows(db, "SELECT DISTINCT " + column + " FROM " + table + " ORDER BY 1", {column}))
    days += (days.empty() ? "" : " ") + d;
  return days;
}

}  // namespace mirelo::test
