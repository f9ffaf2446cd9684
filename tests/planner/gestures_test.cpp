// The planning board's mouse work without its widgets, on the small shop in
// a real data file (kMouseShop places some jobs): the hints as texts, the
// job, lane and split count under the pointer, panning and edge scrolling,
// the gestures as board operations (with job numbers from the data file),
// and the period-fix dialog's logic. Today is 2026-12-14 10:00; rows are
// 24 px high, M1's row first.
#include <gtest/gtest.h>

#include "board/boardgestures.h"
#include "board/jobinfotext.h"
#include "board/planboard.h"
#include "board/spanfixlogic.h"
#include "dbtest.h"
#include "jobprint.h"
#include "model/databasedata.h"
#include "smallshop.h"
#include "testsupport.h"

namespace mirelo {
namespace {

using test::Dec;

// Row height in pixels, passed to every pointer function; the y values in the tables below assume
// M1 fills 0-23, M2 24-47 and S1 48-71, so changing it moves every expected y.
constexpr int kRow = 24;

// Each test gets its own data file built from the small shop, the kMouseShop placements and the
// subclass's extra SQL, in that order. The board is reloaded from it only after settings and the
// undo folder are set up, so the loaded jobs reflect all three SQL parts.
class Gestures : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // More() comes last, so a subclass's updates apply on top of the kMouseShop placements.
    OpenOwnFile({test::kSmallShop, test::kMouseShop, More()});
    // Every setting the board asks for reads as an empty string.
    board.ReadSettings([](const std::string&) { return std::string(); });
    std::string error;
    // The undo folder lies under the test program folder, in a folder named per test; PushUndo and
    // Undo in the tests below work in it. An ASSERT failing here returns from SetUp, and gtest
    // then skips the test body.
    ASSERT_TRUE(board.OpenUndoFolder({test::TestBinDir() + "t/" + FolderName() + "/undo"}, error)) << error;
    const TReloadOutcome outcome = board.Reload(db);
    ASSERT_TRUE(outcome.loaded) << outcome.error;
  }
  // No extra SQL by default; subclasses override this to add or change rows before the load.
  virtual std::string More() const { return ""; }
  TDatabaseData& Data() { return board.Data(); }
  // An unknown id records a failure but still returns nullptr, and most callers dereference the
  // result, so tables may name only jobs of the data file.
  TLinkNode* Job(const char* spcId) {
    TLinkNode* job = Data().LinkNodeManager.FindBySpcId(spcId);
    EXPECT_NE(job, nullptr) << spcId;
    return job;
  }
  // Each job of the order line as "SPC_ID CNT_ID-MNF_ID-DTL_ID count RES_ID start-end DN_FG/SC_FG".
  std::vector<std::string> Jobs(const std::string& odrId, const std::string& drwId) {
    // Lines come in the job manager's iteration order, and tests index into this vector ([0],
    // [3]), so they rely on that order being stable. Example: "1-10-0 5x24 M2 2026-12-14
    // 22:00~00:00 1/4" is 5 pieces of 24 minutes, whose 120 minutes run from 22:00 to midnight.
    // The end is shown as time only (substr(11) drops the date), or "-" when empty.
    std::vector<std::string> out;
    for (const auto& [key, job] : Data().LinkNodeManager.Jobs())
      if (job->ODR_ID == odrId && job->DRW_ID == drwId)
        out.push_back(std::to_string(job->CNT_ID) + "-" + std::to_string(job->MNF_ID) + "-" +
                      std::to_string(job->DTL_ID) + " " + std::to_string(job->MNF_CT) + "x" +
                      std::to_string(job->MNF_TM) + " " + job->RES_ID + " " + test::Show(job->ST_TM) + "~" +
                      (job->ED_TM.IsEmpty() ? "-" : test::Show(job->ED_TM).substr(11)) + " " + std::to_string(job->DN_FG) + "/" +
                      std::to_string(job->SC_FG.Value()));
    return out;
  }

  // Declared before board, which is built from it, because members are constructed in declaration
  // order.
  TFixedClock clock{Dec(14, 10)};
  TPlanBoard board{clock};
};

// Turns each CRLF into "|" so a whole hint fits one literal. The search goes on at at+1 because
// the two characters became one: "a\r\nb" becomes "a|b".
std::string Lines(std::string text) {
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 1)) text.replace(at, 2, "|");
  return text;
}

size_t LineCount(const std::string& text) {
  // Counts CRLF breaks plus one, so empty text counts as one line and the blank line in "\r\n\r\n"
  // counts too.
  size_t n = 1;
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++n;
  return n;
}

// ---- Hints

