// ProbeForward against the chains' own AllocateForward: on chains cut by
// earlier jobs (frames ending at jobs, starting behind jobs, emptied), the
// probe finds the very start and end the allocation finds, changes no frame,
// and gives up exactly when the end could not be before its bound.
#include <gtest/gtest.h>

#include <random>

#include "engine/forwardprobe.h"
#include "model/timemanager.h"
#include "model/timenode.h"

namespace mirelo {
namespace {

std::string Frames(TTimeNode* head) {
  std::string out;
  for (const TTimeNode* f = head->Next(); f; f = f->Next())
    out +=
        f->Start().YYYYMMDDHHNN() + "+" + std::to_string(f->Length()) + "/" + std::to_string(f->Flags().Value()) + " ";
  return out;
}

TEST(ForwardProbe, FindsWhatTheAllocationFinds) {
  std::mt19937 rng(20250303);
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const TDateTimeEx day0 = TDateTimeEx::FromParts(2025, 3, 3);
  int compared = 0, found = 0;
  for (int episode = 0; episode < 60; ++episode) {
    TTimeManager chains;
    for (int d = 0; d < 12; ++d) {
      int minute = pick(0, 120);
      for (int k = pick(1, 4); k > 0 && minute < 1380; --k) {
        const int length = std::min(pick(0, 300), 1440 - minute);
        chains.Add("R", 0, day0.AddDays(d).AddMinutes(minute), length);
        minute += length + pick(0, 90);
      }
    }
    TTimeNode* head = chains.GetChain("R", 0);
    ASSERT_NE(head, nullptr);
    // Earlier jobs cut the chain: frames end at them, start behind them, empty.
    for (int k = pick(0, 25); k > 0; --k) {
      TDateTimeEx e = day0.AddMinutes(pick(0, 12 * 1440)), s, end;
      if (TTimeNode* f = head->FindAtOrAfter(e)) {
        chains.BeginTrans(head);
        if (f->AllocateForward(pick(0, 400), e, s, end, nullptr))
          chains.CommitTrans();
        else
          chains.RollbackTrans();
      }
    }
    for (int trial = 0; trial < 80; ++trial) {
      const int minutes = pick(0, 700);
      TDateTimeEx earliest = day0.AddMinutes(pick(-60, 12 * 1440));
      TTimeNode* f = head->FindAtOrAfter(earliest);
      if (!f) continue;
      const std::string before = Frames(head);
      TDateTimeEx ps, pe;
      const bool probed = ProbeForward(f, minutes, earliest, TDateTimeEx::FromDayNumber(999999), ps, pe);
      EXPECT_EQ(Frames(head), before) << "the probe changes no frame";

      head->PushChain();
      TDateTimeEx e = earliest, s, end;
      const bool allocated = f->AllocateForward(minutes, e, s, end, nullptr);
      head->PopChain();
      ++compared;
      ASSERT_EQ(probed, allocated) << "episode " << episode << " trial " << trial << ": " << minutes << " from "
                                   << earliest.YYYYMMDDHHNN() << " on " << before;
      if (!allocated) continue;
      ++found;
      EXPECT_EQ(ps.YYYYMMDDHHNN(), s.YYYYMMDDHHNN());
      EXPECT_EQ(pe.YYYYMMDDHHNN(), end.YYYYMMDDHHNN());
      // Bounded: an end at the bound is no better, one minute before it is.
      TDateTimeEx bs, be;
      EXPECT_FALSE(ProbeForward(f, minutes, earliest, end, bs, be));
      ASSERT_TRUE(ProbeForward(f, minutes, earliest, end.AddMinutes(1), bs, be));
      EXPECT_EQ(be.YYYYMMDDHHNN(), end.YYYYMMDDHHNN());
    }
  }
  EXPECT_GT(compared, 3000);
  EXPECT_GT(found, compared / 3);
}

TEST(ForwardProbe, NegativeMinutesFindNothing) {
  TTimeManager chains;
  chains.Add("R", 0, TDateTimeEx::FromParts(2025, 3, 3, 8), 240);
  TDateTimeEx s, e;
  TTimeNode* f = chains.GetChain("R", 0)->Next();
  EXPECT_FALSE(ProbeForward(f, -1, f->Start(), TDateTimeEx::FromDayNumber(999999), s, e));
  EXPECT_TRUE(ProbeForward(f, 0, f->Start(), TDateTimeEx::FromDayNumber(999999), s, e));
}

}  // namespace
}  // namespace mirelo
