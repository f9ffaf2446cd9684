// The open orders: what the planning board loads and the engine plans.
#include <algorithm>
#include <cstdio>
#include <map>

#include "shopgen/shopparts.h"

namespace mirelo::shopgen {

namespace {

const char* const kProducts[] = {"油圧シリンダ", "搬送コンベア", "減速機ユニット", "検査治具",   "金型部品",
                                 "自動組立機",   "昇降テーブル", "ロボットハンド", "真空チャンバー", "粉体供給装置",
                                 "試作部品",     "保守部品"};
const char* const kCustomers[] = {"山北精機株式会社",   "株式会社東和機工",     "中央工業株式会社",
                                  "株式会社ミナト製作所", "北陸テクノ株式会社", "株式会社大和エンジニアリング",
                                  "浜松メカトロ株式会社", "株式会社西日本プラント"};
const char* const kOrderRemarks[] = {"短納期", "分納可", "客先支給材あり", "検査成績書提出"};
const char* const kLineRemarks[] = {"材料手配済", "図面改訂待ち", "先行手配"};

constexpr int kInProgressPermille = 40;       // of the released jobs
constexpr int kFixedOrRunningPermille = 200;  // of the released jobs: in progress or fixed
constexpr int kStartedLotsPermille = 1600;    // lots started per in-progress job wanted
constexpr int kReservePercent = 115;          // work takes 85 to 115 per cent of the time planned

}  // namespace

void FillOrder(TShopWork& work, TOrder& o) {
  TShopRandom& rng = work.Random();
  char name[96];
  std::snprintf(name, sizeof name, "%s %c%c-%03d", kProducts[rng.Below(static_cast<int>(std::size(kProducts)))],
                'A' + rng.Below(26), 'A' + rng.Below(26), rng.Between(100, 999));
  o.prNm = name;
  o.cstNm = kCustomers[rng.Below(static_cast<int>(std::size(kCustomers)))];
  int64_t minutes = 0;
  for (int l : o.lines)
    for (int lot : work.Shop().lines[static_cast<size_t>(l)].lots)
      for (int j : work.Shop().lots[static_cast<size_t>(lot)].jobs) minutes += work.Shop().jobs[static_cast<size_t>(j)].Minutes();
  o.bud = std::max<int64_t>(10000, minutes * 90 / 1000 * 1000);
  o.amt = o.bud * rng.Between(110, 140) / 100 / 1000 * 1000;
  if (rng.Permille(80)) o.remark = kOrderRemarks[rng.Below(static_cast<int>(std::size(kOrderRemarks)))];
}

namespace {

// Marks the step `k` of every lot of the line as having lost its group, and
// holds the steps after it; returns the number of jobs taken out of planning.
int MakeDeficient(TShop& shop, TLine& line, int k) {
  int flagged = 0;
  for (int lot : line.lots)
    for (int j : shop.lots[static_cast<size_t>(lot)].jobs) {
      TJob& job = shop.jobs[static_cast<size_t>(j)];
      if (job.mnf < k) continue;
      if (job.mnf == k) {
        job.group = kRemovedGroup;
        job.rlt = 2;
      } else {
        job.rlt = 4;
      }
      ++flagged;
    }
  line.ind = 0;
  return flagged;
}

}  // namespace

void MakeOpenOrders(TShopWork& work, int jobs) {
  TShop& shop = work.Shop();
  const TShopMasters& m = work.Masters();
  TShopRandom& rng = work.Random();
  const int32_t today = m.Today();
  std::vector<int> lines;
  bool deficient = false;
  for (int remaining = jobs; remaining > 0;) {
    const int order = work.NewOrder(false);
    const int lineCount = 1 + rng.Weighted({35, 25, 20, 12, 8});
    for (int l = 0; l < lineCount && remaining > 0; ++l) {
      const int routing = rng.Below(static_cast<int>(m.Routings().size()));
      const int lots = 1 + rng.Weighted({45, 30, 15, 10});
      const int made = work.NewLine(order, routing, lots, remaining, rng.Permille(100));
      const int lineIndex = shop.orders[static_cast<size_t>(order)].lines.back();
      TLine& line = shop.lines[static_cast<size_t>(lineIndex)];
      if (rng.Permille(700)) {
        const int32_t peak = m.Peaks()[static_cast<size_t>(rng.Weighted({14, 16, 12, 14, 12, 12, 10, 10}))];
        line.pay = m.WorkingDayOnOrBefore(peak + rng.Bell(3));
      } else {
        line.pay = m.WorkingDayOnOrBefore(today + rng.Between(-14, 280));
      }
      const int steps = work.StepsOf(line);
      line.com = rng.Permille(100) ? 0 : m.WorkingDayOnOrAfter(line.pay - (steps * 4 + rng.Between(0, 10)) * 7 / 5);
      if (rng.Permille(80)) line.remark = kLineRemarks[rng.Below(static_cast<int>(std::size(kLineRemarks)))];
      line.ind = 1;
      int flagged = 0;
      // A few lines lost a group of their routing; at least one in every shop.
      if (steps >= 2 && (rng.Permille(4) || (!deficient && lines.size() == 4))) {
        flagged = MakeDeficient(shop, line, rng.Between(1, steps - 1));
        deficient = true;
      }
      remaining -= made - flagged;
      lines.push_back(lineIndex);
    }
    TOrder& o = shop.orders[static_cast<size_t>(order)];
    int32_t first = today - 1;
    for (int l : o.lines) {
      const TLine& line = shop.lines[static_cast<size_t>(l)];
      o.pay = std::max(o.pay, line.pay);
      first = std::min(first, line.com ? line.com : line.pay - 30);
    }
    o.inc = std::min(first, today - 1) - rng.Between(3, 25);
    FillOrder(work, o);
  }
  work.LinkAcrossLots(lines, 100);
}

namespace {

class TOpenScheduler {
 public:
  TOpenScheduler(TShopWork& work, TTimelines& timelines, int jobs)
      : work_(work), shop_(work.Shop()), m_(work.Masters()), rng_(work.Random()), timelines_(timelines), jobs_(jobs),
        now_(m_.Today() * kDayMinutes) {}

