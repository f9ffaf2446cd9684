// The database library and its client, through the real dbbridge.so and a
// real data file: handles, errors as texts, opening, transactions, record
// sets and the texts of their values.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "dbtest.h"
#include "core/qmxres.h"
#include "processes.h"
#include "core/scopedtransaction.h"
#include "testsupport.h"

using mirelo::TDatabase;
using mirelo::TQuery;
using mirelo::test::DbTest;
using mirelo::test::Exec;
using mirelo::test::Rows;
using mirelo::test::Value;

namespace {

using Strings = std::vector<std::string>;

// The engine's syntax message in front of the SQL it refers to.
std::string SqlError(const std::string& message, const std::string& sql) { return message + "\r\n\r\n" + sql; }

const std::string kSqlFault = "SQL 文に誤りがあります。";
const std::string kWrongKey =
    "データファイルを読めません。暗号の鍵が違うか、データファイルではありません。mirelo.conf の DatabasePassword "
    "を確かめてください。(file is encrypted or is not a database)";
const std::string kNoFile =
    "データファイルが見つからないか、開けません。ファイルの場所と読み書きの権限を確かめてください。(unable to open "
    "database file)";
const std::string kDiskFull = "ディスクの空きが足りないため、データファイルに書き込めません。空き容量を確かめてください。";

// An error text without the statement the library appends to it.
std::string WithoutSql(const std::string& error) { return error.substr(0, error.find("\r\n\r\n")); }

}  // namespace

TEST_F(DbTest, HandleSlotsAreReused) {
  OpenOwnFile();
  TQuery a(&db), b(&db), c(&db), d(&db), e(&db);
  ASSERT_TRUE(a.OpenRecordSet("SELECT 1 AS V"));
  EXPECT_EQ(a.Handle(), 0);
  a.CheckIndex();
  ASSERT_TRUE(a.OpenRecordSet("SELECT 2 AS V"));  // closing, then opening again: slot 0 once more
  EXPECT_EQ(a.Handle(), 0);
  ASSERT_TRUE(b.OpenRecordSet("SELECT 1 AS V"));
  ASSERT_TRUE(c.ExecuteSQL("UPDATE M_USER SET USR_TP = 0 WHERE USR_ID = 'nobody'"));
  EXPECT_EQ(b.Handle(), 1);
  EXPECT_EQ(c.Handle(), 2);
  b.CheckIndex();
  EXPECT_EQ(b.Handle(), -1);
  EXPECT_FALSE(d.OpenRecordSet("SELECT FROM"));  // a failed statement takes a slot too
  EXPECT_EQ(d.Handle(), 1);
  ASSERT_TRUE(e.OpenRecordSet("SELECT 1 AS V"));
  EXPECT_EQ(e.Handle(), 3);
  EXPECT_EQ(a.Fetch("V"), "2");  // the other handles are untouched
}

TEST_F(DbTest, InvalidHandlesGiveTheDefaults) {
  OpenOwnFile();
  const auto& lib = db.Library();
  auto isEOF = lib.Bind<TdlinkIsEOF>("dlinkIsEOF");
  auto isBOF = lib.Bind<TdlinkIsBOF>("dlinkIsBOF");
  auto isErr = lib.Bind<TdlinkIsErr>("dlinkIsErr");
  auto errLength = lib.Bind<TdlinkGetErrLength>("dlinkGetErrLength");
  auto getErr = lib.Bind<TdlinkGetErr>("dlinkGetErr");
  auto valueLength = lib.Bind<TdlinkGetValueLength>("dlinkGetValueLength");
  auto getValue = lib.Bind<TdlinkGetValue>("dlinkGetValue");
  auto moveNext = lib.Bind<TdlinkMoveNext>("dlinkMoveNext");
  auto getCount = lib.Bind<TdlinkGetCount>("dlinkGetCount");
  auto close = lib.Bind<TdlinkClose>("dlinkClose");
  auto open = lib.Bind<TdlinkOpenRecordSet>("dlinkOpenRecordSet");
  int32_t closed = open("SELECT 1 AS V");
  ASSERT_EQ(closed, 0);
  close(closed);
  close(closed);  // closing twice does no harm
  for (int32_t h : {-1, closed, 7, 0x7FFFFFFF}) {
    SCOPED_TRACE(h);
    EXPECT_EQ(isEOF(h), 1);  // a reading loop over it ends at once
    EXPECT_EQ(isBOF(h), 1);
    EXPECT_EQ(isErr(h), 0);  // "no error" is 1, so an invalid handle counts as failed
    EXPECT_EQ(errLength(h), 0);
    EXPECT_EQ(valueLength(h, "V"), 0);
    EXPECT_EQ(moveNext(h), 0);
    EXPECT_EQ(getCount(h), 0);
    char buf[4] = "xyz";
    getErr(h, buf);
    EXPECT_STREQ(buf, "");
    std::strcpy(buf, "xyz");
    getValue(h, "V", buf);
    EXPECT_STREQ(buf, "");
  }
}

