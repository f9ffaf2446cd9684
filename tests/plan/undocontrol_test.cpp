// The undo history on real snapshot files: five changes undone and redone
// state by state, a damaged or missing snapshot and a snapshot that cannot
// be written, and a clean-up that takes only the history's own files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <functional>

#include "planprint.h"
#include "processes.h"
#include "testsupport.h"
#include "model/undocontrol.h"

namespace mirelo {
namespace {

using test::Dec;
using test::JobLines;

// label, ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, STS_FG, RES_ID, DN_FG, ST_TM, ED_TM, LNK_ID, MNF_TM, MNF_CT
const test::JobRow kPlan[] = {
    {"a1", "O1", "D1", 1, 10, 0, 0, "M1", 0, Dec(14, 8), Dec(14, 10), "L1", 30, 4},
    {"a2", "O1", "D1", 1, 20, 0, 0, "M1", 0, Dec(14, 10), Dec(14, 12), "L2", 10, 3},
    {"a3", "O1", "D1", 1, 30, 0, 0, "", 0, {}, {}, "L3", 5, 2},
    {"b1", "O2", "D1", 1, 10, 0, 0, "M2", 0, Dec(14, 8), Dec(14, 9), "L4", 40, 3},
};

struct State {
  std::vector<std::string> lines;
  std::string chains;
  bool operator==(const State&) const = default;
};

State StateOf(const TLinkNodeManager& set) { return {JobLines(set), test::Chains(set)}; }

void PrintTo(const State& s, std::ostream* os) {
  for (const auto& line : s.lines) *os << line << "\n";
  *os << s.chains;
}

class Undo : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::FreshFolder(std::string("undo-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    for (const auto& row : kPlan) {
      auto job = test::MakeJob(row);
      ASSERT_TRUE(set.Add(job));
    }
    set.Rebuild();
  }

  TLinkNode* J(const char* label) { return set.FindBySpcId(label); }

  // Five changes of the kinds the board makes, each followed by Rebuild.
  std::vector<std::function<void()>> Changes() {
    return {
        [this] {  // a move to another resource and time
          J("a3")->RES_ID = "M2";
          J("a3")->ST_TM = Dec(14, 9);
          J("a3")->ED_TM = Dec(14, 11);
        },
        [this] { J("a2")->REMARK = "急ぎ, \"再確認\"\r\n担当: 〜15時"; },
        [this] {  // a split: a new part of a step
          auto part = test::MakeJob({"a4", "O1", "D1", 1, 20, 1, 0, "M2", 1, Dec(14, 22), Dec(15, 1), "L5", 10, 1});
          ASSERT_TRUE(set.Add(part));
        },
        [this] {  // a lot gone
          set.UnlinkAll();
          auto gone = set.Remove(J("b1"));
          ASSERT_NE(gone, nullptr);
        },
        [this] {
          J("a1")->STS_FG = STS_FINISHED;
          J("a2")->SC_FG.SetBit(SC_FIXED);
        },
    };
  }

