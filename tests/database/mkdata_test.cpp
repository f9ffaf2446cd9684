// The data-file tool: the file it makes is really encrypted (the sqlcipher
// tool opens it with the key and not without), it never overwrites a data
// file, and a failing extra SQL file leaves nothing behind.
#include <gtest/gtest.h>

#include <cstdio>

#include "datafile.h"
#include "core/dbsettings.h"
#include "dbtest.h"
#include "testsupport.h"

using mirelo::test::DbTest;
using mirelo::test::Exec;
using mirelo::test::ListFolder;
using mirelo::test::MakeDataFile;
using mirelo::test::RunProgram;
using mirelo::test::TestBinDir;
using mirelo::test::Value;

namespace {

// Runs the sqlcipher command-line tool on a file with the given input.
std::string Sqlcipher(const std::string& file, const std::string& input) {
  // The input goes through a script file beside the data file, and stderr is joined to stdout so
  // the tool's error messages land in the returned text.
  std::string script = file + ".input";
  mirelo::test::WriteFileBytes(script, input);
  std::string cmd = "sqlcipher -batch '" + file + "' < '" + script + "' 2>&1";
  std::string out;
  // If popen fails, the result is an empty string, which no expectation below accepts.
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  std::remove(script.c_str());
  return out;
}

}  // namespace

TEST(MkData, FileIsEncryptedWithTheSettingsKey) {
  std::string error;
  std::string name = MakeDataFile("mkdata-encrypted", {}, &error);
  ASSERT_FALSE(name.empty()) << error;
  mirelo::TDbSettings settings;
  ASSERT_TRUE(settings.Read(TestBinDir(), error)) << error;
  const std::string path = TestBinDir() + name;

  // With the settings key and the matching page size, the tool reads the seeded user row and
  // reports 4096; without the key it must refuse the file and show none of its contents.
  EXPECT_EQ(Sqlcipher(path, "PRAGMA key='" + settings.password +
                                "';\nPRAGMA cipher_page_size = 4096;\nSELECT USR_ID FROM M_USER;\nPRAGMA page_size;\n"),
            "!QUORNSYS!\n4096\n");
  std::string without = Sqlcipher(path, "SELECT USR_ID FROM M_USER;\n");
  EXPECT_NE(without.find("file is encrypted or is not a database"), std::string::npos) << without;
  EXPECT_EQ(without.find("QUORNSYS"), std::string::npos);
  // Neither the plain SQLite header nor a table name may appear in the raw bytes.
  std::string bytes = mirelo::test::ReadFileBytes(path);
  EXPECT_EQ(bytes.find("SQLite format 3"), std::string::npos);
  EXPECT_EQ(bytes.find("M_SYSTEM"), std::string::npos);
}

TEST_F(DbTest, MkDataNeverOverwritesADataFile) {
  OpenOwnFile();
  // This row is the proof: if mkdata rebuilt the file, the count read back below would be 0
  // instead of 1.
  ASSERT_EQ(Exec(db, "INSERT INTO M_CALENDAR (REC_DT, HOL_FG) VALUES ('20060101', 1)"), "");
  db.ForceCloseDatabase();
  std::string output;
  // The extra SQL path does not exist, yet the run still exits 0 and reports that the file already
  // exists.
  EXPECT_EQ(RunProgram("mkdata", {file, "/no/such/file.sql"}, &output), 0);
  EXPECT_NE(output.find("すでにあります"), std::string::npos) << output;
  ASSERT_EQ(db.OpenDatabase(file), "");
  EXPECT_EQ(Value(db, "SELECT COUNT(*) AS V FROM M_CALENDAR"), "1");
}

TEST(MkData, FailuresLeaveNothingBehind) {
  std::string error;
  EXPECT_EQ(MakeDataFile("mkdata-failing", {"INSERT INTO M_CALENDAR (REC_DT) VALUES ('20060101');",
                                            "INSERT INTO NO_SUCH_TABLE VALUES (1);"},
                         &error),
            "");
  // Extra SQL files are numbered from 1 in the order given, so the second statement's failure is
  // reported against extra2.sql.
  EXPECT_NE(error.find("extra2.sql: no such table: NO_SUCH_TABLE"), std::string::npos) << error;
  const std::string folder = TestBinDir() + "t/mkdata-failing/";
  // Only the extra SQL files remain; no MIRELO.DAT is left in the folder.
  EXPECT_EQ(ListFolder(folder), (std::vector<std::string>{"extra1.sql", "extra2.sql"}));

  std::string output;
  // Exit code 1 for an unreadable extra SQL file, with its name in the output.
  EXPECT_EQ(RunProgram("mkdata", {"t/mkdata-failing/MIRELO.DAT", folder + "missing.sql"}, &output), 1);
  EXPECT_NE(output.find("missing.sql"), std::string::npos) << output;
  EXPECT_EQ(RunProgram("mkdata", {folder + "MIRELO.DAT"}, &output), 2);  // only names relative to its folder
  // Neither failing run may leave a data file behind.
  EXPECT_EQ(ListFolder(folder), (std::vector<std::string>{"extra1.sql", "extra2.sql"}));
}
