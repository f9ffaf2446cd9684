// The worked cases of the operating-time chains, run on the real chains and
// on the reference model alike, so that the differential test compares two
// models that both hold the documented behaviour.
#include <gtest/gtest.h>

#include "chainprint.h"
#include "refchains.h"
#include "model/timemanager.h"

namespace {

using mirelo::TDateTimeEx;
using mirelo::TF_BUILT;
using mirelo::TF_JOB_AFTER;
using mirelo::TF_JOB_BEFORE;
using mirelo::test::At;
using mirelo::test::Frames;
using mirelo::test::Show;

// Selects the real manager and node types, so each typed test below runs once on them.
struct Fast {
  using Manager = mirelo::TTimeManager;
  using Node = mirelo::TTimeNode;
};
// Selects the reference model's manager and node types, the second instantiation of every typed
// test.
struct Reference {
  using Manager = mirelo::ref::RefManager;
  using Node = mirelo::ref::RefNode;
};

// 14 December 2026, a Monday.
TDateTimeEx Mon(int h, int mi = 0) { return At(2026, 12, 14, h, mi); }

// Fixture shared by both models: it holds one manager per test and helpers that reach the chains
// the same way the engine does.
template <class M>
class Chains : public ::testing::Test {
 protected:
  using Node = typename M::Node;

  // Day frames of R1 on Monday, "hh:nn" start and length each.
  Node* Build(std::initializer_list<std::pair<TDateTimeEx, int>> frames) {
    // Every frame goes to resource R1, kind 0; the head returned is the chain's first node, not
    // the first frame, so callers start at head->Next().
    for (auto [start, length] : frames) EXPECT_NE(tm.Add("R1", 0, start, length), nullptr);
    return tm.GetChain("R1", 0);
  }

  // Result of one forward placement: `earliest` holds the job's start after success, and `log`
  // gets one "start,minutes" entry per frame used.
  struct Placed {
    bool ok = false;
    TDateTimeEx earliest, start, end;
    std::vector<std::string> log;
  };
  // The engine's placing: find the frame, then allocate from it.
  Placed Allocate(Node* head, int minutes, TDateTimeEx earliest) {
    Placed p;
    p.earliest = earliest;
    // A null frame means nothing on or after `earliest` is still running, and the placement fails
    // without touching the chain.
    Node* f = head->FindAtOrAfter(earliest);
    if (f) p.ok = f->AllocateForward(minutes, p.earliest, p.start, p.end, &p.log);
    return p;
  }
  struct Fitted {
    bool ok = false;
    TDateTimeEx start, end;
  };
  // Backward fit starts from the last frame and searches back for the first frame starting
  // strictly before `latestEnd`, which can be the head.
  Fitted Fit(Node* head, int minutes, TDateTimeEx latestEnd) {
    Fitted r;
    Node* f = head->Last()->FindBefore(latestEnd);
    if (f) r.ok = f->FitBackward(minutes, latestEnd, r.start, r.end);
    return r;
  }