  std::string root;
  TLinkNodeManager set;
};

TEST_F(Undo, FiveSnapshotsUndoneAndRedoneGiveBackEachState) {
  TUndoControl undo;
  ASSERT_TRUE(undo.SetDirectory(root + "plugins/20planner")) << undo.LastError();
  EXPECT_EQ(undo.Directory(), root + "plugins/20planner/");
  ASSERT_TRUE(undo.Reset(set)) << undo.LastError();
  EXPECT_FALSE(undo.CanUndo());
  EXPECT_FALSE(undo.CanRedo());
  EXPECT_EQ(test::ListFolder(undo.Directory()), std::vector<std::string>{"0.txt"});

  std::vector<State> states = {StateOf(set)};
  for (auto& change : Changes()) {
    change();
    set.Rebuild();
    ASSERT_TRUE(undo.Push(set)) << undo.LastError();
    states.push_back(StateOf(set));
  }
  ASSERT_EQ(undo.Index(), 5);
  ASSERT_EQ(undo.Top(), 5);

  for (int64_t i = 4; i >= 0; --i) {
    ASSERT_TRUE(undo.Undo(set)) << undo.LastError();
    EXPECT_EQ(undo.Index(), i);
    EXPECT_EQ(StateOf(set), states[static_cast<size_t>(i)]) << "after undo to " << i;
  }
  // Nothing left to undo: no file is read, so even a missing one is no error.
  const std::string base = test::ReadFileBytes(undo.FileName(0));
  std::remove(undo.FileName(0).c_str());
  EXPECT_FALSE(undo.Undo(set));
  EXPECT_EQ(undo.LastError(), "");
  EXPECT_EQ(undo.Index(), 0);
  test::WriteFileBytes(undo.FileName(0), base);

  for (int64_t i = 1; i <= 5; ++i) {
    ASSERT_TRUE(undo.Redo(set)) << undo.LastError();
    EXPECT_EQ(StateOf(set), states[static_cast<size_t>(i)]) << "after redo to " << i;
  }
  EXPECT_FALSE(undo.CanRedo());
  EXPECT_FALSE(undo.Redo(set));
  EXPECT_EQ(undo.Index(), 5);

  // A change after two undos drops the redo states.
  ASSERT_TRUE(undo.Undo(set));
  ASSERT_TRUE(undo.Undo(set));
  J("a2")->REMARK = "after undo";
  ASSERT_TRUE(undo.Push(set));
  EXPECT_EQ(undo.Index(), 4);
  EXPECT_EQ(undo.Top(), 4);
  EXPECT_FALSE(undo.CanRedo());
  TLinkNodeManager latest;
  std::string error;
  ASSERT_TRUE(TUndoControl::LoadSnapshot(undo.Directory(), 4, latest, error)) << error;
  EXPECT_EQ(JobLines(latest), JobLines(set)) << "the snapshots from 0 on build up the newest state";
}

TEST_F(Undo, DamagedOrMissingSnapshotLeavesPlanAndIndex) {
  TUndoControl undo;
  ASSERT_TRUE(undo.SetDirectory(root + "planner"));
  ASSERT_TRUE(undo.Reset(set));
  auto changes = Changes();
  for (size_t i = 0; i < 3; ++i) {
    changes[i]();
    set.Rebuild();
    ASSERT_TRUE(undo.Push(set));
  }
  const State now = StateOf(set);
  const auto addresses = test::Addresses(set);
  // Undo from snapshot 3 reads snapshot 3: what changed to make it.
  const std::string good = test::ReadFileBytes(undo.FileName(3));

  for (const std::string& bad : {good.substr(0, good.size() / 2), good.substr(0, 8) + std::string(40, 'x')}) {
    test::WriteFileBytes(undo.FileName(3), bad);
    EXPECT_FALSE(undo.Undo(set));
    EXPECT_NE(undo.LastError().find("3.txt"), std::string::npos) << undo.LastError();
    EXPECT_EQ(undo.Index(), 3);
    EXPECT_EQ(test::Addresses(set), addresses);
    EXPECT_EQ(StateOf(set), now);
  }

  std::remove(undo.FileName(3).c_str());
  EXPECT_FALSE(undo.Undo(set));
  EXPECT_EQ(undo.Index(), 3);
  EXPECT_EQ(StateOf(set), now);

  // Another snapshot in its place is refused, even where its lines match.
  test::WriteFileBytes(undo.FileName(3), test::ReadFileBytes(undo.FileName(2)));
  EXPECT_FALSE(undo.Undo(set));
  EXPECT_EQ(StateOf(set), now);

  // Once the file is whole again, undo goes on from where it stood.
  test::WriteFileBytes(undo.FileName(3), good);
  ASSERT_TRUE(undo.Undo(set)) << undo.LastError();
  EXPECT_EQ(undo.Index(), 2);
  EXPECT_TRUE(undo.Redo(set));
  EXPECT_EQ(StateOf(set), now);
}

TEST_F(Undo, SnapshotThatCannotBeWrittenMovesNothing) {
  TUndoControl undo;
  EXPECT_FALSE(undo.Reset(set));  // no folder yet: nothing is written anywhere
  EXPECT_FALSE(undo.LastError().empty());

  ASSERT_TRUE(undo.SetDirectory(root + "planner"));
  ASSERT_TRUE(undo.Reset(set));
  Changes()[0]();
  ASSERT_TRUE(undo.Push(set));
  ASSERT_TRUE(undo.Undo(set));

  // A folder in the way of snapshot 1: the write fails after the temporary
  // file was made, which is then gone again.
  std::remove(undo.FileName(1).c_str());
  ASSERT_EQ(mkdir(undo.FileName(1).c_str(), 0700), 0);
  Changes()[1]();
  EXPECT_FALSE(undo.Push(set));
  EXPECT_FALSE(undo.LastError().empty());
  EXPECT_EQ(undo.Index(), 0);
  EXPECT_EQ(undo.Top(), 0);  // the redo state no longer follows from the plan
  EXPECT_EQ(test::ListFolder(undo.Directory()), (std::vector<std::string>{"0.txt", "1.txt"}));

  // A restart whose snapshot 0 fails says so, and the history still steps
  // back to it once a later snapshot was written: it holds what changed.
  ASSERT_EQ(rmdir(undo.FileName(1).c_str()), 0);
  std::remove(undo.FileName(0).c_str());
  ASSERT_EQ(mkdir(undo.FileName(0).c_str(), 0700), 0);
  EXPECT_FALSE(undo.Reset(set));
  const State loaded = StateOf(set);
  Changes()[2]();
  set.Rebuild();
  ASSERT_TRUE(undo.Push(set));
  const State now = StateOf(set);
  ASSERT_TRUE(undo.Undo(set)) << undo.LastError();
  EXPECT_EQ(undo.Index(), 0);
  EXPECT_EQ(StateOf(set), loaded);
  ASSERT_TRUE(undo.Redo(set)) << undo.LastError();
  EXPECT_EQ(StateOf(set), now);
}

TEST_F(Undo, CleanUpDeletesOnlyItsOwnFiles) {
  const std::string shared = root + "shared/";
  const std::string own = root + "own/";
  {
    TUndoControl undo;
    ASSERT_TRUE(undo.SetDirectory(shared));
    test::WriteFileBytes(shared + "notes.txt", "keep");
    test::WriteFileBytes(shared + "9.txt", "another history");
    ASSERT_TRUE(undo.Reset(set));
    ASSERT_TRUE(undo.Push(set));

    TUndoControl second;
    ASSERT_TRUE(second.SetDirectory(own));
    ASSERT_TRUE(second.Reset(set));
    ASSERT_TRUE(second.Push(set));
    ASSERT_TRUE(second.Undo(set));
    ASSERT_TRUE(second.Push(set));
  }
  EXPECT_EQ(test::ListFolder(shared), (std::vector<std::string>{"9.txt", "notes.txt"}));
  struct stat st {};
  EXPECT_NE(stat(own.c_str(), &st), 0) << "a folder left empty is removed";
}

// A board killed while it wrote a snapshot left its temporary copy; the next
// board that takes the folder removes it, but not a live writer's.
TEST_F(Undo, ANewHistoryRemovesTheCopiesOfAKilledWriter) {
  const std::string folder = root + "killed/";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  test::LiveChild live;
  const std::string stale = ".3.txt." + std::to_string(test::DeadPid()) + ".k1LLed";
  const std::string writing = ".3.txt." + std::to_string(live.Pid()) + ".wr1tes";
  test::WriteFileBytes(folder + stale, "half a snapshot");
  test::WriteFileBytes(folder + writing, "half a snapshot");
  TUndoControl undo;
  ASSERT_TRUE(undo.SetDirectory(folder));
  EXPECT_EQ(test::ListFolder(folder), std::vector<std::string>{writing});
}

}  // namespace
}  // namespace mirelo
