/*
 * Builds, for each resource, a chain of operating pieces per frame kind (0 day, 1 night), and a
 * timeline of busy spans on top of those chains. Both are indexed by res * 2 + dn. TFrameSet turns
 * the masters into sorted pieces, and Walk spends minutes along them. TTimelines::Find tries the
 * group members through FindOn, which walks the chain and jumps past busy spans. Take records a
 * reservation and journals it so that Undo can roll back to a mark.
 */
#include "shopgen/shopframes.h"

#include <algorithm>
#include <map>
#include <utility>

namespace mirelo::shopgen {

TFrameSet::TFrameSet(const TShopMasters& masters) : chains_(masters.Resources().size() * 2) {
  std::map<std::pair<int, int32_t>, std::vector<const TDateFrame*>> dated;
  for (const TDateFrame& f : masters.DateFrames()) dated[{f.res, f.day}].push_back(&f);
  const int32_t last = masters.LastDay();
  for (size_t r = 0; r < masters.Resources().size(); ++r) {
    const int res = static_cast<int>(r);
    const bool out = masters.Resources()[r].out != 0;
    // Days without a history entry in force give no frames.
    for (int32_t d = masters.FirstDay(); d <= last; ++d) {
      const THistoryEntry* e = masters.EntryOn(res, d);
      if (!e) continue;
      auto it = dated.find({res, d});
      // Date frames replace the basic frames of that day, holiday or not. A day whose date frames
      // all have zero length is closed.
      if (it != dated.end()) {
        for (const TDateFrame* f : it->second)
          if (f->length > 0) chains_[Index(res, f->dn)].push_back({f->start, f->start + f->length});
        continue;
      }
      // Holidays close in-house resources only.
      if (!out && masters.IsHoliday(d)) continue;
      for (const TBasicFrame& b : e->frames) {
        // A frame that begins on the following day is dropped on the last day.
        if (b.nextDay && d == last) continue;
        // Outside resources never get night pieces, so HasChain(res, 1) is false for them.
        if (out && b.dn == 1) continue;
        // Day 100 with nextDay 1 and minute 60 starts at 101 * kDayMinutes + 60.
        const TMinute start = (d + b.nextDay) * kDayMinutes + b.minute;
        chains_[Index(res, b.dn)].push_back({start, start + b.length});
      }
    }
  }
  // Pieces arrive in day order but in master order within a day. Walk's binary search needs them
  // sorted by start.
  for (auto& chain : chains_)
    std::stable_sort(chain.begin(), chain.end(), [](const TPiece& a, const TPiece& b) { return a.start < b.start; });
}

bool TFrameSet::Walk(int res, int dn, TMinute earliest, int minutes, TMinute& start, TMinute& end,
                     std::vector<TPiece>* pieces) const {
  const std::vector<TPiece>& chain = chains_[Index(res, dn)];
  // Finds the first piece ending after `earliest`, so an instant equal to a piece's end moves on
  // to the next piece.
  auto it = std::upper_bound(chain.begin(), chain.end(), earliest,
                             [](TMinute t, const TPiece& f) { return t < f.end; });
  if (pieces) pieces->clear();
  if (it == chain.end()) return false;
  // With pieces [480,720) and [780,1020), earliest 700 and 60 minutes give start 700. Twenty
  // minutes are taken in the first piece and forty in the next, so the end is 820.
  TMinute at = std::max(earliest, it->start);
  start = at;
  int remaining = minutes;
  for (;;) {
    const TMinute take = std::min<TMinute>(remaining, it->end - at);
    if (pieces && take > 0) pieces->push_back({at, at + take});
    remaining -= static_cast<int>(take);
    // Zero minutes end at once with end equal to start and no piece recorded.
    if (remaining == 0) {
      end = at + take;
      return true;
    }
    // Running past the last piece fails, although `start` has already been written.
    if (++it == chain.end()) return false;
    at = it->start;
  }
}

// Sums the overlap of [from, to) with every piece. A reversed or empty range gives 0.
int64_t TFrameSet::MinutesBetween(int res, int dn, TMinute from, TMinute to) const {
  int64_t total = 0;
  for (const TPiece& f : chains_[Index(res, dn)]) {
    const TMinute a = std::max(from, f.start);
    const TMinute b = std::min(to, f.end);
    if (a < b) total += b - a;
  }
  return total;
}

TTimelines::TTimelines(const TShopMasters& masters, const TFrameSet& frames)
    : masters_(masters), frames_(frames), busy_(masters.Resources().size() * 2) {}

// Outside resources take the first walk's result. For others, a busy span covering the start, or
// one beginning before the reserved end, moves `from` to that span's end and the walk repeats.
// Example: with a busy span 600→700, a start of 550 and a reserve ending at 610, the search
// retries from 700.
bool TTimelines::FindOn(int res, int dn, int minutes, int reserve, TMinute earliest, TSlot& slot) const {
  const bool out = masters_.Resources()[static_cast<size_t>(res)].out != 0;
  const std::map<TMinute, TMinute>& busy = busy_[static_cast<size_t>(res) * 2 + static_cast<size_t>(dn)];
  for (TMinute from = earliest;;) {
    TMinute start = 0, end = 0, reserved = 0, ignored = 0;
    if (!frames_.Walk(res, dn, from, minutes, start, end)) return false;
    if (!frames_.Walk(res, dn, start, reserve, ignored, reserved)) return false;
    if (!out) {
      auto next = busy.upper_bound(start);
      if (next != busy.begin() && std::prev(next)->second > start) {
        from = std::prev(next)->second;
        continue;
      }
      if (next != busy.end() && next->first < reserved) {
        from = next->second;
        continue;
      }
    }
    slot = {res, dn, minutes, start, end, std::max(end, reserved)};
    return true;
  }
}

bool TTimelines::Find(int group, int onlyRes, int dnWanted, int64_t baseMinutes, TMinute earliest, TSlot& slot,
                      int reservePercent) const {
  const TGroupDef& g = masters_.Groups()[static_cast<size_t>(group)];
  std::vector<TMember> candidates;
  if (onlyRes >= 0) {
    // A resource outside the group counts with RES_AV 10000, a factor of 1.
    TMember m{onlyRes, 1, 10000};
    for (const TMember& member : g.members)
      if (member.res == onlyRes) m = member;
    candidates.push_back(m);
  } else {
    candidates = g.members;
  }
  bool found = false;
  for (const TMember& m : candidates) {
    const int dn = dnWanted == 1 && frames_.HasChain(m.res, 1) ? 1 : 0;
    // With base 120 and RES_AV 15000, this gives 180 minutes. At 150 percent, 270 minutes are
    // reserved.
    const int minutes = static_cast<int>(baseMinutes * m.av / 10000);
    TSlot candidate;
    if (!FindOn(m.res, dn, minutes, std::max(minutes, minutes * reservePercent / 100), earliest, candidate)) continue;
    // The strict comparison keeps the earlier member on equal ends. `slot` is written only when
    // some member fits.
    if (!found || candidate.end < slot.end) {
      slot = candidate;
      found = true;
    }
  }
  return found;
}

void TTimelines::Take(const TSlot& slot) {
  // Outside resources and empty reservations are not recorded, which keeps every busy span
  // non-empty.
  if (masters_.Resources()[static_cast<size_t>(slot.res)].out || slot.reserved <= slot.start) return;
  const size_t chain = static_cast<size_t>(slot.res) * 2 + static_cast<size_t>(slot.dn);
  busy_[chain].emplace(slot.start, slot.reserved);
  // The chain and start are journaled so that Undo can erase the span by its key.
  journal_.emplace_back(chain, slot.start);
}

// Erases the spans taken after the mark, newest first.
void TTimelines::Undo(size_t mark) {
  while (journal_.size() > mark) {
    busy_[journal_.back().first].erase(journal_.back().second);
    journal_.pop_back();
  }
}

}  // namespace mirelo::shopgen