TEST_F(Gestures, HintsAsTexts) {
  // Default labels give the bracketed captions in the expected texts below.
  const THintLabels labels;
  struct Row {
    const char* what;
    std::string text;
    size_t lines;
    const char* expected;
  };
  // Texts are built when the table is built, from the loaded plan. A nullptr expected text means
  // only the line count is checked; the merge hints are compared with the info text after the
  // loop.
  const Row rows[] = {
      {"move mode, day lane", JobInfoText(Data(), *Job("26-A05"), 0, labels), 13,
       "[受注番号] O1|[図面番号] D1|[製品名] 製品Ａ|[部品名] 部品Ａ１|[完了期限] 2026/12/22|[最早着手日] 2026/12/14|"
       "[数量] 5/10|[予定グループ] G2(メッキ)|[予定リソース] |[予定開始] |[予定終了] |[作業番号] 26-A05|[備考] "},
      {"with the attention mark", JobInfoText(Data(), *Job("26-A01"), 0, labels), 15,
       "[受注番号] O1|[図面番号] D1|[製品名] 製品Ａ|[部品名] 部品Ａ１|[完了期限] 2026/12/22|[最早着手日] 2026/12/14|"
       "[数量] 5/10|[予定グループ] G1(マシニング)|[予定リソース] M1|[予定開始] 12月14日 08:00|"
       "[予定終了] 12月14日 10:00|[作業番号] 26-A01|[備考] 面取り||[要注意] 治具確認"},
      {"night job over midnight", JobInfoText(Data(), *Job("26-A04"), 0, labels), 13,
       "[受注番号] O1|[図面番号] D1|[製品名] 製品Ａ|[部品名] 部品Ａ１|[完了期限] 2026/12/22|[最早着手日] 2026/12/14|"
       "[数量] 5/10|[予定グループ] G1(マシニング)|[予定リソース] M2|[予定開始] 12月14日 22:00|"
       "[予定終了] 12月15日 02:00|[作業番号] 26-A04|[備考] "},
      {"level 1", JobInfoText(Data(), *Job("26-A12"), 1, labels), 5,
       "[受注番号] O3|[図面番号] D1|[製品名] 製品Ｃ|[部品名] 部品Ｃ１|[数量] 10/10"},
      {"time split at 09:30 of a job started 08:00", TimeSplitHint(Data(), *Job("26-A01"), Dec(14, 9, 30), labels),
       11,
       "*** マウス位置情報 ***|[日付] 2026/12/14|[工程の加工時間] 01時間30分経過||[受注番号] O1|[図面番号] D1|"
       "[製品名] 製品Ａ|[部品名] 部品Ａ１|[数量] 5/10||[要注意] 治具確認"},
      {"time split over the lunch break counts operating minutes only",
       TimeSplitHint(Data(), *Job("26-A12"), Dec(15, 13, 15), labels), 9,
       "*** マウス位置情報 ***|[日付] 2026/12/15|[工程の加工時間] 04時間15分経過||[受注番号] O3|[図面番号] D1|"
       "[製品名] 製品Ｃ|[部品名] 部品Ｃ１|[数量] 10/10"},
      {"quantity split of the lot's own ten pieces", QuantitySplitHint(Data(), *Job("26-A12"), 3, labels), 8,
       "*** マウス位置情報 ***|[数量] 3 個 と 7 個に分割||[受注番号] O3|[図面番号] D1|[製品名] 製品Ｃ|"
       "[部品名] 部品Ｃ１|[数量] 10/10"},
      {"a merge that can be made", MergeHint(Data(), *Job("26-A04"), labels), 13, nullptr},
      {"a merge with nothing to take in says so", MergeHint(Data(), *Job("26-A12"), labels), 15, nullptr},
  };
  for (const Row& row : rows) {
    // Example: the first row has 12 "|" and so 13 lines; the attention row adds a blank line and
    // the [要注意] line for 15.
    EXPECT_EQ(LineCount(row.text), row.lines) << row.what;
    if (row.expected != nullptr) EXPECT_EQ(Lines(row.text), row.expected) << row.what;
  }
  // A merge that can be made shows exactly the level-0 info text. A refusal appends a blank line
  // and the reason, which is why 26-A12's merge hint is 13 + 2 = 15 lines.
  EXPECT_EQ(MergeHint(Data(), *Job("26-A04"), labels), JobInfoText(Data(), *Job("26-A04"), 0, labels));
  EXPECT_EQ(MergeHint(Data(), *Job("26-A12"), labels),
            JobInfoText(Data(), *Job("26-A12"), 0, labels) + "\r\n\r\n※分割解除できる作業がありません");
}

// 26-A09, the first step of O2's lot, is finished.
class GesturesAfterActuals : public Gestures {
  // Marks 26-A09 with STS_FG 2 before the load.
  std::string More() const override { return "UPDATE T_MNFINFO SET STS_FG = 2 WHERE SPC_ID = '26-A09'"; }
};

TEST_F(GesturesAfterActuals, HintsFollowTheLabelsAndActualResults) {
  THintLabels labels;
  // 26-A10 shares an order line with the finished 26-A09, so its merge hint ends with the
  // actual-results refusal after an empty remark.
  const std::string merge = Lines(MergeHint(Data(), *Job("26-A10"), labels));
  EXPECT_EQ(merge.substr(merge.find("[備考]")), "[備考] ||※実績入力が行われているため分割解除できません")
      << "a finished job in the order line: " << merge;
  // At level 1 the text stops at the quantity; for this finished job it reads 4/4.
  const std::string finished = Lines(JobInfoText(Data(), *Job("26-A09"), 1, labels));
  EXPECT_EQ(finished.substr(finished.find("[数量]")), "[数量] 4/4")
      << "a finished job, in no link group, counts its own pieces";

  // The form hands the captions after the terminology replacement; one that
  // lost its directives is shown as it stands.
  labels = THintLabels::Read([](const char* name) -> std::string {
    if (std::string(name) == "LblSPLIT") return "%d と %d";
    if (std::string(name) == "LblJOBSTART") return "経過 %s";
    if (std::string(name) == "LblCOUNT") return "[個数] ";
    return std::string(name) + ":";
  });
  // The split caption's two %d take 4 and 6 of 26-A12's ten pieces, and LblCOUNT replaces the
  // quantity caption.
  const std::string split = "LblPOINT:|[個数] 4 と 6||LblODR_ID:O3|";
  EXPECT_EQ(Lines(QuantitySplitHint(Data(), *Job("26-A12"), 4, labels)).substr(0, split.size()), split);
  // The expected text has the LblJOBSTART caption right after "LblPAST:", with its %s appearing
  // literally.
  EXPECT_NE(Lines(TimeSplitHint(Data(), *Job("26-A12"), Dec(15, 8, 30), labels)).find("LblPAST:経過 %s"),
            std::string::npos);
}

