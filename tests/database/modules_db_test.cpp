// Two modules of one process, the test program and the test plug-in, each
// with its own database client: one connection, one transaction, one handle
// table, and each module names itself in the audit columns.
#include <gtest/gtest.h>

#include "dbtest.h"
#include "core/sqlhelpers.h"
#include "testplug.h"

using mirelo::TQuery;
using mirelo::test::DbTest;
using mirelo::test::Exec;
using mirelo::test::TestPlug;
using mirelo::test::Value;

TEST_F(DbTest, TwoModulesShareOneConnection) {
  OpenOwnFile();
  TestPlug plug;
  ASSERT_TRUE(plug.Loaded());
  std::string text = "x";
  // The plug-in's open does no work, whatever file it names.
  EXPECT_EQ(plug.Call("db-open", "t/elsewhere/NONE.DAT", "", &text), 1);
  EXPECT_EQ(text, "");

  ASSERT_TRUE(db.BeginTrans());
  ASSERT_EQ(Exec(db, "INSERT INTO M_CALENDAR (REC_DT, HOL_FG) VALUES ('20060101', 1)"), "");
  plug.Call("db-value", "SELECT COUNT(*) AS V FROM M_CALENDAR", "V", &text);
  EXPECT_EQ(text, "1");  // it sees the program's work before the commit
  EXPECT_EQ(plug.Call("db-exec", "INSERT INTO M_CALENDAR (REC_DT, HOL_FG) VALUES ('20060102', 1)", "", &text), 1)
      << text;
  ASSERT_TRUE(db.RollbackTrans());  // and its own work was part of the transaction
  EXPECT_EQ(Value(db, "SELECT COUNT(*) AS V FROM M_CALENDAR"), "0");

  TQuery held(&db);
  ASSERT_TRUE(held.OpenRecordSet("SELECT 1 AS V"));
  EXPECT_EQ(held.Handle(), 0);
  EXPECT_EQ(plug.Call("db-value", "SELECT 2 AS V", "V", &text), 1);  // the next slot of the one table
  EXPECT_EQ(text, "2");

  plug.Call("db-module", "", "", &text);
  EXPECT_EQ(text, "testplug.qmx");
  EXPECT_EQ(mirelo::ExtractModuleName(), "database_modules_test");
}