  void Run() {
    std::vector<int> lots;
    for (size_t i = 0; i < shop_.lots.size(); ++i)
      if (!shop_.orders[static_cast<size_t>(shop_.lines[static_cast<size_t>(shop_.lots[i].line)].order)].history)
        lots.push_back(static_cast<int>(i));
    components_ = work_.Components(lots);
    StartWork();
    FixWork();
    SetFlags();
    AddUnplannedJobs();
    AddUnplannedOrders();
  }

 private:
  const TLine& LineOf(int lot) const { return shop_.lines[static_cast<size_t>(shop_.lots[static_cast<size_t>(lot)].line)]; }
  TJob& Job(int j) { return shop_.jobs[static_cast<size_t>(j)]; }

  int CountReleased(bool (*pick)(const TJob&)) const {
    int n = 0;
    for (const TJob& j : shop_.jobs)
      if (j.rlt == 0 && !shop_.orders[static_cast<size_t>(shop_.lines[static_cast<size_t>(shop_.lots[static_cast<size_t>(j.lot)].line)].order)].history &&
          pick(j))
        ++n;
    return n;
  }

  // Lots whose lines may have begun: earliest start (or intake) some days
  // back and due within four months. Each started lot finishes a chosen
  // number of its steps, then has a job in progress: running across today,
  // or stalled before it (part of its pieces done). Lots start in release
  // order; a step that would begin only today or later is not started.
  void StartWork() {
    std::vector<size_t> candidates;
    for (size_t c = 0; c < components_.size(); ++c) {
      bool fits = true;
      for (int lot : components_[c]) {
        const TLine& line = LineOf(lot);
        const int32_t begun = line.com ? line.com : shop_.orders[static_cast<size_t>(line.order)].inc + 10;
        fits = fits && begun <= m_.Today() - 3 && line.pay <= m_.Today() + 120;
      }
      if (fits) candidates.push_back(c);
    }
    rng_.Shuffle(candidates);
    const int64_t wanted = int64_t(jobs_) * kInProgressPermille / 1000 * kStartedLotsPermille / 1000;
    std::vector<std::pair<int32_t, size_t>> chosen;
    int64_t lots = 0;
    for (size_t c : candidates) {
      if (lots >= wanted) break;
      int32_t lo = m_.Today() - kRecentDays;
      for (int lot : components_[c]) {
        const TLine& line = LineOf(lot);
        lo = std::max(lo, line.com ? line.com : shop_.orders[static_cast<size_t>(line.order)].inc + 3);
        int steps = 0;
        for (int j : shop_.lots[static_cast<size_t>(lot)].jobs) steps += Job(j).rlt == 0 ? 1 : 0;
        finishSteps_[lot] = std::min(rng_.Below(std::max(1, steps)), rng_.Below(3));
      }
      const int32_t hi = m_.Today() - 2;
      chosen.push_back({rng_.Between(std::min(lo, hi), hi), c});
      lots += static_cast<int64_t>(components_[c].size());
    }
    std::stable_sort(chosen.begin(), chosen.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [release, c] : chosen) {
      for (int lot : components_[c]) shop_.lots[static_cast<size_t>(lot)].release = release;
      work_.PlaceForward(timelines_, components_[c], release * kDayMinutes, kReservePercent,
                         [this](const TSlot& slot, const std::vector<int>& mates) { return StartGroup(slot, mates); });
    }
  }

