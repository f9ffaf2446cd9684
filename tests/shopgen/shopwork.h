// What the open orders and the history share: making orders, lines, lots and
// jobs of a routing; link groups across lots; the lots that must be planned
// together; placing the work of lots step by step on the timelines; and the
// actual results of work done.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "shopgen/shopframes.h"
#include "shopgen/shopmodel.h"
#include "shopgen/shoprandom.h"

namespace mirelo::shopgen {

// What a placement decides for one link group.
enum class TPlaceStep {
  Place,         // the group takes the slot; its lots go on
  PlaceAndStop,  // the group takes the slot; its lots go no further
  Refuse,        // the group is not placed; its lots go no further
};

struct TPlaceAnswer {
  TPlaceStep step = TPlaceStep::Place;
  TMinute workEnd = 0;  // when the work really ended, if later than planned: the next steps wait for it
};

class TShopWork {
 public:
  TShopWork(TShop& shop, const TShopMasters& masters, TShopRandom& rng) : shop_(shop), masters_(masters), rng_(rng) {}

  int NewOrder(bool history);
  // A line of the routing with `lots` lots (fewer, or a shortened routing,
  // when that would make more than maxJobs jobs); the number of its jobs.
  // Steps keep the group of the routing or, now and then, one member's own
  // group; some are split into two parts; wantNight asks the night frames
  // for the steps whose group has a member with night frames.
  int NewLine(int order, int routing, int lots, int maxJobs, bool wantNight);
  // A new job at the end of the lot (after every step), with a link group of its own.
  int AppendJob(int lot);
  // The number of steps of the line's routing.
  int StepsOf(const TLine& line) const;

  // Joins released, unsplit jobs of one step in two or three lots of a line
  // (and sometimes the first lots of two lines of an order with the same
  // step and group) into link groups until `share` per mille of all link
  // groups of those lines span lots.
  void LinkAcrossLots(const std::vector<int>& lines, int share);
  // The lots joined by link groups, each set in lot order, sets in order of their first lot.
  std::vector<std::vector<int>> Components(const std::vector<int>& lots) const;

  // Places the unplaced released jobs of the lots from `earliest` on, link
  // group by link group in step order, each group after the ends of its
  // mates' predecessors, on the member that ends it earliest, keeping
  // reservePercent of its minutes free (TTimelines::Find). `decide`
  // (slot, mates) -> TPlaceAnswer is asked for every group found a slot.
  template <class Decide>
  void PlaceForward(TTimelines& timelines, const std::vector<int>& lots, TMinute earliest, int reservePercent,
                    Decide decide);

  // Actual results of the mates for work on the slot's resource: one row per
  // piece, long pieces sometimes split in two; the last row without an end
  // when lastOpen. Nothing for an outside resource.
  void AddActuals(const std::vector<int>& mates, int res, const std::vector<TPiece>& pieces, bool lastOpen);

  // Unplanned work (RLT_FG 1, no group) of a random length on the resource
  // from `after` on, appended to the lot when it ends by `limit`: kind 0
  // finished, 1 in progress with an end recorded, 2 in progress with an
  // actual without an end (the job's end is then its start). The job, or -1.
  int AddUnplanned(TTimelines& timelines, int lot, int res, TMinute after, int kind, TMinute limit);
  int InHouseResource();
  // An order of unplanned work as the actual-results entry makes one for an
  // order number that does not exist yet (RLT_FG 1): one line with one lot
  // (0) and no job yet. PlaceUnplannedOrder gives it its job (AddUnplanned
  // on some in-house resource), due date and quantity, or drops the order
  // when the work does not fit before `limit`.
  int NewUnplannedOrder(bool history);
  bool PlaceUnplannedOrder(TTimelines& timelines, int order, TMinute after, int kind, TMinute limit);

  std::string NewGuid();
  std::string PickRemark();
  TShop& Shop() { return shop_; }
  const TShopMasters& Masters() const { return masters_; }
  TShopRandom& Random() { return rng_; }

