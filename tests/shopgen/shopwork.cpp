/*
 * Builds the generated shop's orders, lines, lots and jobs from master routings and groups, and
 * joins jobs of one step across lots into shared link groups. It also groups lots into the sets
 * that those link groups connect and checks which link group is ready to place. It writes
 * actual-result rows for work done, and makes and places unplanned work. Every record lives in the
 * shared TShop vectors and refers to others by index, so a new record's index is always the vector
 * size taken just before its push_back. All randomness comes from the shared TShopRandom, so the
 * order of calls decides the output.
 */
#include "shopgen/shopwork.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace mirelo::shopgen {

namespace {

// Candidate lot sizes, picked by the weight at the same position in kLotQtyWeights, so both tables
// must stay the same length.
const std::vector<int> kLotQty = {1, 2, 3, 4, 5, 6, 8, 10, 12, 15, 20, 25, 30, 40, 50};
const std::vector<int> kLotQtyWeights = {10, 10, 8, 8, 10, 6, 8, 10, 6, 6, 6, 4, 4, 2, 2};

// Free-text remarks, one of which is given to about 12% of planned jobs through PickRemark.
const char* const kJobRemarks[] = {
    "段取り注意",         "治具No.12使用",    "図面改訂 Rev.B に注意", "材料支給品",
    "面粗さ Ra0.8",       "バリ取り念入りに", "客先立会いあり",        "寸法 φ25±0.02",
    "熱処理後に再測定",   "刃物交換後に加工", "初品検査要",            "前工程の検査成績書を確認",
};
// Remarks for the roughly 2% of jobs that AddJob marks with att 1.
const char* const kAttRemarks[] = {"寸法注意", "材質変更品", "急ぎ", "再加工品"};
// Product and part name of unplanned work.
const char kUnplannedName[] = "（予定外作業）";

}  // namespace

// Appends an order with the history flag and a random quantity, and returns its index in
// shop_.orders.
int TShopWork::NewOrder(bool history) {
  TOrder o;
  o.history = history;
  // The quantity runs from 1 to 5 and favours 1, by the weights 50:20:15:10:5.
  o.qty = 1 + rng_.Weighted({50, 20, 15, 10, 5});
  shop_.orders.push_back(std::move(o));
  return static_cast<int>(shop_.orders.size()) - 1;
}

// Minutes per piece for one step of a lot of qty pieces: draws a whole-lot time and divides it by
// qty, rounding to nearest. qty must be at least 1.
int TShopWork::StepMinutes(int group, int qty) {
  const TGroupDef& g = masters_.Groups()[static_cast<size_t>(group)];
  // The group counts as outside only when every member's resource has out set, so a group with no
  // members counts as outside too.
  bool outside = true;
  for (const TMember& m : g.members)
    if (!masters_.Resources()[static_cast<size_t>(m.res)].out) outside = false;
  int target = 0;
  if (outside) {
    // Outside work takes 600 to 2400 minutes for the whole lot, without the group's scale.
    target = rng_.Between(600, 2400);
  } else {
    static const int kLow[] = {30, 60, 110, 210, 420};
    static const int kHigh[] = {60, 110, 210, 420, 840};
    const int bucket = rng_.Weighted({15, 30, 30, 18, 7});
    // A weighted bucket picks the range, and scale is a percentage, so 150 turns a draw of 200
    // into 300.
    target = rng_.Between(kLow[bucket], kHigh[bucket]) * g.scale / 100;
  }
  // Adding qty/2 rounds to the nearest minute: 300 minutes for 8 pieces gives (300+4)/8 = 37. The
  // floor of 1 keeps large lots from getting 0.
  return std::max(1, (target + qty / 2) / qty);
}

// Draws numbers of the form code-NNNNN-X, with a letter from A to D, until the number is not used
// by any line of the same order. Lines of other orders may share a number.
std::string TShopWork::NewDrawingNumber(const TOrder& order, const std::string& code) {
  for (;;) {
    char drw[32];
    std::snprintf(drw, sizeof drw, "%s-%05d-%c", code.c_str(), rng_.Between(10000, 99999), 'A' + rng_.Below(4));
    bool taken = false;
    for (int l : order.lines) taken = taken || shop_.lines[static_cast<size_t>(l)].drw == drw;
    if (!taken) return drw;
  }
}