// ---- What lies under the pointer

TEST_F(Gestures, JobLaneAndCountUnderThePointer) {
  // Rows: M1 0-23, M2 24-47, S1 48-71.
  struct At {
    const char* resource;
    int y;
    TDateTimeEx t;
    const char* job;  // "" for none
  };
  // M1 and M2 rows have two lanes: the upper 12 px are the day lane and the lower 12 px the night
  // lane. A job is found only in its own lane, up to and including its end minute (10:00 hits
  // 26-A01, 10:01 does not). An unknown resource finds nothing.
  const At jobs[] = {
      {"M1", 5, Dec(14, 9), "26-A01"},        {"M1", 11, Dec(14, 10), "26-A01"},  // its end minute
      {"M1", 12, Dec(14, 9), ""},             // the night lane
      {"M1", 5, Dec(14, 10, 1), ""},          {"M2", 30, Dec(14, 23), ""},
      {"M2", 42, Dec(14, 23), "26-A04"},      {"M2", 47, Dec(15, 1, 59), "26-A04"},
      {"S1", 49, Dec(15, 12), "26-A02"},      {"S1", 71, Dec(17, 15), "26-A02"},
      {"S1", 60, Dec(17, 15, 1), ""},         {"ZZ", 5, Dec(14, 9), ""},
  };
  for (const At& at : jobs) {
    const TLinkNode* found = JobAt(Data(), kRow, at.y, at.t, at.resource);
    EXPECT_EQ(found != nullptr ? found->SPC_ID : "", at.job) << at.resource << " y " << at.y << " " << test::Show(at.t);
  }

  struct Count {
    const char* job;
    int y;
    int count;
  };
  // The count is the share of the lane's height above the pointer. 26-A12 has 10 pieces over the
  // 12 px day lane, so y 6 gives 5 and y 11 gives 9. 26-A04's 5 pieces over its night lane at
  // 36-47 give 0 at 36, 2 at 42 and 4 at 47. The value for a later row (6 + 3 rows) equals that of
  // the first.
  const Count counts[] = {
      {"26-A12", 0, 0}, {"26-A12", 1, 0},  // the upper tenth of ten pieces
      {"26-A12", 6, 5}, {"26-A12", 11, 9}, {"26-A12", 6 + 3 * kRow, 5},
      {"26-A04", 24 + 12, 0},  // the night lane measures from its own top
      {"26-A04", 24 + 18, 2}, {"26-A04", 24 + 23, 4},
      {"26-A02", 48 + 12, 2},  // S1's one lane is the whole row
  };
  for (const Count& c : counts)
    EXPECT_EQ(SplitCountAt(Data(), kRow, *Job(c.job), Job(c.job)->ST_TM, c.y), c.count) << c.job << " y " << c.y;

  struct Lane {
    const char* resource;
    int y;
    int lane;
  };
  // A row's lower half (from 12 px below its top) is lane 1. S1 and the unknown ZZ always give
  // lane 0.
  const Lane lanes[] = {{"M2", 24 + 11, 0}, {"M2", 24 + 12, 1}, {"M1", 23, 1}, {"S1", 48 + 20, 0}, {"ZZ", 20, 0}};
  for (const Lane& l : lanes) EXPECT_EQ(DropLane(Data(), kRow, l.y, l.resource), l.lane) << l.resource << " " << l.y;

  // The pointer time is cut to its whole minute: 09:30 plus 59.999 s is still 09:30.
  EXPECT_EQ(test::Show(PointerMinute(TDateTimeEx::FromMs(Dec(14, 9, 30).Ms() + 59999))), "2026-12-14 09:30");
  EXPECT_EQ(PointerMinute(TDateTimeEx::FromMs(Dec(14, 9, 30).Ms() + 59999)).Ms(), Dec(14, 9, 30).Ms());
}

// ---- Panning and edge scrolling

TEST(Panning, OneStepPerMoreThan48PixelsAndOneRowPerMoreThanARow) {
  struct Row {
    int x, y;  // from the start point (100, 100)
    TScrollStep step;
  };
  // Steps go against the drag: moving left by more than 48 px gives horz +1, and moving down by
  // more than a row gives vert -1. Exactly 48 px or 24 px gives no step.
  const Row rows[] = {{-49, 0, {1, 0}},  {-48, 0, {0, 0}}, {49, 0, {-1, 0}}, {48, 0, {0, 0}},
                      {0, -25, {0, 1}},  {0, -24, {0, 0}}, {0, 25, {0, -1}}, {-60, 30, {1, -1}}};
  for (const Row& row : rows) {
    TPanning pan;
    // Before Start, any move gives no step.
    EXPECT_EQ(pan.MoveTo(100 + row.x, 100 + row.y, kRow), TScrollStep{}) << "not started";
    pan.Start(100, 100);
    const TScrollStep step = pan.MoveTo(100 + row.x, 100 + row.y, kRow);
    EXPECT_EQ(step.horz, row.step.horz) << row.x << "," << row.y;
    EXPECT_EQ(step.vert, row.step.vert) << row.x << "," << row.y;
  }
  TPanning pan;
  // After a step, the start point moves to the pointer itself, not by 48 px. From 451, the move to
  // 403 is only 48 px, and the move to 402 (49 px) steps again.
  pan.Start(500, 100);
  EXPECT_EQ(pan.MoveTo(451, 100, kRow).horz, 1);
  EXPECT_EQ(pan.MoveTo(403, 100, kRow).horz, 0) << "the start point followed the step";
  EXPECT_EQ(pan.MoveTo(402, 100, kRow).horz, 1);
  pan.Stop();
  EXPECT_FALSE(pan.Active());
}

