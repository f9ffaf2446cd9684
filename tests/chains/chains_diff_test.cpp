// Differential test: long random sequences of chain operations (engine-style
// trials and transactions, raw cuts, fits, searches, overlaps, chain levels,
// restores, late frames, misplaced starts) run on the real chains and on the
// reference model, with every frame of every chain compared after each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "chainprint.h"
#include "refchains.h"
#include "model/timemanager.h"

namespace {

using mirelo::DayNumberOf;
using mirelo::TDateTimeEx;
using mirelo::TTimeManager;
using mirelo::TTimeNode;
using mirelo::ref::RefManager;
using mirelo::ref::RefNode;
using mirelo::test::Frames;
using mirelo::test::Show;

// Build only ever fills the first three resources; PickChain, OperatingMinutesOf, DayFramesOf and
// CompareAll also reach the fourth.
const char* const kResources[] = {"R01", "R02", "R03", "R99"};  // R99 never gets frames

// Walks `index` Next links from the head, so index 0 is the head itself; an index past the end
// yields nullptr.
template <class Node>
Node* At(Node* head, int index) {
  Node* n = head;
  for (int i = 0; n && i < index; ++i) n = n->Next();
  return n;
}

// Positions let the two models' results be compared, since their node pointers never match: -1
// stands for a null result, -2 for a node not reachable from this head.
template <class Node>
int IndexOf(const Node* head, const Node* node) {
  if (!node) return -1;
  int i = 0;
  for (const Node* n = head; n; n = n->Next(), ++i)
    if (n == node) return i;
  return -2;  // not in this chain
}

// The count includes the head, so a chain with one frame has a count of 2.
template <class Node>
int Count(const Node* head) {
  int n = 0;
  for (; head; head = head->Next()) ++n;
  return n;
}

// One difference between the two chains, or "".
std::string CompareChains(const TTimeNode* f, const RefNode* r) {
  // Two missing chains count as equal, so resources or levels without frames compare cleanly.
  if (!f || !r) return f == nullptr && r == nullptr ? "" : "chain exists in one model only";
  const TTimeNode* head = f;
  const TTimeNode* prev = nullptr;
  // When one side runs out, `what` is set and the function returns before the null node would be
  // advanced.
  for (int i = 0; f || r; f = f->Next(), r = r->Next(), ++i) {
    // Checks run in a fixed order and only the first mismatch is reported; for example, a wrong
    // Start hides any Length difference on the same frame.
    const char* what = nullptr;
    if (!f || !r)
      what = "chains differ in length";
    else if (f->Prev() != prev)
      what = "broken Prev link";
    else if (f->Start().Ms() != r->Start().Ms())
      what = "Start";
    else if (f->Length() != r->Length())
      what = "Length";
    else if (f->Flags() != r->Flags())
      what = "Flags";
    else if (f->SavedStart().Ms() != r->SavedStart().Ms() || f->SavedLength() != r->SavedLength() ||
             f->SavedFlags() != r->SavedFlags())
      what = "saved values";
    else if (f->DN_FG() != r->DN_FG() || f->Day.Ms() != r->Day.Ms() || f->RES_CG != r->RES_CG ||
             f->TTL_ID != r->TTL_ID)
      what = "carried fields";
    else if (f->First() != head)
      what = "First";
    else if (!f->Next() && head->Last() != f)
      what = "Last";
    // `prev` trails by one node, so the head must have a null Prev and each later frame must point
    // back to the node before it.
    if (what) return "frame " + std::to_string(i) + ": " + what;
    prev = f;
  }
  return "";
}

// Drives both managers from one random stream: every draw comes from rng_, so a failing step is
// reproduced by the same seed and episode count.
class Differ {
 public:
  explicit Differ(uint64_t seed) : rng_(seed) {}