// The steps of a line: the routing's group or, now and then, one member's
// own group (a machine the part is tied to); minutes per piece for the
// lot size; night frames and two workers where they fit.
std::vector<TShopWork::TStepPlan> TShopWork::PlanSteps(const TRoutingDef& routing, size_t steps, int qty,
                                                       bool wantNight) {
  std::vector<TStepPlan> plan;
  for (size_t k = 0; k < steps; ++k) {
    const int g = routing.groups[k];
    const TGroupDef& def = masters_.Groups()[static_cast<size_t>(g)];
    // The minutes come from the routing's group even when the member swap below changes s.group.
    TStepPlan s{g, StepMinutes(g, qty), 0, 1};
    // A resource's own group is the one at its index.
    if (def.members.size() > 1 && rng_.Permille(80))
      s.group = def.members[static_cast<size_t>(rng_.Below(static_cast<int>(def.members.size())))].res;
    for (const TMember& m : masters_.Groups()[static_cast<size_t>(s.group)].members)
      if (wantNight && masters_.HasNight(m.res)) s.dn = 1;
    // About 30% of the steps in the group with id G-ASSY get two workers.
    if (def.id == "G-ASSY" && rng_.Permille(300)) s.man = 2;
    plan.push_back(s);
  }
  return plan;
}

// Appends one job for step mnf, part dtl, of lot, with quantity ct and the plan's minutes, group,
// night flag and workers. It gives the job a new link group of its own.
void TShopWork::AddJob(int lot, int mnf, int dtl, int ct, const TStepPlan& step) {
  TJob j;
  j.lot = lot;
  j.mnf = mnf;
  j.dtl = dtl;
  j.ct = ct;
  j.tm = step.tm;
  j.group = step.group;
  j.dn = step.dn;
  j.man = step.man;
  if (rng_.Permille(120)) j.remark = PickRemark();
  if (rng_.Permille(20)) {
    j.att = 1;
    j.attRemark = kAttRemarks[rng_.Below(static_cast<int>(std::size(kAttRemarks)))];
  }
  // The job's index is taken before the push_back, so the link group and the lot's job list both
  // name the slot the job is about to fill.
  const int jobIndex = static_cast<int>(shop_.jobs.size());
  j.link = shop_.NewLink(jobIndex, NewGuid());
  shop_.lots[static_cast<size_t>(lot)].jobs.push_back(jobIndex);
  shop_.jobs.push_back(std::move(j));
}