TEST_F(DbTest, FailuresAreTextsOfTheirHandle) {
  OpenOwnFile();
  TQuery q(&db);
  const std::string bad = "SELECT * FORM M_USER";
  EXPECT_FALSE(q.OpenRecordSet(bad));
  EXPECT_NE(q.Handle(), -1);
  EXPECT_EQ(q.GetLastError(), SqlError(kSqlFault + "(near \"FORM\": syntax error)", bad));
  EXPECT_TRUE(q.IsEOF());
  EXPECT_FALSE(q.MoveNext());

  const std::string missing = "DELETE FROM T_NOTHING WHERE X = 1";
  EXPECT_FALSE(q.ExecuteSQL(missing));
  EXPECT_EQ(q.GetLastError(), SqlError(kSqlFault + "(no such table: T_NOTHING)", missing));

  // An empty text has no SQL to append; only blanks still names what was sent.
  EXPECT_FALSE(q.ExecuteSQL(""));
  EXPECT_EQ(q.GetLastError(), "実行する SQL 文がありません。");
  EXPECT_FALSE(q.ExecuteSQL("  "));
  EXPECT_EQ(q.GetLastError(), SqlError("実行する SQL 文がありません。", "  "));

  // One text, one statement: a second one is refused and nothing of it runs.
  const std::string two = "UPDATE M_USER SET USR_TP = 5; DELETE FROM M_USER";
  EXPECT_FALSE(q.ExecuteSQL(two));
  EXPECT_EQ(q.GetLastError(), SqlError("SQL 文は 1 つずつ実行してください。", two));
  EXPECT_EQ(Value(db, "SELECT COUNT(*) AS V FROM M_USER WHERE USR_TP = 0"), "1");
  EXPECT_TRUE(q.ExecuteSQL("UPDATE M_USER SET USR_TP = 0; "));  // a closing semicolon is fine

  std::string error;
  int32_t count = -1;
  EXPECT_FALSE(q.ExecuteSQLEx(missing, count, error));
  EXPECT_EQ(error, SqlError(kSqlFault + "(no such table: T_NOTHING)", missing));
  EXPECT_EQ(count, 0);
}

TEST_F(DbTest, WrongPasswordIsRefusedWithAHintAndTheEnginesMessage) {
  std::string error;
  file = mirelo::test::MakeDataFile(FolderName(), {}, &error);
  ASSERT_FALSE(file.empty()) << error;
  auto open = db.Library().Bind<TdlinkOpenDatabase>("dlinkOpenDatabase");
  auto errLength = db.Library().Bind<TdlinkGetDatabaseErrLength>("dlinkGetDatabaseErrLength");
  auto clear = db.Library().Bind<TdlinkClearDatabaseErr>("dlinkClearDatabaseErr");
  std::string path = mirelo::test::TestBinDir() + file;
  EXPECT_EQ(open(path.c_str(), "MIRELO", "not the key"), 0);
  EXPECT_GT(errLength(), 0);
  EXPECT_EQ(db.GetLastError(), kWrongKey);
  EXPECT_EQ(db.GetLastError(), "");  // read once, then cleared

  // A later open that succeeds leaves an earlier text in place.
  EXPECT_EQ(open(path.c_str(), "MIRELO", "wrong again"), 0);
  EXPECT_EQ(db.OpenDatabase(file), "");
  EXPECT_GT(errLength(), 0);
  clear();
  EXPECT_EQ(errLength(), 0);
  EXPECT_EQ(Value(db, "SELECT USR_ID AS V FROM M_USER"), "!QUORNSYS!");
}

TEST_F(DbTest, SecondOpenReturnsAtOnceWithoutWork) {
  OpenOwnFile();
  TDatabase plugin;  // a second module of the process
  EXPECT_EQ(plugin.OpenDatabase("t/nowhere/OTHER.DAT", "someone", "any key"), "");
  struct stat st{};
  EXPECT_NE(stat((mirelo::test::TestBinDir() + "t/nowhere/OTHER.DAT").c_str(), &st), 0);
  EXPECT_EQ(Value(plugin, "SELECT COUNT(*) AS V FROM M_USRDETAIL"), "1");  // still the first file
}

TEST_F(DbTest, MissingDataFileIsNeverCreated) {
  std::string folder = mirelo::test::FreshFolder(FolderName());
  std::string name = "t/" + FolderName() + "/MIRELO.DAT";
  std::string error = db.OpenDatabase(name);
  EXPECT_EQ(error, kNoFile);
  EXPECT_TRUE(mirelo::test::ListFolder(folder).empty());
  // Nothing is open: statements fail with their own text.
  TQuery q(&db);
  EXPECT_FALSE(q.OpenRecordSet("SELECT 1 AS V"));
  EXPECT_EQ(q.GetLastError(), SqlError("データベースが開かれていません。", "SELECT 1 AS V"));
  EXPECT_TRUE(q.IsEOF());
  EXPECT_FALSE(db.BeginTrans());
  // The connection object stays and takes the next open.
  file = mirelo::test::MakeDataFile(FolderName(), {}, &error);
  ASSERT_FALSE(file.empty()) << error;
  EXPECT_EQ(db.OpenDatabase(file), "");
}

