// Job numbers drawn from the seed row of a real data file (made by mkdata,
// through the real dbbridge.so): the counter's steps, the year change on an
// injected clock, failures that hand out nothing, and two modules (this
// program and the test plug-in) drawing from one file.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/database.h"
#include "datafile.h"
#include "model/jobidgenerator.h"
#include "core/query.h"
#include "core/sqlhelpers.h"
#include "testplug.h"
#include "core/textformat.h"

using mirelo::TDateTimeEx;
using mirelo::TJobIDResult;
using mirelo::TQuery;

namespace {

constexpr char kCannotDraw[] = "作業番号を採番できません。";

TDateTimeEx At(int y, int mo, int d, int h = 8, int mi = 30, int s = 7) {
  return TDateTimeEx::FromParts(y, mo, d, h, mi, s);
}

class JobIds : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(db.Library().IsOpen()) << db.Library().Error(); }
  void TearDown() override { db.ForceCloseDatabase(); }

  // Makes and opens t/<suite>-<test><suffix>/MIRELO.DAT with the extra SQL.
  void Open(const std::vector<std::string>& extraSql = {}, const std::string& suffix = "") {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string error;
    std::string file = mirelo::test::MakeDataFile(
        std::string(info->test_suite_name()) + "-" + info->name() + suffix, extraSql, &error);
    ASSERT_FALSE(file.empty()) << error;
    ASSERT_EQ(db.OpenDatabase(file), "");
  }

  std::string Exec(const std::string& sql) {
    TQuery q(&db);
    return q.ExecuteSQL(sql) ? std::string() : q.GetLastError();
  }

  // The seed row's columns joined by '|'; "" without the row.
  std::string Seed(const std::vector<std::string>& columns = {"REC_CT", "REMARK"}) {
    TQuery q(&db);
    if (!q.OpenRecordSet("SELECT * FROM M_SYSTEM WHERE SYS_ID = 'MRL_NUMBER_SEED'"))
      return "ERROR " + q.GetLastError();
    if (q.IsEOF()) return "";
    std::string row;
    for (size_t i = 0; i < columns.size(); ++i) row += (i ? "|" : "") + q.Fetch(columns[i]);
    return row;
  }

  // Draws a number that must come; its text.
  std::string Draw() {
    TJobIDResult drawn = generator.GetID(db);
    EXPECT_TRUE(drawn.Ok()) << drawn.error;
    EXPECT_EQ(drawn.error, "");
    return drawn.id;
  }

  mirelo::TDatabase db;
  mirelo::TFixedClock clock{At(2026, 12, 14)};
  mirelo::TJobIDGenerator generator{clock};
};

}  // namespace

TEST_F(JobIds, SeededFileStartsAtAAAAAndStampsTheRow) {
  Open();
  EXPECT_EQ(Seed(), "00|ZZZ");  // as mkdata writes it
  EXPECT_EQ(Draw(), "26-AAAA");
  EXPECT_EQ(Seed({"REC_TP", "REC_CT", "REMARK", "UD_DT", "UD_MOD", "UD_FNC"}),
            "SYSTEM|26|AAAA|2026/12/14 08:30:07|jobid_test::pclasses|TJobIDGenerator::GetID");
  EXPECT_EQ(Draw(), "26-AAAB");
  EXPECT_EQ(Seed(), "26|AAAB");
}

TEST_F(JobIds, MissingRowIsCreatedOnFirstUse) {
  Open({"DELETE FROM M_SYSTEM WHERE SYS_ID = 'MRL_NUMBER_SEED';"});
  ASSERT_EQ(Seed(), "");
  EXPECT_EQ(Draw(), "26-AAAA");
  EXPECT_EQ(Seed({"REC_TP", "REC_CT", "REMARK", "CR_DT", "UD_FNC"}),
            "SYSTEM|26|AAAA|2026/12/14 08:30:07|TJobIDGenerator::GetID");
  EXPECT_EQ(Draw(), "26-AAAB");
}

