// Change statements run through the library as prepared statements of their
// shape, their literals bound: what they store, count and report must be
// what their texts store, count and report. Each statement runs into one
// table as it is written and into a twin table behind a WITH clause, which
// keeps it from the cache; the twins must end alike, value and type.
#include <gtest/gtest.h>

#include "core/textformat.h"
#include "dbtest.h"

namespace mirelo::test {
namespace {

const char* kTable = "CREATE TABLE %s (K TEXT COLLATE NOCASE PRIMARY KEY, T TEXT COLLATE NOCASE, N INTEGER, R REAL, D TEXT)";
const char* kDump =
    "SELECT K, quote(T) AS QT, typeof(T) AS TT, quote(N) AS QN, typeof(N) AS TN, quote(R) AS QR, typeof(R) AS TR, "
    "quote(D) AS QD FROM %s ORDER BY K";

// The table's name comes in place of {T}.
const char* kStatements[] = {
    "INSERT INTO {T} (K, T, N, R, D) VALUES ('a', 'it''s', 12, 1.5, '202612141000')",
    "INSERT INTO {T} (K, T, N, R, D) VALUES ('b', 'second', 13, 2.5, '202612141030')",  // the same shape again
    "INSERT INTO {T} (K, T, N, R, D) VALUES ('c', NULL, -7, 2, NULL)",
    "INSERT INTO {T} (K, T, N, R, D) VALUES ('日本語', '全角　スペース〜', 0123, 1e3, '2026/12/14')",
    "INSERT INTO {T} (K, T, N, R, D) VALUES ('d', '', 9223372036854775807, -0.0, 'x')",
    "INSERT INTO {T} (K, T, N, R) VALUES ('e', '12', '34', '5.5')",
    "INSERT INTO {T} (K, T) VALUES ('f', X'41')",
    "UPDATE {T} SET T = T & '-x' & K WHERE K = 'A'",
    "UPDATE {T} SET N = N + 1, D = '20261215' WHERE K IN ('B', 'c')",
    "UPDATE {T} SET R = R * 2 WHERE T LIKE '%s%'",
    "INSERT INTO {T} (K, T, N) SELECT 'g', T, N + 100 FROM {T} WHERE K = 'a'",
    "DELETE FROM {T} WHERE K = 'E' AND N = 34",
    "DELETE FROM {T} WHERE K = 'nothing'",
    "INSERT INTO {T} (K) VALUES ('A')",  // a duplicate key
    "UPDATE {T} SET N = 'not a number' WHERE K = 'g'",
};

std::string For(const std::string& statement, const std::string& table) {
  std::string out = statement;
  for (size_t at = out.find("{T}"); at != std::string::npos; at = out.find("{T}", at)) out.replace(at, 3, table);
  return out;
}

class StatementCache : public DbTest {};

TEST_F(StatementCache, AStatementStoresCountsAndFailsAsItsTextWould) {
  OpenOwnFile();
  for (const char* table : {"C1", "C2"}) ASSERT_EQ(Exec(db, Format(kTable, {table})), "");
  for (int round = 0; round < 2; ++round) {  // the second round meets every shape cached
    for (const char* statement : kStatements) {
      SCOPED_TRACE(statement);
      TQuery cached(&db), plain(&db);
      int32_t cachedCount = -1, plainCount = -1;
      std::string cachedError, plainError;
      const std::string cachedSql = For(statement, "C1"), plainSql = "WITH Z AS (SELECT 1) " + For(statement, "C2");
      const bool cachedOk = cached.ExecuteSQLEx(cachedSql, cachedCount, cachedError);
      const bool plainOk = plain.ExecuteSQLEx(plainSql, plainCount, plainError);
      EXPECT_EQ(cachedOk, plainOk);
      EXPECT_EQ(cachedCount, plainCount);
      // The same text but for the statement it names and its table.
      for (size_t at = plainError.find(plainSql); at != std::string::npos; at = plainError.find(plainSql, at))
        plainError.replace(at, plainSql.size(), cachedSql);
      for (size_t at = plainError.find("C2"); at != std::string::npos; at = plainError.find("C2", at))
        plainError.replace(at, 2, "C1");
      EXPECT_EQ(cachedError, plainError);
    }
    EXPECT_EQ(Rows(db, Format(kDump, {"C1"}), {"K", "QT", "TT", "QN", "TN", "QR", "TR", "QD"}),
              Rows(db, Format(kDump, {"C2"}), {"K", "QT", "TT", "QN", "TN", "QR", "TR", "QD"}));
    if (round == 0)
      for (const char* table : {"C1", "C2"}) ASSERT_EQ(Exec(db, std::string("DELETE FROM ") + table), "");
  }
  EXPECT_EQ(Value(db, "SELECT quote(T) AS V FROM C1 WHERE K = 'a'"), "'it''s-xa'");
  EXPECT_EQ(Value(db, "SELECT COUNT(*) AS V FROM C1 WHERE K = 'e'"), "0") << "deleted";
  EXPECT_EQ(Value(db, "SELECT quote(N) AS V FROM C1 WHERE K = 'g'"), "'not a number'");
  EXPECT_EQ(Value(db, "SELECT T AS V FROM C1 WHERE K = '日本語'"), "全角　スペース〜");
}

}  // namespace
}  // namespace mirelo::test