  // Builds a random set of chains, then runs `ops` operations. Returns the
  // first difference with the operation that caused it, or "".
  std::string Episode(int episode, int ops) {
    // Both models restart empty each episode while rng_ carries on, so episodes differ from one
    // another.
    fast_.Clear();
    ref_.Clear();
    Build();
    if (std::string d = CompareAll(); !d.empty()) return "episode " + std::to_string(episode) + " build: " + d;
    for (int i = 0; i < ops; ++i) {
      op_.clear();
      std::string d = Step();
      // A difference reported by the step itself wins; otherwise every chain is compared, which
      // catches side effects the step did not report.
      if (d.empty()) d = CompareAll();
      ++opsRun_;
      if (!d.empty())
        return "episode " + std::to_string(episode) + " op " + std::to_string(i) + " (" + op_ + "): " + d;
    }
    return "";
  }
  long OpsRun() const { return opsRun_; }

 private:
  // Both bounds are inclusive.
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool Chance(int percent) { return Uniform(0, 99) < percent; }
  void Note(const std::string& s) { op_ += s; }

  // ---- building ----

  void AddFrame(const std::string& res, int dnfg, TDateTimeEx start, int length) {
    // Both models must agree on rejecting a frame; a failed ASSERT_EQ is recorded by gtest and
    // returns only from this helper.
    TTimeNode* f = fast_.Add(res, dnfg, start, length);
    RefNode* r = ref_.Add(res, dnfg, start, length);
    ASSERT_EQ(f == nullptr, r == nullptr);
    if (!f) return;
    // What the builder sets on a frame: a base day (sometimes the day before), charge, group.
    TDateTimeEx day = start.DayStart();
    if (Chance(10)) day = TDateTimeEx::FromDayNumber(day.DayNumber() - 1);
    int charge = Uniform(0, 9000);
    std::string group = "G" + std::to_string(Uniform(0, 3));
    f->Day = r->Day = day;
    f->RES_CG = r->RES_CG = charge;
    f->TTL_ID = r->TTL_ID = group;
  }

  // A day's frames: mostly a working pattern, sometimes random and
  // overlapping, with equal starts, empty frames and frames ending at midnight.
  std::vector<std::pair<int, int>> DayFrames() {
    std::vector<std::pair<int, int>> frames;
    if (Chance(70)) {
      // The pattern starts between 06:00 and 09:45 in quarter hours (360 to 585 minutes).
      int t = Uniform(6, 9) * 60 + Uniform(0, 3) * 15;
      for (int k = Uniform(1, 4); k > 0 && t < 1440; --k) {
        // Lengths are multiples of 20 up to 240, clipped so the frame ends by midnight: t=1380
        // with a drawn 120 gives 60.
        int len = std::min(Uniform(0, 12) * 20, 1440 - t);
        frames.push_back({t, len});
        // Gaps of 0 to 60 minutes in steps of 10; a zero gap makes frames touch.
        t += len + Uniform(0, 6) * 10;
      }
    } else {
      for (int k = Uniform(0, 4); k > 0; --k) {
        // In this branch starts are unordered, 15% fall at midnight, and 15% run to the end of the
        // day.
        int t = Chance(15) ? 0 : Uniform(0, 1439);
        int len = Chance(15) ? 1440 - t : std::min(Uniform(0, 300), 1440 - t);
        frames.push_back({t, len});
        // Adds a second frame with the same start and a length from 0 up to the rest of the day.
        if (Chance(20)) frames.push_back({t, Uniform(0, 1440 - t)});
      }
    }
    return frames;
  }

  void Build() {
    // base_ is a day number in a 61-day window, and the built range is base_ to base_+days_-1.
    base_ = DayNumberOf(2026, 11, 1) + Uniform(0, 60);
    days_ = Uniform(3, 24);
    struct Pending { std::string res; int dnfg; TDateTimeEx start; int length; };
    std::vector<Pending> all;
    for (int r = 0; r < 3; ++r)
      for (int dnfg = 0; dnfg < 2; ++dnfg) {
        // Level 0 is always built for each resource; level 1 is skipped in 40% of cases.
        if (dnfg == 1 && Chance(40)) continue;
        for (int d = 0; d < days_; ++d) {
          if (Chance(15)) continue;
          for (auto [t, len] : DayFrames())
            all.push_back({kResources[r], dnfg, TDateTimeEx::FromDayNumber(base_ + d).AddMinutes(t), len});
        }
      }
    // In 70% of builds frames arrive grouped by resource, level and day; shuffling feeds Add
    // frames out of time order.
    if (Chance(30)) std::shuffle(all.begin(), all.end(), rng_);
    for (const Pending& p : all) AddFrame(p.res, p.dnfg, p.start, p.length);
  }

