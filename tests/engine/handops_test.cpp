// The hand operations of the board as one table: each row a small shop on
// the board's hours, one operation, its result and the places it must give,
// then the structural checks and the step totals. Rows whose operation is
// refused must leave the job set byte for byte as it was (its text file)
// and every link as it was. The rows marked "guard" pin a fault that a
// naive operation makes: each names what such an operation does instead.
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "core/clock.h"
#include "engine/fixtoggles.h"
#include "engine/handtxn.h"
#include "engine/schedulingengine.h"
#include "handkit.h"
#include "model/linknode.h"
#include "model/linknodemanager.h"

namespace mirelo::test {
namespace {

// One side of a row: its own data, a clock fixed at 07:00 on day 0, and the engine. clock is
// declared before engine, so it is constructed first when engine is built from it. store reaches
// the engine only through the test body's SetPlanStore.
struct TRun {
  TDatabaseData data;
  TFixedClock clock{At(0, 7, 0)};
  TSchedulingEngine engine{clock};
  TFakeStore store;
  TLinkNode* Job(int cnt, int mnf, int dtl = 0, const std::string& odr = "O1") {
    return FindJob(data, cnt, mnf, dtl, odr);
  }
};

// A row holds the shop change, the operation and the result it must return. Then come places as
// Show prints them, extra checks, and SC_FG values.
struct TRow {
  const char* name;
  std::function<void(TShop&)> build;
  std::function<bool(TRun&)> op;
  bool result;
  // "cnt,mnf,dtl" (or "O2:cnt,mnf,dtl") and Show's text.
  std::vector<std::pair<std::string, std::string>> expect = {};
  std::function<void(TRun&, const TRun&)> more = nullptr;  // the run and one loaded as it was
  // "cnt,mnf,dtl" and the SC_FG value the job must hold afterwards.
  std::vector<std::pair<std::string, uint32_t>> flags = {};
};

// At's instant as "yyyymmddhhnn", the form Placed takes.
std::string Hm(int day, int h, int m) { return At(day, h, m).YYYYMMDDHHNN(); }

// Jobs "O1" lot 1 steps with the given minutes, one piece, placed back to
// back on R1 from 08:00 of day 0 (in group G1).
void Steps(TShop& s, std::vector<int> minutes) {
  TDateTimeEx t = At(0, 8, 0);
  int mnf = 1;
  for (int m : minutes) {
    s.jobs.push_back(Placed(1, mnf++, 0, m, 1, "G1", "R1", t.YYYYMMDDHHNN(), t.AddMinutes(m).YYYYMMDDHHNN()));
    // Each step starts where the one before ends, in clock minutes rather than operating minutes,
    // so the given minutes must not cross the 12:00 break.
    t = t.AddMinutes(m);
  }
}

// Sets status, link and flags together; Linked passes 0 for status and flags.
TShop::Job With(TShop::Job job, int sts, const std::string& lnk = "", uint32_t sc = 0) {
  job.sts = sts;
  job.lnk = lnk;
  job.sc = sc;
  return job;
}

TShop::Job Linked(TShop::Job job, const std::string& lnk) { return With(job, 0, lnk); }

// A braced upper-case GUID of version 4, the form that new link ids must take.
const std::regex kGuid(R"(\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\})");

// Three lots of O1/D1 with steps 1 and 2 of 10 minutes per piece, 2, 3 and
// 4 pieces, back to back on R1 from 08:00.
void ThreeLots(TShop& s) {
  TDateTimeEx t = At(0, 8, 0);
  for (int cnt = 1; cnt <= 3; ++cnt)
    for (int mnf = 1; mnf <= 2; ++mnf) {
      // Lot n has n + 1 pieces of 10 minutes. Lot 1 runs 08:00-08:20 and 08:20-08:40, lot 2 until
      // 09:40 and lot 3 until 11:00.
      const int minutes = 10 * (cnt + 1);
      s.jobs.push_back(Placed(cnt, mnf, 0, 10, cnt + 1, "G1", "R1", t.YYYYMMDDHHNN(),
                              t.AddMinutes(minutes).YYYYMMDDHHNN()));
      t = t.AddMinutes(minutes);
    }
}

// Lot 1 of O1/D1, quantity 10, steps 1..3 of 6 minutes per piece on R1
// 08:00-09:00, 09:00-10:00, 10:00-11:00.
void TenPieces(TShop& s) {
  // 10 pieces of 6 minutes fill each hour exactly: step 1 runs 08:00-09:00, step 2 09:00-10:00,
  // step 3 10:00-11:00.
  for (int mnf = 1; mnf <= 3; ++mnf)
    s.jobs.push_back(Placed(1, mnf, 0, 6, 10, "G1", "R1", Hm(0, 7 + mnf, 0), Hm(0, 8 + mnf, 0)));
}

// Step 1 of lot 1 cut in three parts on R1: 08:00-08:45 (45), 08:45-10:00
// (75), 10:00-10:30 (30); step 2 10:30-11:00.
void ThreeParts(TShop& s) {
  s.jobs = {Placed(1, 1, 0, 45, 1, "G1", "R1", Hm(0, 8, 0), Hm(0, 8, 45)),
            Placed(1, 1, 1, 75, 1, "G1", "R1", Hm(0, 8, 45), Hm(0, 10, 0)),
            Placed(1, 1, 2, 30, 1, "G1", "R1", Hm(0, 10, 0), Hm(0, 10, 30)),
            Placed(1, 2, 0, 30, 1, "G1", "R1", Hm(0, 10, 30), Hm(0, 11, 0))};
}

TShop::Job Flagged(TShop::Job job, uint32_t sc) {
  job.sc = sc;
  return job;
}

// For the period fix: lot 1 on R1 from 03-04 to 03-08 (it spans 03-05 to
// 03-07, fully fixed), lot 2 on R1 ending 03-04, lot 3 on R1 from 03-08,
// lot 4 on R2 inside the period.
void SpanJobs(TShop& s) {
  // 6 is the value that the rows below treat as fixed in both. At(1) is 03-04 and At(5) is 03-08:
  // lot 2 ends at 03-04 08:00, lot 3 starts at 03-08 10:00, and lot 4 is on R2 on 03-06.
  s.jobs = {Flagged(Placed(1, 1, 0, 60, 1, "G", "R1", Hm(1, 9, 0), Hm(5, 9, 0)), 6),
            Placed(2, 1, 0, 60, 1, "G", "R1", Hm(0, 9, 0), Hm(1, 8, 0)),
            Placed(3, 1, 0, 60, 1, "G", "R1", Hm(5, 10, 0), Hm(6, 9, 0)),
            Placed(4, 1, 0, 60, 1, "G", "R2", Hm(3, 9, 0), Hm(3, 10, 0))};
}

// The count ApplySpanFix returns is dropped and the answer is always true, so rows using this
// check only the flags. Days 2 to 4 are 03-05 to 03-07: lot 1 spans that period, lot 2 ends the
// day before and lot 3 starts the day after.
bool SpanFix(TRun& r, int first, int last, std::set<std::string> resources, TSpanFix kind) {
  ApplySpanFix(r.data.LinkNodeManager, resources, At(first, 0, 0), At(last, 0, 0), kind);
  return true;
}

// A worked split: 3 pieces of 50 minutes run 08:00-10:30, and a cut at 09:40 has 100 of the 150
// operating minutes before it. The first part gets 33 per piece (99 minutes, to 09:39) and the
// second 50 - 33 = 17 per piece, filling 09:39-10:30. Started at 11:00 instead, the 12:00 break is
// skipped: 60 + 39 operating minutes end at 13:39.
const TRow kRows[] = {
    // ---- Splits in time
    {"split at 08:45 of a 120-minute job started 08:00",
     [](TShop& s) { Steps(s, {120, 30}); },
     [](TRun& r) { return r.engine.SplitByTime(nullptr, r.data, At(0, 8, 45), r.Job(1, 1)); },
     true,
     {{"1,1,0", "R1 03-03 08:00-08:45 45x1"}, {"1,1,1", "R1 03-03 08:45-10:00 75x1"}, {"1,2,0", "R1 03-03 10:00-10:30 30x1"}},
     [](TRun& r, const TRun& was) {
       const TLinkNode *first = r.Job(1, 1, 0), *second = r.Job(1, 1, 1);
       // The first part keeps its SPC_ID, compared with the first entry of the copy loaded as it
       // was.
       EXPECT_EQ(first->SPC_ID, was.data.LinkNodeManager.Jobs().begin()->second->SPC_ID);
       // The new part takes the first number the fake store hands out.
       EXPECT_EQ(second->SPC_ID, "25-H0001");
       // The new part gets a new GUID link id, so it is not linked with the first part.
       EXPECT_TRUE(std::regex_match(second->LNK_ID, kGuid)) << second->LNK_ID;
       EXPECT_NE(second->LNK_ID, first->LNK_ID);
     }},
    {"a split point with seconds counts its minute only",
     [](TShop& s) { Steps(s, {120}); },
     [](TRun& r) { return r.engine.SplitByTime(nullptr, r.data, At(0, 8, 45, 59), r.Job(1, 1)); },
     true,
     {{"1,1,0", "R1 03-03 08:00-08:45 45x1"}, {"1,1,1", "R1 03-03 08:45-10:00 75x1"}}},
    {"split at the job's start changes nothing",
     [](TShop& s) { Steps(s, {120}); },
     [](TRun& r) { return r.engine.SplitByTime(nullptr, r.data, At(0, 8, 0), r.Job(1, 1)); },
     false},
    {"split at the job's end changes nothing",
     [](TShop& s) { Steps(s, {120}); },
     [](TRun& r) { return r.engine.SplitByTime(nullptr, r.data, At(0, 10, 0), r.Job(1, 1)); },
     false},
    {"split after the job's end changes nothing",
     [](TShop& s) { Steps(s, {120}); },
     [](TRun& r) { return r.engine.SplitByTime(nullptr, r.data, At(0, 11, 30), r.Job(1, 1)); },
     false},
    {"3 x 50 minutes split after 100 operating minutes gives 33 and 17",
     [](TShop& s) { s.jobs = {Placed(1, 1, 0, 50, 3, "G1", "R1", Hm(0, 8, 0), Hm(0, 10, 30))}; },
     [](TRun& r) { return r.engine.SplitByTime(nullptr, r.data, At(0, 9, 40), r.Job(1, 1)); },
     true,
     {{"1,1,0", "R1 03-03 08:00-09:39 33x3"}, {"1,1,1", "R1 03-03 09:39-10:30 17x3"}}},
    {"operating minutes of a split skip the break",
     [](TShop& s) { s.jobs = {Placed(1, 1, 0, 50, 3, "G1", "R1", Hm(0, 11, 0), Hm(0, 14, 30))}; },
     [](TRun& r) { return r.engine.SplitByTime(nullptr, r.data, At(0, 13, 40), r.Job(1, 1)); },
     true,
     {{"1,1,0", "R1 03-03 11:00-13:39 33x3"}, {"1,1,1", "R1 03-03 13:39-14:30 17x3"}}},
    {"what follows a split stays where it was",
     [](TShop& s) {
       // The O2 job on R1 from 10:30 stays put, because the two parts still end at 10:30.
       s.jobs = {Placed(1, 1, 0, 50, 3, "G1", "R1", Hm(0, 8, 0), Hm(0, 10, 30)),
                 Placed(1, 1, 0, 30, 1, "G1", "R1", Hm(0, 10, 30), Hm(0, 11, 0), "O2")};
     },
     [](TRun& r) { return r.engine.SplitByTime(nullptr, r.data, At(0, 9, 40), r.Job(1, 1)); },
     true,
     {{"1,1,0", "R1 03-03 08:00-09:39 33x3"}, {"1,1,1", "R1 03-03 09:39-10:30 17x3"},
      {"O2:1,1,0", "R1 03-03 10:30-11:00 30x1"}}},

    // ---- Splits by quantity
    {"a quantity-10 lot split at 40 % keeps 4 and makes a lot of 6 above the highest",
     TenPieces,
     [](TRun& r) { return r.engine.SplitByQuantity(nullptr, r.data, r.Job(1, 1), 4, 6); },
     true,
     {{"1,1,0", "R1 03-03 08:00-08:24 6x4"}, {"2,1,0", "R1 03-03 08:24-09:00 6x6"},
      {"1,2,0", "R1 03-03 09:00-09:24 6x4"}, {"2,2,0", "R1 03-03 09:24-10:00 6x6"},
      {"1,3,0", "R1 03-03 10:00-10:24 6x4"}, {"2,3,0", "R1 03-03 10:24-11:00 6x6"}},
     [](TRun& r, const TRun&) {
       // The first parts take 6 × 4 = 24 minutes, to 08:24, and lot 2 takes 6 × 6 = 36, to 09:00.
       // Lot 2's jobs are numbered 25-H0001 to 25-H0003 in step order, each with a link of its
       // own.
       std::set<std::string> links;
       for (int mnf = 1; mnf <= 3; ++mnf) {
         EXPECT_TRUE(std::regex_match(r.Job(2, mnf)->LNK_ID, kGuid));
         links.insert(r.Job(2, mnf)->LNK_ID);
         EXPECT_EQ(r.Job(2, mnf)->SPC_ID, "25-H000" + std::to_string(mnf));
       }
       EXPECT_EQ(links.size(), 3u) << "each new job a link group of its own";
     }},
    {"guard: the new lot is one above a finished highest lot (a naive split takes 2, a finished lot's number)",
     [](TShop& s) {
       TenPieces(s);
       // A finished lot 2 on R2 already holds number 2, so the new lot is 3. The split is asked on
       // step 2 but splits the lot from step 1.
       s.jobs.push_back(With(Placed(2, 1, 0, 6, 5, "G1", "R2", Hm(0, 8, 0), Hm(0, 8, 30)), STS_FINISHED));
     },
     [](TRun& r) { return r.engine.SplitByQuantity(nullptr, r.data, r.Job(1, 2), 4, 6); },
     true,
     {{"1,1,0", "R1 03-03 08:00-08:24 6x4"}, {"3,1,0", "R1 03-03 08:24-09:00 6x6"}, {"2,1,0", "R2 03-03 08:00-08:30 6x5"}}},
    {"guard: the new lot is one above the line's highest stored lot (rows the board did not load)",
     TenPieces,
     [](TRun& r) {
       // The store is attached before op runs, so a highest stored lot of 7 makes the new lot 8.
       r.store.storedLots["O1,D1"] = 7;
       return r.engine.SplitByQuantity(nullptr, r.data, r.Job(1, 1), 4, 6);
     },
     true,
     {{"1,1,0", "R1 03-03 08:00-08:24 6x4"}, {"8,1,0", "R1 03-03 08:24-09:00 6x6"}}},
    {"a finished step of the lot is split too, in place",
     [](TShop& s) {
       TenPieces(s);
       // The finished step 1 is still split into 4 and 6 pieces, but both parts keep 08:00-09:00
       // instead of being placed again.
       s.jobs[0].sts = STS_FINISHED;
     },
     [](TRun& r) { return r.engine.SplitByQuantity(nullptr, r.data, r.Job(1, 2), 4, 6); },
     true,
     {{"1,1,0", "R1 03-03 08:00-09:00 6x4"}, {"2,1,0", "R1 03-03 08:00-09:00 6x6"},
      {"1,2,0", "R1 03-03 09:00-09:24 6x4"}, {"2,2,0", "R1 03-03 09:24-10:00 6x6"}}},
    {"guard: a lot in a link group across lots splits its own quantity (4 + 11 of the group's 15 refused)",
     [](TShop& s) {
       // Lots 1 (10 pieces) and 2 (5 pieces) share "LK" and take 15 × 6 = 90 minutes. 4 + 11 adds
       // up to the group's 15 pieces, not lot 1's 10, so the split is refused.
       s.jobs = {Linked(Placed(1, 1, 0, 6, 10, "G1", "R1", Hm(0, 8, 0), Hm(0, 9, 30)), "LK"),
                 Linked(Placed(2, 1, 0, 6, 5, "G1", "R1", Hm(0, 8, 0), Hm(0, 9, 30)), "LK")};
     },
     [](TRun& r) { return r.engine.SplitByQuantity(nullptr, r.data, r.Job(1, 1), 4, 11); },
     false},
    {"a lot in a link group across lots splits into 4 and 6, its mate keeps 5",
     [](TShop& s) {
       // Lot 1's 4 pieces and lot 2's 5 stay linked, 9 × 6 = 54 minutes, to 08:54. The new lot 3
       // takes 6 pieces, 36 minutes, to 09:30.
       s.jobs = {Linked(Placed(1, 1, 0, 6, 10, "G1", "R1", Hm(0, 8, 0), Hm(0, 9, 30)), "LK"),
                 Linked(Placed(2, 1, 0, 6, 5, "G1", "R1", Hm(0, 8, 0), Hm(0, 9, 30)), "LK")};
     },
     [](TRun& r) { return r.engine.SplitByQuantity(nullptr, r.data, r.Job(1, 1), 4, 6); },
     true,
     {{"1,1,0", "R1 03-03 08:00-08:54 6x4"}, {"2,1,0", "R1 03-03 08:00-08:54 6x5"}, {"3,1,0", "R1 03-03 08:54-09:30 6x6"}}},
    {"guard: a split point of 0 pieces is refused",
     TenPieces, [](TRun& r) { return r.engine.SplitByQuantity(nullptr, r.data, r.Job(1, 1), 0, 10); }, false},
    {"guard: a split point of all pieces is refused",
     TenPieces, [](TRun& r) { return r.engine.SplitByQuantity(nullptr, r.data, r.Job(1, 1), 10, 0); }, false},
    {"guard: a split point past the quantity is refused",
     TenPieces, [](TRun& r) { return r.engine.SplitByQuantity(nullptr, r.data, r.Job(1, 1), 12, -2); }, false},
    {"guard: counts that do not add up to the lot's quantity are refused",
     TenPieces, [](TRun& r) { return r.engine.SplitByQuantity(nullptr, r.data, r.Job(1, 1), 5, 6); }, false},


    // ---- Splits in time, guards
    {"guard: a time split whose second part finds no time is undone whole (a naive split keeps it and says true)",
     [](TShop& s) {
       // R1's hours on the last day were cut to 13:00-15:00 after the job was planned.
       std::erase_if(s.frames, [](const TShop::Frame& f) { return f.res == "R1" && f.start.DayNumber() == At(11, 0, 0).DayNumber(); });
       // The last day keeps only 13:00-15:00 while the job still runs to 17:00. Cut at 14:00, the
       // second part's 180 minutes cannot fit after 14:00, so the whole split must be undone.
       s.frames.push_back({"R1", 0, At(11, 13, 0), 120});
       s.jobs = {Placed(1, 1, 0, 240, 1, "G1", "R1", Hm(11, 13, 0), Hm(11, 17, 0))};
     },
     [](TRun& r) { return r.engine.SplitByTime(nullptr, r.data, At(11, 14, 0), r.Job(1, 1)); },
     false},
    {"guard: a cut leaving a link mate no minute in one part is refused (a naive split makes parts of 0 minutes)",
     [](TShop& s) {
       // Together 10 + 1 = 11 minutes, 08:00-08:11. A cut at 08:10 would leave the 1-minute O2 job
       // no minute on one side.
       s.jobs = {Linked(Placed(1, 1, 0, 10, 1, "G1", "R1", Hm(0, 8, 0), Hm(0, 8, 11)), "LK"),
                 Linked(Placed(1, 1, 0, 1, 1, "G1", "R1", Hm(0, 8, 0), Hm(0, 8, 11), "O2"), "LK")};
     },
     [](TRun& r) { return r.engine.SplitByTime(nullptr, r.data, At(0, 8, 10), r.Job(1, 1)); },
     false},
    {"guard: link mates of other minutes per piece each keep their minutes (a naive split gives both 8 and 8)",
     [](TShop& s) {
       // Cut at 08:24 of 08:00-08:50, the first parts take 4 × 2 + 14 = 22 minutes and end at
       // 08:22. Each job's parts add back to its own minutes per piece: 4 + 6 = 10 and 14 + 16 =
       // 30.
       s.jobs = {Linked(Placed(1, 1, 0, 10, 2, "G1", "R1", Hm(0, 8, 0), Hm(0, 8, 50)), "LK"),
                 Linked(Placed(1, 1, 0, 30, 1, "G1", "R1", Hm(0, 8, 0), Hm(0, 8, 50), "O2"), "LK")};
     },
     [](TRun& r) { return r.engine.SplitByTime(nullptr, r.data, At(0, 8, 24), r.Job(1, 1)); },
     true,
     {{"1,1,0", "R1 03-03 08:00-08:22 4x2"}, {"1,1,1", "R1 03-03 08:22-08:50 6x2"},
      {"O2:1,1,0", "R1 03-03 08:00-08:22 14x1"}, {"O2:1,1,1", "R1 03-03 08:22-08:50 16x1"}}},
    {"guard: a finished later part moves up to make room (a naive split loses the new part's minutes)",
     [](TShop& s) {
       // The finished part 1 on R2 becomes part 2 and keeps its place, leaving number 1 to the
       // part cut from part 0.
       s.jobs = {Placed(1, 1, 0, 120, 1, "G1", "R1", Hm(0, 8, 0), Hm(0, 10, 0)),
                 With(Placed(1, 1, 1, 30, 1, "G1", "R2", Hm(0, 8, 0), Hm(0, 8, 30)), STS_FINISHED),
                 Placed(1, 2, 0, 30, 1, "G1", "R1", Hm(0, 10, 0), Hm(0, 10, 30))};
     },
     [](TRun& r) { return r.engine.SplitByTime(nullptr, r.data, At(0, 8, 45), r.Job(1, 1)); },
     true,
     {{"1,1,0", "R1 03-03 08:00-08:45 45x1"}, {"1,1,1", "R1 03-03 08:45-10:00 75x1"},
      {"1,1,2", "R2 03-03 08:00-08:30 30x1"}, {"1,2,0", "R1 03-03 10:00-10:30 30x1"}}},
    {"a split of a link group gives each member a second part in one new group",
     [](TShop& s) {
       // Each lot has 30 × 2 minutes, 120 together. A cut at 09:00 leaves 15 × 2 on each side, and
       // the two second parts must share one new link id.
       s.jobs = {Linked(Placed(1, 1, 0, 30, 2, "G1", "R1", Hm(0, 8, 0), Hm(0, 10, 0)), "LK"),
                 Linked(Placed(2, 1, 0, 30, 2, "G1", "R1", Hm(0, 8, 0), Hm(0, 10, 0)), "LK")};
     },
     [](TRun& r) { return r.engine.SplitByTime(nullptr, r.data, At(0, 9, 0), r.Job(2, 1)); },
     true,
     {{"1,1,0", "R1 03-03 08:00-09:00 15x2"}, {"2,1,0", "R1 03-03 08:00-09:00 15x2"},
      {"1,1,1", "R1 03-03 09:00-10:00 15x2"}, {"2,1,1", "R1 03-03 09:00-10:00 15x2"}},
     [](TRun& r, const TRun&) { EXPECT_EQ(r.Job(1, 1, 1)->LNK_ID, r.Job(2, 1, 1)->LNK_ID); }},

    // ---- Merges of parts
    {"merging the first part takes in the second and renumbers the third",
     ThreeParts,
     [](TRun& r) { return r.engine.MergeJob(nullptr, r.data, r.Job(1, 1, 0)); },
     true,
     {{"1,1,0", "R1 03-03 08:00-10:00 120x1"}, {"1,1,1", "R1 03-03 10:00-10:30 30x1"}, {"1,1,2", "none"},
      {"1,2,0", "R1 03-03 10:30-11:00 30x1"}}},
    {"merging the second part goes into the first and renumbers the third",
     ThreeParts,
     [](TRun& r) { return r.engine.MergeJob(nullptr, r.data, r.Job(1, 1, 1)); },
     true,
     {{"1,1,0", "R1 03-03 08:00-10:00 120x1"}, {"1,1,1", "R1 03-03 10:00-10:30 30x1"}, {"1,1,2", "none"}}},
    {"merging the last part goes into the one before it",
     ThreeParts,
     [](TRun& r) { return r.engine.MergeJob(nullptr, r.data, r.Job(1, 1, 2)); },
     true,
     {{"1,1,0", "R1 03-03 08:00-08:45 45x1"}, {"1,1,1", "R1 03-03 08:45-10:30 105x1"}, {"1,1,2", "none"}}},
    {"a merged part that grows pushes what follows",
     [](TShop& s) {
       ThreeParts(s);
       // Part 1 moves to R2, so parts 2 and step 2 follow part 0 on R1 from 08:45. Once merged,
       // part 0 grows to 120 minutes and pushes them to 10:00 and 10:30.
       s.jobs[1] = Placed(1, 1, 1, 75, 1, "G1", "R2", Hm(0, 8, 45), Hm(0, 10, 0));
       s.jobs[2] = Placed(1, 1, 2, 30, 1, "G1", "R1", Hm(0, 8, 45), Hm(0, 9, 15));
       s.jobs[3] = Placed(1, 2, 0, 30, 1, "G1", "R1", Hm(0, 9, 15), Hm(0, 9, 45));
     },
     [](TRun& r) { return r.engine.MergeJob(nullptr, r.data, r.Job(1, 1, 0)); },
     true,
     {{"1,1,0", "R1 03-03 08:00-10:00 120x1"}, {"1,1,1", "R1 03-03 10:00-10:30 30x1"},
      {"1,2,0", "R1 03-03 10:30-11:00 30x1"}}},
    {"guard: a part takes in only the next part of its own step (a naive merge takes the next step of a mate's lot)",
     [](TShop& s) {
       // Lot 1's step 1 has parts 0 and 1, and its part 0 is linked with lot 2's step 1. Merging
       // takes in part 1 only, raising part 0 to 20 minutes per piece. The linked pair then runs
       // 08:00-09:00, while lot 2's step 2 keeps its place.
       s.jobs = {Linked(Placed(1, 1, 0, 10, 2, "G1", "R1", Hm(0, 8, 0), Hm(0, 8, 40)), "LK"),
                 Placed(1, 1, 1, 10, 2, "G1", "R1", Hm(0, 8, 40), Hm(0, 9, 0)),
                 Linked(Placed(2, 1, 0, 10, 2, "G1", "R1", Hm(0, 8, 0), Hm(0, 8, 40)), "LK"),
                 Placed(2, 2, 0, 10, 2, "G1", "R1", Hm(0, 9, 0), Hm(0, 9, 20))};
     },
     [](TRun& r) { return r.engine.MergeJob(nullptr, r.data, r.Job(1, 1, 0)); },
     true,
     {{"1,1,0", "R1 03-03 08:00-09:00 20x2"}, {"1,1,1", "none"}, {"2,1,0", "R1 03-03 08:00-09:00 10x2"},
      {"2,2,0", "R1 03-03 09:00-09:20 10x2"}}},
    {"guard: a part in progress is not taken in (its actual results would be orphaned)",
     [](TShop& s) {
       ThreeParts(s);
       // Part 1 is in progress, and merging part 0 would take it in.
       s.jobs[1].sts = STS_IN_PROGRESS;
     },
     [](TRun& r) {
       // MergeRefusal is called without an engine, so the reason is checked before MergeJob runs.
       EXPECT_EQ(TSchedulingEngine::MergeRefusal(r.data, r.Job(1, 1, 0)), TMergeRefusal::InProgress);
       return r.engine.MergeJob(nullptr, r.data, r.Job(1, 1, 0));
     },
     false},
    {"guard: a part in progress takes nothing in",
     [](TShop& s) {
       ThreeParts(s);
       // Merging part 1 would put it into part 0, which is in progress.
       s.jobs[0].sts = STS_IN_PROGRESS;
     },
     [](TRun& r) { return r.engine.MergeJob(nullptr, r.data, r.Job(1, 1, 1)); },
     false},
    {"no merge in an order line with a finished job",
     [](TShop& s) {
       ThreeParts(s);
       // A finished lot 2 in the same order line refuses every merge there, even of lot 1's parts.
       s.jobs.push_back(With(Placed(2, 1, 0, 30, 1, "G1", "R2", Hm(0, 8, 0), Hm(0, 8, 30)), STS_FINISHED));
     },
     [](TRun& r) {
       EXPECT_EQ(TSchedulingEngine::MergeRefusal(r.data, r.Job(1, 1, 0)), TMergeRefusal::OrderLineFinished);
       return r.engine.MergeJob(nullptr, r.data, r.Job(1, 1, 0));
     },
     false},
    {"no merge of a step with neither parts nor other lots",
     [](TShop& s) { Steps(s, {60, 30}); },
     [](TRun& r) {
       // One lot and no parts leave nothing to merge with.
       EXPECT_EQ(TSchedulingEngine::MergeRefusal(r.data, r.Job(1, 1)), TMergeRefusal::NothingToMerge);
       return r.engine.MergeJob(nullptr, r.data, r.Job(1, 1));
     },
     false},

    // ---- Merges of lots
    {"merging in the lowest lot takes in the next lot; higher lots keep their numbers",
     ThreeLots,
     [](TRun& r) { return r.engine.MergeJob(nullptr, r.data, r.Job(1, 1)); },
     true,
     {{"1,1,0", "R1 03-03 08:00-08:50 10x5"}, {"1,2,0", "R1 03-03 08:50-09:40 10x5"}, {"2,1,0", "none"},
      {"3,1,0", "R1 03-03 09:40-10:20 10x4"}, {"3,2,0", "R1 03-03 10:20-11:00 10x4"}}},
    {"merging in another lot goes into the lot below and closes the gap",
     ThreeLots,
     [](TRun& r) { return r.engine.MergeJob(nullptr, r.data, r.Job(2, 2)); },
     true,
     {{"1,1,0", "R1 03-03 08:00-08:50 10x5"}, {"1,2,0", "R1 03-03 08:50-09:40 10x5"},
      {"2,1,0", "R1 03-03 09:40-10:20 10x4"}, {"2,2,0", "R1 03-03 10:20-11:00 10x4"}, {"3,1,0", "none"}}},
    {"merging in the highest lot goes into the lot below",
     ThreeLots,
     [](TRun& r) { return r.engine.MergeJob(nullptr, r.data, r.Job(3, 1)); },
     true,
     {{"2,1,0", "R1 03-03 08:40-09:50 10x7"}, {"2,2,0", "R1 03-03 09:50-11:00 10x7"}, {"3,1,0", "none"},
      {"1,1,0", "R1 03-03 08:00-08:20 10x2"}}},
    {"a lot merge collapses the parts of a step first",
     [](TShop& s) {
       ThreeLots(s);
       // resize keeps lots 1 and 2. Lot 1's step 1 is then replaced by parts of 4 and 6 minutes
       // per piece, 2 pieces each.
       s.jobs.resize(4);
       s.jobs[0] = Placed(1, 1, 0, 4, 2, "G1", "R1", Hm(0, 8, 0), Hm(0, 8, 8));
       // Merging lot 2 first joins lot 1's parts into 10 × 2, then adds lot 2's 3 pieces: 10 × 5 =
       // 50 minutes, 08:00-08:50.
       s.jobs.push_back(Placed(1, 1, 1, 6, 2, "G1", "R1", Hm(0, 8, 8), Hm(0, 8, 20)));
     },
     [](TRun& r) { return r.engine.MergeJob(nullptr, r.data, r.Job(2, 1)); },
     true,
     {{"1,1,0", "R1 03-03 08:00-08:50 10x5"}, {"1,1,1", "none"}, {"1,2,0", "R1 03-03 08:50-09:40 10x5"}}},
    {"guard: lots whose steps differ are not merged (a naive merge matches them by position)",
     [](TShop& s) {
       ThreeLots(s);
       s.jobs.resize(4);
       // Lot 2's second job becomes step 3, so lot 1 has steps 1 and 2 while lot 2 has steps 1 and
       // 3.
       s.jobs[3].mnf = 3;
     },
     [](TRun& r) {
       EXPECT_EQ(TSchedulingEngine::MergeRefusal(r.data, r.Job(2, 1)), TMergeRefusal::PartsDiffer);
       return r.engine.MergeJob(nullptr, r.data, r.Job(2, 1));
     },
     false},
    {"guard: lots whose step takes other minutes per piece are not merged",
     [](TShop& s) {
       ThreeLots(s);
       s.jobs.resize(4);
       // Lot 2's step 2 takes 12 minutes per piece against lot 1's 10.
       s.jobs[3].tm = 12;
     },
     [](TRun& r) { return r.engine.MergeJob(nullptr, r.data, r.Job(1, 1)); },
     false},
    {"guard: a lot with a job in progress is not merged",
     [](TShop& s) {
       ThreeLots(s);
       // jobs[3] is lot 2's step 2, and merging lot 1 would take lot 2 in.
       s.jobs[3].sts = STS_IN_PROGRESS;
     },
     [](TRun& r) { return r.engine.MergeJob(nullptr, r.data, r.Job(1, 1)); },
     false},


    // ---- Fixing toggles and the period fix
    {"resource fix of a fixed job leaves it resource fixed only",
     [](TShop& s) { s.jobs = {Flagged(Placed(1, 1, 0, 60, 1, "G1", "R1", Hm(0, 8, 0), Hm(0, 9, 0)), 6)}; },
     [](TRun& r) { return ToggleResourceFix(r.data.LinkNodeManager, r.Job(1, 1)); }, true, {}, nullptr,
     {{"1,1,0", 4}}},
    {"fix of a resource-fixed job fixes it in resource and time",
     [](TShop& s) { s.jobs = {Flagged(Placed(1, 1, 0, 60, 1, "G1", "R1", Hm(0, 8, 0), Hm(0, 9, 0)), 4)}; },
     [](TRun& r) { return ToggleFix(r.data.LinkNodeManager, r.Job(1, 1)); }, true, {}, nullptr, {{"1,1,0", 6}}},
    {"resource fix goes none, resource fixed, none",
     [](TShop& s) { s.jobs = {Placed(1, 1, 0, 60, 1, "G1", "R1", Hm(0, 8, 0), Hm(0, 9, 0))}; },
     [](TRun& r) {
       ToggleResourceFix(r.data.LinkNodeManager, r.Job(1, 1));
       // One toggle leaves the job resource fixed only (4), and the second brings it back to 0.
       EXPECT_EQ(r.Job(1, 1)->SC_FG.Value(), 4u);
       return ToggleResourceFix(r.data.LinkNodeManager, r.Job(1, 1));
     },
     true, {}, nullptr, {{"1,1,0", 0}}},
    {"fix goes none, fixed in both, none; the link mate follows",
     [](TShop& s) {
       s.jobs = {Linked(Placed(1, 1, 0, 30, 1, "G1", "R1", Hm(0, 8, 0), Hm(0, 9, 0)), "LK"),
                 Linked(Placed(2, 1, 0, 30, 1, "G1", "R1", Hm(0, 8, 0), Hm(0, 9, 0)), "LK")};
     },
     [](TRun& r) {
       ToggleFix(r.data.LinkNodeManager, r.Job(2, 1));
       // Toggling lot 2 fixed its link mate as well (6); toggling the mate then clears both.
       EXPECT_EQ(r.Job(1, 1)->SC_FG.Value(), 6u);
       return ToggleFix(r.data.LinkNodeManager, r.Job(1, 1));
     },
     true, {}, nullptr, {{"1,1,0", 0}, {"2,1,0", 0}}},
    {"the forward setting turns on and keeps the fixing",
     [](TShop& s) { s.jobs = {Flagged(Placed(1, 1, 0, 60, 1, "G1", "R1", Hm(0, 8, 0), Hm(0, 9, 0)), 4)}; },
     [](TRun& r) { return ToggleForward(r.data.LinkNodeManager, r.Job(1, 1)); }, true, {}, nullptr,
     {{"1,1,0", 12}}},
    {"a period fix touches a job spanning the period, not one ending the day before",
     SpanJobs, [](TRun& r) { return SpanFix(r, 2, 4, {"R1"}, TSpanFix::FixOff); }, true, {}, nullptr,
     {{"1,1,0", 0}, {"2,1,0", 0}, {"3,1,0", 0}, {"4,1,0", 0}}},
    {"a period fix of fixing touches the chosen resource's jobs in the period only",
     SpanJobs, [](TRun& r) { return SpanFix(r, 2, 4, {"R1"}, TSpanFix::Fix); }, true, {}, nullptr,
     {{"1,1,0", 6}, {"2,1,0", 0}, {"3,1,0", 0}, {"4,1,0", 0}}},
    {"a period resource fix leaves a fully fixed job resource fixed only",
     SpanJobs, [](TRun& r) { return SpanFix(r, 2, 4, {"R1", "R2"}, TSpanFix::ResourceFix); }, true, {}, nullptr,
     {{"1,1,0", 4}, {"2,1,0", 0}, {"3,1,0", 0}, {"4,1,0", 4}}},
    {"a reversed period touches what starts on or before its first day and ends on or after its last",
     SpanJobs, [](TRun& r) { return SpanFix(r, 4, 2, {"R1", "R2"}, TSpanFix::ResourceFix); }, true, {}, nullptr,
     {{"1,1,0", 4}, {"2,1,0", 0}, {"3,1,0", 0}, {"4,1,0", 4}}},

    // ---- Moves
    {"a drop at 10:00 onto a 09:00-11:00 job lands at 11:00 and pushes an 11:30 job behind it",
     [](TShop& s) {
       // Dropped at 10:00 onto R1's 09:00-11:00 job, O2's job lands after it at 11:00-12:00. Step
       // 2, at 11:30, is pushed behind it and, skipping the 12:00 break, runs 13:00-14:00.
       s.jobs = {Placed(1, 1, 0, 120, 1, "G1", "R1", Hm(0, 9, 0), Hm(0, 11, 0)),
                 Placed(1, 2, 0, 60, 1, "G1", "R1", Hm(0, 11, 30), Hm(0, 13, 30)),
                 Placed(1, 1, 0, 60, 1, "G", "R2", Hm(0, 8, 0), Hm(0, 9, 0), "O2")};
     },
     [](TRun& r) { return r.engine.MoveJob(nullptr, r.data, false, 0, At(0, 10, 0), "R1", r.Job(1, 1, 0, "O2")); },
     true,
     {{"O2:1,1,0", "R1 03-03 11:00-12:00 60x1"}, {"1,2,0", "R1 03-03 13:00-14:00 60x1"}, {"1,1,0", "R1 03-03 09:00-11:00 120x1"}}},
    {"a drop point with seconds is taken to its minute",
     [](TShop& s) {
       // R1 is free at 14:00, so the drop point alone decides the start.
       s.jobs = {Placed(1, 1, 0, 120, 1, "G1", "R1", Hm(0, 9, 0), Hm(0, 11, 0)),
                 Placed(1, 1, 0, 60, 1, "G", "R2", Hm(0, 8, 0), Hm(0, 9, 0), "O2")};
     },
     [](TRun& r) { return r.engine.MoveJob(nullptr, r.data, false, 0, At(0, 14, 0, 45), "R1", r.Job(1, 1, 0, "O2")); },
     true,
     {{"O2:1,1,0", "R1 03-03 14:00-15:00 60x1"}},
     [](TRun& r, const TRun&) {
       // Start and end must be whole minutes, with none of the drop point's 45 seconds left.
       EXPECT_EQ(r.Job(1, 1, 0, "O2")->ST_TM.Ms() % TDateTimeEx::kMsPerMinute, 0);
       EXPECT_EQ(r.Job(1, 1, 0, "O2")->ED_TM.Ms() % TDateTimeEx::kMsPerMinute, 0);
     }},
    {"a drop in a break starts at the next operating minute",
     [](TShop& s) { s.jobs = {Placed(1, 1, 0, 90, 1, "G1", "R1", Hm(0, 8, 0), Hm(0, 9, 30))}; },
     [](TRun& r) { return r.engine.MoveJob(nullptr, r.data, false, 0, At(0, 12, 20), "R1", r.Job(1, 1)); },
     true,
     {{"1,1,0", "R1 03-03 13:00-14:30 90x1"}}},
    {"a drop on the night lane takes the night frames",
     [](TShop& s) { s.jobs = {Placed(1, 1, 0, 90, 1, "G1", "R1", Hm(0, 8, 0), Hm(0, 9, 30))}; },
     [](TRun& r) { return r.engine.MoveJob(nullptr, r.data, false, 1, At(1, 8, 0), "R1", r.Job(1, 1)); },
     true,
     {{"1,1,0", "R1 03-04 22:00-23:30 90x1"}},
     [](TRun& r, const TRun&) { EXPECT_EQ(r.Job(1, 1)->DN_FG, 1); }},
    {"a drop onto a job of an outside resource lies beside it",
     [](TShop& s) {
       // S1's job is not pushed: the dropped job overlaps it from 10:00 on this outside resource.
       s.jobs = {Placed(1, 1, 0, 120, 1, "GS", "S1", Hm(0, 9, 0), Hm(0, 11, 0)),
                 Placed(1, 1, 0, 60, 1, "G", "R2", Hm(0, 8, 0), Hm(0, 9, 0), "O2")};
     },
     [](TRun& r) { return r.engine.MoveJob(nullptr, r.data, false, 0, At(0, 10, 0), "S1", r.Job(1, 1, 0, "O2")); },
     true,
     {{"O2:1,1,0", "S1 03-03 10:00-11:00 60x1"}, {"1,1,0", "S1 03-03 09:00-11:00 120x1"}}},
    {"guard: a link mate off the chain moves the mate on it (a naive move lands behind its own old slot)",
     [](TShop& s) {
       // Lots 1 and 2 share "LK" and one window, 09:00-10:00. Moving lot 2 to 09:30 moves both, to
       // 09:30-10:30.
       s.jobs = {Linked(Placed(1, 1, 0, 15, 2, "G1", "R1", Hm(0, 9, 0), Hm(0, 10, 0)), "LK"),
                 Linked(Placed(2, 1, 0, 15, 2, "G1", "R1", Hm(0, 9, 0), Hm(0, 10, 0)), "LK")};
     },
     [](TRun& r) { return r.engine.MoveJob(nullptr, r.data, false, 0, At(0, 9, 30), "R1", r.Job(2, 1)); },
     true,
     {{"1,1,0", "R1 03-03 09:30-10:30 15x2"}, {"2,1,0", "R1 03-03 09:30-10:30 15x2"}}},
    {"a move to a lane without frames fails (no fall back to the day lane)",
     [](TShop& s) { s.jobs = {Placed(1, 1, 0, 60, 1, "G", "R2", Hm(0, 8, 0), Hm(0, 9, 0))}; },
     [](TRun& r) { return r.engine.MoveJob(nullptr, r.data, false, 1, At(1, 8, 0), "R2", r.Job(1, 1)); },
     false},
    {"a move to an unknown resource fails",
     [](TShop& s) { s.jobs = {Placed(1, 1, 0, 60, 1, "G", "R2", Hm(0, 8, 0), Hm(0, 9, 0))}; },
     [](TRun& r) { return r.engine.MoveJob(nullptr, r.data, false, 0, At(1, 8, 0), "R9", r.Job(1, 1)); },
     false},
    {"a move past the last operating time fails",
     [](TShop& s) { s.jobs = {Placed(1, 1, 0, 60, 1, "G", "R2", Hm(0, 8, 0), Hm(0, 9, 0))}; },
     [](TRun& r) { return r.engine.MoveJob(nullptr, r.data, false, 0, At(11, 16, 30), "R2", r.Job(1, 1)); },
     false},
    {"a push that runs out of operating time undoes the whole move",
     [](TShop& s) {
       // On the last day R1's two jobs fill 13:00-17:00, the last operating time there is. Placing
       // O2's hour on that afternoon pushes them past it, so the whole move must be undone.
       s.jobs = {Placed(1, 1, 0, 180, 1, "G1", "R1", Hm(11, 13, 0), Hm(11, 16, 0)),
                 Placed(1, 2, 0, 60, 1, "G1", "R1", Hm(11, 16, 0), Hm(11, 17, 0)),
                 Placed(1, 1, 0, 60, 1, "G", "R2", Hm(0, 8, 0), Hm(0, 9, 0), "O2")};
     },
     [](TRun& r) { return r.engine.MoveJob(nullptr, r.data, false, 0, At(11, 12, 30), "R1", r.Job(1, 1, 0, "O2")); },
     false},
    {"guard: a failed move puts the job back in its very place among equal starts (a naive restore "
     "relinks it from the chain's head, in front of its equals)",
     [](TShop& s) {
       // Both S1 jobs start at 09:00, and R2 has no night frames, so the move fails. The byte and
       // link checks then require O1's job back in the same place within that equal-start order.
       s.jobs = {Placed(1, 1, 0, 60, 1, "GS", "S1", Hm(0, 9, 0), Hm(0, 10, 0)),
                 Placed(1, 1, 0, 60, 1, "GS", "S1", Hm(0, 9, 0), Hm(0, 10, 0), "O2")};
     },
     [](TRun& r) { return r.engine.MoveJob(nullptr, r.data, false, 1, At(1, 8, 0), "R2", r.Job(1, 1)); },
     false},
    {"a finished job is not moved",
     [](TShop& s) { s.jobs = {With(Placed(1, 1, 0, 60, 1, "G", "R2", Hm(0, 8, 0), Hm(0, 9, 0)), STS_FINISHED)}; },
     [](TRun& r) { return r.engine.MoveJob(nullptr, r.data, false, 0, At(1, 8, 0), "R1", r.Job(1, 1)); },
     false},
};

// One test per row index, filled in by INSTANTIATE_TEST_SUITE_P below.
class HandRow : public ::testing::TestWithParam<size_t> {};

// Rows are named by index, because their texts hold spaces and punctuation that test names cannot.
std::string RowName(const ::testing::TestParamInfo<size_t>& info) { return "row" + std::to_string(info.param); }

TEST_P(HandRow, GivesItsPlacesAndKeepsTheStructure) {
  const TRow& row = kRows[GetParam()];
  SCOPED_TRACE(row.name);
  TShop shop = HandShop();
  row.build(shop);
  // was loads the same shop and is never operated on, so more can compare against it.
  TRun run, was;
  std::string error;
  ASSERT_TRUE(LoadShop(shop, run.data, &error)) << error;
  ASSERT_TRUE(LoadShop(shop, was.data, &error)) << error;
  // Only run gets the fake store; was has none.
  run.engine.SetPlanStore(&run.store);
  // The step totals are taken before the operation, and Faults compares against them afterwards.
  const TStepTotals totals = StepTotals(run.data.LinkNodeManager);
  // The fixture must pass the checks first, so any later fault comes from the operation.
  ASSERT_EQ(Faults(run.data, totals), std::vector<std::string>{}) << "the fixture itself";
  // Snapshots that a refused row must match afterwards.
  const std::string bytes = SavedBytes(run.data, "handrow"), links = LinkText(run.data);

  EXPECT_EQ(row.op(run), row.result);
  for (const auto& [where, want] : row.expect) {
    std::string odr = "O1", nums = where;
    // Keys starting "O2:" name O2's line; all others name O1.
    if (where.rfind("O2:", 0) == 0) {
      odr = "O2";
      nums = where.substr(3);
    }
    int cnt = 0, mnf = 0, dtl = 0;
    // All three numbers must be present, or the row's key is malformed.
    ASSERT_EQ(std::sscanf(nums.c_str(), "%d,%d,%d", &cnt, &mnf, &dtl), 3) << where;
    EXPECT_EQ(Show(run.data, cnt, mnf, dtl, odr), want) << where;
  }
  for (const auto& [where, sc] : row.flags) {
    int cnt = 0, mnf = 0, dtl = 0;
    ASSERT_EQ(std::sscanf(where.c_str(), "%d,%d,%d", &cnt, &mnf, &dtl), 3) << where;
    EXPECT_EQ(run.Job(cnt, mnf, dtl)->SC_FG.Value(), sc) << where;
  }
  // Even an accepted operation must keep the structure and the step totals.
  EXPECT_EQ(Faults(run.data, totals), std::vector<std::string>{});
  if (!row.result) {
    EXPECT_EQ(SavedBytes(run.data, "handrow"), bytes) << "a refused operation changed the job set";
    EXPECT_EQ(LinkText(run.data), links) << "a refused operation changed the links";
    // A refused operation here leaves no hand error text.
    EXPECT_EQ(run.engine.HandError(), "");
  }
  if (row.more) row.more(run, was);
}

INSTANTIATE_TEST_SUITE_P(Table, HandRow, ::testing::Range<size_t>(0, std::size(kRows)), RowName);

}  // namespace
}  // namespace mirelo::test

