// Finished past orders with their jobs and actual results: years of work,
// released evenly so that the in-house resources run about half loaded.
#include <algorithm>
#include <cstdio>

#include "shopgen/shopparts.h"

namespace mirelo::shopgen {

namespace {

// In-house minutes released per calendar day: about half of what the
// in-house day frames offer.
constexpr int64_t kHistoryMinutesPerDay = 6500;
// Days between the last release and the recent past, for the last orders to finish.
constexpr int kLastReleaseGap = 35;
constexpr int kLongestWait = 60;
// Work takes 85 to 115 per cent of the time planned.
constexpr int kReservePercent = 115;

int64_t InHouseMinutes(const TShop& shop, const TShopMasters& m, const TOrder& o) {
  int64_t total = 0;
  for (int l : o.lines)
    for (int lot : shop.lines[static_cast<size_t>(l)].lots)
      for (int j : shop.lots[static_cast<size_t>(lot)].jobs) {
        const TJob& job = shop.jobs[static_cast<size_t>(j)];
        if (job.group < 0) {
          total += 60;
          continue;
        }
        bool inHouse = false;
        for (const TMember& member : m.Groups()[static_cast<size_t>(job.group)].members)
          inHouse = inHouse || !m.Resources()[static_cast<size_t>(member.res)].out;
        if (inHouse) total += job.Minutes();
      }
  return total;
}

// Actual rows a finished in-house job of so many minutes is likely to get,
// in hundredths: one per frame piece, some split in two; on the low side,
// so that there are enough orders: the oldest are given up again to meet
// the number wanted.
int64_t RowsEstimate(const TShopMasters& m, const TJob& job) {
  for (const TMember& member : m.Groups()[static_cast<size_t>(job.group)].members)
    if (!m.Resources()[static_cast<size_t>(member.res)].out) return (100 + job.Minutes() * 100 / 240) * 19 / 20;
  return 0;
}

}  // namespace

std::vector<int> MakeHistoryOrders(TShopWork& work, int64_t actuals) {
  TShop& shop = work.Shop();
  const TShopMasters& m = work.Masters();
  TShopRandom& rng = work.Random();
  std::vector<int> orders;
  std::vector<int> lines;
  for (int64_t estimate = 0; estimate < actuals * 100;) {
    if (rng.Permille(10)) {  // unplanned work under an order number of its own
      orders.push_back(work.NewUnplannedOrder(true));
      estimate += 100;
      continue;
    }
    const int order = work.NewOrder(true);
    orders.push_back(order);
    const int lineCount = 1 + rng.Weighted({35, 25, 20, 12, 8});
    for (int l = 0; l < lineCount; ++l) {
      const int routing = rng.Below(static_cast<int>(m.Routings().size()));
      work.NewLine(order, routing, 1 + rng.Weighted({45, 30, 15, 10}), 1 << 30, rng.Permille(50));
      const int lineIndex = shop.orders[static_cast<size_t>(order)].lines.back();
      shop.lines[static_cast<size_t>(lineIndex)].ind = 1;
      lines.push_back(lineIndex);
      for (int lot : shop.lines[static_cast<size_t>(lineIndex)].lots)
        for (int j : shop.lots[static_cast<size_t>(lot)].jobs) estimate += RowsEstimate(m, shop.jobs[static_cast<size_t>(j)]);
    }
    FillOrder(work, shop.orders[static_cast<size_t>(order)]);
  }
  work.LinkAcrossLots(lines, 100);
  return orders;
}

int32_t HistoryFirstDay(const TShop& shop, const TShopMasters& masters, const std::vector<int>& orders) {
  int64_t minutes = 0;
  for (int o : orders) minutes += InHouseMinutes(shop, masters, shop.orders[static_cast<size_t>(o)]);
  return masters.Today() - kRecentDays - kLastReleaseGap - static_cast<int32_t>(minutes / kHistoryMinutesPerDay);
}

namespace {

class THistoryScheduler {
 public:
  THistoryScheduler(TShopWork& work, TTimelines& timelines)
      : work_(work), shop_(work.Shop()), m_(work.Masters()), rng_(work.Random()), timelines_(timelines),
        cutoff_((m_.Today() - kRecentDays) * kDayMinutes) {}

  void Run(const std::vector<int>& orders, int64_t actuals) {
    const int32_t first = HistoryFirstDay(shop_, m_, orders);
    const int32_t last = m_.Today() - kRecentDays - kLastReleaseGap;
    int64_t total = 0;
    std::vector<int64_t> minutes;
    for (int o : orders) {
      minutes.push_back(InHouseMinutes(shop_, m_, shop_.orders[static_cast<size_t>(o)]));
      total += minutes.back();
    }
    int64_t done = 0;
    for (size_t i = 0; i < orders.size(); ++i) {
      const int32_t release = first + static_cast<int32_t>(done * (last - first) / std::max<int64_t>(1, total));
      done += minutes[i];
      TOrder& o = shop_.orders[static_cast<size_t>(orders[i])];
      if (o.unplanned)
        work_.PlaceUnplannedOrder(timelines_, orders[i], release * kDayMinutes + rng_.Between(8 * 60, 15 * 60), 0, cutoff_);
      else if (!PlaceOrder(o, release))
        o.dropped = true;
    }
    DropOldest(orders, actuals);
  }

