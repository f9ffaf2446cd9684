// What only the real chains promise: walks that never deepen the stack on a
// long chain, and trials that leave nothing behind once rolled back.
#include <gtest/gtest.h>

#include "chainprint.h"
#include "model/timechain.h"

namespace {

using mirelo::TDateTimeEx;
using mirelo::TTimeChain;
using mirelo::TTimeNode;
using mirelo::test::At;
using mirelo::test::Show;

size_t CountFrames(const TTimeNode* head) {
  size_t n = 0;
  for (const TTimeNode* f = head->Next(); f; f = f->Next()) ++n;
  return n;
}

// 200,000 frames of one minute, a hundred a day: a walk over all of them that
// called itself per frame would overflow the stack long before the end.
TEST(FastChains, LongChainsAreWalkedInLoops) {
  TTimeChain chain(0);
  const int days = 2000;
  const TDateTimeEx first = At(2026, 1, 5);
  for (int d = 0; d < days; ++d)
    for (int k = 0; k < 100; ++k) ASSERT_NE(chain.Add(first.AddMinutes(d * 1440 + k * 10), 1), nullptr);
  TTimeNode* head = chain.Head();
  ASSERT_EQ(CountFrames(head), 200000u);

  TDateTimeEx earliest = first, start, end;
  ASSERT_TRUE(head->FindAtOrAfter(earliest)->AllocateForward(150000, earliest, start, end, nullptr));
  EXPECT_EQ(Show(start), "2026-01-05 00:00");
  EXPECT_EQ(Show(end), Show(first.AddMinutes(1499 * 1440 + 99 * 10 + 1)));
  // The next job walks past 150,000 emptied frames.
  earliest = first;
  ASSERT_TRUE(head->FindAtOrAfter(earliest)->AllocateForward(1, earliest, start, end, nullptr));
  EXPECT_EQ(start, first.AddMinutes(1500 * 1440));

  TDateTimeEx latestEnd = first.AddMinutes(days * 1440);
  ASSERT_TRUE(head->Last()->FindBefore(latestEnd)->FitBackward(49999, latestEnd, start, end));
  EXPECT_EQ(start, first.AddMinutes(1500 * 1440 + 10));
  EXPECT_FALSE(head->Last()->FindBefore(latestEnd)->FitBackward(50000, latestEnd, start, end));

  int total = 0;
  head->OverlapMinutes(first, first.AddMinutes(days * 1440), total);
  EXPECT_EQ(total, 200000 - 150001);
  chain.Rollback();
  total = 0;
  head->OverlapMinutes(first, first.AddMinutes(days * 1440), total);
  EXPECT_EQ(total, 200000);
}

// The engine's trial: push, allocate, pop, once per member and job.
TEST(FastChains, RolledBackTrialsLeaveNothingBehind) {
  TTimeChain chain(0);
  const TDateTimeEx first = At(2026, 6, 1);
  for (int d = 0; d < 546; ++d) {
    chain.Add(first.AddMinutes(d * 1440 + 8 * 60), 240);
    chain.Add(first.AddMinutes(d * 1440 + 13 * 60), 240);
  }
  TTimeNode* head = chain.Head();
  auto trial = [&](int i) {
    TDateTimeEx earliest = first.AddMinutes((i * 7919) % (540 * 1440)), start, end;
    std::vector<std::string> lines;
    head->PushChain();
    if (TTimeNode* f = head->FindAtOrAfter(earliest)) f->AllocateForward(30 + i % 600, earliest, start, end, &lines);
    head->PopChain();
  };
  for (int i = 0; i < 20000; ++i) trial(i);
  EXPECT_EQ(chain.JournalSize(), 0u);
  EXPECT_EQ(CountFrames(head), 1092u);
  for (const TTimeNode* f = head->Next(); f; f = f->Next()) {
    ASSERT_EQ(f->Start(), f->SavedStart());
    ASSERT_EQ(f->Length(), f->SavedLength());
    ASSERT_EQ(f->Flags(), f->SavedFlags());
  }
  // Inside a transaction the journal holds only the cuts of the kept jobs.
  chain.Push();
  for (int i = 0; i < 100; ++i) {
    trial(i);
    TDateTimeEx earliest = first.AddMinutes(i * 1440 + 9 * 60), start, end;
    ASSERT_TRUE(head->FindAtOrAfter(earliest)->AllocateForward(60, earliest, start, end, nullptr));
  }
  EXPECT_LE(chain.JournalSize(), 300u);
  chain.Commit();
  EXPECT_EQ(chain.JournalSize(), 0u);
  EXPECT_EQ(chain.Levels(), 0u);
  EXPECT_EQ(CountFrames(head), 1092u + 100u);
  chain.Restore();
  EXPECT_EQ(CountFrames(head), 1092u);
}

}  // namespace
