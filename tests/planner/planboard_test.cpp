// The board's operations on a real data file: a reload reads everything or
// leaves the board as it was and marks it not loaded, a save writes the
// plan only after a change, undo keeps the selected job by its SPC_ID.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>

#include "board/planboard.h"
#include "dbtest.h"
#include "jobprint.h"
#include "model/databasedata.h"
#include "processes.h"
#include "smallshop.h"
#include "testsupport.h"

namespace mirelo {
namespace {

using test::Dec;
using test::Exec;
using test::Value;

class PlanBoard : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    OpenOwnFile({test::kSmallShop});
    board.ReadSettings([](const std::string&) { return std::string(); });
    std::string error;
    ASSERT_TRUE(board.OpenUndoFolder({test::TestBinDir() + "t/" + FolderName() + "/undo"}, error)) << error;
  }
  std::string FileBytes() { return test::ReadFileBytes(test::TestBinDir() + file); }
  // Places a job by hand, as a hand operation would, and takes a snapshot.
  void Place(const char* spcId, TDateTimeEx start, TDateTimeEx end) { Place(board, spcId, start, end); }
  void Place(TPlanBoard& on, const char* spcId, TDateTimeEx start, TDateTimeEx end) {
    TLinkNode* job = on.Data().LinkNodeManager.FindBySpcId(spcId);
    ASSERT_NE(job, nullptr) << spcId;
    job->RES_ID = "M1";
    job->ST_TM = start;
    job->ED_TM = end;
    on.Data().LinkNodeManager.Rebuild();
    on.MarkChanged();
    std::string error;
    ASSERT_TRUE(on.PushUndo(error)) << error;
  }

  TFixedClock clock{Dec(14, 10)};
  TPlanBoard board{clock};
};

TEST_F(PlanBoard, AReloadReadsEverythingAndRestartsTheHistory) {
  EXPECT_FALSE(board.Loaded());
  const TReloadOutcome outcome = board.Reload(db);
  ASSERT_TRUE(outcome.loaded) << outcome.error;
  EXPECT_EQ(outcome.snapshotError, "");
  EXPECT_TRUE(board.Loaded());
  std::vector<std::string> rows;
  board.Data().GetResourceList(rows);
  EXPECT_EQ(rows, (std::vector<std::string>{"M1", "M2", "S1"}));
  EXPECT_EQ(board.Data().LinkNodeManager.Count(), 11u);
  EXPECT_EQ(board.Data().Orders().Count(), 2u);
  EXPECT_EQ(board.Data().FirstDay(), Dec(14).DayNumber() - 180);
  EXPECT_EQ(board.Data().LastDay(), Dec(14).DayNumber() + 365);
  EXPECT_FALSE(board.UndoControl().CanUndo());
  EXPECT_TRUE(std::filesystem::exists(board.UndoControl().FileName(0)));
  EXPECT_EQ(board.UndoControl().Directory(), board.UndoFolder().Path());
}

// One table at a time made unreadable: the read that needs it fails, the
// board keeps what it showed and its history, counts as not loaded, saves
// nothing, and a later reload recovers.
TEST_F(PlanBoard, AFailedReadLeavesTheBoardAndTheFileAsTheyWere) {
  const char* tables[] = {"M_RESOURCE", "M_RESGROUP", "T_ORDER", "T_ODRDETAIL", "M_CALENDAR", "M_RESFRAME", "T_MNFINFO"};
  for (const char* table : tables) {
    SCOPED_TRACE(table);
    ASSERT_TRUE(board.Reload(db).loaded);
    Place("26-A01", Dec(14, 13), Dec(14, 15));
    const TDatabaseData* shown = &board.Data();
    ASSERT_EQ(Exec(db, std::string("ALTER TABLE ") + table + " RENAME TO GONE"), "");
    const std::string before = FileBytes();

    const TReloadOutcome outcome = board.Reload(db);
    EXPECT_FALSE(outcome.loaded);
    EXPECT_NE(outcome.error.find(table), std::string::npos) << outcome.error;
    EXPECT_FALSE(board.Loaded());
    EXPECT_EQ(&board.Data(), shown) << "the cache the board showed stays";
    EXPECT_EQ(board.Data().LinkNodeManager.FindBySpcId("26-A01")->RES_ID, "M1");
    EXPECT_EQ(board.UndoControl().Index(), 1) << "no restart of the history";
    std::string error;
    EXPECT_FALSE(board.Save(db, error)) << "nothing is saved from a board that is not loaded";
    EXPECT_TRUE(FileBytes() == before) << "the data file is untouched";

    ASSERT_EQ(Exec(db, std::string("ALTER TABLE GONE RENAME TO ") + table), "");
    const TReloadOutcome again = board.Reload(db);
    EXPECT_TRUE(again.loaded) << again.error;
    EXPECT_TRUE(board.Loaded());
    EXPECT_EQ(board.UndoControl().Index(), 0);
    EXPECT_EQ(board.Data().LinkNodeManager.FindBySpcId("26-A01")->RES_ID, "") << "the stored plan again";
  }
}

