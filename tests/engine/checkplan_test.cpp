// The plan checker finds each kind of fault: a sound plan passes, and each
// row of the table breaks that plan in one way and names what the checker
// must say.
#include "engine/checkplan.h"

#include <gtest/gtest.h>

#include "core/clock.h"
#include "engine/schedulingengine.h"
#include "model/databasedata.h"
#include "model/linknode.h"
#include "model/linknodemanager.h"
#include "model/timenode.h"
#include "shop.h"

namespace mirelo::test {
namespace {

// A fixed instant handed to the engine through TFixedClock.
const TDateTimeEx kNow = TDateTimeEx::FromParts(2025, 3, 3, 7, 0);

// Every job in the shop belongs to group "G"; sc defaults to kForward.
TShop::Job Job(const std::string& odr, int cnt, int mnf, int minutes, uint32_t sc = kForward) {
  return LineJob(odr, cnt, mnf, minutes, "G", sc);
}

// Two lots of two steps on R1 and R2, a link group across them, and a
// third order line that may start only on 2025-03-05.
TShop SmallShop() {
  // R1 and R2 each have two frames a day, from 08:00 and 13:00 for 240 minutes each, from 1 to 20
  // March. O2's step 2 has sc 0, and O1's two step-2 jobs share link "K".
  TShop shop;
  shop.resources = {{"R1"}, {"R2"}};
  shop.groups = {"G"};
  shop.members = {{"G", "R1", "1", 1}, {"G", "R2", "1", 2}};
  shop.lines = {{"O1", "D1", "20250310", ""}, {"O2", "D1", "20250310", "20250305"}};
  for (const char* r : {"R1", "R2"})
    shop.AddDayFrames(r, TDateTimeEx::FromParts(2025, 3, 1), TDateTimeEx::FromParts(2025, 3, 20),
                      {{"0800", 240}, {"1300", 240}});
  shop.jobs = {Job("O1", 1, 1, 60), Job("O1", 1, 2, 90), Job("O1", 2, 1, 60),
               Job("O1", 2, 2, 30), Job("O2", 1, 1, 45), Job("O2", 1, 2, 45, 0)};
  shop.jobs[1].lnk = shop.jobs[3].lnk = "K";
  return shop;
}

// spoil alters a cleanly planned run's data or record; expect must appear in at least one fault
// CheckPlan returns.
struct TBreak {
  const char* name;
  void (*spoil)(TDatabaseData&, TPlanRecorder&);
  const char* expect;  // part of one fault text
};

// Linear search over the manager's jobs; returns nullptr when absent, which the spoil functions
// dereference without checking.
TLinkNode* J(TDatabaseData& d, const char* odr, int cnt, int mnf) {
  for (const auto& [key, job] : d.LinkNodeManager.Jobs())
    if (job->ODR_ID == odr && job->CNT_ID == cnt && job->MNF_ID == mnf) return job.get();
  return nullptr;
}

// Changes only the job's fields, not the time chains, so the chains no longer match the plan.
void MoveTo(TLinkNode* job, const std::string& res, const char* st, const char* ed) {
  job->RES_ID = res;
  job->ST_TM = TDateTimeEx(st);
  job->ED_TM = TDateTimeEx(ed);
}

const TBreak kBreaks[] = {
    {"two jobs on one resource at once",
     [](TDatabaseData& d, TPlanRecorder&) {
       TLinkNode* a = J(d, "O1", 1, 1);
       TLinkNode* b = J(d, "O2", 1, 1);
       // The moved job keeps its own 45 minutes, so only the overlap with a is wrong.
       MoveTo(b, a->RES_ID, a->ST_TM.YYYYMMDDHHNN().c_str(), a->ST_TM.AddMinutes(45).YYYYMMDDHHNN().c_str());
     },
     "overlaps"},
    {"a minute too long",
     [](TDatabaseData& d, TPlanRecorder&) {
       TLinkNode* a = J(d, "O1", 1, 1);
       a->ED_TM = a->ED_TM.AddMinutes(1);
     },
     "not its required minutes"},
    {"over the lunch break's edge",
     [](TDatabaseData& d, TPlanRecorder&) { MoveTo(J(d, "O2", 1, 2), "R2", "202503101130", "202503101215"); },
     "outside the operating frames"},
    {"before the job before it ends",
     [](TDatabaseData& d, TPlanRecorder&) {
       TLinkNode* a = J(d, "O2", 1, 2);
       // Step 2 of O2 is put on 5 March at 08:00, ahead of the end of O2's step 1, which the
       // expected text names.
       MoveTo(a, "R2", "202503050800", "202503050845");
     },
     "before O2,D1,0001,0001,0000 ends"},
    {"before the earliest start",
     [](TDatabaseData& d, TPlanRecorder&) {
       // Both steps move to 4 March, a day before O2's earliest start of 20250305; step 2 still
       // follows step 1 directly, so the earliest start is the only rule broken.
       MoveTo(J(d, "O2", 1, 1), "R2", "202503040800", "202503040845");
       MoveTo(J(d, "O2", 1, 2), "R2", "202503040845", "202503040930");
     },
     "before its earliest start"},
    {"before its backward start",
     [](TDatabaseData& d, TPlanRecorder& r) {
       TLinkNode* a = J(d, "O2", 1, 2);
       // The record is given a placement marked true at one minute past the job's start, so the
       // job starts before it.
       r.Placements[TLinkNodeManager::MakeKey(*a)] = {true, a->ST_TM.AddMinutes(1)};
     },
     "before its backward start"},
    {"a link mate elsewhere",
     [](TDatabaseData& d, TPlanRecorder&) { J(d, "O1", 2, 2)->ST_TM = J(d, "O1", 2, 2)->ST_TM.AddMinutes(-5); },
     "has another place"},
    {"a pass mark left", [](TDatabaseData& d, TPlanRecorder&) { J(d, "O1", 1, 1)->PassFlags.SetBit(3); },
     "pass marks or backward results remain"},
    {"a quantity changed", [](TDatabaseData& d, TPlanRecorder&) { J(d, "O1", 1, 1)->MNF_CT = 7; }, "item 7 changed"},
    {"a job lost",
     [](TDatabaseData& d, TPlanRecorder&) {
       TLinkNode* a = J(d, "O2", 1, 2);
       a->UnlinkSequence();
       a->UnlinkResource();
       d.LinkNodeManager.Linker.Remove(a);
       // The job is unlinked from its sequence, its resource and the Linker before the manager
       // gives it up; Rebuild then refreshes the manager's indexes without it.
       std::unique_ptr<TLinkNode> gone = d.LinkNodeManager.Remove(a);
       ASSERT_TRUE(gone);
       d.LinkNodeManager.Rebuild();
     },
     "the job is gone"},
    {"a chain left cut",
     [](TDatabaseData& d, TPlanRecorder&) {
       // Allocates 60 minutes from 08:00 on 12 March in R1's chain 0 inside a committed
       // transaction, changing the chains without any job to match.
       TTimeNode* head = d.TimeManager.GetChain("R1", 0);
       TDateTimeEx e = TDateTimeEx::FromParts(2025, 3, 12, 8), s, end;
       d.TimeManager.BeginTrans(head);
       head->FindAtOrAfter(e)->AllocateForward(60, e, s, end, nullptr);
       d.TimeManager.CommitTrans();
     },
     "the chains are not as the run found them"},
    {"a place the run did not give",
     [](TDatabaseData& d, TPlanRecorder& r) { r.Placements.erase(TLinkNodeManager::MakeKey(*J(d, "O1", 1, 1))); },
     "holds a place the run did not give it"},
};

// Each break starts from fresh data and a fresh record, so breaks never add up; the unbroken run
// must yield no faults at all.
TEST(CheckPlan, FindsEachFault) {
  const TShop shop = SmallShop();
  std::string error;
  TFixedClock clock(kNow);
  auto run = [&](TDatabaseData& data, TPlanRecorder& record) {
    ASSERT_TRUE(LoadShop(shop, data, &error)) << error;
    TSchedulingEngine engine(clock);
    engine.SetHooks(&record);
    ASSERT_TRUE(engine.AutoAllocate(nullptr, data));
  };
  {
    TDatabaseData data;
    TPlanRecorder record;
    run(data, record);
    EXPECT_EQ(CheckPlan(data, record), std::vector<std::string>{});
  }
  for (const TBreak& b : kBreaks) {
    SCOPED_TRACE(b.name);
    TDatabaseData data;
    TPlanRecorder record;
    run(data, record);
    b.spoil(data, record);
    std::string all;
    for (const std::string& fault : CheckPlan(data, record)) all += fault + "\n";
    EXPECT_NE(all.find(b.expect), std::string::npos) << all;
  }
}

// Nothing was loaded or allocated, so CheckPlan reports a single fault.
TEST(CheckPlan, AnUnrecordedRunFails) {
  TDatabaseData data;
  TPlanRecorder record;
  EXPECT_EQ(CheckPlan(data, record), std::vector<std::string>{"the run was not recorded"});
}

}  // namespace
}  // namespace mirelo::test