  // ---- comparing ----

  std::string CompareAll() {
    for (const char* res : kResources)
      for (int dnfg = 0; dnfg < 3; ++dnfg) {
        std::string d = CompareChains(fast_.GetChain(res, dnfg), ref_.GetChain(res, dnfg));
        if (!d.empty())
          return std::string(res) + "/" + std::to_string(dnfg) + " " + d + "\n  fast: " +
                 Frames(fast_.GetChain(res, dnfg)) + "\n  ref:  " + Frames(ref_.GetChain(res, dnfg));
      }
    if (fast_.TransChainCount() != ref_.TransChainCount()) return "transaction chain count";
    return "";
  }

  // ---- random arguments ----

  struct Chain {
    TTimeNode* fast;
    RefNode* ref;
    const char* res;
    int dnfg;
  };
  Chain PickChain() {
    // R99 is picked only when Chance(3) widens the range and Uniform then lands on 3, about 0.75%
    // of picks.
    const char* res = kResources[Uniform(0, Chance(3) ? 3 : 2)];
    int dnfg = Chance(70) ? 0 : 1;
    Note(std::string(res) + "/" + std::to_string(dnfg) + " ");
    return {fast_.GetChain(res, dnfg), ref_.GetChain(res, dnfg), res, dnfg};
  }

  // An instant near the frames: inside the built days or a little around
  // them, often at a frame's start or end, sometimes with seconds or no date.
  TDateTimeEx Instant(const Chain& c) {
    // Returns a default-constructed instant.
    if (Chance(2)) return TDateTimeEx();
    if (c.fast && Chance(35)) {
      int n = Count(c.fast);
      // The index may land on the head, which is skipped in favour of a random instant below.
      TTimeNode* f = At(c.fast, Uniform(0, n - 1));
      if (!f->IsHead()) return Chance(50) ? f->Start() : f->GetEndTime();
    }
    // The day ranges from two days before the built range to two days after it.
    TDateTimeEx t = TDateTimeEx::FromDayNumber(base_ + Uniform(-2, days_ + 1)).AddMinutes(Uniform(0, 1439));
    // Adds 1 to 59999 ms, giving seconds within the same minute.
    if (Chance(10)) t = TDateTimeEx::FromMs(t.Ms() + Uniform(1, 59999));
    return t;
  }

  int Minutes(const TTimeNode* f, TDateTimeEx earliest) {
    // k selects 0 (3%), the rest of frame f (17%), 1–60 (40%), 60–600 (30%), 600–4000 (8%) or
    // 4000–40000 (2%); with no usable frame, the 17% band falls into 1–60.
    int k = Uniform(0, 99);
    if (k < 3) return 0;
    if (k < 20 && f && !f->IsHead()) {
      int offset = std::max(0, earliest.MinuteOfDay() - f->Start().MinuteOfDay());
      if (earliest <= f->Start()) offset = 0;
      // Earliest 08:30 in a frame 08:00+120 gives offset 30 and returns 90.
      return std::max(0, f->Length() - offset);  // fills the rest of the frame
    }
    if (k < 60) return Uniform(1, 60);
    if (k < 90) return Uniform(60, 600);
    if (k < 98) return Uniform(600, 4000);
    return Uniform(4000, 40000);
  }

  // ---- operations ----

