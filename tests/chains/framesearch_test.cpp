// The chain index finds what the walks from the chain's head find, on
// chains of random frames over three days: gaps, frames of no length,
// equal starts and overlapping frames (which the builder may hand over),
// for instants all over those days and at every frame's edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "model/framesearch.h"
#include "model/timemanager.h"
#include "chainprint.h"

namespace {

using mirelo::FindFrameAt;
using mirelo::FindFrameBefore;
using mirelo::TDateTimeEx;
using mirelo::TFrameIndex;
using mirelo::TTimeManager;
using mirelo::TTimeNode;
using mirelo::test::At;

TEST(FrameIndex, FindsWhatTheWalksFromTheHeadFind) {
  std::mt19937 random(20261214);
  for (int round = 0; round < 200; ++round) {
    TTimeManager tm;
    const int frames = static_cast<int>(random() % 12);
    for (int i = 0; i < frames; ++i) {
      const int day = static_cast<int>(random() % 3), minute = static_cast<int>(random() % 24) * 60;
      const int length = std::min(static_cast<int>(random() % 7) * 90, 24 * 60 - minute);
      ASSERT_NE(tm.Add("R1", 0, At(2026, 12, 14 + day, 0, 0).AddMinutes(minute), length), nullptr);
    }
    const TTimeNode* head = tm.GetChain("R1", 0);
    if (head == nullptr) continue;
    const TFrameIndex index(head);
    std::vector<TDateTimeEx> instants;
    for (int m = -60; m <= 4 * 24 * 60; m += 5) instants.push_back(At(2026, 12, 14, 0, 0).AddMinutes(m));
    for (const TTimeNode* n = head; n != nullptr; n = n->Next())
      for (TDateTimeEx edge : {n->Start(), n->GetEndTime()})
        for (int64_t ms : {-60000, -1, 0, 1, 60000}) instants.push_back(TDateTimeEx::FromMs(edge.Ms() + ms));
    for (TDateTimeEx t : instants) {
      ASSERT_EQ(index.At(t), FindFrameAt(head, t)) << "round " << round << ", " << t.YYYYMMDDHHNN();
      ASSERT_EQ(index.Before(t), FindFrameBefore(head, t)) << "round " << round << ", " << t.YYYYMMDDHHNN();
    }
  }
}

}  // namespace