TEST(EdgeScroll, EveryThirdDragOverNearAnEdge) {
  // A 400 x 300 box at the origin. The table shows the scrolling band: x below 30 or above 370,
  // and y below 30 or above 270.
  const TGanttBox box{0, 0, 400, 300};
  TEdgeScroll edge;
  // Only the third consecutive call near an edge returns a step; the count then starts from zero
  // again.
  EXPECT_EQ(edge.Over(10, 150, box), TScrollStep{});
  EXPECT_EQ(edge.Over(10, 150, box), TScrollStep{});
  EXPECT_EQ(edge.Over(10, 150, box), (TScrollStep{-1, 0}));
  EXPECT_EQ(edge.Over(10, 150, box), TScrollStep{}) << "the counter started again";
  struct Row {
    int x, y;
    TScrollStep step;
  };
  const Row rows[] = {{29, 150, {-1, 0}},  {30, 150, {0, 0}},   {370, 150, {0, 0}}, {371, 150, {1, 0}},
                      {200, 29, {0, -1}},  {200, 271, {0, 1}},  {399, 299, {1, 1}}, {200, 150, {0, 0}}};
  for (const Row& row : rows) {
    // A fresh scroller for each row, so its third call is the one that can step.
    TEdgeScroll e;
    e.Over(row.x, row.y, box);
    e.Over(row.x, row.y, box);
    const TScrollStep step = e.Over(row.x, row.y, box);
    EXPECT_EQ(step.horz, row.step.horz) << row.x << "," << row.y;
    EXPECT_EQ(step.vert, row.step.vert) << row.x << "," << row.y;
  }
}

// ---- The gestures

TEST_F(Gestures, ADropLandsOnTheLaneOfTheRowsHalfAndFixesAsChosen) {
  // Preset so the test can see that refused drops leave the error empty.
  std::string error = "stale";
  // Lane 1 is the night lane, so the drop on M2 at 10:00 lands at 22:00. Resource mode sets SC_FG
  // 4, and 26-A04, already on M2's night lane, moves to follow it.
  EXPECT_TRUE(DropJob(board, Job("26-A01"), "M2", 1, Dec(14, 10), TDropFix::Resource, error));
  EXPECT_EQ(Jobs("O1", "D1")[0], "1-10-0 5x24 M2 2026-12-14 22:00~00:00 1/4") << "the first night minute after 10:00";
  EXPECT_EQ(Jobs("O1", "D1")[3], "2-10-0 5x24 M2 2026-12-15 00:00~02:00 1/0") << "26-A04 pushed behind it";

  // ResourceAndTime sets SC_FG 6. Lane 0 keeps DN_FG 0, and 10 pieces of 6 minutes end at 10:30.
  EXPECT_TRUE(DropJob(board, Job("26-A12"), "M2", 0, Dec(16, 9, 30), TDropFix::ResourceAndTime, error));
  EXPECT_EQ(Jobs("O3", "D1"), (std::vector<std::string>{"1-10-0 10x6 M2 2026-12-16 09:30~10:30 0/6"}));

  // Snapshot taken so the three refusals can be shown to change nothing.
  const std::vector<std::string> before = Jobs("O1", "D1");
  EXPECT_FALSE(DropJob(board, Job("26-A01"), "ZZ", 0, Dec(16, 9), TDropFix::Resource, error)) << "no such resource";
  EXPECT_FALSE(DropJob(board, Job("26-A05"), "M1", 0, Dec(16, 9), TDropFix::Resource, error)) << "a job not placed";
  EXPECT_FALSE(DropJob(board, nullptr, "M1", 0, Dec(16, 9), TDropFix::Resource, error));
  EXPECT_EQ(Jobs("O1", "D1"), before) << "refused drops change nothing, flags included";
  EXPECT_EQ(error, "") << "a refusal has nothing to show";
}