  TPlaceAnswer StartGroup(const TSlot& slot, const std::vector<int>& mates) {
    if (slot.start >= now_) return {TPlaceStep::Refuse, 0};
    std::vector<TPiece> pieces;
    TMinute start = 0, end = 0;
    if (slot.end > now_) {  // running across today
      timelines_.Frames().Walk(slot.res, slot.dn, slot.start, slot.minutes, start, end, &pieces);
      while (!pieces.empty() && pieces.back().start >= now_) pieces.pop_back();
      if (!pieces.empty()) pieces.back().end = std::min(pieces.back().end, now_);
      work_.AddActuals(mates, slot.res, pieces, rng_.Permille(500));
      SetStatus(mates, 1);
      return {TPlaceStep::PlaceAndStop, slot.end};
    }
    const int lot = Job(mates.front()).lot;
    if (finished_[lot] >= finishSteps_[lot]) {  // stalled: part of the pieces done
      const int done = std::max(1, slot.minutes * rng_.Between(40, 90) / 100);
      timelines_.Frames().Walk(slot.res, slot.dn, slot.start, done, start, end, &pieces);
      work_.AddActuals(mates, slot.res, pieces, rng_.Permille(300));
      SetStatus(mates, 1);
      return {TPlaceStep::PlaceAndStop, slot.end};
    }
    const int actual = std::max(1, slot.minutes * rng_.Between(85, kReservePercent) / 100);
    if (!timelines_.Frames().Walk(slot.res, slot.dn, slot.start, actual, start, end, &pieces) || end > now_)
      timelines_.Frames().Walk(slot.res, slot.dn, slot.start, slot.minutes, start, end, &pieces);
    work_.AddActuals(mates, slot.res, pieces, false);
    SetStatus(mates, 2);
    for (int j : mates) ++finished_[Job(j).lot];
    return {TPlaceStep::Place, std::max(slot.end, end)};
  }

  void SetStatus(const std::vector<int>& mates, int sts) {
    for (int j : mates) Job(j).sts = sts;
  }

  // Fixed jobs fill the fifth of the released jobs that work in progress
  // leaves: the next one, two or all steps of lots that may start within a
  // month, chosen at random and placed from a wanted day within the next
  // two weeks (after their work in progress); rounds of such lots until the
  // fifth is reached or no lot is left.
  void FixWork() {
    const int64_t wanted = int64_t(jobs_) * kFixedOrRunningPermille / 1000;
    std::vector<size_t> order;
    for (size_t c = 0; c < components_.size(); ++c) {
      bool soon = true;
      for (int lot : components_[c]) soon = soon && LineOf(lot).com <= m_.Today() + 30;
      if (soon) order.push_back(c);
    }
    rng_.Shuffle(order);
    size_t nextCandidate = 0;
    for (int64_t have = CountKept(); have < wanted && nextCandidate < order.size(); have = CountKept()) {
      struct Pick {
        int32_t day;
        size_t component;
      };
      std::vector<Pick> picks;
      for (int64_t expected = have; expected < wanted && nextCandidate < order.size();) {
        const size_t c = order[nextCandidate++];
        const int64_t open = PickFixSteps(c);
        if (open == 0) continue;
        int32_t com = 0;
        for (int lot : components_[c]) com = std::max(com, LineOf(lot).com);
        picks.push_back({std::max(m_.Today(), com) + rng_.Between(0, 14), c});
        expected += open;
      }
      std::stable_sort(picks.begin(), picks.end(), [](const Pick& a, const Pick& b) { return a.day < b.day; });
      for (const Pick& p : picks)
        work_.PlaceForward(timelines_, components_[p.component], p.day * kDayMinutes, 100,
                           [this](const TSlot& slot, const std::vector<int>& mates) { return FixGroup(slot, mates); });
    }
  }

  // How many steps of each lot of the component to fix; the number of jobs that may so be fixed.
  int64_t PickFixSteps(size_t component) {
    static const int kSteps[] = {1, 2, 1000};  // the next step, the next two, all
    int64_t open = 0;
    for (int lot : components_[component]) {
      const int steps = kSteps[rng_.Weighted({40, 30, 30})];
      int n = 0;
      for (int j : shop_.lots[static_cast<size_t>(lot)].jobs) {
        const TJob& job = Job(j);
        if (!job.placed && job.sts < 2 && job.rlt == 0 && job.group >= 0 && n < steps) ++n;
      }
      fixSteps_[lot] = fixed_[lot] + steps;
      open += n;
    }
    return open;
  }