namespace mirelo::test {
namespace {

// The undo record itself: an operation whose new job meets a taken key, or
// whose renumbering does, is undone whole; and a chain that a move left in
// an order a rebuild would not give (equal starts on an outside resource)
// comes back in that very order.
TEST(HandTxn, ARefusedAddOrRekeyUndoesEverythingToTheLastLink) {
  TShop shop = HandShop();
  // O1's step 1 is on R2, its steps 2 and 3 are on R1, and O2's job is on S1 at 09:00.
  shop.jobs = {Placed(1, 1, 0, 60, 1, "G", "R2", Hm(0, 8, 0), Hm(0, 9, 0)),
               Placed(1, 2, 0, 60, 1, "G1", "R1", Hm(0, 10, 0), Hm(0, 11, 0)),
               Placed(1, 3, 0, 60, 1, "G1", "R1", Hm(0, 11, 0), Hm(0, 12, 0)),
               Placed(1, 1, 0, 60, 1, "GS", "S1", Hm(0, 9, 0), Hm(0, 10, 0), "O2")};
  TDatabaseData data;
  std::string error;
  ASSERT_TRUE(LoadShop(shop, data, &error)) << error;
  TFixedClock clock(At(0, 7, 0));
  TSchedulingEngine engine(clock);
  // O1's job dropped beside O2's on S1 goes in front of it; a rebuild puts
  // equal starts the other way round.
  ASSERT_TRUE(engine.MoveJob(nullptr, data, false, 0, At(0, 9, 0), "S1", FindJob(data, 1, 1)));
  const std::string bytes = SavedBytes(data, "handtxn"), links = LinkText(data);
  // Keys read like "O1,D1,0001,0001,0000", and O1 must come before O2 on S1's day chain.
  ASSERT_NE(links.find("S1/0: O1,D1,0001,0001,0000 O2,D1,0001,0001,0000"), std::string::npos) << links;
  // Two passes from the same state: the first ends in a refused Add, the second in a refused
  // Rekey. Each must leave everything as it was saved.
  for (int refusal = 0; refusal < 2; ++refusal) {
    {
      // txn lives only in this block. The checks after the block expect every change made through
      // it, including the MNF_TM edit, the discard and the rekey, to be undone once it closes
      // after a refusal.
      THandTxn txn(data);
      TLinkNode* second = FindJob(data, 1, 2);
      txn.Backup(second);
      // Changed after Backup, so the undo has the old value to restore.
      second->MNF_TM = 1;
      txn.Discard(FindJob(data, 1, 1));
      // Rekeying step 3 to step 1 succeeds because the discard freed key 1,1.
      ASSERT_TRUE(txn.Rekey(FindJob(data, 1, 3), 1, 1, 0));
      if (refusal == 0) {
        // The new job takes step 2's key, which is still in use.
        auto clash = std::make_unique<TLinkNode>();
        clash->ODR_ID = "O1";
        clash->DRW_ID = "D1";
        clash->CNT_ID = 1;
        clash->MNF_ID = 2;
        clash->SPC_ID = "X";
        clash->LNK_ID = "X";
        EXPECT_FALSE(txn.Add(clash));
        // The refused job stays owned by the caller's pointer.
        EXPECT_TRUE(clash) << "a refused job stays with the caller";
      } else {
        // Step 1's key is now held by the rekeyed step 3, so rekeying step 2 onto it is refused.
        EXPECT_FALSE(txn.Rekey(FindJob(data, 1, 2), 1, 1, 0));
      }
    }
    EXPECT_EQ(SavedBytes(data, "handtxn"), bytes);
    EXPECT_EQ(LinkText(data), links);
    EXPECT_EQ(CheckJobSet(data.LinkNodeManager), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace mirelo::test