TEST_F(Gestures, ClicksSplitMergeAndToggleByMode) {
  TLinkNode* lot = Job("26-A12");
  // Selected first, so the outcome's reselect and deselect flags can be checked against the
  // board's selection.
  board.Params.SelectJob(lot);
  // The count under y 1 is 0 and under y 13 (night lane) is all 10. Neither leaves pieces on both
  // sides, so neither splits.
  EXPECT_FALSE(ClickJob(board, TBoardMode::CountSplit, lot, Dec(15, 8, 30), 1, kRow).changed) << "upper tenth";
  EXPECT_FALSE(ClickJob(board, TBoardMode::CountSplit, lot, Dec(15, 8, 30), 13, kRow).changed) << "night lane: 10";
  // y 6 gives 5, so lot 1 keeps 5 pieces and a new lot 2 takes the other 5. Each half runs 30
  // minutes from the lot's start.
  const TClickOutcome split = ClickJob(board, TBoardMode::CountSplit, lot, Dec(15, 8, 30), 6, kRow);
  EXPECT_TRUE(split.changed);
  EXPECT_TRUE(split.reselect);
  EXPECT_EQ(board.Params.SelectedJob(), lot);
  const std::vector<std::string> halves = Jobs("O3", "D1");
  ASSERT_EQ(halves.size(), 2u);
  EXPECT_EQ(halves[0], "1-10-0 5x6 M1 2026-12-15 08:00~08:30 0/0");
  EXPECT_EQ(halves[1], "2-10-0 5x6 M1 2026-12-15 08:30~09:00 0/0");

  // Clicking lot 1 in Merge mode takes lot 2 back in and clears the selection.
  const TClickOutcome merged = ClickJob(board, TBoardMode::Merge, Job("26-A12"), Dec(15, 8, 10), 6, kRow);
  EXPECT_TRUE(merged.changed);
  EXPECT_TRUE(merged.deselect);
  EXPECT_EQ(board.Params.SelectedJob(), nullptr);
  EXPECT_EQ(Jobs("O3", "D1"), (std::vector<std::string>{"1-10-0 10x6 M1 2026-12-15 08:00~09:00 0/0"}));

  // Looked up again by id after the merge instead of reusing the earlier pointer.
  lot = Job("26-A12");
  // The new part is DTL_ID 1 of the same lot, with 6 - 2 = 4 minutes a piece. The cut therefore
  // falls at 08:20, not at the 08:24 pointer minute.
  EXPECT_TRUE(ClickJob(board, TBoardMode::TimeSplit, lot, TDateTimeEx::FromMs(Dec(15, 8, 24).Ms() + 40000), 6, kRow)
                  .changed);
  EXPECT_EQ(Jobs("O3", "D1"), (std::vector<std::string>{"1-10-0 10x2 M1 2026-12-15 08:00~08:20 0/0",
                                                        "1-10-1 10x4 M1 2026-12-15 08:20~09:00 0/0"}))
      << "cut at 08:24 (whole minutes): 24 of 60 minutes give 2 minutes a piece, the rest goes to the new part";
  // The merge joins the time-split parts back into one line of 6 minutes a piece.
  EXPECT_TRUE(ClickJob(board, TBoardMode::Merge, Job("26-A12"), Dec(15, 8, 10), 6, kRow).changed);
  EXPECT_EQ(Jobs("O3", "D1"), (std::vector<std::string>{"1-10-0 10x6 M1 2026-12-15 08:00~09:00 0/0"}));
  EXPECT_FALSE(ClickJob(board, TBoardMode::Merge, Job("26-A12"), Dec(15, 8, 10), 6, kRow).changed)
      << "nothing left to merge";

  struct Toggle {
    TBoardMode mode;
    unsigned after;
  };
  // Clicking the mode whose flag is set clears SC_FG to 0; clicking another mode replaces it. The
  // sequence is 0→4→0→6→4→6→0→8→0: ResourceFix gives 4, Fix 6, Forward 8.
  const Toggle toggles[] = {{TBoardMode::ResourceFix, 4}, {TBoardMode::ResourceFix, 0}, {TBoardMode::Fix, 6},
                            {TBoardMode::ResourceFix, 4}, {TBoardMode::Fix, 6},         {TBoardMode::Fix, 0},
                            {TBoardMode::Forward, 8},     {TBoardMode::Forward, 0}};
  for (const Toggle& t : toggles) {
    const TClickOutcome outcome = ClickJob(board, t.mode, Job("26-A12"), Dec(15, 8, 10), 6, kRow);
    EXPECT_TRUE(outcome.changed);
    EXPECT_EQ(Job("26-A12")->SC_FG.Value(), t.after);
  }
  // Move mode only asks the caller to start a drag; the plan stays as it is.
  EXPECT_TRUE(ClickJob(board, TBoardMode::Move, Job("26-A12"), Dec(15, 8, 10), 6, kRow).drag);
  EXPECT_FALSE(ClickJob(board, TBoardMode::Move, Job("26-A12"), Dec(15, 8, 10), 6, kRow).changed);

  // Set on the loaded node directly, with no reload, so only the count check decides the result.
  Job("26-A12")->MNF_CT = 1;
  for (int y = 0; y < kRow; ++y)
    EXPECT_FALSE(ClickJob(board, TBoardMode::CountSplit, Job("26-A12"), Dec(15, 8, 10), y, kRow).changed)
        << "one piece never splits, y " << y;
}

// ---- Colours, hints and clicks agree