  std::string CompareAllocation(bool okF, bool okR, TDateTimeEx eF, TDateTimeEx eR, TDateTimeEx sF,
                                TDateTimeEx sR, TDateTimeEx endF, TDateTimeEx endR,
                                const std::vector<std::string>& logF, const std::vector<std::string>& logR) {
    if (okF != okR) return okF ? "fast succeeded, ref failed" : "fast failed, ref succeeded";
    // When both fail, their output values are not compared.
    if (!okF) return "";
    if (sF.Ms() != sR.Ms()) return "start " + Show(sF) + " / " + Show(sR);
    if (endF.Ms() != endR.Ms()) return "end " + Show(endF) + " / " + Show(endR);
    if (eF.Ms() != eR.Ms()) return "earliest out";
    if (logF != logR) return "log lines";
    return "";
  }

  // AllocateForward from the frame at `index` (found by the caller).
  std::string AllocateAt(const Chain& c, int index, int minutes, TDateTimeEx earliest, bool log) {
    TTimeNode* f = At(c.fast, index);
    RefNode* r = At(c.ref, index);
    // Each model gets its own copy of earliest, because the copies are compared afterwards as an
    // output.
    TDateTimeEx eF = earliest, eR = earliest, sF, sR, endF, endR;
    // Both logs begin with a line, so the comparison also covers what each model does with lines
    // already present.
    std::vector<std::string> logF{"caller's line"}, logR{"caller's line"};
    bool okF = f->AllocateForward(minutes, eF, sF, endF, log ? &logF : nullptr);
    bool okR = r->AllocateForward(minutes, eR, sR, endR, log ? &logR : nullptr);
    // The note shows the fast side's result only.
    Note(" -> " + std::string(okF ? "placed " + Show(sF) + ".." + Show(endF) : "failed"));
    return CompareAllocation(okF, okR, eF, eR, sF, sR, endF, endR, logF, logR);
  }

  // The engine's way: FindAtOrAfter from the head, then allocate from the frame found.
  std::string FindAndAllocate(const Chain& c, bool trial, bool begin) {
    TDateTimeEx e = Instant(c);
    TTimeNode* f = c.fast->FindAtOrAfter(e);
    RefNode* r = c.ref->FindAtOrAfter(e);
    // The allocation starts from the found frame, and Minutes gets that frame so the fill-rest
    // case fits it.
    int fi = IndexOf(c.fast, f), ri = IndexOf(c.ref, r);
    int minutes = Minutes(f, e);
    Note(std::string(trial ? "trial" : begin ? "occupy" : "allocate") + " " + std::to_string(minutes) + " from " +
         Show(e));
    if (fi != ri) return "FindAtOrAfter " + std::to_string(fi) + " / " + std::to_string(ri);
    if (!f) return "";
    // Opens a transaction on both models before allocating; Step's commit and rollback steps later
    // close it.
    if (begin) {
      fast_.BeginTrans(c.fast);
      ref_.BeginTrans(c.ref);
    }
    // Trials are bracketed by PushChain and PopChain on both chains; only half of trials pass a
    // log.
    if (trial) {
      c.fast->PushChain();
      c.ref->PushChain();
    }
    std::string d = AllocateAt(c, fi, minutes, e, !trial || Chance(50));
    if (trial) {
      c.fast->PopChain();
      c.ref->PopChain();
    }
    return d;
  }

  // An allocation started from any frame with any earliest start, even days
  // after the frame: outside the engine's use, but it must still agree.
  std::string MisplacedAllocate(const Chain& c) {
    // The index may be 0, the head.
    int index = Uniform(0, Count(c.fast) - 1);
    TDateTimeEx e = Instant(c);
    // With no frame given, Minutes never picks the fill-rest case.
    int minutes = Minutes(nullptr, e);
    Note("misplaced allocate " + std::to_string(minutes) + " from frame " + std::to_string(index) + " at " + Show(e));
    return AllocateAt(c, index, minutes, e, true);
  }

