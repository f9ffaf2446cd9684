// The operating frames of every resource as the operating-time build makes
// them from the masters (per-date frames first, else the basic frames of the
// history entry in force on working days, every day for outside resources),
// and the timelines on which the generator places fixed, running and past
// work without overlaps, so that a job placed from its stored start takes
// exactly the time stored.
#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "shopgen/shopmasters.h"

namespace mirelo::shopgen {

struct TPiece {
  TMinute start = 0;
  TMinute end = 0;
};

class TFrameSet {
 public:
  // Frames of the days masters.FirstDay() .. masters.LastDay().
  explicit TFrameSet(const TShopMasters& masters);

  // `minutes` taken from the frames of (res, dn) from `earliest` on, over
  // breaks and days: the first instant, the last, and the pieces (one per
  // frame used) when asked. A start always lies inside a frame (never at its
  // end). False when the frames end first or there are none.
  bool Walk(int res, int dn, TMinute earliest, int minutes, TMinute& start, TMinute& end,
            std::vector<TPiece>* pieces = nullptr) const;
  bool HasChain(int res, int dn) const { return !chains_[Index(res, dn)].empty(); }
  // Operating minutes of (res, dn) between two instants.
  int64_t MinutesBetween(int res, int dn, TMinute from, TMinute to) const;

 private:
  static size_t Index(int res, int dn) { return static_cast<size_t>(res) * 2 + static_cast<size_t>(dn); }
  std::vector<std::vector<TPiece>> chains_;  // per resource and kind, in start order
};

// Where a group's work goes: the member that ends it earliest (the first in
// priority order among equal ends), on the night frames when the job asks
// for them and the member has some.
struct TSlot {
  int res = -1;
  int dn = 0;
  int minutes = 0;  // after RES_AV
  TMinute start = 0;
  TMinute end = 0;
  TMinute reserved = 0;  // end of the time kept free for it (at least `end`)
};

// The time already given on each resource and frame kind, as spans that
// never overlap. A job goes into the first gap from its earliest start on
// that holds it, so the order in which work is placed does not matter.
class TTimelines {
 public:
  TTimelines(const TShopMasters& masters, const TFrameSet& frames);

  // The earliest slot for `baseMinutes` (before RES_AV) of the group from
  // `earliest` on, clear of the time given so far; `onlyRes` >= 0 restricts
  // the search to that resource (with its RES_AV in the group, 1 when it is
  // not a member). `reservePercent` of the minutes are kept free from the
  // slot's start, room for work that runs longer than planned. Outside
  // resources are never busy.
  bool Find(int group, int onlyRes, int dnWanted, int64_t baseMinutes, TMinute earliest, TSlot& slot,
            int reservePercent = 100) const;
  // Gives the slot's reserved time away.
  void Take(const TSlot& slot);

  // Everything taken after a mark can be given back.
  size_t Mark() const { return journal_.size(); }
  void Undo(size_t mark);

  const TShopMasters& Masters() const { return masters_; }
  const TFrameSet& Frames() const { return frames_; }

 private:
  bool FindOn(int res, int dn, int minutes, int reserve, TMinute earliest, TSlot& slot) const;

  const TShopMasters& masters_;
  const TFrameSet& frames_;
  std::vector<std::map<TMinute, TMinute>> busy_;  // per resource and kind: start -> end
  std::vector<std::pair<size_t, TMinute>> journal_;
};

}  // namespace mirelo::shopgen