// Steps are cut to maxJobs and lots are clamped, so lots × steps stays within maxJobs. For
// example, maxJobs 10 and a 4-group routing give 4 steps and at most 2 lots. A maxJobs of 3 with a
// 5-group routing gives 3 steps and 1 lot.
int TShopWork::NewLine(int order, int routing, int lots, int maxJobs, bool wantNight) {
  const TRoutingDef& r = masters_.Routings()[static_cast<size_t>(routing)];
  TLine line;
  line.order = order;
  line.ptNm = r.partName;
  line.drw = NewDrawingNumber(shop_.orders[static_cast<size_t>(order)], r.code);
  const size_t steps = std::min(r.groups.size(), static_cast<size_t>(std::max(1, maxJobs)));
  lots = std::clamp(lots, 1, std::max(1, maxJobs / static_cast<int>(steps)));
  // The line's quantity comes in lots of one size (the last one may be smaller).
  const int size = kLotQty[static_cast<size_t>(rng_.Weighted(kLotQtyWeights))];
  std::vector<int> qty(static_cast<size_t>(lots), size);
  // The last lot loses up to a third of the size: with a size of 12 it draws 0 to 4, so it holds 8
  // to 12. A size of 1 stays 1.
  qty.back() = std::max(1, size - rng_.Below(size / 3 + 1));
  line.qty = std::accumulate(qty.begin(), qty.end(), 0);
  // Minutes per piece are planned for the full lot size, and every lot of the line uses the same
  // plan.
  const std::vector<TStepPlan> plan = PlanSteps(r, steps, size, wantNight);

  const int lineIndex = static_cast<int>(shop_.lines.size());
  // The order records the line's future index before the line is pushed. Lots are then reached
  // through shop_.lines, because `line` has been moved from.
  shop_.orders[static_cast<size_t>(order)].lines.push_back(lineIndex);
  shop_.lines.push_back(std::move(line));
  int made = 0;
  for (int c = 0; c < lots; ++c) {
    const int lotIndex = static_cast<int>(shop_.lots.size());
    shop_.lines[static_cast<size_t>(lineIndex)].lots.push_back(lotIndex);
    // Lot numbers within a line start at 1. Unplanned lots use 0.
    shop_.lots.push_back({lineIndex, c + 1, {}, 0});
    const int q = qty[static_cast<size_t>(c)];
    for (size_t k = 0; k < plan.size(); ++k) {
      // Some steps are split in two parts by quantity, while the jobs allow.
      const int after = static_cast<int>(plan.size() - k - 1) + (lots - c - 1) * static_cast<int>(plan.size());
      const int mnf = static_cast<int>(k);
      // `after` counts the single jobs still to come in this lot and the later lots, so a split
      // only happens when made can still end at or below maxJobs. About 2.5% of the eligible steps
      // split.
      if (q >= 4 && made + 2 + after <= maxJobs && rng_.Permille(25)) {
        // A quantity of 7 splits into parts dtl 0 with 3 pieces and dtl 1 with 4 pieces, both at
        // the same step number.
        AddJob(lotIndex, mnf, 0, q / 2, plan[k]);
        AddJob(lotIndex, mnf, 1, q - q / 2, plan[k]);
        made += 2;
      } else {
        AddJob(lotIndex, mnf, 0, q, plan[k]);
        ++made;
      }
    }
  }
  return made;
}

// The new job's step number is one past the highest step in the lot. Every other field keeps
// TJob's defaults, so the caller fills in the rest.
int TShopWork::AppendJob(int lot) {
  TLot& l = shop_.lots[static_cast<size_t>(lot)];
  TJob j;
  j.lot = lot;
  // For example, a lot whose jobs have steps 0, 1 and 2 gets step 3, even when step 1 is split
  // into two jobs.
  for (int k : l.jobs) j.mnf = std::max(j.mnf, shop_.jobs[static_cast<size_t>(k)].mnf + 1);
  const int jobIndex = static_cast<int>(shop_.jobs.size());
  j.link = shop_.NewLink(jobIndex, NewGuid());
  l.jobs.push_back(jobIndex);
  shop_.jobs.push_back(std::move(j));
  return jobIndex;
}