// After kMouseShop, with every bar as long as its work (26-A02 and 26-A04
// shortened), one placed bar for each reason the split and merge modes
// refuse: O1/D2 has two lots whose step 10 differs in minutes; in
// O2/D1 (26-A09 placed) one job holds 3 pieces where the others hold 4; O4
// has an in-progress lot 1 and a lot 2; O5's only job holds one piece of
// one minute; O6/D1 holds a finished job.
class RefusalShop : public Gestures {
  std::string More() const override {
    // Ends 26-A02 and 26-A04 so each bar is as long as its work. Then it places 26-A07 and 26-A09,
    // gives 26-A11 three pieces, and adds orders O4 to O6 and lots on O1/D2, each shaped so that
    // one refusal applies.
    return R"(
UPDATE T_MNFINFO SET ED_TM = '202612141500' WHERE SPC_ID = '26-A02';
UPDATE T_MNFINFO SET ED_TM = '202612150000' WHERE SPC_ID = '26-A04';
UPDATE T_MNFINFO SET RES_ID = 'M1', ST_TM = '202612151300', ED_TM = '202612151500', DN_FG = 0 WHERE SPC_ID = '26-A07';
UPDATE T_MNFINFO SET RES_ID = 'M2', ST_TM = '202612160800', ED_TM = '202612161200', DN_FG = 0 WHERE SPC_ID = '26-A09';
UPDATE T_MNFINFO SET MNF_CT = 3 WHERE SPC_ID = '26-A11';
INSERT INTO T_ORDER (ODR_ID, PR_NM, PAY_DT, QTY_CT, STS_FG) VALUES
  ('O4', '製品Ｄ', '20261230', 6, 1), ('O5', '製品Ｅ', '20261230', 1, 0), ('O6', '製品Ｆ', '20261230', 2, 1);
INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, PAY_DT, QTY_CT, COM_DT, STS_FG) VALUES
  ('O4', 'D1', '部品Ｄ１', '20261229', 6, '20261214', 1), ('O5', 'D1', '部品Ｅ１', '20261229', 1, '20261214', 0),
  ('O6', 'D1', '部品Ｆ１', '20261229', 2, '20261201', 1);
INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID, RES_ID,
  ST_TM, ED_TM, DN_FG, STS_FG) VALUES
  ('O1', 'D2', 2, 10, 0, '26-B01', '26-B01', 5, 30, 'G1', 'M1', '202612160800', '202612161030', 0, 0),
  ('O1', 'D2', 2, 20, 0, '26-B02', '26-B02', 5, 12, 'G1', NULL, NULL, NULL, 0, 0),
  ('O4', 'D1', 1, 10, 0, '26-C01', '26-C01', 3, 20, 'G1', 'M2', '202612140800', '202612140900', 0, 1),
  ('O4', 'D1', 2, 10, 0, '26-C02', '26-C02', 3, 20, 'G1', 'M2', '202612170800', '202612170900', 0, 0),
  ('O5', 'D1', 1, 10, 0, '26-D01', '26-D01', 1, 1, 'G1', 'M1', '202612170800', '202612170801', 0, 0),
  ('O6', 'D1', 1, 10, 0, '26-E01', '26-E01', 2, 30, 'G1', 'M1', '202612100800', '202612100900', 0, 2),
  ('O6', 'D1', 1, 20, 0, '26-E02', '26-E02', 2, 30, 'G1', 'M1', '202612180800', '202612180900', 0, 0);
)";
  }

 protected:
  bool Target(TBoardMode mode, const char* spcId) {
    // Target means the mode paints the job in the board's target colour.
    return ModeColor(Data(), board.Params, mode, *Job(spcId)) == board.Params.Color(kColorTarget);
  }
  // y in the middle of the job's bar (its lane) on a row starting at 0.
  int MiddleY(const TLinkNode& job) {
    // The bar box is taken on a row from 0 to kRow, so the midpoint is a y inside the job's own
    // lane.
    TGanttBox box;
    EXPECT_TRUE(JobBarBox(Data(), job, {0, 0, 100, kRow}, box)) << job.SPC_ID;
    return (box.top + box.bottom) / 2;
  }
  // The click of the mode on the job at (t, y); a change is undone, so that
  // every click meets the loaded plan.
  bool Clicks(TBoardMode mode, const char* spcId, TDateTimeEx t, int y) {
    // Expects no error text even when the click is refused.
    const TClickOutcome outcome = ClickJob(board, mode, Job(spcId), t, y, kRow);
    EXPECT_EQ(outcome.error, "") << spcId;
    std::string error;
    // PushUndo first and then Undo, so the next click meets the plan as loaded.
    if (outcome.changed) {
      EXPECT_TRUE(board.PushUndo(error)) << error;
      EXPECT_TRUE(board.Undo(error)) << error;
    }
    return outcome.changed;
  }
  TDateTimeEx Middle(const TLinkNode& job) {
    // Halfway between start and end, cut to the whole minute.
    return PointerMinute(TDateTimeEx::FromMs((job.ST_TM.Ms() + job.ED_TM.Ms()) / 2));
  }
};

TEST_F(RefusalShop, EachRefusalIsPaintedHintedAndClickedAlike) {
  const THintLabels labels;
  struct Row {
    TBoardMode mode;
    const char* spcId;
    int y;                 // -1: the middle of the bar
    const char* refusal;   // the hint's reason, nullptr when the click succeeds
  };
  // Each refusal text is expected in the hint of the job and mode on that row.
  const Row rows[] = {
      {TBoardMode::Merge, "26-A01", -1, nullptr},  // the lowest lot takes lot 2 in
      {TBoardMode::Merge, "26-A04", -1, nullptr},  // lot 2 goes into lot 1
      {TBoardMode::Merge, "26-E01", -1, "※完了した作業は分割解除できません"},
      {TBoardMode::Merge, "26-E02", -1, "※実績入力が行われているため分割解除できません"},
      {TBoardMode::Merge, "26-C02", -1, "※仕掛中の作業があるため分割解除できません"},
      {TBoardMode::Merge, "26-A12", -1, "※分割解除できる作業がありません"},
      {TBoardMode::Merge, "26-A07", -1, "※数量または加工時間が異なるため分割解除できません"},
      {TBoardMode::CountSplit, "26-A12", 6, nullptr},
      {TBoardMode::CountSplit, "26-A12", 0, "※この位置では分割できません"},
      {TBoardMode::CountSplit, "26-E01", -1, "※完了した作業は分割できません"},
      {TBoardMode::CountSplit, "26-D01", -1, "※数量が1個のため分割できません"},
      {TBoardMode::CountSplit, "26-A09", -1, "※ロット内で数量が異なるため分割できません"},
      {TBoardMode::TimeSplit, "26-A12", -1, nullptr},
      {TBoardMode::TimeSplit, "26-E01", -1, "※完了した作業は分割できません"},
      {TBoardMode::TimeSplit, "26-D01", -1, "※加工時間が短いため分割できません"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.spcId) + " " + (row.refusal ? row.refusal : "allowed"));
    TLinkNode& job = *Job(row.spcId);
    const int y = row.y < 0 ? MiddleY(job) : row.y;
    const TDateTimeEx t = Middle(job);
    // The count-split hint takes the count under y, so 26-A12 at y 0 (count 0) gets the position
    // refusal while y 6 is allowed.
    const std::string hint = row.mode == TBoardMode::Merge        ? MergeHint(Data(), job, labels)
                             : row.mode == TBoardMode::CountSplit ? QuantitySplitHint(Data(), job, SplitCountAt(Data(), kRow, job, t, y), labels)
                                                                  : TimeSplitHint(Data(), job, t, labels);
    if (row.refusal != nullptr) EXPECT_NE(hint.find(row.refusal), std::string::npos) << hint;
    // The colour does not depend on y, so it is checked only for rows that click the bar's middle;
    // 26-A12 appears at y 0 and y 6 with opposite results.
    if (row.y < 0) EXPECT_EQ(Target(row.mode, row.spcId), row.refusal == nullptr) << "colour";
    EXPECT_EQ(Clicks(row.mode, row.spcId, t, y), row.refusal == nullptr) << "click";
  }
}