  // A fresh manager for each test, since gtest builds a new fixture per test.
  typename M::Manager tm;
};

using Models = ::testing::Types<Fast, Reference>;
// Each TYPED_TEST runs once per model listed in Models.
TYPED_TEST_SUITE(Chains, Models);

TYPED_TEST(Chains, OneFrameQueriedAroundItsEdges) {
  // One frame on Monday 08:00-12:00; the end is exclusive, so 12:00 is no longer inside it.
  auto* head = this->Build({{Mon(8), 240}});
  auto* frame = head->Next();
  struct Find { TDateTimeEx t; bool found; };
  for (Find c : {Find{Mon(7, 59), true}, {Mon(8), true}, {Mon(11, 59), true}, {Mon(12), false},
                 {At(2026, 12, 13, 23, 0), true}, {At(2026, 12, 15, 8, 0), false}})
    EXPECT_EQ(head->FindAtOrAfter(c.t), c.found ? frame : nullptr) << Show(c.t);
  // A frame starting exactly at the instant is not before it, so the backward search falls through
  // to the head.
  EXPECT_EQ(head->Last()->FindBefore(Mon(8)), head);
  EXPECT_EQ(head->Last()->FindBefore(Mon(8, 1)), frame);
  EXPECT_EQ(head->FindBefore(Mon(8)), head);

  struct Overlap { TDateTimeEx from, to; int minutes; };
  // Overlap clips each frame to the interval: 07:00-09:00 keeps 08:00-09:00 (60); 12:00-13:00
  // starts at the frame's end and counts 0.
  for (Overlap c : {Overlap{Mon(7), Mon(9), 60}, {Mon(11), Mon(13), 60}, {Mon(7), Mon(13), 240},
                    {Mon(9), Mon(10, 30), 90}, {Mon(12), Mon(13), 0}, {Mon(6), Mon(8), 0},
                    {At(2026, 12, 13), At(2026, 12, 16), 240}})
    EXPECT_EQ(this->tm.OperatingMinutes("R1", 0, c.from, c.to), c.minutes) << Show(c.from) << " - " << Show(c.to);
}

// Frames sharing a start are both kept; insertion walks back past every frame whose start is not
// strictly earlier, so the newer frame lands ahead of the older one.
TYPED_TEST(Chains, FramesWithOneStartAreBothKeptTheLaterInFront) {
  auto* first = this->tm.Add("R1", 0, Mon(8), 60);
  auto* second = this->tm.Add("R1", 0, Mon(8), 120);
  auto* head = this->tm.GetChain("R1", 0);
  EXPECT_EQ(head->Next(), second);
  EXPECT_EQ(second->Next(), first);
  // Any instant of the day selects the day; the list keeps the order the frames were added, unlike
  // the chain.
  const auto& day = this->tm.GetFramesOfDay("R1", Mon(15));
  ASSERT_EQ(day.size(), 2u);
  EXPECT_EQ(day[0], first);
  EXPECT_EQ(day[1], second);
  EXPECT_EQ(head->Day.Ms(), 0);
  EXPECT_EQ(first->Day, At(2026, 12, 14));
  EXPECT_EQ(first->GetEndYYYYMMDDHHNN(), "202612140900");
}

// 90 minutes from 09:30 on 08:00-10:00 and 13:00-17:00.
TYPED_TEST(Chains, JobRunsOverTheBreakIntoTheNextFrame) {
  // 08:00-10:00 gives 30 minutes from 09:30, and the other 60 are taken from the start of
  // 13:00-17:00, so the second frame is cut from the front to 14:00+180.
  auto* head = this->Build({{Mon(8), 120}, {Mon(13), 240}});
  auto p = this->Allocate(head, 90, Mon(9, 30));
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(Show(p.start), "2026-12-14 09:30");
  EXPECT_EQ(Show(p.end), "2026-12-14 14:00");
  EXPECT_EQ(p.earliest, p.start);
  EXPECT_EQ(p.log, (std::vector<std::string>{"202612140800,00000030", "202612141300,00000060"}));
  EXPECT_EQ(Frames(head), "12-14 08:00+90[Ba] 12-14 14:00+180[Bb]");
}

// The same job when a job already ends at 13:00 in the second frame.
TYPED_TEST(Chains, ContinuationIntoAFrameBehindAJobStartsAfresh) {
  // The 60-minute job from 12:00 trims the second frame to 13:00-17:00, which now starts behind a
  // job.
  auto* head = this->Build({{Mon(8), 120}, {Mon(12), 300}});
  ASSERT_TRUE(this->Allocate(head, 60, Mon(12)).ok);
  this->tm.CommitTrans();
  // CommitChain drops the snapshots, so the first job belongs to the state the next placement
  // starts from and cannot be popped away by it.
  head->CommitChain();
  ASSERT_EQ(Frames(head), "12-14 08:00+120[B] 12-14 13:00+240[Bb]");
  // 30 minutes fit at 08:00-10:00 from 09:30, but the continuation meets a frame starting behind a
  // job; the whole 90 restart at 13:00 and the first frame's cut is undone.
  auto p = this->Allocate(head, 90, Mon(9, 30));
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(Show(p.start), "2026-12-14 13:00");
  EXPECT_EQ(Show(p.end), "2026-12-14 14:30");
  EXPECT_EQ(p.log, std::vector<std::string>{"202612141300,00000090"});
  EXPECT_EQ(Frames(head), "12-14 08:00+120[B] 12-14 14:30+150[Bb]");
}

TYPED_TEST(Chains, JobFillingTheRestOfAFrameLeavesItEmpty) {
  auto* head = this->Build({{Mon(8), 120}, {Mon(13), 60}});
  // The job starts at the frame's own start (07:00 is moved up to 08:00) and takes exactly its 120
  // minutes, so the frame keeps length 0 with a job on both sides.
  auto p = this->Allocate(head, 120, Mon(7));
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(Show(p.start), "2026-12-14 08:00");
  EXPECT_EQ(Show(p.end), "2026-12-14 10:00");
  EXPECT_EQ(Frames(head), "12-14 08:00+0[Bba] 12-14 13:00+60[B]");
  // Ending at the frame's end from inside it: the frame ends at a job, nothing more.
  p = this->Allocate(head, 30, Mon(13, 30));
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(Frames(head), "12-14 08:00+0[Bba] 12-14 13:00+30[Ba]");
  // A later first attempt skips the empty frame.
  p = this->Allocate(head, 30, Mon(8));
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(Show(p.start), "2026-12-14 13:00");
  EXPECT_EQ(Frames(head), "12-14 08:00+0[Bba] 12-14 13:00+0[Bba]");
}

TYPED_TEST(Chains, JobInsideAFrameSplitsItAndPopTakesItBack) {
  // The carried fields are set on the frame so the split below can be checked to copy them into
  // the rear part.
  auto* head = this->Build({{Mon(8), 240}});
  head->Next()->RES_CG = 3500;
  head->Next()->TTL_ID = "G1";
  // An extra level under the one the placement itself pushes.
  head->PushChain();
  // 60 minutes from 09:00 lie strictly inside 08:00-12:00: the frame keeps 08:00-09:00 and a new
  // rear part covers 10:00-12:00.
  auto p = this->Allocate(head, 60, Mon(9));
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(Frames(head), "12-14 08:00+60[Ba] 12-14 10:00+120[b]");
  auto* rear = head->Last();
  EXPECT_EQ(rear->SavedFlags().Value(), mirelo::TF_SPLIT);
  EXPECT_EQ(rear->DN_FG(), 0);
  EXPECT_EQ(rear->RES_CG, 3500);
  EXPECT_EQ(rear->TTL_ID, "G1");
  // The pop restores the placement's level; the rear part's snapshot still holds TF_SPLIT, so the
  // part is deleted.
  head->PopChain();
  EXPECT_EQ(Frames(head), "12-14 08:00+240[B]");
  // The trial's own level is still open and holds the same frames.
  head->PopChain();
  EXPECT_EQ(Frames(head), "12-14 08:00+240[B]");
}

TYPED_TEST(Chains, ContinuationPastAFrameEndingAtAJobStartsAfresh) {
  auto* head = this->Build({{Mon(8), 120}, {Mon(13), 240}});
  // 30 minutes from 09:30 end exactly at 10:00: the frame keeps 08:00-09:30 and now ends at a job.
  ASSERT_TRUE(this->Allocate(head, 30, Mon(9, 30)).ok);  // ends at 10:00: 08:00-09:30 ends at a job
  head->CommitChain();
  // 90 minutes remain in the first frame, but it ends at a job, so a 120-minute job cannot
  // continue past it and starts afresh at 13:00.
  auto p = this->Allocate(head, 120, Mon(8));
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(Show(p.start), "2026-12-14 13:00");
  EXPECT_EQ(Show(p.end), "2026-12-14 15:00");
  EXPECT_EQ(Frames(head), "12-14 08:00+90[Ba] 12-14 15:00+120[Bb]");
}

// A job inside a frame that ends at another job leaves a rear part that
// still ends at that job: neither a later job nor a backward fit may run on
// past it.
TYPED_TEST(Chains, RearPartOfAFrameEndingAtAJobStillEndsAtIt) {
  auto* head = this->Build({{Mon(8), 240}, {Mon(13), 240}});
  // 15 minutes ending at 12:00 leave 08:00-11:45 ending at a job.
  ASSERT_TRUE(this->Allocate(head, 15, Mon(11, 45)).ok);
  head->CommitChain();
  // 50 minutes from 09:00 split that frame; the rear part 09:50-11:45 starts behind the new job
  // and inherits the job after it.
  ASSERT_TRUE(this->Allocate(head, 50, Mon(9)).ok);
  head->CommitChain();
  EXPECT_EQ(Frames(head), "12-14 08:00+60[Ba] 12-14 09:50+115[ba] 12-14 13:00+240[B]");
  // 60 minutes before 14:00 are too few; the rear part ends at a job, so the fit restarts there,
  // then meets a frame starting behind a job, and 08:00-09:00 cannot hold 150.
  EXPECT_FALSE(this->Fit(head, 150, Mon(14)).ok);
  // 10:15 falls in the rear part, which has 90 minutes left but ends at a job, so the 110 minutes
  // restart at 13:00.
  auto p = this->Allocate(head, 110, Mon(10, 15));
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(Show(p.start), "2026-12-14 13:00");
  EXPECT_EQ(Show(p.end), "2026-12-14 14:50");
}

TYPED_TEST(Chains, AllocationPastTheLastFrameFailsAndLeavesItsLevel) {
  auto* head = this->Build({{Mon(8), 60}, {Mon(13), 60}});
  // 60 + 60 minutes cannot hold 200; both frames are consumed before the chain runs out.
  auto p = this->Allocate(head, 200, Mon(8));
  EXPECT_FALSE(p.ok);
  EXPECT_EQ(Frames(head), "12-14 08:00+0[Bba] 12-14 13:00+0[Bba]");
  // The failed placement leaves its cuts and its level in place; one pop undoes both.
  head->PopChain();
  EXPECT_EQ(Frames(head), "12-14 08:00+60[B] 12-14 13:00+60[B]");
  // Negative minutes fail before anything is pushed or cut.
  EXPECT_FALSE(this->Allocate(head, -5, Mon(8)).ok);
  EXPECT_EQ(Frames(head), "12-14 08:00+60[B] 12-14 13:00+60[B]");
}

TYPED_TEST(Chains, FitBackwardTakesTheEndsOfTheFrames) {
  auto* head = this->Build({{Mon(8), 120}, {Mon(13), 240}});
  struct Case { int minutes; TDateTimeEx latestEnd; const char* start; const char* end; };
  // 90 before 14:00 takes 13:00-14:00 and the last 30 of 08:00-10:00, so the job spans the break;
  // a latest end after a frame is clamped to the frame's end.
  for (Case c : {Case{90, Mon(14), "2026-12-14 09:30", "2026-12-14 14:00"},
                 Case{60, Mon(18), "2026-12-14 16:00", "2026-12-14 17:00"},
                 Case{240, Mon(17), "2026-12-14 13:00", "2026-12-14 17:00"},
                 Case{30, Mon(12), "2026-12-14 09:30", "2026-12-14 10:00"}}) {
    auto r = this->Fit(head, c.minutes, c.latestEnd);
    ASSERT_TRUE(r.ok) << c.minutes;
    EXPECT_EQ(Show(r.start), c.start) << c.minutes;
    EXPECT_EQ(Show(r.end), c.end) << c.minutes;
  }
  EXPECT_FALSE(this->Fit(head, 400, Mon(18)).ok);
  // Nothing starts before 08:00 except the head, which holds no minutes.
  EXPECT_FALSE(this->Fit(head, 10, Mon(8)).ok);
  // Fitting only reads the frames.
  EXPECT_EQ(Frames(head), "12-14 08:00+120[B] 12-14 13:00+240[B]");
}

TYPED_TEST(Chains, FitBackwardNeverRunsAroundAJob) {
  auto* head = this->Build({{Mon(8), 120}, {Mon(13), 240}});
  // The first frame becomes 08:00-09:30 ending at a job.
  ASSERT_TRUE(this->Allocate(head, 30, Mon(9, 30)).ok);
  head->CommitChain();
  // 13:00-14:00 is too short and the rest would run back into a frame ending at a job.
  auto r = this->Fit(head, 90, Mon(14));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(Show(r.start), "2026-12-14 08:00");
  EXPECT_EQ(Show(r.end), "2026-12-14 09:30");

  ASSERT_TRUE(this->Allocate(head, 60, Mon(13)).ok);
  head->CommitChain();
  ASSERT_EQ(Frames(head), "12-14 08:00+90[Ba] 12-14 14:00+180[Bb]");
  // 14:00-15:00 is too short and begins behind a job: only earlier frames remain.
  r = this->Fit(head, 90, Mon(15));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(Show(r.start), "2026-12-14 08:00");
  EXPECT_EQ(Show(r.end), "2026-12-14 09:30");
  // 90 minutes is all 08:00-09:30 holds, and nothing lies before it.
  EXPECT_FALSE(this->Fit(head, 100, Mon(15)).ok);
}

TYPED_TEST(Chains, OverlapCountsThePartOfEachFrameInsideTheInterval) {
  this->Build({{Mon(8), 240}, {Mon(13), 240}, {At(2026, 12, 15, 8), 240}});
  // 09:30-12:00 gives 150 and 13:00-14:00 gives 60.
  EXPECT_EQ(this->tm.OperatingMinutes("R1", 0, Mon(9, 30), Mon(14)), 150 + 60);
  EXPECT_EQ(this->tm.OperatingMinutes("R1", 0, Mon(12), Mon(13)), 0);
  // Across midnight: 16:00-17:00 on Monday and 08:00-09:00 on Tuesday.
  EXPECT_EQ(this->tm.OperatingMinutes("R1", 0, Mon(16), At(2026, 12, 15, 9)), 60 + 60);
  // No chain for kind 1 or for R9 counts as zero minutes.
  EXPECT_EQ(this->tm.OperatingMinutes("R1", 1, Mon(0), Mon(23)), 0);
  EXPECT_EQ(this->tm.OperatingMinutes("R9", 0, Mon(0), Mon(23)), 0);
}

TYPED_TEST(Chains, ChainsPerResourceAndKindAndFramesOfADay) {
  auto& tm = this->tm;
  // Kinds 0 and 1 of one resource form separate chains.
  auto* day1 = tm.Add("R1", 0, Mon(8), 240);
  auto* night = tm.Add("R1", 1, Mon(22), 120);
  auto* day2 = tm.Add("R1", 0, Mon(13), 240);
  auto* early = tm.Add("R1", 1, At(2026, 12, 15, 0), 360);
  tm.Add("R2", 0, Mon(8), 480);
  // Changing `Day` after Add leaves the day index as it was, which is keyed by the start's day
  // when the frame was added.
  early->Day = At(2026, 12, 14);  // the builder's base day of a frame after midnight
  EXPECT_EQ(tm.GetChain("R2", 1), nullptr);
  EXPECT_EQ(tm.GetChain("R3", 0), nullptr);
  EXPECT_EQ(tm.GetChain("R1", 1)->Next(), night);
  EXPECT_EQ(night->DN_FG(), 1);
  const auto& monday = tm.GetFramesOfDay("R1", Mon(12));
  // The day list mixes both kinds of R1 in the order they were added.
  EXPECT_EQ(monday, (std::vector<typename TypeParam::Node*>{day1, night, day2}));
  EXPECT_EQ(tm.GetFramesOfDay("R1", At(2026, 12, 15)), std::vector<typename TypeParam::Node*>{early});
  EXPECT_TRUE(tm.GetFramesOfDay("R9", Mon(12)).empty());
  EXPECT_TRUE(tm.GetFramesOfDay("R1", At(2026, 12, 16)).empty());
}

TYPED_TEST(Chains, BeginTwiceRollsBackToTheFirstBegin) {
  auto& tm = this->tm;
  auto* head = this->Build({{Mon(8), 240}, {Mon(13), 240}});
  // Begin pushes one level on the chain and records it.
  tm.BeginTrans(head);
  ASSERT_TRUE(this->Allocate(head, 60, Mon(9)).ok);
  // A second begin on the same chain is ignored, so no level is pushed and the chain stays listed
  // once.
  tm.BeginTrans(head);
  EXPECT_EQ(tm.TransChainCount(), 1u);
  ASSERT_TRUE(this->Allocate(head, 60, Mon(13, 30)).ok);
  EXPECT_EQ(Frames(head), "12-14 08:00+60[Ba] 12-14 10:00+120[b] 12-14 13:00+30[Ba] 12-14 14:30+150[b]");
  // Rollback returns every frame to its oldest snapshot, taken at the first begin, and deletes the
  // rear parts made since.
  tm.RollbackTrans();
  EXPECT_EQ(tm.TransChainCount(), 0u);
  EXPECT_EQ(Frames(head), "12-14 08:00+240[B] 12-14 13:00+240[B]");
}

TYPED_TEST(Chains, CommitKeepsTheCutsAndRestoreAllReturnsToTheBuiltFrames) {
  auto& tm = this->tm;
  auto* head = this->Build({{Mon(8), 240}, {Mon(13), 240}});
  tm.Add("R1", 1, Mon(22), 120);
  auto* night = tm.GetChain("R1", 1);
  tm.BeginTrans(head);
  ASSERT_TRUE(this->Allocate(head, 60, Mon(9)).ok);
  tm.BeginTrans(night);
  ASSERT_TRUE(this->Allocate(night, 30, Mon(22)).ok);
  // Commit drops all snapshots of both chains and ends the transaction, so the rollback after it
  // finds no chain.
  tm.CommitTrans();
  tm.RollbackTrans();  // nothing left to roll back
  EXPECT_EQ(Frames(head), "12-14 08:00+60[Ba] 12-14 10:00+120[b] 12-14 13:00+240[B]");
  EXPECT_EQ(Frames(night), "12-14 22:30+90[Bb]");
  // With no snapshots left, a pop restores nothing, and committed rear parts no longer carry
  // TF_SPLIT, so none is deleted.
  head->PopChain();  // no level left: nothing changes
  EXPECT_EQ(Frames(head), "12-14 08:00+60[Ba] 12-14 10:00+120[b] 12-14 13:00+240[B]");
  // Restoring returns each frame to its built start, length and flags and deletes every frame
  // without TF_BUILT, such as the rear part 10:00-12:00.
  tm.RestoreAll();
  EXPECT_EQ(Frames(head), "12-14 08:00+240[B] 12-14 13:00+240[B]");
  EXPECT_EQ(Frames(night), "12-14 22:00+120[B]");
  EXPECT_EQ(head->Next()->Flags().Value(), TF_BUILT);
  EXPECT_FALSE(head->Next()->Flags().Has(TF_JOB_AFTER | TF_JOB_BEFORE));
}

TYPED_TEST(Chains, FramesBreakingTheFrameRulesAreRefused) {
  auto& tm = this->tm;
  // Refused frames create nothing, not even the chain's head, so GetChain still gives null below.
  EXPECT_EQ(tm.Add("R1", 0, TDateTimeEx(), 60), nullptr);
  EXPECT_EQ(tm.Add("R1", 0, Mon(8), -1), nullptr);
  // 22:00 + 121 runs past midnight; ending exactly at midnight is allowed.
  EXPECT_EQ(tm.Add("R1", 0, Mon(22), 121), nullptr);
  EXPECT_EQ(tm.GetChain("R1", 0), nullptr);
  EXPECT_NE(tm.Add("R1", 0, Mon(22), 120), nullptr);  // ends at midnight
  EXPECT_NE(tm.Add("R1", 0, Mon(0), 1440), nullptr);
  // The chain is sorted by start, whatever the order of adding.
  EXPECT_EQ(Frames(tm.GetChain("R1", 0)), "12-14 00:00+1440[B] 12-14 22:00+120[B]");
}

}  // namespace
