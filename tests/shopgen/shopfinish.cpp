// The last touches before writing: statuses and IND_FG rolled up from the
// jobs as the actual-results roll-up keeps them, creation and change times,
// order numbers by intake month and job numbers by year of creation.
#include <algorithm>
#include <cstdio>
#include <map>
#include <numeric>

#include "core/civildate.h"
#include "model/jobidgenerator.h"
#include "shopgen/shopparts.h"

namespace mirelo::shopgen {

namespace {

// Gives the shared status when the bounds agree, else 1: jobs at 2 and 2 give 2, and jobs at 0 and
// 2 give 1.
int MergeStatus(int low, int high) { return low == high ? low : 1; }

// Only the year and month are kept. Both kinds of number are built from those two parts, never
// from the day.
void YearMonth(int32_t day, int& year, int& month) {
  int d = 0;
  CivilOf(day, year, month, d);
}

// Statuses are assumed to lie in 0..2, which is why the bounds start inverted at low 2 and high 0.
// After the loop, bounds left inverted mean nothing was seen.
void RollUp(TShop& shop) {
  for (TOrder& o : shop.orders) {
    if (o.dropped) continue;
    int low = 2, high = 0;
    for (int l : o.lines) {
      TLine& line = shop.lines[static_cast<size_t>(l)];
      int jLow = 2, jHigh = 0, count = 0;
      bool flagged = false;
      for (int lot : line.lots)
        for (int j : shop.lots[static_cast<size_t>(lot)].jobs) {
          const TJob& job = shop.jobs[static_cast<size_t>(j)];
          jLow = std::min(jLow, job.sts);
          jHigh = std::max(jHigh, job.sts);
          // Only RLT 1, 2 and 3 count as flagged. Jobs at 0 or 4 leave IND_FG at 1.
          flagged = flagged || (job.rlt >= 1 && job.rlt <= 3);
          ++count;
        }
      // A line without jobs gets status 0 and IND_FG 0.
      line.sts = count ? MergeStatus(jLow, jHigh) : 0;
      line.ind = count && !flagged ? 1 : 0;
      low = std::min(low, line.sts);
      high = std::max(high, line.sts);
    }
    // An order without lines keeps low 2 and high 0, so it gets 0. Lines at 2 and 2 give 2, and
    // lines at 0 and 2 give 1.
    o.sts = low > high ? 0 : MergeStatus(low, high);
  }
}

// Fills in the creation and change times of kept orders and their jobs. The latest actual per job
// is found first, so each order's change time can include work recorded on it.
void SetTimes(TShop& shop, int32_t today) {
  std::vector<TMinute> lastActual(shop.jobs.size(), 0);
  for (const TActual& a : shop.actuals) {
    TMinute& t = lastActual[static_cast<size_t>(a.job)];
    // An open actual has no end, so its start stands for it.
    t = std::max(t, a.ed ? a.ed : a.st);
  }
  for (TOrder& o : shop.orders) {
    if (o.dropped) continue;
    // The order is created at 09:00 of its intake day; with no intake day it is left 0 here.
    o.created = o.inc ? o.inc * kDayMinutes + 9 * 60 : 0;
    o.updated = 0;
    for (size_t n = 0; n < o.lines.size(); ++n)
      for (int lot : shop.lines[static_cast<size_t>(o.lines[n])].lots)
        for (int j : shop.lots[static_cast<size_t>(lot)].jobs) {
          TJob& job = shop.jobs[static_cast<size_t>(j)];
          // A job without a time is created at 10:00, one day after intake plus its line's
          // position, capped at yesterday. With intake D and a third line (n 2), that is D+3 at
          // 10:00.
          if (!job.created) job.created = std::min<int32_t>(o.inc + 1 + static_cast<int32_t>(n), today - 1) * kDayMinutes + 10 * 60;
          // An order without an intake day takes the creation time of its first job.
          if (!o.created) o.created = job.created;
          o.updated = std::max({o.updated, job.created, lastActual[static_cast<size_t>(j)]});
        }
    // This keeps the change time at or after the creation time, even for orders without jobs.
    o.updated = std::max(o.updated, o.created);
  }
}

// Orders are sorted by their numbering day: the due day for unplanned orders, the intake day
// otherwise. The stable sort keeps ties in vector order. Dropped orders are skipped after sorting,
// so they use up no numbers.
void NumberOrders(TShop& shop) {
  std::vector<int> order(shop.orders.size());
  std::iota(order.begin(), order.end(), 0);
  auto day = [&shop](int i) {
    const TOrder& o = shop.orders[static_cast<size_t>(i)];
    return o.unplanned ? o.pay : o.inc;
  };
  std::stable_sort(order.begin(), order.end(), [&day](int a, int b) { return day(a) < day(b); });
  std::map<std::pair<bool, int>, int> seq;  // (unplanned, yymm) -> last number
  for (int i : order) {
    TOrder& o = shop.orders[static_cast<size_t>(i)];
    if (o.dropped) continue;
    int y = 0, m = 0;
    YearMonth(day(i), y, m);
    // The key for December 2026 is 2612. Planned and unplanned orders count separately, giving
    // 2612-0001 and X2612-001.
    const int n = ++seq[{o.unplanned, y % 100 * 100 + m}];
    char id[32];
    if (o.unplanned)
      std::snprintf(id, sizeof id, "X%02d%02d-%03d", y % 100, m, n);
    else
      std::snprintf(id, sizeof id, "%02d%02d-%04d", y % 100, m, n);
    o.id = id;
  }
}

// Jobs of kept orders are numbered per two-digit year of creation, in creation order with the job
// index breaking ties. The last counter handed out is returned.
std::pair<std::string, std::string> NumberJobs(TShop& shop) {
  std::vector<int> jobs;
  for (const TOrder& o : shop.orders) {
    if (o.dropped) continue;
    for (int l : o.lines)
      for (int lot : shop.lines[static_cast<size_t>(l)].lots)
        for (int j : shop.lots[static_cast<size_t>(lot)].jobs) jobs.push_back(j);
  }
  std::stable_sort(jobs.begin(), jobs.end(), [&shop](int a, int b) {
    const TMinute ca = shop.jobs[static_cast<size_t>(a)].created, cb = shop.jobs[static_cast<size_t>(b)].created;
    return ca != cb ? ca < cb : a < b;
  });
  std::map<std::string, std::string> counters;  // "yy" -> last counter
  for (int j : jobs) {
    TJob& job = shop.jobs[static_cast<size_t>(j)];
    int y = 0, m = 0;
    YearMonth(static_cast<int32_t>(job.created / kDayMinutes), y, m);
    char yy[8];
    std::snprintf(yy, sizeof yy, "%02d", y % 100);
    // A year's first job gets AAAA. Every later job in that year advances the stored counter.
    auto [it, fresh] = counters.emplace(yy, "AAAA");
    if (!fresh) it->second = NextJobCounter(it->second);
    job.spc = it->first + "-" + it->second;
  }
  // This fixed pair is returned when no job was numbered.
  if (counters.empty()) return {"00", "ZZZ"};
  // Returns the greatest two-digit year string with the last counter handed out in it.
  return *counters.rbegin();
}

}  // namespace

std::pair<std::string, std::string> FinishShop(TShop& shop, const TShopMasters& masters) {
  // SetTimes must come before NumberJobs, because job numbers follow creation times.
  RollUp(shop);
  SetTimes(shop, masters.Today());
  NumberOrders(shop);
  return NumberJobs(shop);
}

}  // namespace mirelo::shopgen