 private:
  struct TStepPlan {
    int group, tm, dn, man;
  };
  std::string NewDrawingNumber(const TOrder& order, const std::string& code);
  std::vector<TStepPlan> PlanSteps(const TRoutingDef& routing, size_t steps, int qty, bool wantNight);
  void AddJob(int lot, int mnf, int dtl, int ct, const TStepPlan& step);
  int StepMinutes(int group, int qty);
  bool ReadyGroup(int job, const std::vector<size_t>& next, const std::vector<char>& stopped,
                  const std::vector<int>& slotOf) const;

  TShop& shop_;
  const TShopMasters& masters_;
  TShopRandom& rng_;
};

template <class Decide>
void TShopWork::PlaceForward(TTimelines& timelines, const std::vector<int>& lots, TMinute earliest, int reservePercent,
                             Decide decide) {
  // slotOf: a lot's position in `lots`, by lot index (-1: not taking part).
  std::vector<int> slotOf(shop_.lots.size(), -1);
  for (size_t i = 0; i < lots.size(); ++i) slotOf[static_cast<size_t>(lots[i])] = static_cast<int>(i);
  std::vector<size_t> next(lots.size(), 0);
  std::vector<char> stopped(lots.size(), 0);
  std::vector<TMinute> ready(lots.size(), earliest);
  for (size_t i = 0; i < lots.size(); ++i) {
    const TLot& lot = shop_.lots[static_cast<size_t>(lots[i])];
    while (next[i] < lot.jobs.size()) {
      const TJob& j = shop_.jobs[static_cast<size_t>(lot.jobs[next[i]])];
      if (!j.placed && j.sts < 2) break;
      if (j.placed) ready[i] = std::max(ready[i], j.ed);
      ++next[i];
    }
  }
  for (bool progress = true; progress;) {
    progress = false;
    for (size_t i = 0; i < lots.size(); ++i) {
      const TLot& lot = shop_.lots[static_cast<size_t>(lots[i])];
      if (stopped[i] || next[i] >= lot.jobs.size()) continue;
      const int jobIndex = lot.jobs[next[i]];
      const TJob& job = shop_.jobs[static_cast<size_t>(jobIndex)];
      if (job.rlt != 0 || job.group < 0) {
        stopped[i] = 1;
        continue;
      }
      if (!ReadyGroup(jobIndex, next, stopped, slotOf)) continue;
      const std::vector<int> mates = shop_.links[static_cast<size_t>(job.link)].jobs;
      TMinute from = earliest;
      int64_t base = 0;
      for (int m : mates) {
        from = std::max(from, ready[static_cast<size_t>(slotOf[static_cast<size_t>(shop_.jobs[static_cast<size_t>(m)].lot)])]);
        base += shop_.jobs[static_cast<size_t>(m)].Minutes();
      }
      const int onlyRes = (job.sc & kScResFixed) ? job.res : -1;
      TSlot slot;
      TPlaceAnswer answer{TPlaceStep::Refuse, 0};
      if (timelines.Find(job.group, onlyRes, job.dn, base, from, slot, reservePercent)) answer = decide(slot, mates);
      for (int m : mates) {
        const size_t k = static_cast<size_t>(slotOf[static_cast<size_t>(shop_.jobs[static_cast<size_t>(m)].lot)]);
        if (answer.step == TPlaceStep::Refuse) {
          stopped[k] = 1;
          continue;
        }
        TJob& mate = shop_.jobs[static_cast<size_t>(m)];
        mate.res = slot.res;
        mate.dn = slot.dn;
        mate.st = slot.start;
        mate.ed = slot.end;
        mate.placed = true;
        ready[k] = std::max({ready[k], slot.end, answer.workEnd});
        ++next[k];
        if (answer.step == TPlaceStep::PlaceAndStop) stopped[k] = 1;
      }
      if (answer.step != TPlaceStep::Refuse) timelines.Take(slot);
      progress = true;
    }
  }
}

}  // namespace mirelo::shopgen