void TShopWork::LinkAcrossLots(const std::vector<int>& lines, int share) {
  // The single released job of a lot at a step, or -1.
  auto stepJob = [this](int lot, int mnf) {
    int found = -1;
    for (int j : shop_.lots[static_cast<size_t>(lot)].jobs) {
      const TJob& job = shop_.jobs[static_cast<size_t>(j)];
      if (job.mnf != mnf) continue;
      // A split step (dtl not 0 or two jobs), a job with rlt set, or a job without a group cannot
      // be joined, and the lambda returns -1.
      if (found >= 0 || job.rlt != 0 || job.group < 0 || job.dtl != 0) return -1;
      found = j;
    }
    return found;
  };
  struct Candidate {
    int line, other, mnf;  // other: a second line (first lots joined), or -1 (lots of one line)
  };
  std::vector<Candidate> candidates;
  // Counts every job of the lines, as if each were still its own link group. Each join below takes
  // away the groups it merges.
  int64_t groups = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const TLine& line = shop_.lines[static_cast<size_t>(lines[i])];
    int steps = 0;
    for (int lot : line.lots) {
      groups += static_cast<int64_t>(shop_.lots[static_cast<size_t>(lot)].jobs.size());
      for (int j : shop_.lots[static_cast<size_t>(lot)].jobs) steps = std::max(steps, shop_.jobs[static_cast<size_t>(j)].mnf + 1);
    }
    for (int k = 0; k < steps; ++k) {
      if (line.lots.size() >= 2) candidates.push_back({lines[i], -1, k});
      // A cross-line candidate pairs a line with the next one in `lines` only when both belong to
      // the same order, and then only for about 15% of the steps.
      if (i + 1 < lines.size() && shop_.lines[static_cast<size_t>(lines[i + 1])].order == line.order && rng_.Permille(150))
        candidates.push_back({lines[i], lines[i + 1], k});
    }
  }
  rng_.Shuffle(candidates);
  int64_t spanning = 0;
  for (const Candidate& c : candidates) {
    // With share 100, 200 jobs and pair joins only, the loop stops at 19 spanning groups, because
    // 19000 ≥ 100 × 181.
    if (spanning * 1000 >= share * groups) break;
    std::vector<int> mates;
    if (c.other < 0) {
      const std::vector<int>& lots = shop_.lines[static_cast<size_t>(c.line)].lots;
      // Within a line, about 30% of joins take three lots when the line has at least three. The
      // window of consecutive lots starts at a random lot.
      const int size = lots.size() >= 3 && rng_.Permille(300) ? 3 : 2;
      const int first = rng_.Below(static_cast<int>(lots.size()) - size + 1);
      for (int n = 0; n < size; ++n) mates.push_back(stepJob(lots[static_cast<size_t>(first + n)], c.mnf));
    } else {
      mates.push_back(stepJob(shop_.lines[static_cast<size_t>(c.line)].lots[0], c.mnf));
      mates.push_back(stepJob(shop_.lines[static_cast<size_t>(c.other)].lots[0], c.mnf));
    }
    bool usable = true;
    // Every mate must exist, still be alone in its link group and have the head's group. A join
    // therefore never merges a group that was already merged.
    for (int m : mates)
      usable = usable && m >= 0 && shop_.links[static_cast<size_t>(shop_.jobs[static_cast<size_t>(m)].link)].jobs.size() == 1 &&
               shop_.jobs[static_cast<size_t>(m)].group == shop_.jobs[static_cast<size_t>(mates[0])].group;
    if (!usable) continue;
    TJob& head = shop_.jobs[static_cast<size_t>(mates[0])];
    for (size_t n = 1; n < mates.size(); ++n) {
      TJob& mate = shop_.jobs[static_cast<size_t>(mates[n])];
      // The mate's old link group is emptied rather than removed, so link indices held by other
      // jobs stay valid. The mate also takes the head's night flag.
      shop_.links[static_cast<size_t>(mate.link)].jobs.clear();
      mate.link = head.link;
      mate.dn = head.dn;
      shop_.links[static_cast<size_t>(head.link)].jobs.push_back(mates[n]);
    }
    groups -= static_cast<int64_t>(mates.size()) - 1;
    ++spanning;
  }
}

// Unions lots through link groups, keeping the smaller lot index as the root. Sets are returned in
// order of first appearance in `lots`, with each set's lots in their input order.
std::vector<std::vector<int>> TShopWork::Components(const std::vector<int>& lots) const {
  std::vector<int> parent(shop_.lots.size());
  std::iota(parent.begin(), parent.end(), 0);
  auto root = [&parent](int x) {
    while (parent[static_cast<size_t>(x)] != x) x = parent[static_cast<size_t>(x)] = parent[static_cast<size_t>(parent[static_cast<size_t>(x)])];
    return x;
  };
  // A mate's lot may lie outside `lots`. It still links the lots it touches, but it does not
  // appear in any returned set.
  for (int lot : lots)
    for (int j : shop_.lots[static_cast<size_t>(lot)].jobs) {
      const TLinkGroup& g = shop_.links[static_cast<size_t>(shop_.jobs[static_cast<size_t>(j)].link)];
      for (int m : g.jobs) {
        const int a = root(lot), b = root(shop_.jobs[static_cast<size_t>(m)].lot);
        if (a != b) parent[static_cast<size_t>(std::max(a, b))] = std::min(a, b);
      }
    }
  std::vector<std::vector<int>> sets;
  std::vector<int> setOf(shop_.lots.size(), -1);
  for (int lot : lots) {
    const int r = root(lot);
    if (setOf[static_cast<size_t>(r)] < 0) {
      setOf[static_cast<size_t>(r)] = static_cast<int>(sets.size());
      sets.emplace_back();
    }
    sets[static_cast<size_t>(setOf[static_cast<size_t>(r)])].push_back(lot);
  }
  return sets;
}