TEST_F(JobIds, CounterStepsAndYearChange) {
  Open();
  struct Case {
    const char* recCt;
    const char* remark;  // "" is stored as NULL
    int year;            // of the clock
    const char* id;      // the stored row is then its two parts
  };
  const Case cases[] = {
      {"26", "AAAA", 2026, "26-AAAB"},
      {"26", "AAAZ", 2026, "26-AABA"},
      {"26", "AZZZ", 2026, "26-BAAA"},
      {"26", "AZAA", 2026, "26-AZAB"},
      {"26", "ZZZZ", 2026, "26-AAAAA"},  // a fifth letter after the last four-letter number
      {"26", "AZZZZ", 2026, "26-BAAAA"},
      {"26", "", 2026, "26-A"},
      {"06", "KQXZ", 2007, "07-AAAA"},   // a new year restarts the counter
      {"25", "ZZZZZ", 2026, "26-AAAA"},  // also from a longer counter
      {"27", "AAAC", 2026, "27-AAAD"},   // a clock behind the stored year keeps it
      {"99", "ZZZY", 2001, "99-ZZZZ"},   // and so does the turn of the century
      {"00", "ZZZ", 2000, "00-AAAA"},    // the seed gives AAAA in any year
      {"00", "ZZZ", 2026, "26-AAAA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.recCt) + "-" + c.remark + " in " + std::to_string(c.year));
    ASSERT_EQ(Exec(mirelo::Format("UPDATE M_SYSTEM SET REC_CT = %s, REMARK = %s WHERE SYS_ID = 'MRL_NUMBER_SEED'",
                                  {mirelo::QuoteSql(c.recCt), mirelo::QuoteSql(c.remark)})),
              "");
    clock.Set(At(c.year, 1, 1, 0, 0, 0));
    std::string id = Draw();
    EXPECT_EQ(id, c.id);
    std::string row = id;
    row[2] = '|';
    EXPECT_EQ(Seed(), row);
  }
}

// Each obstacle makes one step of a draw fail. The draw must give no number,
// leave no transaction open and the row as it was, so that once the obstacle
// is gone the next draw still starts at AAAA: nothing was handed out twice.
TEST_F(JobIds, FailuresHandOutNothing) {
  struct Case {
    const char* name;
    std::vector<std::string> setup;
    const char* atOpen;  // run once the file is open ("" for none): a file without the table is not opened
    const char* reason;  // a part of the error text
    const char* cleanup;
    const char* rowAfter;
  };
  const Case cases[] = {
      {"update",
       {"CREATE TRIGGER SEED_LOCK BEFORE UPDATE ON M_SYSTEM BEGIN SELECT RAISE(ABORT, 'seed locked'); END;"},
       "",
       "seed locked",
       "DROP TRIGGER SEED_LOCK",
       "00|ZZZ"},
      {"commit",  // the update runs, the commit is refused by a deferred key
       {"CREATE TABLE SEED_PARENT (K TEXT PRIMARY KEY);"
        "CREATE TABLE SEED_CHILD (K TEXT REFERENCES SEED_PARENT (K) DEFERRABLE INITIALLY DEFERRED);"
        "CREATE TRIGGER SEED_ORPHAN AFTER UPDATE ON M_SYSTEM BEGIN INSERT INTO SEED_CHILD VALUES ('none'); END;"},
       "",
       "採番を確定できませんでした。",
       "DROP TRIGGER SEED_ORPHAN",
       "00|ZZZ"},
      {"insert",
       {"DELETE FROM M_SYSTEM WHERE SYS_ID = 'MRL_NUMBER_SEED';"
        "CREATE TRIGGER SEED_LOCK BEFORE INSERT ON M_SYSTEM BEGIN SELECT RAISE(ABORT, 'seed locked'); END;"},
       "",
       "採番行 MRL_NUMBER_SEED がなく、作成もできませんでした。\n\nデータの制約に合わないため、変更できませんでした。(seed "
       "locked)",
       "DROP TRIGGER SEED_LOCK",
       ""},
      {"select",
       {},
       "ALTER TABLE M_SYSTEM RENAME TO M_SYSTEM_AWAY",
       "M_SYSTEM",
       "ALTER TABLE M_SYSTEM_AWAY RENAME TO M_SYSTEM",
       "00|ZZZ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db.ForceCloseDatabase();
    Open(c.setup, std::string("-") + c.name);
    if (*c.atOpen) ASSERT_EQ(Exec(c.atOpen), "");
    TJobIDResult drawn = generator.GetID(db);
    EXPECT_FALSE(drawn.Ok());
    EXPECT_EQ(drawn.id, "");
    EXPECT_EQ(drawn.error.rfind(kCannotDraw, 0), 0u) << drawn.error;
    EXPECT_NE(drawn.error.find(c.reason), std::string::npos) << drawn.error;
    EXPECT_FALSE(db.CommitTrans());  // nothing left open
    ASSERT_EQ(Exec(c.cleanup), "");
    EXPECT_EQ(Seed(), c.rowAfter);
    EXPECT_EQ(Draw(), "26-AAAA");
  }
}

// Several numbers in one draw are the numbers single draws give, over a
// year change and a longer counter alike; a failing draw gives none.
TEST_F(JobIds, SeveralNumbersAtOnceAreTheNumbersOfSingleDraws) {
  Open();
  ASSERT_EQ(Exec("UPDATE M_SYSTEM SET REC_CT = '25', REMARK = 'ZZZX' WHERE SYS_ID = 'MRL_NUMBER_SEED'"), "");
  mirelo::TJobIDsResult three = generator.GetIDs(db, 3);
  EXPECT_EQ(three.error, "");
  EXPECT_EQ(three.ids, (std::vector<std::string>{"26-AAAA", "26-AAAB", "26-AAAC"}));
  EXPECT_EQ(Seed(), "26|AAAC");
  ASSERT_EQ(Exec("UPDATE M_SYSTEM SET REMARK = 'ZZZY' WHERE SYS_ID = 'MRL_NUMBER_SEED'"), "");
  EXPECT_EQ(generator.GetIDs(db, 3).ids, (std::vector<std::string>{"26-ZZZZ", "26-AAAAA", "26-AAAAB"}));
  EXPECT_EQ(Seed(), "26|AAAAB");
  EXPECT_EQ(Draw(), "26-AAAAC");
  mirelo::TJobIDsResult none = generator.GetIDs(db, 0);
  EXPECT_FALSE(none.Ok());
  EXPECT_EQ(none.error.rfind(kCannotDraw, 0), 0u);
  ASSERT_EQ(Exec("CREATE TRIGGER SEED_LOCK BEFORE UPDATE ON M_SYSTEM BEGIN SELECT RAISE(ABORT, 'seed locked'); END;"),
            "");
  mirelo::TJobIDsResult locked = generator.GetIDs(db, 2);
  EXPECT_TRUE(locked.ids.empty());
  EXPECT_NE(locked.error.find("seed locked"), std::string::npos) << locked.error;
  EXPECT_EQ(Seed(), "26|AAAAC");
}

TEST_F(JobIds, NoTransactionNoDraw) {
  db.ForceCloseDatabase();  // no connection: the transaction cannot begin
  TJobIDResult drawn = generator.GetID(db);
  EXPECT_FALSE(drawn.Ok());
  EXPECT_EQ(drawn.error.rfind(kCannotDraw, 0), 0u) << drawn.error;
  EXPECT_NE(drawn.error.find("トランザクションを開始できませんでした。"), std::string::npos) << drawn.error;
}

TEST_F(JobIds, TwoModulesNeverDrawTheSameNumber) {
  Open();
  mirelo::test::TestPlug plug;
  ASSERT_TRUE(plug.Loaded());
  auto plugClock = [&](TDateTimeEx t) { plug.Call("jobid.clock", std::to_string(t.Ms())); };
  auto plugDraw = [&] {
    std::string text;
    EXPECT_EQ(plug.Call("jobid.get", "", "", &text), 1) << text;
    return text;
  };

  plugClock(At(2026, 12, 14, 9, 0, 0));
  std::vector<std::string> drawn;
  for (int i = 0; i < 60; ++i) {
    drawn.push_back(Draw());
    drawn.push_back(plugDraw());
  }
  EXPECT_EQ(std::set<std::string>(drawn.begin(), drawn.end()).size(), drawn.size());
  EXPECT_EQ(drawn[0], "26-AAAA");
  EXPECT_EQ(drawn[1], "26-AAAB");
  EXPECT_EQ(drawn[26], "26-AABA");
  EXPECT_EQ(drawn.back(), "26-AAEP");
  EXPECT_EQ(Seed({"REC_CT", "REMARK", "UD_MOD"}), "26|AAEP|testplug.qmx::pclasses");

  // The plug-in's clock is past new year, this program's not yet: the
  // counter restarts once, and both go on under the new year.
  clock.Set(At(2026, 12, 31, 23, 59, 59));
  plugClock(At(2027, 1, 1, 0, 0, 0));
  EXPECT_EQ(plugDraw(), "27-AAAA");
  EXPECT_EQ(Draw(), "27-AAAB");
  EXPECT_EQ(plugDraw(), "27-AAAC");
  EXPECT_EQ(Seed(), "27|AAAC");
}