TEST_F(RefusalShop, EveryBarIsATargetExactlyWhenItsClickSucceeds) {
  std::vector<std::string> placed;
  // Placed means both a resource and a start time.
  for (const auto& [key, job] : Data().LinkNodeManager.Jobs())
    if (!job->RES_ID.empty() && !job->ST_TM.IsEmpty()) placed.push_back(job->SPC_ID);
  // At least 12 placed bars, so each mode meets many cases.
  ASSERT_GE(placed.size(), 12u);
  int targets = 0, others = 0;
  for (const TBoardMode mode : {TBoardMode::Merge, TBoardMode::CountSplit, TBoardMode::TimeSplit})
    for (const std::string& spcId : placed) {
      SCOPED_TRACE(spcId + " in mode " + std::to_string(static_cast<int>(mode)));
      const bool target = Target(mode, spcId.c_str());
      TLinkNode& job = *Job(spcId.c_str());
      EXPECT_EQ(Clicks(mode, spcId.c_str(), Middle(job), MiddleY(job)), target);
      ++(target ? targets : others);
    }
  // Both counts must be non-zero, so the colour-click agreement is tested in both directions.
  EXPECT_GT(targets, 0);
  EXPECT_GT(others, 0);
}

// A lot merge lowers the lots above the kept one only where no stored row
// that the board did not load (here lot 3, a result row) holds the number:
// the save after the merge succeeds and reads back.
class HeldLotShop : public Gestures {
  std::string More() const override {
    // Adds lots 2 to 4 to O3/D1. Lot 3 (26-F02) has STS_FG 2 and RLT_FG 1, and the board does not
    // load it, as the two-line check after the reload shows.
    return R"(
INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID, RES_ID,
  ST_TM, ED_TM, DN_FG, STS_FG, RLT_FG) VALUES
  ('O3', 'D1', 2, 10, 0, '26-F01', '26-F01', 10, 6, 'G1', 'M1', '202612160800', '202612160900', 0, 0, 0),
  ('O3', 'D1', 3, 10, 0, '26-F02', '26-F02', 2, 6, 'G1', 'M1', '202612100800', '202612100812', 0, 2, 1),
  ('O3', 'D1', 4, 10, 0, '26-F03', '26-F03', 10, 6, 'G1', 'M1', '202612170800', '202612170900', 0, 0, 0);
)";
  }
};

TEST_F(HeldLotShop, AMergeKeepsTheGapBelowAHeldLotAndSaves) {
  // Merging lot 2 (26-F01) into lot 1 gives 20 pieces of 6 minutes, 08:00~10:00.
  ASSERT_TRUE(ClickJob(board, TBoardMode::Merge, Job("26-F01"), Dec(16, 8, 30), 6, kRow).changed);
  EXPECT_EQ(Jobs("O3", "D1"), (std::vector<std::string>{"1-10-0 20x6 M1 2026-12-15 08:00~10:00 0/0",
                                                        "4-10-0 10x6 M1 2026-12-17 08:00~09:00 0/0"}))
      << "lot 4 keeps its number: lot 3 is held by a stored result row";
  std::string error;
  // The undo state is pushed before the save, as in the other change-then-save sequences here.
  ASSERT_TRUE(board.PushUndo(error)) << error;
  ASSERT_TRUE(board.Save(db, error)) << error;
  // Lot 2's row is gone from the table, lot 1 holds 20 pieces, and lots 3 and 4 keep their
  // numbers.
  EXPECT_EQ(test::Rows(db, "SELECT CNT_ID, SPC_ID, MNF_CT, RLT_FG FROM T_MNFINFO WHERE ODR_ID = 'O3' ORDER BY CNT_ID",
                       {"CNT_ID", "SPC_ID", "MNF_CT", "RLT_FG"}),
            (std::vector<std::string>{"1|26-A12|20|0", "3|26-F02|2|1", "4|26-F03|10|0"}));
  ASSERT_TRUE(board.Reload(db).loaded);
  EXPECT_EQ(Jobs("O3", "D1").size(), 2u);

  // Once lot 3 is part of the plan, merging it closes the gap as before.
  ASSERT_EQ(test::Exec(db, "UPDATE T_MNFINFO SET RLT_FG = 0, STS_FG = 0 WHERE SPC_ID = '26-F02'"), "");
  ASSERT_TRUE(board.Reload(db).loaded);
  // Lot 3's 2 pieces join lot 1: 22 × 6 = 132 minutes from 08:00 end at 10:12. Lot 4 then moves
  // down to 3.
  ASSERT_TRUE(ClickJob(board, TBoardMode::Merge, Job("26-F02"), Dec(10, 8, 5), 6, kRow).changed);
  EXPECT_EQ(Jobs("O3", "D1"), (std::vector<std::string>{"1-10-0 22x6 M1 2026-12-15 08:00~10:12 0/0",
                                                        "3-10-0 10x6 M1 2026-12-17 08:00~09:00 0/0"}));
}