  // Released jobs that keep their stored start: in progress or fixed.
  int64_t CountKept() const {
    return CountReleased([](const TJob& j) { return j.sts == 1 || (j.sc & kScFixed) != 0; });
  }

  TPlaceAnswer FixGroup(const TSlot&, const std::vector<int>& mates) {
    for (int j : mates)
      if (fixed_[Job(j).lot] >= fixSteps_[Job(j).lot]) return {TPlaceStep::Refuse, 0};
    const uint32_t flags = kScFixed | (rng_.Permille(500) ? kScResFixed : 0);
    for (int j : mates) {
      Job(j).sc = flags;
      ++fixed_[Job(j).lot];
    }
    return {TPlaceStep::Place, 0};
  }

  // Lots untouched so far: some are forward-loaded as a whole, some link
  // groups have their resource fixed (without a time).
  void SetFlags() {
    for (const std::vector<int>& lots : components_) {
      bool touched = false;
      for (int lot : lots)
        for (int j : shop_.lots[static_cast<size_t>(lot)].jobs) touched = touched || Job(j).placed;
      if (touched) continue;
      const bool forward = rng_.Permille(50);
      for (int lot : lots)
        for (int j : shop_.lots[static_cast<size_t>(lot)].jobs) {
          TJob& job = Job(j);
          if (job.rlt != 0) continue;
          if (forward) job.sc |= kScForward;
          if (job.group < 0 || job.link < 0 || shop_.links[static_cast<size_t>(job.link)].jobs.front() != j) continue;
          if (!rng_.Permille(20)) continue;
          const TGroupDef& g = m_.Groups()[static_cast<size_t>(job.group)];
          const int res = g.members[static_cast<size_t>(rng_.Below(static_cast<int>(g.members.size())))].res;
          for (int mate : shop_.links[static_cast<size_t>(job.link)].jobs) {
            Job(mate).sc |= kScResFixed;
            Job(mate).res = res;
          }
        }
    }
  }

  // Work without a plan recorded against started lots, each a job of its
  // own after the lot's steps (RLT_FG 1).
  void AddUnplannedJobs() {
    std::vector<int> started;
    for (size_t i = 0; i < shop_.lots.size(); ++i) {
      const TLot& lot = shop_.lots[i];
      if (!lot.release || shop_.orders[static_cast<size_t>(LineOf(static_cast<int>(i)).order)].history) continue;
      for (int j : lot.jobs)
        if (Job(j).placed && Job(j).sts == 2) {
          started.push_back(static_cast<int>(i));
          break;
        }
    }
    rng_.Shuffle(started);
    const size_t wanted = static_cast<size_t>(std::max(1, jobs_ / 400));
    for (size_t i = 0; i < started.size() && i < wanted; ++i) {
      const int lot = started[i];
      TMinute after = shop_.lots[static_cast<size_t>(lot)].release * kDayMinutes;
      int res = -1;
      for (int j : shop_.lots[static_cast<size_t>(lot)].jobs)
        if (Job(j).placed && Job(j).sts == 2) {
          after = std::max(after, Job(j).ed);
          if (!m_.Resources()[static_cast<size_t>(Job(j).res)].out) res = Job(j).res;
        }
      if (res < 0) res = work_.InHouseResource();
      work_.AddUnplanned(timelines_, lot, res, after, rng_.Weighted({50, 30, 20}), now_);
    }
  }

  // Unplanned work under order numbers of its own, still in progress.
  void AddUnplannedOrders() {
    for (int n = std::max(1, jobs_ / 2000); n > 0; --n)
      work_.PlaceUnplannedOrder(timelines_, work_.NewUnplannedOrder(false), (m_.Today() - rng_.Between(2, 20)) * kDayMinutes,
                                rng_.Between(1, 2), now_);
  }

  TShopWork& work_;
  TShop& shop_;
  const TShopMasters& m_;
  TShopRandom& rng_;
  TTimelines& timelines_;
  const int jobs_;
  const TMinute now_;
  std::vector<std::vector<int>> components_;
  std::map<int, int> finishSteps_;  // lot -> steps to finish before the one in progress
  std::map<int, int> finished_;     // lot -> steps finished
  std::map<int, int> fixSteps_;     // lot -> steps to have fixed
  std::map<int, int> fixed_;        // lot -> steps fixed
};

}  // namespace

void ScheduleOpenOrders(TShopWork& work, TTimelines& timelines, int jobs) { TOpenScheduler(work, timelines, jobs).Run(); }

}  // namespace mirelo::shopgen