 private:
  // Gives up the oldest orders while the others still have `actuals` actual
  // results: the history then ends as it did and begins a little later.
  void DropOldest(const std::vector<int>& orders, int64_t actuals) {
    std::vector<int64_t> rows(shop_.orders.size(), 0);
    for (const TActual& a : shop_.actuals) {
      const TJob& job = shop_.jobs[static_cast<size_t>(a.job)];
      ++rows[static_cast<size_t>(shop_.lines[static_cast<size_t>(shop_.lots[static_cast<size_t>(job.lot)].line)].order)];
    }
    int64_t total = 0;
    for (int o : orders) total += shop_.orders[static_cast<size_t>(o)].dropped ? 0 : rows[static_cast<size_t>(o)];
    for (int o : orders) {
      TOrder& order = shop_.orders[static_cast<size_t>(o)];
      if (order.dropped) continue;
      if (total - rows[static_cast<size_t>(o)] < actuals) break;
      total -= rows[static_cast<size_t>(o)];
      order.dropped = true;
    }
  }

  // All lots of the order, step by step from its release; given up (the
  // timelines and actuals as before) when a lot cannot be finished before
  // the recent past.
  bool PlaceOrder(TOrder& o, int32_t release) {
    o.inc = release - rng_.Between(3, 20);
    std::vector<int> lots;
    for (int l : o.lines) {
      TLine& line = shop_.lines[static_cast<size_t>(l)];
      line.com = rng_.Permille(900) ? release : 0;
      line.pay = m_.WorkingDayOnOrAfter(release + (work_.StepsOf(line) * 4 + rng_.Between(0, 10)) * 7 / 5);
      o.pay = std::max(o.pay, line.pay);
      for (int lot : line.lots) {
        shop_.lots[static_cast<size_t>(lot)].release = release;
        lots.push_back(lot);
      }
    }
    const size_t mark = timelines_.Mark();
    const size_t actuals = shop_.actuals.size();
    latest_ = 0;
    release_ = release * kDayMinutes;
    work_.PlaceForward(timelines_, lots, release_, kReservePercent,
                       [this](const TSlot& slot, const std::vector<int>& mates) { return Finish(slot, mates); });
    bool complete = latest_ <= cutoff_;
    for (int lot : lots)
      for (int j : shop_.lots[static_cast<size_t>(lot)].jobs) complete = complete && shop_.jobs[static_cast<size_t>(j)].placed;
    if (!complete) {
      timelines_.Undo(mark);
      shop_.actuals.resize(actuals);
      return false;
    }
    for (int lot : lots) {
      if (!rng_.Permille(20)) continue;
      const TJob& last = shop_.jobs[static_cast<size_t>(shop_.lots[static_cast<size_t>(lot)].jobs.back())];
      const int res = m_.Resources()[static_cast<size_t>(last.res)].out ? work_.InHouseResource() : last.res;
      work_.AddUnplanned(timelines_, lot, res, last.ed, 0, cutoff_);
    }
    return true;
  }

  // A step that would wait months (on a machine not yet installed, or
  // behind an overload) gives its order up rather than hold up the orders
  // after it.
  TPlaceAnswer Finish(const TSlot& slot, const std::vector<int>& mates) {
    if (slot.start > release_ + kLongestWait * kDayMinutes) return {TPlaceStep::Refuse, 0};
    const int actual = std::max(1, slot.minutes * rng_.Between(85, kReservePercent) / 100);
    std::vector<TPiece> pieces;
    TMinute start = 0, end = 0;
    if (!timelines_.Frames().Walk(slot.res, slot.dn, slot.start, actual, start, end, &pieces)) return {TPlaceStep::Refuse, 0};
    const TMinute busy = std::max(slot.end, end);
    latest_ = std::max(latest_, busy);
    work_.AddActuals(mates, slot.res, pieces, false);
    const uint32_t flags = rng_.Permille(100) ? kScFixed : 0;
    for (int j : mates) {
      shop_.jobs[static_cast<size_t>(j)].sts = 2;
      shop_.jobs[static_cast<size_t>(j)].sc = flags;
    }
    return {TPlaceStep::Place, busy};
  }

  TShopWork& work_;
  TShop& shop_;
  const TShopMasters& m_;
  TShopRandom& rng_;
  TTimelines& timelines_;
  const TMinute cutoff_;
  TMinute latest_ = 0;
  TMinute release_ = 0;
};

}  // namespace

void ScheduleHistory(TShopWork& work, TTimelines& timelines, const std::vector<int>& orders, int64_t actuals) {
  THistoryScheduler(work, timelines).Run(orders, actuals);
}

}  // namespace mirelo::shopgen
