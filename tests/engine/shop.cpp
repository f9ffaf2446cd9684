/*
 * Builds small test shops and turns them into data. ShopSql writes SQL for resources, groups,
 * members, orders and order lines, which MakeShopFile hands to MakeDataFile; it writes no frames
 * or jobs. LoadShop fills a TDatabaseData directly through TCacheBuilder, frames included, and
 * then adds the jobs to the link node manager. RandomShop draws a shop from a std::mt19937 seeded
 * with the given seed, around the fixed moment RandomShopNow. PlanLines prints each job's
 * placement by key, and tests compare these lines between plans.
 */
#include "shop.h"

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>

#include "cachebuilder.h"
#include "datafile.h"
#include "model/databasedata.h"
#include "model/linknode.h"
#include "model/linknodemanager.h"

namespace mirelo::test {

namespace {

// An empty text becomes NULL, not ''. Single quotes are doubled, so O'1 gives 'O''1'.
std::string Quote(const std::string& text) {
  if (text.empty()) return "NULL";
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

// The first row is indented and each later one follows a comma and newline. The closing ";" ends
// the INSERT statement. An empty list would give a bare ";", which is why callers skip empty
// tables.
std::string Values(const std::vector<std::string>& rows) {
  std::string out;
  for (size_t i = 0; i < rows.size(); ++i) out += (i ? ",\n  " : "  ") + rows[i];
  return out + ";\n";
}

// A table's INSERT is only written when it has rows. A resource's DISP_ID is its index in
// shop.resources.
std::string ShopSql(const TShop& shop) {
  std::string sql;
  std::vector<std::string> rows;
  for (size_t i = 0; i < shop.resources.size(); ++i)
    rows.push_back("(" + Quote(shop.resources[i].id) + ", " + std::to_string(shop.resources[i].outFg) + ", " +
                   std::to_string(i) + ")");
  if (!rows.empty()) sql += "INSERT INTO M_RESOURCE (RES_ID, OUT_FG, DISP_ID) VALUES\n" + Values(rows);
  rows.clear();
  for (const std::string& g : shop.groups) rows.push_back("(" + Quote(g) + ")");
  if (!rows.empty()) sql += "INSERT INTO M_RESGROUP (RESGRP_ID) VALUES\n" + Values(rows);
  rows.clear();
  for (const auto& m : shop.members)
    rows.push_back("(" + Quote(m.group) + ", " + Quote(m.res) + ", " + m.av + ", " + std::to_string(m.pr) + ")");
  if (!rows.empty()) sql += "INSERT INTO M_RESGRPDETAIL (RESGRP_ID, RES_ID, RES_AV, RES_PR) VALUES\n" + Values(rows);
  rows.clear();
  // The set gives one T_ORDER row per distinct order, in order of first appearance, while
  // T_ODRDETAIL gets a row for every line.
  std::set<std::string> orders;
  for (const auto& l : shop.lines)
    if (orders.insert(l.odr).second) rows.push_back("(" + Quote(l.odr) + ", 0)");
  if (!rows.empty()) sql += "INSERT INTO T_ORDER (ODR_ID, STS_FG) VALUES\n" + Values(rows);
  rows.clear();
  for (const auto& l : shop.lines)
    rows.push_back("(" + Quote(l.odr) + ", " + Quote(l.drw) + ", " + Quote(l.payDt) + ", " + Quote(l.comDt) + ", 0)");
  if (!rows.empty()) sql += "INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PAY_DT, COM_DT, STS_FG) VALUES\n" + Values(rows);
  return sql;
}

// Day 0 gives (0 + 6) % 7 = 6, so Saturday is 6, Sunday 0 and Monday 1; the workdays {1..5} are
// Monday to Friday.
int Weekday(TDateTimeEx t) { return (t.DayNumber() + 6) % 7; }  // 1899-12-30 was a Saturday

// hhnn needs at least four digits: "1730" gives 17 * 60 + 30 = 1050 minutes after the day's start.
TDateTimeEx At(const std::string& hhnn, TDateTimeEx day) {
  return day.DayStart().AddMinutes(std::stoi(hhnn.substr(0, 2)) * 60 + std::stoi(hhnn.substr(2, 2)));
}

}  // namespace

// Walks every day from `from` to `to`, both included, and adds one frame per hhnn entry on each
// day whose Weekday is listed.
void TShop::AddDayFrames(const std::string& res, TDateTimeEx from, TDateTimeEx to,
                         const std::vector<std::pair<std::string, int>>& hhnnAndMinutes, int dnFg,
                         const std::vector<int>& weekdays) {
  for (int32_t d = from.DayNumber(); d <= to.DayNumber(); ++d) {
    TDateTimeEx day = TDateTimeEx::FromDayNumber(d);
    if (std::find(weekdays.begin(), weekdays.end(), Weekday(day)) == weekdays.end()) continue;
    for (const auto& [hhnn, minutes] : hhnnAndMinutes) frames.push_back({res, dnFg, At(hhnn, day), minutes});
  }
}

std::string MakeShopFile(const std::string& name, const TShop& shop, std::string* error) {
  return MakeDataFile(name, {ShopSql(shop)}, error);
}

TShop::Job LineJob(const std::string& odr, int cnt, int mnf, int minutes, const std::string& grp, uint32_t sc) {
  TShop::Job job;
  job.odr = odr;
  job.drw = "D1";
  job.cnt = cnt;
  job.mnf = mnf;
  job.tm = minutes;
  job.grp = grp;
  job.sc = sc;
  return job;
}

// All frames share one history entry per resource, starting at the earliest frame day. Jobs
// replace whatever the manager held.
bool LoadShop(const TShop& shop, TDatabaseData& data, std::string* error) {
  auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  TCacheBuilder b;
  for (const auto& r : shop.resources) r.outFg ? b.OutsideResource(r.id) : b.Resource(r.id);
  for (const auto& g : shop.groups) b.Group(g);
  for (const auto& m : shop.members) b.Group(m.group).Member(m.res, m.pr, m.av);
  for (const auto& l : shop.lines)
    b.Order(l.odr, TDateTimeEx(l.payDt)).Line(l.drw, TDateTimeEx(l.payDt), TDateTimeEx(l.comDt), 0);
  // Every frame is a per-date frame of its day, under one history entry
  // from the first day on.
  int32_t first = 0, last = 0;
  // No two frames of one resource may start in the same minute. first stays 0 until a frame is
  // seen and then holds the earliest day; last holds the latest day.
  std::set<std::pair<std::string, int64_t>> starts;
  for (const auto& f : shop.frames) {
    if (!starts.insert({f.res, f.start.MinuteKey()}).second)
      return fail("two frames of " + f.res + " start at " + f.start.YYYYMMDDHHNN());
    first = first == 0 ? f.start.DayNumber() : std::min(first, f.start.DayNumber());
    last = std::max(last, f.start.DayNumber());
  }
  for (const auto& r : shop.resources) b.History(r.id, TDateTimeEx::FromDayNumber(first), 0);
  for (const auto& f : shop.frames) b.Date(f.res, f.start).Frame(f.dnFg, f.start.FormatString("hh:nn"), f.length);
  if (b.Build(data, TDateTimeEx::FromDayNumber(first), TDateTimeEx::FromDayNumber(last)) != 1)
    return fail("the operating time was not built: " + data.LastError());
  TLinkNodeManager& jobs = data.LinkNodeManager;
  // Each job gets SPC_ID S10001, S10002, and so on. A job without lnk gets its own group L<n>. A
  // job without a resource is marked new.
  jobs.DeleteAll();
  int n = 0;
  for (const auto& j : shop.jobs) {
    auto job = std::make_unique<TLinkNode>();
    job->ODR_ID = j.odr;
    job->DRW_ID = j.drw;
    job->CNT_ID = j.cnt;
    job->MNF_ID = j.mnf;
    job->DTL_ID = j.dtl;
    job->SPC_ID = "S" + std::to_string(10000 + ++n);
    job->LNK_ID = j.lnk.empty() ? "L" + std::to_string(n) : j.lnk;
    job->MNF_TM = j.tm;
    job->MNF_CT = j.ct;
    job->RESGRP_ID = j.grp;
    job->RES_ID = j.res;
    job->ST_TM = TDateTimeEx(j.st);
    job->ED_TM = TDateTimeEx(j.ed);
    job->DN_FG = j.dn;
    job->SC_FG = TBitFlag(j.sc);
    job->STS_FG = j.sts;
    job->NewFlag = j.res.empty() ? 1 : 0;
    // Add refuses a key the manager already holds; the load stops there with the key named.
    if (!jobs.Add(job)) {
      if (error) *error = "two jobs with the key " + TLinkNodeManager::MakeKey(*job);
      return false;
    }
  }
  // The links are rebuilt only once every job is in, so chains see the full set.
  jobs.Rebuild();
  return true;
}

// The jobs come in the manager's key order, so two plans of the same shop give lines that can be
// compared one by one.
std::vector<std::string> PlanLines(const TDatabaseData& data) {
  std::vector<std::string> lines;
  for (const auto& [key, job] : data.LinkNodeManager.Jobs())
    lines.push_back(key + " | " + job->RES_ID + " " + job->ST_TM.YYYYMMDDHHNNOrEmpty() + "-" +
                    job->ED_TM.YYYYMMDDHHNNOrEmpty() + " dn" + std::to_string(job->DN_FG) + " sc" +
                    std::to_string(job->SC_FG.Value()) + " sts" + std::to_string(job->STS_FG));
  return lines;
}

TDateTimeEx RandomShopNow() { return TDateTimeEx::FromParts(2025, 3, 10, 10, 30); }

// With stale set, some unfixed, unstarted jobs come with a place already, for the engine to
// replan.
TShop RandomShop(uint32_t seed, int jobCount, bool stale) {
  std::mt19937 rng(seed);
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto chance = [&](int percent) { return pick(1, 100) <= percent; };
  const TDateTimeEx now = RandomShopNow();
  const TDateTimeEx first = now.AddDays(-14), last = now.AddDays(42);
  auto day = [&](int offset) { return now.DayStart().AddDays(offset); };
  auto stamp = [](TDateTimeEx t) { return t.YYYYMMDDHHNN(); };

  TShop shop;
  const std::vector<std::string> inHouse = {"R1", "R2", "R3", "R4", "R5", "R6"};
  for (const auto& r : inHouse) shop.resources.push_back({r, 0});
  shop.resources.push_back({"R7", 0});
  shop.resources.push_back({"X1", 1});
  const std::vector<int> workdays = {1, 2, 3, 4, 5};
  const TDateTimeEx holiday = day(10);
  // Day 10 after now is a holiday with no day frames. About 30% of the in-house resources also get
  // an evening frame.
  for (const auto& r : inHouse) {
    std::vector<std::pair<std::string, int>> hours = {{"0800", 240}, {"1300", 240}};
    if (chance(30)) hours.push_back({"1730", 90});
    shop.AddDayFrames(r, first, holiday.AddDays(-1), hours, 0, workdays);
    shop.AddDayFrames(r, holiday.AddDays(1), last, hours, 0, workdays);
  }
  // R1 and R2 get night frames (dn 1): 22:00 on Monday to Friday, then 00:00 on Tuesday to
  // Saturday, which continues the previous night.
  for (const std::string r : {"R1", "R2"}) {
    shop.AddDayFrames(r, first, last, {{"2200", 120}}, 1, workdays);
    shop.AddDayFrames(r, first.AddDays(1), last, {{"0000", 300}}, 1, {2, 3, 4, 5, 6});
  }
  // R7 works only on days 7 to 11, which makes GS a sparse group.
  shop.AddDayFrames("R7", day(7), day(11), {{"0900", 180}}, 0, workdays);
  shop.AddDayFrames("X1", first, last, {{"0900", 540}});

  // Groups of one to three members with shared members; a sparse one, an
  // outside one and one without members.
  const std::vector<std::string> avs = {"1", "1", "1", "0.5", "1.5", "0.75"};
  // Each of G1..G5 takes one to three distinct resources from a shuffled pool, with priorities 1,
  // 2, 3. Members can be shared across groups.
  for (int g = 1; g <= 5; ++g) {
    const std::string id = "G" + std::to_string(g);
    shop.groups.push_back(id);
    std::vector<std::string> pool = inHouse;
    std::shuffle(pool.begin(), pool.end(), rng);
    const int n = pick(1, 3);
    for (int k = 0; k < n; ++k) shop.members.push_back({id, pool[k], avs[pick(0, 5)], k + 1});
  }
  shop.groups.insert(shop.groups.end(), {"GX", "GS", "GE"});
  shop.members.push_back({"GX", "X1", "1", 1});
  shop.members.push_back({"GS", "R7", "1", 1});
  // The odds are 6% GX, 3% GS, 1% GE (no members) and 90% one of G1..G5.
  auto group = [&]() -> std::string {
    const int r = pick(1, 100);
    if (r <= 6) return "GX";
    if (r <= 9) return "GS";
    if (r <= 10) return "GE";
    return "G" + std::to_string(pick(1, 5));
  };
  // GE has no members, so its jobs fall back to R1.
  auto memberOf = [&](const std::string& g) {
    std::vector<std::string> res;
    for (const auto& m : shop.members)
      if (m.group == g) res.push_back(m.res);
    return res.empty() ? std::string("R1") : res[pick(0, static_cast<int>(res.size()) - 1)];
  };
  // The minutes are pick(60, 276) * 5, that is 05:00 to 23:00 in 5-minute steps.
  auto someStart = [&](int fromDay, int toDay) {
    return stamp(day(pick(fromDay, toDay)).AddMinutes(pick(5 * 12, 23 * 12) * 5));
  };

  // Order lines with due dates clustered in three weeks, and their lots.
  const int centers[3] = {pick(4, 8), pick(9, 14), pick(15, 24)};
  struct Lot {
    size_t firstJob, count;
  };
  std::vector<Lot> lots;
  int order = 0;
  // The check runs only after a whole order, so the count can pass jobCount. A jobCount of 0 gives
  // no jobs at all.
  while (static_cast<int>(shop.jobs.size()) < jobCount) {
    ++order;
    // Every seventh order is written with a lowercase o, and orders below 10 are zero-padded:
    // order 7 is "o07" and order 12 is "O12".
    const std::string odr = (order % 7 == 0 ? "o" : "O") + std::string(order < 10 ? "0" : "") + std::to_string(order);
    const int lineCount = pick(1, 3);
    for (int l = 1; l <= lineCount; ++l) {
      TShop::Line line{odr, "D" + std::to_string(l), day(centers[pick(0, 2)] + pick(-2, 2)).YYYYMMDD(), ""};
      // A draw of 1..25 leaves no completion date. 26..50 gives a past date, 51..70 today, and
      // 71..100 a date up to 8 days ahead.
      const int com = pick(1, 100);
      if (com > 25 && com <= 50) line.comDt = day(pick(-5, -1)).YYYYMMDD();
      if (com > 50 && com <= 70) line.comDt = day(0).YYYYMMDD();
      if (com > 70) line.comDt = day(pick(1, 8)).YYYYMMDD();
      // Now and then an order line that is finished or deleted.
      if (!chance(3)) shop.lines.push_back(line);
      // In 15% of cases the lot numbers start at 8 instead of 1.
      const int firstLot = chance(15) ? 8 : 1;
      const int lotCount = pick(1, 3);
      for (int c = firstLot; c < firstLot + lotCount; ++c) {
        Lot lot{shop.jobs.size(), 0};
        const int steps = pick(2, 5);
        for (int m = 1; m <= steps; ++m) {
          // The condition draws anew on each pass: detail 0 is always made, and detail 1 only with
          // a 10% chance.
          for (int dtl = 0; dtl <= (chance(10) ? 1 : 0); ++dtl) {
            TShop::Job j;
            j.odr = odr;
            j.drw = line.drw;
            j.cnt = c;
            j.mnf = m;
            j.dtl = dtl;
            j.ct = pick(1, 4);
            j.tm = pick(2, 24) * 5;
            j.grp = group();
            shop.jobs.push_back(j);
          }
        }
        lot.count = shop.jobs.size() - lot.firstJob;
        lots.push_back(lot);
      }
    }
  }

  // Link groups: pairs across lots (and now and then a triple or a pair
  // inside one lot), which also makes some groups of lots wait for each other.
  int link = 0;
  // 10% of jobs still unlinked start a group. Each one tries one or two random partners. A partner
  // that is the job itself or already linked is skipped, so a group can stay single.
  for (size_t i = 0; i < shop.jobs.size(); ++i) {
    if (!shop.jobs[i].lnk.empty() || !chance(10)) continue;
    const std::string id = "K" + std::to_string(++link);
    shop.jobs[i].lnk = id;
    for (int k = chance(15) ? 2 : 1; k > 0; --k) {
      size_t other = static_cast<size_t>(pick(0, static_cast<int>(shop.jobs.size()) - 1));
      if (other != i && shop.jobs[other].lnk.empty()) shop.jobs[other].lnk = id;
    }
  }

  // Statuses, fixings and places.
  for (const Lot& lot : lots) {
    // In 12% of lots the first job is finished (sts 2), placed in the past with its full time, tm
    // * ct.
    const bool finishedStart = chance(12);
    for (size_t k = 0; k < lot.count; ++k) {
      TShop::Job& j = shop.jobs[lot.firstJob + k];
      if (finishedStart && k == 0) {
        j.sts = 2;
        j.res = memberOf(j.grp);
        j.st = someStart(-6, -2);
        j.ed = stamp(TDateTimeEx(j.st).AddMinutes(j.tm * j.ct));
        continue;
      }
      // A draw of 1..5 marks the job started (sts 1). A draw of 6..13 fixes it, mostly with a
      // start from two days back to twelve ahead.
      const int r = pick(1, 100);
      if (r <= 5) {
        j.sts = 1;
        if (chance(80)) j.st = someStart(-4, 0);
        j.res = memberOf(j.grp);
      } else if (r <= 13) {
        j.sc |= kFixed;
        if (chance(80)) j.st = someStart(-2, 12);
        j.res = memberOf(j.grp);
      }
      if (chance(10)) j.sc |= kForward;
      if (chance(6)) {
        j.sc |= kResFixed;
        j.res = chance(80) ? memberOf(j.grp) : inHouse[pick(0, 5)];
      }
      if (chance(10)) j.dn = 1;
      // Whatever the job's time, a preset start gets an end 60 minutes later.
      if (!j.st.empty()) j.ed = stamp(TDateTimeEx(j.st).AddMinutes(60));
      if (stale && (j.sc & kFixed) == 0 && j.sts == 0 && chance(30)) {
        j.res = memberOf(j.grp);
        j.st = someStart(-3, 20);
        j.ed = stamp(TDateTimeEx(j.st).AddMinutes(90));
      }
    }
  }
  return shop;
}

}  // namespace mirelo::test