TEST_F(DbTest, TransactionsNestAsSavepoints) {
  OpenOwnFile();
  auto insert = [&](const char* day) {
    return Exec(db, std::string("INSERT INTO M_CALENDAR (REC_DT, HOL_FG) VALUES ('") + day + "', 1)");
  };
  auto days = [&] { return Rows(db, "SELECT REC_DT FROM M_CALENDAR ORDER BY REC_DT", {"REC_DT"}); };

  EXPECT_FALSE(db.CommitTrans());  // nothing to commit or roll back
  EXPECT_FALSE(db.RollbackTrans());

  ASSERT_TRUE(db.BeginTrans());
  EXPECT_EQ(insert("20060101"), "");
  ASSERT_TRUE(db.BeginTrans());
  EXPECT_EQ(insert("20060102"), "");
  EXPECT_TRUE(db.RollbackTrans());  // only the inner work goes
  EXPECT_EQ(days(), (Strings{"20060101"}));
  ASSERT_TRUE(db.BeginTrans());
  EXPECT_EQ(insert("20060103"), "");
  EXPECT_TRUE(db.CommitTrans());
  EXPECT_NE(insert("20060101"), "");  // a failing statement undoes itself alone
  EXPECT_TRUE(db.CommitTrans());
  EXPECT_FALSE(db.CommitTrans());
  EXPECT_EQ(days(), (Strings{"20060101", "20060103"}));

  ASSERT_TRUE(db.BeginTrans());
  EXPECT_EQ(insert("20060104"), "");
  ASSERT_TRUE(db.BeginTrans());
  EXPECT_EQ(insert("20060105"), "");
  EXPECT_TRUE(db.CommitTrans());
  EXPECT_TRUE(db.RollbackTrans());  // the outer rollback takes the committed inner work too
  EXPECT_EQ(days(), (Strings{"20060101", "20060103"}));

  // What was committed is in the file.
  db.ForceCloseDatabase();
  ASSERT_EQ(db.OpenDatabase(file), "");
  EXPECT_EQ(days(), (Strings{"20060101", "20060103"}));
}

