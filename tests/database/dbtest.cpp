/*
 * Implements the shared database test helpers: each helper opens its own TQuery on the given
 * TDatabase, so its rows or error text come from that query alone. The fixture checks at SetUp
 * that the library is open, builds and opens a data file of each test's own on request, and
 * force-closes the database at TearDown.
 */
#include "dbtest.h"

#include <errno.h>

namespace mirelo::test {

std::vector<std::string> Rows(TDatabase& db, const std::string& sql, const std::vector<std::string>& columns) {
  TQuery q(&db);
  if (!q.OpenRecordSet(sql)) return {"ERROR: " + q.GetLastError()};
  std::vector<std::string> rows;
  for (; !q.IsEOF(); q.MoveNext()) {
    std::string row;
    // Columns are joined in the order given, with no separator before the first; columns {"A","B"}
    // over a row with A=1 and B=2 give "1|2".
    for (size_t i = 0; i < columns.size(); ++i) row += (i ? "|" : "") + q.Fetch(columns[i]);
    rows.push_back(row);
  }
  return rows;
}

std::string Value(TDatabase& db, const std::string& sql, const std::string& column) {
  TQuery q(&db);
  if (!q.OpenRecordSet(sql)) return "ERROR: " + q.GetLastError();
  return q.Fetch(column);
}

std::string Exec(TDatabase& db, const std::string& sql) {
  TQuery q(&db);
  return q.ExecuteSQL(sql) ? std::string() : q.GetLastError();
}

void DbTest::SetUp() { ASSERT_TRUE(db.Library().IsOpen()) << db.Library().Error(); }

void DbTest::TearDown() { db.ForceCloseDatabase(); }

// The test program's name leads: suites of one name in two programs that run
// at once must not share a data file.
std::string DbTest::FolderName() const {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string(program_invocation_short_name) + "-" + info->test_suite_name() + "-" + info->name();
}

void DbTest::OpenOwnFile(const std::vector<std::string>& extraSql) {
  std::string error;
  // MakeDataFile gives an empty name on failure and fills error, so the assertion stops here
  // before OpenDatabase is tried.
  file = MakeDataFile(FolderName(), extraSql, &error);
  ASSERT_FALSE(file.empty()) << error;
  ASSERT_EQ(db.OpenDatabase(file), "");
}

}  // namespace mirelo::test
