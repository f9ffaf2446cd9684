// The operating frames of every resource as the operating-time build makes
// them from the masters (per-date frames first, else the basic frames of the
// history entry in force on working days, every day for outside resources),
// and the timelines on which the generator places fixed, running and past
// work: one cursor per resource and frame kind, so placements never overlap
// and a job placed from its stored start takes exactly the time stored.
#pragma once
#include <cstdint>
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
};

class TTimelines {
 public:
  TTimelines(const TShopMasters& masters, const TFrameSet& frames);

  // The earliest slot for `baseMinutes` (before RES_AV) of the group from
  // `earliest` on, behind the work already placed; `onlyRes` >= 0 restricts
  // the search to that resource (with its RES_AV in the group, 1 when it is
  // not a member). Outside resources are never busy.
  bool Find(int group, int onlyRes, int dnWanted, int64_t baseMinutes, TMinute earliest, TSlot& slot) const;
  // Marks the slot's resource busy up to `busyUntil` (at least the slot's end).
  void Take(const TSlot& slot, TMinute busyUntil);
  // The cursors, to undo placements that are given up.
  const std::vector<TMinute>& Cursors() const { return cursor_; }
  void RestoreCursors(const std::vector<TMinute>& cursors) { cursor_ = cursors; }
  TMinute Cursor(int res, int dn) const { return cursor_[static_cast<size_t>(res) * 2 + static_cast<size_t>(dn)]; }

  const TShopMasters& Masters() const { return masters_; }
  const TFrameSet& Frames() const { return frames_; }

 private:
  const TShopMasters& masters_;
  const TFrameSet& frames_;
  std::vector<TMinute> cursor_;
};

}  // namespace mirelo::shopgen