TEST_F(PlanBoard, ASaveWritesThePlanOnlyAfterAChange) {
  ASSERT_TRUE(board.Reload(db).loaded);
  std::string error;
  const std::string before = FileBytes();
  EXPECT_FALSE(board.Save(db, error));
  EXPECT_EQ(error, "");
  EXPECT_TRUE(FileBytes() == before) << "no change, no save";

  Place("26-A01", Dec(14, 13), Dec(14, 15));
  ASSERT_TRUE(board.Save(db, error)) << error;
  EXPECT_EQ(Value(db, "SELECT RES_ID || ' ' || ST_TM || ' ' || ED_TM AS V FROM T_MNFINFO WHERE SPC_ID = '26-A01'"),
            "M1 202612141300 202612141500");
  EXPECT_EQ(Value(db, "SELECT COUNT(*) AS V FROM T_MNFINFO"), "11");
  EXPECT_EQ(Value(db, "SELECT UD_DT AS V FROM T_MNFINFO WHERE SPC_ID = '26-A01'"), "2026/12/14 10:00:00")
      << "audit times from the board's clock";
}

// The save in a child under a file size limit, as on a full disk: the open
// and the reads work, the save (every job with a remark of 1,000
// characters) cannot be written. Nothing of it reaches the data file, the
// save names the full disk, and the same child without the limit saves.
TEST(PlanBoardOnAFullDisk, ASaveLeavesTheFileAsItWasAndSaysWhy) {
  const std::string diskFull = "ディスクの空きが足りないため、データファイルに書き込めません。空き容量を確かめてください。";
  struct Case {
    const char* name;
    std::string jobs;  // SQL after the small shop
    bool journalFull;  // else the data file cannot grow
  };
  const Case cases[] = {
      // The journal must hold every page of the 2,000 jobs the save
      // rewrites before the data file is written at all.
      {"the journal cannot grow",
       "INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID, "
       "REMARK) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) SELECT 'O2', 'D1', "
       "10 + i, 10, 0, printf('26-B%04d', i), printf('26-B%04d', i), 1, 30, 'G1', hex(randomblob(100)) FROM n;",
       true},
      // The commit fails on the pages past the end of the file. The engine's
      // rollback puts back the pages it had written before, encrypted anew:
      // their rows are compared, not their bytes.
      {"the data file cannot grow", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = std::string("PlanBoardOnAFullDisk-") + (c.journalFull ? "journal" : "growth");
    std::string error;
    const std::string file = test::MakeDataFile(name, {test::kSmallShop, c.jobs}, &error);
    ASSERT_FALSE(file.empty()) << error;
    const std::string path = test::TestBinDir() + file;
    const std::string before = test::ReadFileBytes(path);
    const std::string rows = "SELECT SPC_ID, REMARK, UD_DT FROM T_MNFINFO ORDER BY SPC_ID";
    const std::vector<std::string> columns = {"SPC_ID", "REMARK", "UD_DT"};
    TDatabase db;
    ASSERT_EQ(db.OpenDatabase(file), "");
    const std::vector<std::string> plan = test::Rows(db, rows, columns);
    db.ForceCloseDatabase();

    std::string output;
    const long limit = c.journalFull ? 64 * 1024 : static_cast<long>(before.size()) + 8 * 1024;
    int status = test::RunWithFileLimit("boardsaver", {file}, limit, &output);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_EQ(output.rfind("error " + diskFull + "(", 0), 0u) << output;
    if (c.journalFull) {
      EXPECT_TRUE(test::ReadFileBytes(path) == before) << "a byte of the data file changed";
    }
    ASSERT_EQ(db.OpenDatabase(file), "");
    EXPECT_EQ(test::Rows(db, rows, columns), plan);
    db.ForceCloseDatabase();

    status = test::RunWithFileLimit("boardsaver", {file}, 1L << 40, &output);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(output, "saved\n");
    ASSERT_EQ(db.OpenDatabase(file), "");
    EXPECT_EQ(Value(db, "SELECT COUNT(*) AS V FROM T_MNFINFO WHERE LENGTH(REMARK) = 1000"),
              std::to_string(plan.size()));
    db.ForceCloseDatabase();
  }
}

TEST_F(PlanBoard, UndoAndRedoKeepTheSelectedJobWhileItExists) {
  ASSERT_TRUE(board.Reload(db).loaded);
  Place("26-A01", Dec(14, 13), Dec(14, 15));
  // Snapshot 2 lacks 26-A09.
  TLinkNodeManager& jobs = board.Data().LinkNodeManager;
  TLinkNode* gone = jobs.FindBySpcId("26-A09");
  gone->UnlinkSequence();
  gone->UnlinkResource();
  std::unique_ptr<TLinkNode> removed = jobs.Remove(gone);
  ASSERT_NE(removed, nullptr);
  jobs.Rebuild();
  std::string error;
  ASSERT_TRUE(board.PushUndo(error)) << error;

  board.Params.SelectJob(jobs.FindBySpcId("26-A01"));
  EXPECT_EQ(board.ClearSelection(), "26-A01");
  EXPECT_EQ(board.Params.SelectedJob(), nullptr);
  ASSERT_TRUE(board.Undo(error)) << error;
  EXPECT_TRUE(board.Reselect("26-A01"));
  ASSERT_NE(board.Params.SelectedJob(), nullptr);
  EXPECT_EQ(board.Params.SelectedJob()->SPC_ID, "26-A01");
  EXPECT_EQ(board.Params.SelectedJob(), board.Data().LinkNodeManager.FindBySpcId("26-A01"))
      << "the job of the restored plan";
  EXPECT_EQ(board.Params.RelatedJobs().Count(), 3u) << "its lot";

  board.Params.SelectJob(board.Data().LinkNodeManager.FindBySpcId("26-A09"));
  const std::string selected = board.ClearSelection();
  ASSERT_TRUE(board.Redo(error)) << error;
  EXPECT_FALSE(board.Reselect(selected)) << "26-A09 is not in the later snapshot";
  EXPECT_EQ(board.Params.SelectedJob(), nullptr);

  // Back to the loaded plan: nothing left to undo.
  ASSERT_TRUE(board.Undo(error));
  ASSERT_TRUE(board.Undo(error));
  EXPECT_FALSE(board.UndoControl().CanUndo());
  EXPECT_FALSE(board.Undo(error));
  EXPECT_EQ(error, "");
}

TEST_F(PlanBoard, AutomaticAllocationRunsOnlyOnALoadedBoard) {
  TAllocOutcome outcome = board.AutoAllocate(nullptr);
  EXPECT_FALSE(outcome.completed);
  EXPECT_EQ(outcome.error, "");
  ASSERT_TRUE(board.Reload(db).loaded);
  outcome = board.AutoAllocate(nullptr);
  EXPECT_TRUE(outcome.completed);
  EXPECT_TRUE(outcome.report.Failures.empty());
  EXPECT_EQ(outcome.report.LotsPlaced, 4);
  for (const auto& [key, job] : board.Data().LinkNodeManager.Jobs()) EXPECT_FALSE(job->RES_ID.empty()) << key;
}

// A lot set to run forward that one run could not place (the board's span
// ends today) is saved unplaced but still forward, and the next run with a
// long enough span plans it forward: from its earliest start, not just in
// time before its due day.
TEST_F(PlanBoard, ALotThatCouldNotBePlacedKeepsItsForwardSetting) {
  ASSERT_EQ(Exec(db, "UPDATE T_MNFINFO SET SC_FG = 8 WHERE ODR_ID = 'O2'"), "");
  board.ReadSettings([](const std::string& key) { return key == "MRL_FOREDAYS" ? "0" : ""; });
  ASSERT_TRUE(board.Reload(db).loaded);
  const TAllocOutcome cut = board.AutoAllocate(nullptr);
  ASSERT_TRUE(cut.completed) << cut.error;
  bool failed = false;
  for (const TAllocFailure& f : cut.report.Failures) failed |= f.ODR_ID == "O2" && !f.FixedJob;
  ASSERT_TRUE(failed) << "the span of one day holds no room for O2";
  std::string error;
  ASSERT_TRUE(board.PushUndo(error)) << error;
  ASSERT_TRUE(board.Save(db, error)) << error;
  EXPECT_EQ(test::Rows(db, "SELECT SPC_ID, SC_FG, RES_ID FROM T_MNFINFO WHERE ODR_ID = 'O2' ORDER BY SPC_ID",
                       {"SPC_ID", "SC_FG", "RES_ID"}),
            (std::vector<std::string>{"26-A09|8|", "26-A10|8|", "26-A11|8|"}))
      << "unplaced, still forward";

  board.ReadSettings([](const std::string&) { return std::string(); });
  ASSERT_TRUE(board.Reload(db).loaded);
  ASSERT_TRUE(board.AutoAllocate(nullptr).completed);
  EXPECT_EQ(test::Show(board.Data().LinkNodeManager.FindBySpcId("26-A09")->ST_TM), "2026-12-16 08:00")
      << "forward from the earliest start of O2/D1, not before its due day the 28th";
}

TEST(AllocFailureMessage, CountsAndTheFirstLines) {
  TAllocReport report;
  EXPECT_TRUE(AllocFailureMessage(report).empty());
  report.Failures.push_back({true, "O1", "D1", 2, 20, 1, TAllocFailReason::NoOperatingTime});
  for (int cnt = 1; cnt <= 11; ++cnt) report.Failures.push_back({false, "O2", "D9", cnt, 10, 0, TAllocFailReason::NoMember});
  const TMessage lines = AllocFailureMessage(report, 10);
  std::vector<std::string> texts;
  for (const TMessageLine& line : lines) texts.push_back(line.Text);
  ASSERT_EQ(texts.size(), 16u);
  EXPECT_EQ(texts[0], "割付できなかった作業があります。");
  EXPECT_EQ(lines[0].Color, 0x0000FF);
  EXPECT_EQ(texts[2], "割付できなかったロット：11 件");
  EXPECT_EQ(texts[3], "時間を保てなかった固定作業：1 件");
  EXPECT_EQ(texts[5], "[O1]D1 ロット2 工程20-1（固定作業）：空いている稼働時間がありません。");
  EXPECT_EQ(texts[6], "[O2]D9 ロット1 工程10-0：割付できるリソースがありません。");
  EXPECT_EQ(texts[14], "[O2]D9 ロット9 工程10-0：割付できるリソースがありません。");
  EXPECT_EQ(texts[15], "ほか 2 件");
  EXPECT_EQ(lines[15].Color, 0xFF0000);
}

TEST_F(PlanBoard, TheHistoryFolderGoesWithTheBoard) {
  std::string folder;
  {
    TPlanBoard other(clock);
    other.ReadSettings([](const std::string&) { return std::string(); });
    std::string error;
    ASSERT_TRUE(other.OpenUndoFolder({"", test::TestBinDir() + "t/" + FolderName() + "/other"}, error)) << error;
    folder = other.UndoFolder().Path();
    ASSERT_TRUE(other.Reload(db).loaded);
    Place(other, "26-A01", Dec(14, 13), Dec(14, 15));
    EXPECT_TRUE(std::filesystem::exists(folder + "1.txt"));
  }
  EXPECT_FALSE(std::filesystem::exists(folder));
}

}  // namespace
}  // namespace mirelo
