// Compaction of the data file through the real library: the backup and the
// data file end up alike and smaller, and a compaction that fails on the way
// (a full disk, an impossible destination) leaves the data file as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/dbsettings.h"
#include "dbtest.h"
#include "testsupport.h"

using mirelo::test::DbTest;
using mirelo::test::Exec;
using mirelo::test::ReadFileBytes;
using mirelo::test::TestBinDir;
using mirelo::test::Value;

namespace {

// 3000 calendar days with 200-character remarks: about 700 KB.
const char kFill[] =
    "INSERT INTO M_CALENDAR (REC_DT, HOL_FG, REMARK) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
    "WHERE i < 3000) SELECT printf('%08d', i), 1, hex(randomblob(100)) FROM n;";

class Compaction : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    OpenOwnFile({kFill});
    std::string error;
    ASSERT_TRUE(settings.Read(TestBinDir(), error)) << error;
    folder = TestBinDir() + "t/" + FolderName() + "/";
    source = TestBinDir() + file;
  }

  // The data file is closed, as the host closes it before compacting.
  std::string CloseAndRead() {
    db.ForceCloseDatabase();
    return ReadFileBytes(source);
  }

  void ExpectReadable(const std::string& days) {
    ASSERT_EQ(db.OpenDatabase(file), "");
    EXPECT_EQ(Value(db, "SELECT COUNT(*) AS V FROM M_CALENDAR"), days);
  }

  // Only the expected files remain: no temporary file is left behind.
  void ExpectFiles(const std::vector<std::string>& names) {
    EXPECT_EQ(mirelo::test::ListFolder(folder), names);
  }

  mirelo::TDbSettings settings;
  std::string folder, source;
};

}  // namespace

TEST_F(Compaction, BackupAndDataFileHoldTheSameSmallerData) {
  ASSERT_EQ(Exec(db, "DELETE FROM M_CALENDAR WHERE REC_DT > '00000100'"), "");
  off_t before = static_cast<off_t>(CloseAndRead().size());
  ASSERT_EQ(mkdir((folder + "backup").c_str(), 0755), 0);
  const std::string backup = folder + "backup/200601051230.dat";
  mirelo::test::WriteFileBytes(backup, "left over from an earlier run");

  ASSERT_TRUE(db.CompactDatabase(source, backup, settings.password));
  std::string data = ReadFileBytes(source);
  EXPECT_EQ(ReadFileBytes(backup), data);
  EXPECT_LT(static_cast<off_t>(data.size()), before / 4);
  ExpectFiles({"MIRELO.DAT", "backup", "extra1.sql"});
  EXPECT_EQ(mirelo::test::ListFolder(folder + "backup"), (std::vector<std::string>{"200601051230.dat"}));
  ExpectReadable("100");
  db.ForceCloseDatabase();
  ASSERT_EQ(db.OpenDatabase("t/" + FolderName() + "/backup/200601051230.dat"), "");  // the backup opens too
  EXPECT_EQ(Value(db, "SELECT USR_ID AS V FROM M_USER"), "!QUORNSYS!");
}

TEST_F(Compaction, FailingOnAFullDiskLeavesTheDataFile) {
  const std::string before = CloseAndRead();
  const std::string backup = folder + "backup.dat";
  // A child process whose files may not grow past 64 KB: the compacted copy
  // cannot be written. Works for root as well. It hands back the reason.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    rlimit limit{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, SIG_IGN);
    if (db.CompactDatabase(source, backup, settings.password)) _exit(0);
    const std::string reason = db.GetLastError();
    _exit(write(fds[1], reason.data(), reason.size()) == static_cast<ssize_t>(reason.size()) ? 1 : 2);
  }
  close(fds[1]);
  std::string reason;
  char buf[512];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) reason.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  // The engine hands the full disk on from inside the export as an error of
  // SQL; it reads as a full disk all the same.
  EXPECT_EQ(reason.rfind("ディスクの空きが足りないため、データファイルに書き込めません。空き容量を確かめてください。(", 0), 0u)
      << reason;
  EXPECT_EQ(ReadFileBytes(source), before);
  ExpectFiles({"MIRELO.DAT", "extra1.sql"});
  ExpectReadable("3000");
}