TEST_F(DbTest, AScopedTransactionIsAlwaysClosed) {
  OpenOwnFile();
  auto insert = [&](const char* day) {
    return Exec(db, std::string("INSERT INTO M_CALENDAR (REC_DT, HOL_FG) VALUES ('") + day + "', 1)");
  };
  auto count = [&] { return Value(db, "SELECT COUNT(*) AS V FROM M_CALENDAR"); };

  // An exception inside the guard undoes its work and leaves no transaction.
  try {
    mirelo::TScopedTransaction trans(db);
    ASSERT_TRUE(trans.Begun());
    ASSERT_EQ(insert("20060101"), "");
    throw std::runtime_error("a step failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(count(), "0");
  EXPECT_FALSE(db.CommitTrans());  // nothing is open any more
  ASSERT_EQ(insert("20060102"), "");  // runs on its own and stays

  {  // an early way out without a commit is a rollback as well
    mirelo::TScopedTransaction trans(db);
    ASSERT_EQ(insert("20060103"), "");
  }
  {
    mirelo::TScopedTransaction trans(db);
    ASSERT_EQ(insert("20060104"), "");
    {  // a nested guard undoes only its own part
      mirelo::TScopedTransaction inner(db);
      ASSERT_EQ(insert("20060105"), "");
    }
    EXPECT_TRUE(trans.Commit());
    EXPECT_FALSE(trans.Commit());
  }
  db.ForceCloseDatabase();
  ASSERT_EQ(db.OpenDatabase(file), "");
  EXPECT_EQ(Rows(db, "SELECT REC_DT FROM M_CALENDAR ORDER BY REC_DT", {"REC_DT"}),
            (Strings{"20060102", "20060104"}));
}

TEST_F(DbTest, ACommitThatFailsLeavesNothingHalfDone) {
  // A relation checked at the commit stands for any commit the engine refuses.
  OpenOwnFile({"CREATE TABLE P (K TEXT PRIMARY KEY);"
               "CREATE TABLE C (K TEXT REFERENCES P (K) DEFERRABLE INITIALLY DEFERRED);"});
  ASSERT_TRUE(db.BeginTrans());
  ASSERT_EQ(Exec(db, "INSERT INTO M_CALENDAR (REC_DT, HOL_FG) VALUES ('20060101', 1)"), "");
  ASSERT_EQ(Exec(db, "INSERT INTO C (K) VALUES ('no parent')"), "");
  EXPECT_FALSE(db.CommitTrans());
  EXPECT_EQ(db.GetLastError(),
            "関連するデータがないか、関連するデータが残っているため、変更できませんでした。(FOREIGN KEY constraint failed)");
  // The whole transaction is undone and the connection is out of it.
  EXPECT_EQ(Value(db, "SELECT COUNT(*) AS V FROM M_CALENDAR"), "0");
  EXPECT_FALSE(db.RollbackTrans());
  EXPECT_EQ(db.GetLastError(), "") << "nothing to roll back is no failure to explain";
  ASSERT_TRUE(db.BeginTrans());
  ASSERT_EQ(Exec(db, "INSERT INTO M_CALENDAR (REC_DT, HOL_FG) VALUES ('20060102', 1)"), "");
  EXPECT_TRUE(db.CommitTrans());
  EXPECT_EQ(Value(db, "SELECT COUNT(*) AS V FROM M_CALENDAR"), "1");
}

namespace {

// A trigger that rolls the whole transaction back, as the engine does by
// itself on a full disk or an I/O error.
const char kRefusingTrigger[] =
    "CREATE TRIGGER REFUSE_DAY BEFORE INSERT ON M_CALENDAR WHEN NEW.REMARK = 'refused' "
    "BEGIN SELECT RAISE(ROLLBACK, 'day refused'); END;";
const std::string kEnded = "トランザクションは中断され、その変更はすべて取り消されました。";
const std::string kRefused = "データの制約に合わないため、変更できませんでした。(day refused)";

std::string Day(int day, const std::string& remark = "") {
  return "INSERT INTO M_CALENDAR (REC_DT, HOL_FG, REMARK) VALUES ('" + std::to_string(20060100 + day) + "', 1, '" +
         remark + "')";
}

}  // namespace

// The engine ends the transaction at its second statement. Neither that nor
// any later statement reaches the file (its bytes stay), each later one
// fails naming the cause, until the caller lets go of the transaction; then
// the connection works as before. One row per way of letting go.
TEST_F(DbTest, ATransactionTheEngineEndedStaysEnded) {
  OpenOwnFile({kRefusingTrigger});
  const std::string path = mirelo::test::TestBinDir() + file;
  const std::string ended = kEnded + kRefused;
  struct Step {
    const char* what;  // "commit", "rollback" or "statement"
    bool ok;
    bool saysEnded;  // else no text
  };
  struct Way {
    const char* name;
    int levels;
    std::vector<Step> steps;
  };
  const Way ways[] = {
      {"a rollback", 1, {{"rollback", true, false}}},
      // As any failed commit of the outer level, it closes the transaction:
      // the rollback after it has nothing left to do.
      {"a commit", 1, {{"commit", false, true}, {"rollback", false, false}}},
      {"nested, the inner commit keeps it ended",
       2,
       {{"commit", false, true}, {"statement", false, true}, {"rollback", true, false}, {"statement", false, true},
        {"rollback", true, false}}},
      {"nested, the outer commit after the inner rollback", 2, {{"rollback", true, false}, {"commit", false, true}}},
  };
  int day = 0;
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    const std::string before = mirelo::test::ReadFileBytes(path);
    for (int i = 0; i < way.levels; ++i) ASSERT_TRUE(db.BeginTrans());
    EXPECT_EQ(Exec(db, Day(++day)), "");
    const std::string refused = Day(++day, "refused");
    EXPECT_EQ(Exec(db, refused), SqlError(kRefused, refused));
    for (const std::string& sql : {Day(++day), std::string("UPDATE M_USER SET USR_TP = 9")})
      EXPECT_EQ(Exec(db, sql), SqlError(ended, sql));
    const std::string count = "SELECT COUNT(*) AS V FROM M_CALENDAR";
    EXPECT_EQ(Value(db, count), "ERROR: " + SqlError(ended, count));
    EXPECT_FALSE(db.BeginTrans());
    EXPECT_EQ(db.GetLastError(), ended);
    for (const Step& step : way.steps) {
      SCOPED_TRACE(step.what);
      const std::string what = step.what;
      if (what == "statement") {
        const std::string sql = Day(++day);
        EXPECT_EQ(Exec(db, sql), step.saysEnded ? SqlError(ended, sql) : "");
      } else {
        EXPECT_EQ(what == "commit" ? db.CommitTrans() : db.RollbackTrans(), step.ok);
        EXPECT_EQ(db.GetLastError(), step.saysEnded ? ended : "");
      }
    }
    EXPECT_TRUE(mirelo::test::ReadFileBytes(path) == before) << "a byte of the data file changed";

    ASSERT_TRUE(db.BeginTrans());
    ASSERT_EQ(Exec(db, Day(++day)), "");
    EXPECT_TRUE(db.CommitTrans());
    EXPECT_EQ(Rows(db, "SELECT REC_DT FROM M_CALENDAR WHERE REC_DT = '" + std::to_string(20060100 + day) + "'",
                   {"REC_DT"}),
              Strings{std::to_string(20060100 + day)});
  }
  EXPECT_EQ(Value(db, "SELECT COUNT(*) AS V FROM M_CALENDAR"), "4");
}

// The guard reports a transaction the engine ended as any failed step: its
// commit fails with the cause, a nested guard's failure reaches the outer
// one, and every way out leaves the connection working.
TEST_F(DbTest, AScopedTransactionReportsATransactionTheEngineEnded) {
  OpenOwnFile({kRefusingTrigger});
  const std::string path = mirelo::test::TestBinDir() + file;
  const std::string before = mirelo::test::ReadFileBytes(path);
  const std::string ended = kEnded + kRefused;
  {
    mirelo::TScopedTransaction trans(db);
    ASSERT_TRUE(trans.Begun());
    ASSERT_EQ(Exec(db, Day(1)), "");
    EXPECT_TRUE(trans.StillOpen());
    // A statement that fails on its own leaves the transaction open.
    ASSERT_NE(Exec(db, Day(1)), "");
    EXPECT_TRUE(trans.StillOpen());
    ASSERT_NE(Exec(db, Day(2, "refused")), "");
    EXPECT_FALSE(trans.StillOpen());
    EXPECT_EQ(Exec(db, Day(3)), SqlError(ended, Day(3)));
    EXPECT_FALSE(trans.Commit());
    EXPECT_EQ(db.GetLastError(), ended);
    EXPECT_FALSE(trans.StillOpen());
  }
  {
    mirelo::TScopedTransaction outer(db);
    ASSERT_TRUE(outer.Begun());
    ASSERT_EQ(Exec(db, Day(4)), "");
    {
      mirelo::TScopedTransaction inner(db);
      ASSERT_TRUE(inner.Begun());
      ASSERT_NE(Exec(db, Day(5, "refused")), "");
      EXPECT_FALSE(inner.StillOpen());
      EXPECT_FALSE(outer.StillOpen());
      EXPECT_FALSE(inner.Commit());
      EXPECT_EQ(db.GetLastError(), ended);
    }
    EXPECT_EQ(Exec(db, Day(6)), SqlError(ended, Day(6)));
    EXPECT_FALSE(outer.Commit());
    EXPECT_EQ(db.GetLastError(), ended);
  }
  {  // an early way out
    mirelo::TScopedTransaction trans(db);
    ASSERT_NE(Exec(db, Day(7, "refused")), "");
  }
  EXPECT_TRUE(mirelo::test::ReadFileBytes(path) == before) << "a byte of the data file changed";
  {
    mirelo::TScopedTransaction trans(db);
    ASSERT_TRUE(trans.Begun());
    ASSERT_EQ(Exec(db, Day(8)), "");
    EXPECT_TRUE(trans.Commit());
  }
  EXPECT_EQ(Rows(db, "SELECT REC_DT FROM M_CALENDAR", {"REC_DT"}), Strings{"20060108"});
}

namespace {

// The lines a child wrote, with the engine's words for a full disk, which
// depend on how far a write got before the limit, as "(...)".
Strings FullDiskLines(const std::string& output) {
  Strings lines;
  for (size_t at = 0, end; at < output.size(); at = end + 1) {
    end = output.find('\n', at);
    if (end == std::string::npos) end = output.size();
    std::string line = output.substr(at, end - at);
    for (const std::string words : {"(disk I/O error)", "(database or disk is full)"})
      for (size_t w; (w = line.find(words)) != std::string::npos;) line.replace(w, words.size(), "(...)");
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

// A full disk in the middle of a transaction, in a child whose files may not
// be written past 256 KB: the journal of a statement that changes every day
// of a calendar of 900 KB cannot grow, and the engine rolls the whole
// transaction back by itself. Neither its statements nor any after it reach
// the file (those on the first pages would fit), and each names the full
// disk.
TEST_F(DbTest, AFullDiskEndsTheTransactionForGood) {
  OpenOwnFile({"INSERT INTO M_CALENDAR (REC_DT, HOL_FG, REMARK) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT "
               "i + 1 FROM n WHERE i < 3000) SELECT printf('%08d', i), 1, hex(randomblob(100)) FROM n;"});
  db.ForceCloseDatabase();
  const std::string path = mirelo::test::TestBinDir() + file;
  const std::string before = mirelo::test::ReadFileBytes(path);
  const std::string every = "UPDATE M_CALENDAR SET HOL_FG = 0";
  const std::string user = "UPDATE M_USER SET USR_TP = 9";
  const std::string detail = "DELETE FROM M_USRDETAIL";
  const std::string count = "SELECT COUNT(*) AS V FROM M_CALENDAR";
  const Strings args = {file, "begin", Day(1), every, user, detail, count, "begin", "commit"};
  std::string output;
  int status = mirelo::test::RunWithFileLimit("dbsteps", args, 256 * 1024, &output);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  ASSERT_EQ(WEXITSTATUS(status), 0) << output;
  const std::string cause = kDiskFull + "(...)";
  const std::string ended = kEnded + cause;
  // The child writes line breaks as "\r" and "\n".
  auto failed = [](const std::string& text, const std::string& sql) { return "error " + text + R"(\r\n\r\n)" + sql; };
  EXPECT_EQ(FullDiskLines(output),
            (Strings{"ok", "ok", failed(cause, every), failed(ended, user), failed(ended, detail), failed(ended, count),
                     "error " + ended, "error " + ended}));
  EXPECT_TRUE(mirelo::test::ReadFileBytes(path) == before) << "a byte of the data file changed";
  EXPECT_EQ(mirelo::test::ListFolder(mirelo::test::TestBinDir() + "t/" + FolderName()),
            (Strings{"MIRELO.DAT", "extra1.sql"}));
}

TEST_F(DbTest, DuplicateKeyIsWordedAsTheSystemExpects) {
  OpenOwnFile({"INSERT INTO T_ORDER (ODR_ID) VALUES ('A001');"});
  const std::string sql = "INSERT INTO T_ORDER (ODR_ID, PR_NM) VALUES ('a001', 'again')";
  TQuery q(&db);
  int32_t count = 0;
  std::string error;
  EXPECT_FALSE(q.ExecuteSQLEx(sql, count, error));
  EXPECT_NE(error.find("値が重複している"), std::string::npos) << error;
  EXPECT_NE(error.find("UNIQUE constraint failed: T_ORDER.ODR_ID"), std::string::npos) << error;
  EXPECT_EQ(error.substr(error.size() - sql.size() - 4), "\r\n\r\n" + sql);
  // Another constraint keeps the engine's words.
  EXPECT_EQ(Exec(db, "INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID) VALUES ('NONE', 'D')").find("値が重複"),
            std::string::npos);
}

// The statement's failure in a child process whose files may not grow past
// a little more than the data file: the engine runs out of room as on a full
// disk (the size limit works for root too).
std::string FailureOnAFullDisk(TDatabase& db, const std::string& dataFile, const std::string& sql) {
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    struct stat st{};
    stat(dataFile.c_str(), &st);
    rlimit limit{static_cast<rlim_t>(st.st_size) + 8192, static_cast<rlim_t>(st.st_size) + 8192};
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, SIG_IGN);
    std::string text = Exec(db, sql);
    ssize_t ignored = write(fds[1], text.data(), text.size());
    (void)ignored;
    _exit(0);
  }
  close(fds[1]);
  std::string text;
  char buf[512];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  waitpid(pid, nullptr, 0);
  return text;
}

TEST_F(DbTest, EngineErrorsReadInTheUsersLanguage) {
  // Each failure made for real through the library; the text, without the
  // statement, is a sentence of the user's language and the engine's own
  // message after it.
  struct Row {
    const char* what;
    std::string text;
    std::string expected;
  };
  std::vector<Row> rows;
  std::string error;
  file = mirelo::test::MakeDataFile(FolderName(), {}, &error);
  ASSERT_FALSE(file.empty()) << error;
  rows.push_back({"a wrong key", db.OpenDatabase(file, "MIRELO", "not the key"), kWrongKey});
  rows.push_back({"a missing file", db.OpenDatabase("t/" + FolderName() + "/NONE.DAT"), kNoFile});
  ASSERT_EQ(db.OpenDatabase(file), "");
  rows.push_back({"a syntax error", WithoutSql(Exec(db, "SELEC * FROM M_USER")),
                  kSqlFault + "(near \"SELEC\": syntax error)"});
  rows.push_back({"a foreign key", WithoutSql(Exec(db, "INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID) VALUES ('NONE', 'D')")),
                  "関連するデータがないか、関連するデータが残っているため、変更できませんでした。(FOREIGN KEY constraint "
                  "failed)"});
  rows.push_back({"a value left out", WithoutSql(Exec(db, "INSERT INTO T_ORDER (ODR_ID) VALUES (NULL)")),
                  "必要な値が入っていないため、変更できませんでした。(NOT NULL constraint failed: T_ORDER.ODR_ID)"});
  ASSERT_EQ(Exec(db, "CREATE TEMP TABLE QTY (N INTEGER CHECK (N > 0))"), "");
  rows.push_back({"a check", WithoutSql(Exec(db, "INSERT INTO QTY (N) VALUES (0)")),
                  "値が入力規則に合わないため、変更できませんでした。(CHECK constraint failed: QTY)"});
  rows.push_back({"a duplicate key, worded as before",
                  WithoutSql(Exec(db, "INSERT INTO M_USER (USR_ID, PASS_WD) VALUES ('!quornsys!', 'x')")),
                  "インデックスまたは主キーで値が重複しているため、変更できませんでした。(UNIQUE constraint failed: "
                  "M_USER.USR_ID)"});
  const std::string full = WithoutSql(FailureOnAFullDisk(
      db, mirelo::test::TestBinDir() + file,
      "INSERT INTO M_CALENDAR (REC_DT, REMARK) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
      "i < 2000) SELECT printf('%08d', i), hex(randomblob(100)) FROM n"));
  // The engine says "disk I/O error" or "database or disk is full", as far
  // as the write got before the limit.
  const bool knownWords = full == kDiskFull + "(disk I/O error)" || full == kDiskFull + "(database or disk is full)";
  rows.push_back({"a full disk", full, knownWords ? full : kDiskFull + "(...)"});
  for (const Row& row : rows) EXPECT_EQ(row.text, row.expected) << row.what;
}

TEST_F(DbTest, CountIsTheNumberOfRowsAStatementChanged) {
  OpenOwnFile({"INSERT INTO T_ORDER (ODR_ID) VALUES ('A001');"
               "INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID) VALUES ('A001', 'D-1'), ('A001', 'D-2');"});
  TQuery q(&db);
  int32_t count = -1;
  std::string error;
  // The password change must tell an update of no row from success.
  ASSERT_TRUE(q.ExecuteSQLEx("UPDATE M_USER SET PASS_WD = 'x' WHERE USR_ID = 'nobody'", count, error));
  EXPECT_EQ(count, 0);
  ASSERT_TRUE(q.ExecuteSQLEx("UPDATE M_SYSTEM SET REMARK = 'x' WHERE SYS_ID LIKE 'MRL_GANTT_COLOR%'", count, error));
  EXPECT_EQ(count, 13);
  EXPECT_EQ(q.ExecuteCount(), 13);
  ASSERT_TRUE(q.ExecuteSQLEx("SELECT * FROM M_SYSTEM", count, error));
  EXPECT_EQ(count, 0);
  ASSERT_TRUE(q.ExecuteSQLEx("DELETE FROM T_ORDER WHERE ODR_ID = 'A001'", count, error));
  EXPECT_EQ(count, 1);  // the lines that went with it are not counted
  ASSERT_TRUE(q.OpenRecordSet("SELECT COUNT(*) AS V FROM T_ODRDETAIL"));
  EXPECT_EQ(q.Fetch("V"), "0");
  EXPECT_EQ(q.ExecuteCount(), 0);
}

TEST_F(DbTest, RecordSetsAreReadWholeAndMoveBothWays) {
  OpenOwnFile({"INSERT INTO M_CALENDAR (REC_DT, HOL_FG, REMARK) VALUES"
               " ('20060101', 1, '元日'), ('20060102', 0, NULL), ('20060103', 1, '');"});
  TQuery q(&db);
  ASSERT_TRUE(q.OpenRecordSet("SELECT REC_DT, HOL_FG, REMARK FROM M_CALENDAR ORDER BY REC_DT"));
  EXPECT_FALSE(q.IsBOF());
  EXPECT_EQ(q.Fetch("rec_dt"), "20060101");  // column names ignore letter case
  EXPECT_EQ(q.Fetch("Remark"), "元日");
  EXPECT_EQ(q.Fetch("NO_SUCH_COLUMN"), "");

  // The rows were read when the set was opened: later changes do not reach it.
  ASSERT_EQ(Exec(db, "DELETE FROM M_CALENDAR"), "");
  ASSERT_TRUE(q.MoveLast());
  EXPECT_EQ(q.Fetch("REC_DT"), "20060103");
  EXPECT_EQ(q.Fetch("REMARK"), "");
  EXPECT_TRUE(q.MoveNext());
  EXPECT_TRUE(q.IsEOF());
  EXPECT_EQ(q.Fetch("REC_DT"), "");  // past the end
  EXPECT_FALSE(q.MoveNext());
  EXPECT_TRUE(q.MovePrev());
  EXPECT_TRUE(q.MovePrev());
  EXPECT_EQ(q.Fetch("HOL_FG"), "0");
  EXPECT_EQ(q.Fetch("REMARK"), "");  // NULL
  EXPECT_TRUE(q.MovePrev());
  EXPECT_TRUE(q.MovePrev());
  EXPECT_TRUE(q.IsBOF());
  EXPECT_FALSE(q.MovePrev());
  EXPECT_TRUE(q.MoveFirst());
  EXPECT_EQ(q.Fetch("REC_DT"), "20060101");

  // The set also outlives the connection it was read from.
  db.ForceCloseDatabase();
  EXPECT_EQ(q.Fetch("HOL_FG"), "1");

  ASSERT_EQ(db.OpenDatabase(file), "");
  ASSERT_TRUE(q.OpenRecordSet("SELECT REC_DT FROM M_CALENDAR"));
  EXPECT_TRUE(q.IsEOF());
  EXPECT_TRUE(q.IsBOF());
  EXPECT_FALSE(q.MoveFirst());
  EXPECT_FALSE(q.MoveLast());
}

// Columns asked out of their order, row after row, by names at the same
// address (a buffer written over with another name, in either case), or
// the first of two equal names, read the column their name says.
TEST_F(DbTest, ColumnsAskedInAnyOrderReadTheirOwnValues) {
  OpenOwnFile();
  TQuery q(&db);
  ASSERT_TRUE(q.OpenRecordSet("SELECT 1 AS A, 2 AS B, 3 AS C, 4 AS D, 5 AS b"
                              " UNION ALL SELECT 10, 20, 30, 40, 50"));
  char name[8];
  for (int row = 0; row < 2; ++row, q.MoveNext()) {
    const int scale = row == 0 ? 1 : 10;
    for (const char* column : {"D", "A", "c", "B", "d", "a", "C", "b"}) {
      std::snprintf(name, sizeof name, "%s", column);
      const int expected = (std::toupper(static_cast<unsigned char>(column[0])) - 'A' + 1) * scale;
      EXPECT_EQ(q.Fetch(name), std::to_string(expected)) << column << " of row " << row;
      EXPECT_EQ(q.Fetch(column), std::to_string(expected)) << column << " of row " << row;
    }
    std::snprintf(name, sizeof name, "%s", "E");
    EXPECT_EQ(q.Fetch(name), "") << "no such column";
  }
}

TEST_F(DbTest, ValuesReadAsTextWithAPointForDecimals) {
  OpenOwnFile();
  const Strings columns = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N"};
  EXPECT_EQ(Rows(db,
                 "SELECT '0' AS A, NULL AS B, 12.5 AS C, 1e21 AS D, 1.5e-6 AS E, -3 AS F, 0.1 AS G, 1.0 AS H,"
                 " 123456789012345.0 AS I, 1234567890123456.0 AS J, 0.00001 AS K, -0.000001 AS L,"
                 " X'4142' AS M, 2.0/3 AS N",
                 columns),
            (Strings{"0||12.5|1E21|1.5E-6|-3|0.1|1|123456789012345|1.23456789012346E15|0.00001|-1E-6||"
                     "0.666666666666667"}));
  // Of two columns of one name the first is read.
  EXPECT_EQ(Value(db, "SELECT 1 AS X, 2 AS x", "X"), "1");
}

TEST_F(DbTest, BlobsAndParametersAreNotImplemented) {
  OpenOwnFile();
  TQuery q(&db);
  EXPECT_FALSE(q.SetFileToBlob("SELECT * FROM M_USER", "PASS_WD", "x.bin"));
  EXPECT_EQ(q.GetLastError(), "THIS METHOD IS NOT IMPLEMENTED IN TDATABASECIPHER CLASS");
  EXPECT_FALSE(q.GetFileFromBlob("SELECT * FORM nothing", "F", "x.bin"));
  EXPECT_EQ(q.GetLastError(), "THIS METHOD IS NOT IMPLEMENTED IN TDATABASECIPHER CLASS");
  std::string error = "x", value;
  EXPECT_FALSE(q.ParamAppend("P", mirelo::PARAM_IN, mirelo::TYPE_VARCHAR2, "v", error));
  EXPECT_EQ(error, "");
  EXPECT_FALSE(q.ParamGetRemove("P", mirelo::TYPE_NUMBER, value, error));
  EXPECT_TRUE(q.ParamRemove());
  EXPECT_EQ(db.Library().Bind<TdlinkParamIsErr>("dlinkParamIsErr")(-1), 0);
}

TEST(DbClient, AnswersDefaultsWithoutTheLibrary) {
  TDatabase missing;
  missing.OpenDll(mirelo::test::TestBinDir() + "no-such-dbbridge.so");
  EXPECT_EQ(missing.OpenDatabase("MIRELO.DAT", "MIRELO", "x"), "初期化に必要なファイル dbbridge.so が見つかりません。");
  EXPECT_EQ(missing.OpenDatabase("MIRELO.DAT"), "初期化に必要なファイル dbbridge.so が見つかりません。");
  EXPECT_FALSE(missing.BeginTrans());
  EXPECT_FALSE(missing.CompactDatabase("a", "b", "c"));
  TQuery q(&missing);
  EXPECT_FALSE(q.OpenRecordSet("SELECT 1 AS V"));
  EXPECT_FALSE(q.IsEOF());  // no loop would start: OpenRecordSet said false
  EXPECT_EQ(q.Fetch("V"), "");
  EXPECT_EQ(q.GetLastError(), "");
  TQuery none(nullptr);
  EXPECT_FALSE(none.ExecuteSQL("SELECT 1"));

  TDatabase wrong;  // a library without the entry points
  wrong.OpenDll(mirelo::test::TestBinDir() + "valstore.so");
  EXPECT_EQ(wrong.OpenDatabase("MIRELO.DAT", "MIRELO", "x"), "dbbridge.so 内に処理に必要な関数が見つかりません。");
  EXPECT_EQ(wrong.GetLastError(), "dbbridge.so 内に処理に必要な関数が見つかりません。");
}

TEST(DbClient, LibraryCarriesItsVersionRecord) {
  for (const std::string& folder : {mirelo::test::TestBinDir(), mirelo::test::BinDir()}) {
    auto block = mirelo::qmxres::ReadFromFile(folder + "dbbridge.so");
    ASSERT_TRUE(block) << folder;
    EXPECT_EQ(block->Version("FileDescription"), "DLL for mdb");
    EXPECT_EQ(block->Version("FileVersion"), "1.06.11.02");
    EXPECT_EQ(block->Version("InternalName"), "dbbridge");
    EXPECT_EQ(block->Version("OriginalFilename"), "dbbridge.so");
  }
}

// The engine takes an empty file, or any database with the same key, for a
// database: only a file with the system's tables is opened.
TEST_F(DbTest, EmptyAndForeignFilesAreNotOpened) {
  std::string error;
  file = mirelo::test::MakeDataFile(FolderName(), {"DROP TABLE T_MNFDATA;"}, &error);
  ASSERT_FALSE(file.empty()) << error;
  const std::string path = mirelo::test::TestBinDir() + file;
  EXPECT_EQ(db.OpenDatabase(file),
            "データファイル " + path + " はこのシステムのデータファイルではありません (表 T_MNFDATA がありません)。");
  mirelo::test::WriteFileBytes(path, "");
  EXPECT_EQ(db.OpenDatabase(file), "データファイル " + path + " は空です。");
  EXPECT_EQ(mirelo::test::ReadFileBytes(path), "");
  TQuery q(&db);
  EXPECT_FALSE(q.OpenRecordSet("SELECT 1 AS V"));
}