// True only when every mate of the job's link group belongs to a lot that takes part and is not
// stopped, and when each mate is the next unplaced job of its lot.
bool TShopWork::ReadyGroup(int job, const std::vector<size_t>& next, const std::vector<char>& stopped,
                           const std::vector<int>& slotOf) const {
  for (int m : shop_.links[static_cast<size_t>(shop_.jobs[static_cast<size_t>(job)].link)].jobs) {
    const int k = slotOf[static_cast<size_t>(shop_.jobs[static_cast<size_t>(m)].lot)];
    if (k < 0 || stopped[static_cast<size_t>(k)]) return false;
    const TLot& lot = shop_.lots[static_cast<size_t>(shop_.jobs[static_cast<size_t>(m)].lot)];
    if (next[static_cast<size_t>(k)] >= lot.jobs.size() || lot.jobs[next[static_cast<size_t>(k)]] != m) return false;
  }
  return true;
}

// For an outside resource or no pieces, no rows are added.
void TShopWork::AddActuals(const std::vector<int>& mates, int res, const std::vector<TPiece>& pieces, bool lastOpen) {
  if (masters_.Resources()[static_cast<size_t>(res)].out || pieces.empty()) return;
  std::vector<TPiece> rows;
  for (const TPiece& p : pieces) {
    const TMinute length = p.end - p.start;
    if (length >= 60 && rng_.Permille(350)) {
      // The cut leaves at least 30 minutes on each side, in 5-minute steps. A 100-minute piece
      // draws from 9 choices, so the first row lasts 30 to 70 minutes.
      const TMinute cut = p.start + 30 + 5 * rng_.Below(static_cast<int>((length - 60) / 5) + 1);
      rows.push_back({p.start, cut});
      rows.push_back({cut, p.end});
    } else {
      rows.push_back(p);
    }
  }
  TMinute total = 0;
  for (const TPiece& r : rows) total += r.end - r.start;
  for (int m : mates) {
    const int qty = shop_.jobs[static_cast<size_t>(m)].ct;
    for (size_t i = 0; i < rows.size(); ++i) {
      const TMinute length = rows[i].end - rows[i].start;
      // Each mate's quantity is shared out by row length, rounded, with at least 1 per row. For
      // example, 10 pieces over rows of 40 and 60 minutes give 4 and 6. The rows may not add up to
      // the job's quantity.
      const int ct = static_cast<int>(std::max<TMinute>(1, (qty * length + total / 2) / std::max<TMinute>(1, total)));
      const bool open = lastOpen && i + 1 == rows.size();
      // An end of 0 marks the open last row.
      shop_.actuals.push_back({m, rows[i].start, open ? 0 : rows[i].end, res, ct});
    }
  }
}

// One past the highest step number over all lots of the line, and 0 when the line has no jobs.
int TShopWork::StepsOf(const TLine& line) const {
  int steps = 0;
  for (int lot : line.lots)
    for (int j : shop_.lots[static_cast<size_t>(lot)].jobs) steps = std::max(steps, shop_.jobs[static_cast<size_t>(j)].mnf + 1);
  return steps;
}