  std::string Fit(const Chain& c, bool fromLast) {
    TDateTimeEx l = Instant(c);
    // FromLast searches back from the chain's last node; otherwise a random node, possibly the
    // head, is the start, and the reference side takes the same position.
    const TTimeNode* f = fromLast ? c.fast->Last()->FindBefore(l) : At(c.fast, Uniform(0, Count(c.fast) - 1));
    const RefNode* r = fromLast ? c.ref->Last()->FindBefore(l) : At(c.ref, IndexOf(c.fast, f));
    int fi = IndexOf(c.fast, f), ri = IndexOf(c.ref, r);
    int minutes = Minutes(nullptr, l);
    Note("fit " + std::to_string(minutes) + " by " + Show(l) + " from frame " + std::to_string(fi));
    if (fi != ri) return "FindBefore " + std::to_string(fi) + " / " + std::to_string(ri);
    if (!f) return "";
    // Limit, start and end are copied per model and compared only when both fits succeed.
    TDateTimeEx lF = l, lR = l, sF, sR, eF, eR;
    bool okF = f->FitBackward(minutes, lF, sF, eF);
    bool okR = r->FitBackward(minutes, lR, sR, eR);
    if (okF != okR) return "fit result";
    if (okF && (sF.Ms() != sR.Ms() || eF.Ms() != eR.Ms() || lF.Ms() != lR.Ms()))
      return "fit " + Show(sF) + ".." + Show(eF) + " / " + Show(sR) + ".." + Show(eR);
    return "";
  }

  std::string Searches(const Chain& c) {
    int index = Uniform(0, Count(c.fast) - 1);
    TDateTimeEx t = Instant(c);
    Note("searches from frame " + std::to_string(index) + " at " + Show(t));
    // Both searches start from the same random position in each chain.
    int a = IndexOf(c.fast, At(c.fast, index)->FindAtOrAfter(t)), b = IndexOf(c.ref, At(c.ref, index)->FindAtOrAfter(t));
    if (a != b) return "FindAtOrAfter " + std::to_string(a) + " / " + std::to_string(b);
    a = IndexOf(c.fast, At(c.fast, index)->FindBefore(t));
    b = IndexOf(c.ref, At(c.ref, index)->FindBefore(t));
    if (a != b) return "FindBefore " + std::to_string(a) + " / " + std::to_string(b);
    // 80% of ranges run 0 to 3000 minutes forward; the rest take an independent instant, which can
    // be earlier or undated.
    TDateTimeEx from = Instant(c), to = Chance(80) ? from.AddMinutes(Uniform(0, 3000)) : Instant(c);
    // Totals start at 7 rather than 0, so both models must treat an existing running total the
    // same way.
    int totalF = 7, totalR = 7;
    At(c.fast, index)->OverlapMinutes(from, to, totalF);
    At(c.ref, index)->OverlapMinutes(from, to, totalR);
    if (totalF != totalR) return "OverlapMinutes " + std::to_string(totalF) + " / " + std::to_string(totalR);
    return "";
  }

  std::string OperatingMinutesOf(const char* res, int dnfg) {
    // Null chain pointers skip the frame-boundary case in Instant.
    TDateTimeEx from = Instant({nullptr, nullptr, res, dnfg});
    TDateTimeEx to = Chance(80) ? from.AddMinutes(Uniform(0, 20000)) : Instant({nullptr, nullptr, res, dnfg});
    Note("operating minutes " + Show(from) + ".." + Show(to));
    int a = fast_.OperatingMinutes(res, dnfg, from, to), b = ref_.OperatingMinutes(res, dnfg, from, to);
    return a == b ? "" : "OperatingMinutes " + std::to_string(a) + " / " + std::to_string(b);
  }

  std::string DayFramesOf(const char* res) {
    // The day ranges from one day before the built range to its last day.
    TDateTimeEx day = TDateTimeEx::FromDayNumber(base_ + Uniform(-1, days_));
    Note("frames of " + Show(day));
    const auto& f = fast_.GetFramesOfDay(res, day);
    const auto& r = ref_.GetFramesOfDay(res, day);
    if (f.size() != r.size()) return "GetFramesOfDay size";
    // Only start, length, level and saved start are compared per frame, in list order.
    for (size_t i = 0; i < f.size(); ++i)
      if (f[i]->Start().Ms() != r[i]->Start().Ms() || f[i]->Length() != r[i]->Length() ||
          f[i]->DN_FG() != r[i]->DN_FG() || f[i]->SavedStart().Ms() != r[i]->SavedStart().Ms())
        return "GetFramesOfDay frame " + std::to_string(i);
    return "";
  }