// ---- The period-fix dialog

TEST(SpanFixLogic, PeriodChecksAndDayTexts) {
  const TFixedClock clock(Dec(14, 10));
  TSpanFixPeriod remembered;
  // With nothing remembered, the period runs from today to seven days later.
  TSpanFixTexts texts = InitialSpanFixTexts(remembered, clock.Now());
  EXPECT_EQ(texts.first, "2026/12/14");
  EXPECT_EQ(texts.last, "2026/12/21");
  remembered = {Dec(3), Dec(29)};
  texts = InitialSpanFixTexts(remembered, clock.Now());
  EXPECT_EQ(texts.first, "2026/12/03");
  EXPECT_EQ(texts.last, "2026/12/29");

  // A four-digit month and day takes the clock's year, even for a date already past.
  EXPECT_EQ(ReformatSpanFixDay("1215", clock), "2026/12/15");
  EXPECT_EQ(ReformatSpanFixDay("0101", clock), "2026/01/01") << "not rolled forward";
  EXPECT_EQ(ReformatSpanFixDay("abc", clock), "");

  struct Row {
    size_t selected;
    const char* first;
    const char* last;
    const char* refusal;  // title|message, "" for none
  };
  // A missing resource is refused before either date is looked at. Text that does not read as a
  // date counts as no input. A reversed period (20th then 14th) is accepted.
  const Row rows[] = {{0, "", "", "リソース|リソースが選択されていません。"},
                      {2, "", "2026/12/20", "期間開始日|入力が行われていません。"},
                      {2, "abc", "2026/12/20", "期間開始日|入力が行われていません。"},
                      {1, "2026/12/14", "", "期間終了日|入力が行われていません。"},
                      {1, "2026/12/20", "2026/12/14", ""}};
  for (const Row& row : rows) {
    const std::optional<TSpanFixRefusal> refusal = CheckSpanFix(row.selected, row.first, row.last, clock);
    EXPECT_EQ(refusal ? refusal->title + "|" + refusal->message : "", row.refusal) << row.first << "~" << row.last;
  }
}

TEST_F(Gestures, SpanFixTouchesTheSelectedResourcesJobsInThePeriod) {
  TSpanFixPeriod remembered;
  // SC_FG of four jobs in a fixed order: 26-A01, 26-A02, 26-A04, 26-A12.
  auto flags = [&] {
    std::string out;
    for (const char* id : {"26-A01", "26-A02", "26-A04", "26-A12"})
      out += std::string(out.empty() ? "" : " ") + std::to_string(Job(id)->SC_FG.Value());
    return out;
  };
  // Returns the number of jobs it set. 26-A04 on M2 is untouched because M2 is not selected.
  EXPECT_EQ(RunSpanFix(Data().LinkNodeManager, {"M1", "S1"}, "2026/12/15", "2026/12/16", TSpanFix::Fix, clock,
                       remembered),
            2);
  EXPECT_EQ(flags(), "0 6 0 6") << "26-A02 spans the period, 26-A12 lies in it, 26-A01 ends before it";
  // The dates are remembered as the start of each day, as entered.
  EXPECT_EQ(test::Show(remembered.first), "2026-12-15 00:00");
  EXPECT_EQ(test::Show(remembered.last), "2026-12-16 00:00");
  // ResourceFix on S1 on the 16th changes 26-A02 from 6 to 4.
  RunSpanFix(Data().LinkNodeManager, {"S1"}, "2026/12/16", "2026/12/16", TSpanFix::ResourceFix, clock, remembered);
  EXPECT_EQ(flags(), "0 4 0 6");
  RunSpanFix(Data().LinkNodeManager, {"M1", "M2", "S1"}, "2026/12/16", "2026/12/15", TSpanFix::Fix, clock,
             remembered);
  EXPECT_EQ(flags(), "0 6 6 6") << "reversed: the jobs from on or before the 16th to on or after the 15th";
  // A reversed period is remembered as entered, with the 16th first.
  EXPECT_EQ(test::Show(remembered.first), "2026-12-16 00:00");
  // FixOff on M1 on the 15th clears only 26-A12.
  RunSpanFix(Data().LinkNodeManager, {"M1"}, "2026/12/15", "2026/12/15", TSpanFix::FixOff, clock, remembered);
  EXPECT_EQ(flags(), "0 6 6 0");

  // Upper shows the resource id, lower its name; colour 128 for M2.
  const TResourceItemLook m2 = ResourceItemLook(Data(), "M2");
  EXPECT_EQ(m2.upper, "M2");
  EXPECT_EQ(m2.lower, "マシニング２");
  EXPECT_EQ(m2.color, 128);
  EXPECT_FALSE(m2.outside);
  EXPECT_TRUE(ResourceItemLook(Data(), "S1").outside);
  // An unknown id shows itself above, an empty name below and colour 0.
  const TResourceItemLook unknown = ResourceItemLook(Data(), "ZZ");
  EXPECT_EQ(unknown.upper, "ZZ");
  EXPECT_EQ(unknown.lower, "");
  EXPECT_EQ(unknown.color, 0);
}

}  // namespace
}  // namespace mirelo