// The lot's index and the line's index are both the vector sizes taken before their pushes. The
// lot stores the line index through o.lines.back().
int TShopWork::NewUnplannedOrder(bool history) {
  const int order = NewOrder(history);
  TOrder& o = shop_.orders[static_cast<size_t>(order)];
  o.unplanned = true;
  o.rlt = 1;
  o.prNm = kUnplannedName;
  TLine line;
  line.order = order;
  char drw[16];
  std::snprintf(drw, sizeof drw, "RW-%03d", rng_.Between(1, 999));
  line.drw = drw;
  line.ptNm = kUnplannedName;
  line.rlt = 1;
  line.lots.push_back(static_cast<int>(shop_.lots.size()));
  o.lines.push_back(static_cast<int>(shop_.lines.size()));
  shop_.lots.push_back({o.lines.back(), 0, {}, 0});
  shop_.lines.push_back(std::move(line));
  return order;
}

// Uses the order's first line and lot. The due day is the job's start divided by kDayMinutes.
bool TShopWork::PlaceUnplannedOrder(TTimelines& timelines, int order, TMinute after, int kind, TMinute limit) {
  TOrder& o = shop_.orders[static_cast<size_t>(order)];
  TLine& line = shop_.lines[static_cast<size_t>(o.lines.front())];
  const int j = AddUnplanned(timelines, line.lots.front(), InHouseResource(), after, kind, limit);
  if (j < 0) {
    o.dropped = true;
    return false;
  }
  const TJob& job = shop_.jobs[static_cast<size_t>(j)];
  o.pay = line.pay = static_cast<int32_t>(job.st / kDayMinutes);
  line.qty = job.ct;
  return true;
}

// Draws resources until one has out unset, so at least one in-house resource must exist or the
// loop never ends.
int TShopWork::InHouseResource() {
  for (;;) {
    const int res = rng_.Below(static_cast<int>(masters_.Resources().size()));
    if (!masters_.Resources()[static_cast<size_t>(res)].out) return res;
  }
}

// The resource serves as both the group and the only allowed resource, with no night frame. A slot
// that would end after `limit` is refused before anything is taken.
int TShopWork::AddUnplanned(TTimelines& timelines, int lot, int res, TMinute after, int kind, TMinute limit) {
  const int minutes = rng_.Between(20, 180);
  TSlot slot;
  // A resource's own group is the one at its index.
  if (!timelines.Find(res, res, 0, minutes, after, slot) || slot.end > limit) return -1;
  timelines.Take(slot);
  const int j = AppendJob(lot);
  TJob& job = shop_.jobs[static_cast<size_t>(j)];
  job.group = kNoGroup;
  job.rlt = 1;
  job.res = res;
  job.ct = rng_.Between(1, 5);
  job.st = slot.start;
  // Kind 2 ends at its start and has tm 0. Otherwise tm is minutes per piece: a 90-minute slot
  // with 4 pieces gives 22.
  job.ed = kind == 2 ? slot.start : slot.end;
  job.tm = kind == 2 ? 0 : static_cast<int>((slot.end - slot.start) / job.ct);
  // Status 2 is given to kind 0 only. Kinds 1 and 2 both get 1.
  job.sts = kind == 0 ? 2 : 1;
  job.placed = true;
  job.created = slot.start;
  shop_.actuals.push_back({j, slot.start, kind == 2 ? 0 : slot.end, res, job.ct});
  return j;
}

// Formats two random 64-bit values as a braced GUID, setting the version nibble to 4 and the
// variant's top bits to binary 10.
std::string TShopWork::NewGuid() {
  const uint64_t a = rng_.Next(), b = rng_.Next();
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%04X-%012llX}", static_cast<unsigned>(a >> 32),
                static_cast<unsigned>((a >> 16) & 0xFFFF), static_cast<unsigned>(0x4000 | (a & 0x0FFF)),
                static_cast<unsigned>(0x8000 | ((b >> 48) & 0x3FFF)),
                static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFull));
  return text;
}

// Picks one of the kJobRemarks strings uniformly.
std::string TShopWork::PickRemark() { return kJobRemarks[rng_.Below(static_cast<int>(std::size(kJobRemarks)))]; }

}  // namespace mirelo::shopgen
