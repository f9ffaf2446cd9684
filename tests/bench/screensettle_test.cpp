// The settling of the screen that bench_waits times, over recorded
// sequences: what the display reported after an input and when the program
// was busy, replayed as the benchmark meets it (asking the program whether
// it is free whenever the screen is quiet), with the figure and the moment
// it was known.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screensettle.h"

using mirelo::bench::TArea;
using mirelo::bench::TScreenSettle;

namespace {

const TArea kWindow{0, 0, 1280, 800};
const TArea kPanel{0, 57, 1280, 720};
const TArea kBar{81, 0, 1199, 57};
const TArea kCursor{420, 131, 1, 16};
const TArea kLabel{16, 120, 60, 14};
const TArea kWaitWindow{490, 357, 300, 86};
const TArea kBlocks{535, 409, 236, 14};  // the wait window's running blocks

struct TEvent {
  enum Kind { Draw, CoverUp, CoverDown } kind = Draw;
  double ms = 0;
  TArea area;
};

// `area` drawn every `every` ms from `from` up to (not including) `to`.
void Every(std::vector<TEvent>& events, const TArea& area, double from, double to, double every) {
  for (double ms = from; ms < to; ms += every) events.push_back({TEvent::Draw, ms, area});
}

struct TSequence {
  const char* name;
  std::vector<TEvent> events;
  double busyFrom = -1, busyTo = -1;  // the program answers nothing in between
  double figure;                      // the last change that counts
  bool panelChanged;                  // the click landed below the bar
};

struct TReplay {
  double figure = -2;
  double settledAt = -1;
  bool panelChanged = false;
};

// Time runs in steps of 5 ms; a question the program answers 2 ms later,
// or when its busy time is over.
TReplay Replay(const TSequence& s) {
  TScreenSettle settle;
  std::vector<TEvent> events = s.events;
  std::stable_sort(events.begin(), events.end(), [](const TEvent& a, const TEvent& b) { return a.ms < b.ms; });
  size_t next = 0;
  double asked = -1, answerAt = -1;
  for (double now = 0; now < 20000; now += 5) {
    for (; next < events.size() && events[next].ms <= now; ++next) {
      const TEvent& e = events[next];
      if (e.kind == TEvent::Draw) settle.Change(e.ms, e.area);
      if (e.kind == TEvent::CoverUp) settle.CoverShown(7, e.ms, e.area);
      if (e.kind == TEvent::CoverDown) settle.CoverGone(7, e.ms);
    }
    if (asked >= 0 && now >= answerAt) {
      settle.Answer(asked, answerAt);
      asked = -1;
    }
    if (settle.Settled(now)) return {settle.LastChange(now), now, settle.Changed(kPanel, now)};
    if (asked < 0 && settle.Quiet(now)) {
      asked = now;
      answerAt = (now >= s.busyFrom && now < s.busyTo ? s.busyTo : now) + 2;
    }
  }
  return {};
}

std::vector<TSequence> Sequences() {
  std::vector<TSequence> list;
  {
    TSequence s{"a cursor blinking in the focused edit", {{TEvent::Draw, 40, {81, 8, 65, 41}}}, -1, -1, 150, true};
    s.events.push_back({TEvent::Draw, 150, kWindow});
    Every(s.events, kCursor, 160, 20000, 500);
    list.push_back(s);
  }
  {
    TSequence s{"labels flashing every 100 and 300 ms beside a cursor", {{TEvent::Draw, 210, kPanel}}, -1, -1, 210,
                true};
    Every(s.events, kLabel, 230, 20000, 100);
    Every(s.events, {16, 300, 90, 14}, 240, 20000, 300);
    Every(s.events, kCursor, 250, 20000, 500);
    list.push_back(s);
  }
  {
    TSequence s{"a redraw after a delay", {{TEvent::Draw, 90, kPanel}, {TEvent::Draw, 1300, {300, 200, 400, 300}}},
                -1, -1, 1300, true};
    Every(s.events, kCursor, 100, 20000, 500);
    list.push_back(s);
  }
  {
    TSequence s{"the wait window's animation, then its going and the redraw under it",
                {{TEvent::Draw, 30, kBar}, {TEvent::CoverUp, 420, kWaitWindow}, {TEvent::Draw, 425, kWaitWindow},
                 {TEvent::CoverDown, 2450, kWaitWindow}, {TEvent::Draw, 2470, kWaitWindow}},
                -1, -1, 2470, true};
    Every(s.events, kBlocks, 510, 2450, 90);
    list.push_back(s);
  }
  {
    TSequence s{"the wait window going without a redraw under it",
                {{TEvent::Draw, 30, kPanel}, {TEvent::CoverUp, 400, kWaitWindow}, {TEvent::CoverDown, 2100, {}}},
                -1, -1, 2100, true};
    Every(s.events, kBlocks, 490, 2100, 90);
    list.push_back(s);
  }
  {
    TSequence s{"a program busy without a wait window, its labels still",
                {{TEvent::Draw, 40, kBar}, {TEvent::Draw, 3050, kPanel}}, 300, 3000, 3050, true};
    Every(s.events, kLabel, 0, 300, 100);
    Every(s.events, kLabel, 3100, 20000, 100);
    list.push_back(s);
  }
  {
    TSequence s{"the same area drawn thrice in a row, then nothing", {}, -1, -1, 300, true};
    Every(s.events, kPanel, 100, 301, 100);
    list.push_back(s);
  }
  {
    TSequence s{"the bar alone drawn: the click went nowhere", {{TEvent::Draw, 20, kBar}}, -1, -1, 20, false};
    Every(s.events, kCursor, 500, 20000, 500);
    list.push_back(s);
  }
  list.push_back({"nothing drawn", {}, -1, -1, -1, false});
  return list;
}

TEST(ScreenSettle, RecordedSequences) {
  for (const TSequence& s : Sequences()) {
    SCOPED_TRACE(s.name);
    const TReplay r = Replay(s);
    EXPECT_DOUBLE_EQ(r.figure, s.figure);
    EXPECT_EQ(r.panelChanged, s.panelChanged);
    // Known once the quiet time has passed after the figure, and two
    // answers later, not before.
    EXPECT_GE(r.settledAt, std::max(s.figure, s.busyTo) + 1500);
    EXPECT_LE(r.settledAt, std::max(s.figure, s.busyTo) + 1500 + 1600);
  }
}

// No screen settles while the wait window is up, however long it runs.
TEST(ScreenSettle, NeverWhileTheWaitWindowIsUp) {
  TScreenSettle settle;
  settle.Change(10, kPanel);
  settle.CoverShown(3, 300, kWaitWindow);
  for (double ms = 400; ms < 10000; ms += 90) settle.Change(ms, kBlocks);
  settle.Answer(9000, 9001);
  settle.Answer(9500, 9501);
  EXPECT_FALSE(settle.Quiet(10000));
  EXPECT_FALSE(settle.Settled(10000));
  EXPECT_EQ(settle.CoverFirstShown(), 300);
  EXPECT_EQ(settle.CoverFirstDrawn(), 400);
  EXPECT_EQ(settle.CoverLastGone(), -1);
  settle.CoverGone(3, 10010);
  EXPECT_EQ(settle.CoverLastGone(), 10010);
  EXPECT_EQ(settle.LastChange(10020), 10010);
}

// A slow answer means the program was working: the quiet begins again
// after it, and answers asked before it no longer count.
TEST(ScreenSettle, ASlowAnswerStartsTheQuietAgain) {
  TScreenSettle settle;
  settle.Change(50, kPanel);
  settle.Answer(1560, 1562);
  settle.Answer(1570, 2600);
  EXPECT_FALSE(settle.Quiet(3000));
  settle.Answer(4110, 4112);
  settle.Answer(4115, 4117);
  EXPECT_TRUE(settle.Settled(4120));
  EXPECT_EQ(settle.LastChange(4120), 50);
}

}  // namespace
