// A data file of an earlier version gets the indexes of today's schema when
// it is opened, once; one that may not be written still opens as it is.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "dbtest.h"
#include "processes.h"
#include "testsupport.h"

namespace mirelo::test {
namespace {

const char* kIndexes =
    "SELECT name AS V FROM sqlite_master WHERE type = 'index' AND tbl_name IN ('T_MNFINFO', 'T_MNFDATA') "
    "AND name NOT LIKE 'sqlite_%' ORDER BY name";

class SchemaUpgrade : public DbTest {};

TEST_F(SchemaUpgrade, AnOlderFileGetsTheIndexesWhenOpened) {
  OpenOwnFile({"DROP INDEX T_MNFINFO_RES_SPAN", "CREATE INDEX T_MNFINFO_RES_ID ON T_MNFINFO (RES_ID)",
               "DROP INDEX T_MNFDATA_RES_SPAN", "CREATE INDEX T_MNFDATA_RES_ID ON T_MNFDATA (RES_ID)",
               "DROP INDEX T_MNFDATA_ODR_SUMS", "CREATE INDEX T_MNFDATA_ODR_DRW ON T_MNFDATA (ODR_ID, DRW_ID)"});
  const std::vector<std::string> now = {"T_MNFDATA_ODR_SUMS", "T_MNFDATA_RES_SPAN", "T_MNFDATA_ST_TM",
                                        "T_MNFINFO_RES_SPAN", "T_MNFINFO_SPC_ID"};
  EXPECT_EQ(Rows(db, kIndexes, {"V"}), now) << "mkdata's file was changed by its first open";

  // Opened again: nothing to do, nothing written.
  db.ForceCloseDatabase();
  const std::string path = TestBinDir() + file;
  const std::string bytes = ReadFileBytes(path);
  ASSERT_EQ(db.OpenDatabase(file), "");
  db.ForceCloseDatabase();
  EXPECT_TRUE(ReadFileBytes(path) == bytes);
}

TEST_F(SchemaUpgrade, AFileWithOnlyTheOldOrderLineIndexGetsTheNewOne) {
  OpenOwnFile({"DROP INDEX T_MNFDATA_ODR_SUMS", "CREATE INDEX T_MNFDATA_ODR_DRW ON T_MNFDATA (ODR_ID, DRW_ID)"});
  const std::vector<std::string> now = {"T_MNFDATA_ODR_SUMS", "T_MNFDATA_RES_SPAN", "T_MNFDATA_ST_TM",
                                        "T_MNFINFO_RES_SPAN", "T_MNFINFO_SPC_ID"};
  EXPECT_EQ(Rows(db, kIndexes, {"V"}), now);
}

TEST_F(SchemaUpgrade, AFileThatMayNotBeWrittenOpensAsItIs) {
  OpenOwnFile({"DROP INDEX T_MNFINFO_RES_SPAN", "CREATE INDEX T_MNFINFO_RES_ID ON T_MNFINFO (RES_ID)"});
  // The open above upgraded it; make it old again and read-only.
  ASSERT_EQ(Exec(db, "DROP INDEX T_MNFINFO_RES_SPAN"), "");
  ASSERT_EQ(Exec(db, "CREATE INDEX T_MNFINFO_RES_ID ON T_MNFINFO (RES_ID)"), "");
  db.ForceCloseDatabase();
  const std::string path = TestBinDir() + file;
  const std::string bytes = ReadFileBytes(path);
  ASSERT_EQ(chmod(path.c_str(), 0400), 0);
  {
    PermissionsBind bind;
    EXPECT_EQ(db.OpenDatabase(file), "");
    EXPECT_EQ(Value(db, "SELECT COUNT(*) AS V FROM T_MNFINFO"), "0");
    db.ForceCloseDatabase();
  }
  chmod(path.c_str(), 0600);
  EXPECT_TRUE(ReadFileBytes(path) == bytes);
}

}  // namespace
}  // namespace mirelo::test