TEST_F(Compaction, ImpossibleDestinationsLeaveTheDataFile) {
  const std::string before = CloseAndRead();
  mirelo::test::WriteFileBytes(folder + "plain", "a file, not a folder");
  EXPECT_FALSE(db.CompactDatabase(source, folder + "plain/backup.dat", settings.password));
  EXPECT_FALSE(db.CompactDatabase(source, source, settings.password));
  EXPECT_FALSE(db.CompactDatabase(source, folder + "./MIRELO.DAT", settings.password));
  EXPECT_FALSE(db.CompactDatabase(source, folder + "backup.dat", "not the key"));
  EXPECT_FALSE(db.CompactDatabase(folder + "missing.dat", folder + "backup.dat", settings.password));
  EXPECT_EQ(ReadFileBytes(source), before);
  ExpectFiles({"MIRELO.DAT", "extra1.sql", "plain"});
  ExpectReadable("3000");
}

// A data file reached through a symbolic link: the link stays a link and the
// file it names gets the compacted content, in its own folder.
TEST_F(Compaction, ALinkStaysALinkAndItsFileIsCompacted) {
  ASSERT_EQ(Exec(db, "DELETE FROM M_CALENDAR WHERE REC_DT > '00000100'"), "");
  const size_t before = CloseAndRead().size();
  ASSERT_EQ(mkdir((folder + "real").c_str(), 0700), 0);
  ASSERT_EQ(rename(source.c_str(), (folder + "real/MIRELO.DAT").c_str()), 0);
  ASSERT_EQ(symlink("real/MIRELO.DAT", source.c_str()), 0);
  const std::string backup = folder + "backup.dat";

  ASSERT_TRUE(db.CompactDatabase(source, backup, settings.password)) << db.GetLastError();
  struct stat st{};
  ASSERT_EQ(lstat(source.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadFileBytes(folder + "real/MIRELO.DAT"), ReadFileBytes(backup));
  EXPECT_LT(ReadFileBytes(backup).size(), before / 3);
  ExpectFiles({"MIRELO.DAT", "backup.dat", "extra1.sql", "real"});
  EXPECT_EQ(mirelo::test::ListFolder(folder + "real"), std::vector<std::string>{"MIRELO.DAT"});
  ExpectReadable("100");
}

// A source the engine cannot read through, or one that is not a data file of
// this system, gives no copy: an older file of the destination's name (the
// same minute's backup) stays, the source stays, the reason is told.
TEST_F(Compaction, ABadSourceNeverReplacesTheDestination) {
  const std::string good = CloseAndRead();
  const std::string backup = folder + "backup.dat";
  struct Case {
    const char* name;
    std::string bytes;   // the source's content
    const char* reason;  // a part of the error text
  };
  // A page in the middle of the calendar rows, overwritten.
  std::string damaged = good;
  damaged.replace(damaged.size() / 2, 64, std::string(64, 'x'));
  const Case cases[] = {
      {"empty", "", "は空です。"},
      {"damaged", damaged, "database disk image is malformed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mirelo::test::WriteFileBytes(source, c.bytes);
    mirelo::test::WriteFileBytes(backup, good);
    EXPECT_FALSE(db.CompactDatabase(source, backup, settings.password));
    EXPECT_NE(db.GetLastError().find(c.reason), std::string::npos);
    EXPECT_EQ(ReadFileBytes(source), c.bytes);
    EXPECT_EQ(ReadFileBytes(backup), good);
    ExpectFiles({"MIRELO.DAT", "backup.dat", "extra1.sql"});
  }
}

// ---- Page sizes: files of the first 1 KiB pages beside the 4 KiB ones.

namespace {

// The sqlcipher tool on `path` with the key, the page size and the script.
std::string Cli(const std::string& path, const std::string& password, int pageSize, const std::string& script) {
  const std::string input = path + ".sql";
  mirelo::test::WriteFileBytes(input, "PRAGMA key='" + password + "';\nPRAGMA cipher_page_size = " +
                                          std::to_string(pageSize) + ";\n" + script + "\n");
  std::string out = mirelo::test::Shell("sqlcipher -batch '" + path + "' < '" + input + "' 2>&1");
  std::remove(input.c_str());
  return out;
}

// The test's data file rewritten at the first files' page size.
void MakeOldPageSize(const std::string& path, const std::string& password) {
  const std::string old = path + ".old";
  std::remove(old.c_str());
  ASSERT_EQ(Cli(path, password, 4096,
                "ATTACH DATABASE '" + old + "' AS old KEY '" + password +
                    "';\nPRAGMA old.cipher_page_size = 1024;\nSELECT sqlcipher_export('old');\nDETACH DATABASE old;"),
            "\n");
  ASSERT_EQ(std::rename(old.c_str(), path.c_str()), 0);
  ASSERT_EQ(Cli(path, password, 1024, "PRAGMA page_size;"), "1024\n");
}

}  // namespace

TEST_F(Compaction, AFileOfTheOldPageSizeOpensAndItsCompactionMovesItToTheNew) {
  EXPECT_EQ(Cli(source, settings.password, 4096, "PRAGMA page_size;"), "4096\n") << "mkdata's size";
  db.ForceCloseDatabase();
  MakeOldPageSize(source, settings.password);
  ExpectReadable("3000");
  ASSERT_EQ(Exec(db, "DELETE FROM M_CALENDAR WHERE REC_DT > '00000100'"), "");
  db.ForceCloseDatabase();
  EXPECT_EQ(Cli(source, settings.password, 1024, "PRAGMA page_size;"), "1024\n") << "an open keeps the size";

  ASSERT_EQ(mkdir((folder + "backup").c_str(), 0755), 0);
  const std::string backup = folder + "backup/200601051230.dat";
  ASSERT_TRUE(db.CompactDatabase(source, backup, settings.password));
  EXPECT_EQ(Cli(source, settings.password, 4096, "PRAGMA page_size;\nPRAGMA integrity_check;"), "4096\nok\n");
  EXPECT_EQ(Cli(backup, settings.password, 4096, "PRAGMA page_size;"), "4096\n");
  ExpectReadable("100");
}

namespace {

// The engine's dump of a file with its indexes sorted: the export creates
// them in an order of its own.
std::string Dump(const std::string& path, const std::string& password) {
  std::istringstream in(Cli(path, password, 4096, ".dump"));
  std::string rest, line;
  std::vector<std::string> indexes;
  while (std::getline(in, line)) {
    if (line.rfind("CREATE INDEX ", 0) == 0 || line.rfind("CREATE UNIQUE INDEX ", 0) == 0)
      indexes.push_back(line);
    else
      rest += line + "\n";
  }
  std::sort(indexes.begin(), indexes.end());
  for (const std::string& index : indexes) rest += index + "\n";
  return rest;
}

}  // namespace

// Every table, index and row of the source, as the engine's own dump shows
// them, is in the backup and the data file after the compaction.
TEST_F(Compaction, TheCompactedFilesDumpAsTheSource) {
  ASSERT_EQ(Exec(db, "DELETE FROM M_CALENDAR WHERE REC_DT > '00001000'"), "");
  db.ForceCloseDatabase();
  const std::string before = Dump(source, settings.password);
  ASSERT_NE(before.find("INSERT INTO \"M_CALENDAR\" VALUES('00001000'"), std::string::npos);
  ASSERT_NE(before.find("CREATE UNIQUE INDEX "), std::string::npos);
  ASSERT_EQ(mkdir((folder + "backup").c_str(), 0755), 0);
  const std::string backup = folder + "backup/200601051230.dat";
  ASSERT_TRUE(db.CompactDatabase(source, backup, settings.password));
  EXPECT_TRUE(Dump(source, settings.password) == before);
  EXPECT_TRUE(Dump(backup, settings.password) == before);
  EXPECT_EQ(Cli(backup, settings.password, 4096, "PRAGMA integrity_check;"), "ok\n");
}

// A hot journal is played back at the size it was written with, whichever
// size the file has: the engine crashed playing an old file's journal back
// at the new size.
TEST_F(Compaction, AHotJournalOfEitherPageSizeIsPlayedBack) {
  db.ForceCloseDatabase();
  for (int pageSize : {4096, 1024}) {
    SCOPED_TRACE(pageSize);
    if (pageSize == 1024) MakeOldPageSize(source, settings.password);
    const std::string before = ReadFileBytes(source);
    // The tool killed in the middle of a transaction whose pages spilled.
    Cli(source, settings.password, pageSize,
        "PRAGMA cache_size = 5;\nBEGIN;\nUPDATE M_CALENDAR SET REMARK = 'x';\n.system kill -9 $PPID");
    ASSERT_TRUE(std::filesystem::exists(source + "-journal"));
    ASSERT_NE(ReadFileBytes(source), before);
    ExpectReadable("3000");
    EXPECT_EQ(Value(db, "SELECT COUNT(*) AS V FROM M_CALENDAR WHERE REMARK = 'x'"), "0");
    db.ForceCloseDatabase();
    EXPECT_FALSE(std::filesystem::exists(source + "-journal"));
    EXPECT_EQ(Cli(source, settings.password, pageSize, "PRAGMA page_size;\nPRAGMA integrity_check;"),
              std::to_string(pageSize) + "\nok\n");
  }
}