  std::string ChainLevel(const Chain& c) {
    // Each level call has a 20% chance and is drawn independently, so a pop or commit can come
    // with no earlier push on that chain.
    switch (Uniform(0, 4)) {
      case 0: Note("push"); c.fast->PushChain(); c.ref->PushChain(); break;
      case 1: Note("pop"); c.fast->PopChain(); c.ref->PopChain(); break;
      case 2: Note("commit chain"); c.fast->CommitChain(); c.ref->CommitChain(); break;
      case 3: Note("rollback chain"); c.fast->RollbackChain(); c.ref->RollbackChain(); break;
      default: Note("restore chain"); c.fast->RestoreChain(); c.ref->RestoreChain(); break;
    }
    return "";
  }

  std::string Step() {
    // Per 1000: 8 restore-all, 52 commit/rollback, 15 late frames, 35 operating minutes, 20 day
    // lists; the rest pick a chain for trials (320), occupations (200), plain allocations (40),
    // misplaced ones (10), fits (120), searches (100) and level calls (80).
    int k = Uniform(0, 999);
    if (k < 8) {
      Note("restore all");
      fast_.RestoreAll();
      ref_.RestoreAll();
      return "";
    }
    if (k < 60) {
      Note(Chance(50) ? "commit" : "rollback");
      // op_ was cleared before the step, so it equals "commit" exactly when that note was chosen.
      if (op_ == "commit") {
        fast_.CommitTrans();
        ref_.CommitTrans();
      } else {
        fast_.RollbackTrans();
        ref_.RollbackTrans();
      }
      return "";
    }
    if (k < 75) {
      Chain c = PickChain();
      // Late frames may fall on the day before the built range.
      int d = base_ + Uniform(-1, days_);
      auto frames = DayFrames();
      Note("late frames on " + Show(TDateTimeEx::FromDayNumber(d)));
      for (auto [t, len] : frames) AddFrame(c.res, c.dnfg, TDateTimeEx::FromDayNumber(d).AddMinutes(t), len);
      return "";
    }
    if (k < 110) return OperatingMinutesOf(kResources[Uniform(0, 3)], Uniform(0, 1));
    if (k < 130) return DayFramesOf(kResources[Uniform(0, 3)]);
    Chain c = PickChain();
    // A missing fast chain is fine only if the reference chain is missing too.
    if (!c.fast) return c.ref ? "chain exists in one model only" : "";
    if (k < 450) return FindAndAllocate(c, true, false);
    if (k < 650) return FindAndAllocate(c, false, true);
    if (k < 690) return FindAndAllocate(c, false, false);
    if (k < 700) return MisplacedAllocate(c);
    if (k < 820) return Fit(c, Chance(85));
    if (k < 920) return Searches(c);
    return ChainLevel(c);
  }

  std::mt19937_64 rng_;
  TTimeManager fast_;
  RefManager ref_;
  // Day number of the first built day.
  int base_ = 0;
  int days_ = 0;
  std::string op_;
  // Counts steps across all episodes, including a failing one.
  long opsRun_ = 0;
};

TEST(ChainsDifferential, RandomOperationsAgreeWithTheReferenceModel) {
  // The fixed seed makes every run replay the same episodes.
  Differ differ(20261214);
  for (int episode = 0; episode < 80; ++episode) {
    std::string d = differ.Episode(episode, 1500);
    // Stops at the first differing episode, whose message names the step and both chains.
    ASSERT_EQ(d, "");
  }
  // With every episode passing, 80 × 1500 = 120000 steps run, above this floor.
  EXPECT_GE(differ.OpsRun(), 100000);
}

}  // namespace
