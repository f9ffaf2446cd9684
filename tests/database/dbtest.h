// What the database tests share: a fixture that gives each test a fresh
// library state and a data file of its own, and a reader that turns a
// query's rows into texts ("a|b|c") for comparison with a table.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/database.h"
#include "datafile.h"
#include "core/query.h"

namespace mirelo::test {

// The rows of `sql`, each the named columns joined by '|'; a failing
// statement gives one row "ERROR: " followed by the error text.
std::vector<std::string> Rows(TDatabase& db, const std::string& sql, const std::vector<std::string>& columns);

// One value of the first row ("" when there is none).
std::string Value(TDatabase& db, const std::string& sql, const std::string& column = "V");

// Runs a statement; its error text, or "" on success.
std::string Exec(TDatabase& db, const std::string& sql);

class DbTest : public ::testing::Test {
 protected:
  // The library is loaded by `db` alone, so every test starts from a
  // library without connection, handles or error text.
  void SetUp() override;
  void TearDown() override;

  // Makes t/<suite>-<test>/MIRELO.DAT with the extra SQL and opens it.
  void OpenOwnFile(const std::vector<std::string>& extraSql = {});
  std::string FolderName() const;

  TDatabase db;
  std::string file;  // relative to the test program folder
};

}  // namespace mirelo::test
