// The plan save after ReadPlan writes only what changed; the file must end
// exactly as the whole rewrite leaves it. Each case runs the same gestures
// on two copies of one shopgen shop (with its years of history): on one the
// board's set is read with ReadPlan and saved twice (the changes), on the
// other it is read so that the save knows nothing of the file and writes the
// whole set. Afterwards every row of T_MNFINFO, every column with its
// stored type, is the same in both files.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>

#include "core/clock.h"
#include "core/database.h"
#include "core/query.h"
#include "core/sqlhelpers.h"
#include "datafile.h"
#include "engine/fixtoggles.h"
#include "engine/moduleengine.h"
#include "engine/planstore.h"
#include "engine/schedulingengine.h"
#include "model/databasedata.h"
#include "model/linknode.h"
#include "model/linknodemanager.h"
#include "shopgen/shopgen.h"
#include "testsupport.h"

namespace mirelo::test {
namespace {

const TDateTimeEx kToday = TDateTimeEx::FromParts(2026, 12, 14);

// The table's rows in key order, each column as quote() gives it (type
// and value: NULL, 'text', 12), one text per row.
std::vector<std::string> TableRows(TDatabase& db) {
  TQuery columns(&db);
  std::string list;
  EXPECT_TRUE(columns.OpenRecordSet("PRAGMA table_info(T_MNFINFO)")) << columns.GetLastError();
  for (; !columns.IsEOF(); columns.MoveNext())
    list += (list.empty() ? "" : " || '|' || ") + std::string("quote(") + columns.Fetch("name") + ")";
  std::vector<std::string> rows;
  TQuery query(&db);
  EXPECT_TRUE(query.OpenRecordSet("SELECT " + list +
                                  " AS ROWTEXT FROM T_MNFINFO ORDER BY ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, RLT_FG"))
      << query.GetLastError();
  for (; !query.IsEOF(); query.MoveNext()) rows.push_back(query.Fetch("ROWTEXT"));
  return rows;
}

// One side of a case: a copy of the shop, its board data, the engine.
class TSide {
 public:
  TSide(TDatabase& db, const std::string& file) : db_(db) {
    EXPECT_EQ(db_.OpenDatabase(file), "");
    EXPECT_EQ(data_.ReadResource(db_), 1) << data_.LastError();
    EXPECT_EQ(data_.ReadResGroup(db_), 1) << data_.LastError();
    EXPECT_EQ(data_.ReadOrder(db_), 1) << data_.LastError();
    EXPECT_EQ(data_.BuildTime(db_, kToday.AddDays(-180), kToday.AddDays(365)), 1) << data_.LastError();
    engine_.SetPlanStore(&store_);
  }
  ~TSide() { db_.ForceCloseDatabase(); }

  TDatabase& db_;
  TDatabaseData data_;
  TFixedClock clock_{kToday.AddMinutes(8 * 60 + 30)};
  TSchedulingEngine engine_{clock_};
  TDataFilePlanStore store_{db_, clock_};
  std::mt19937 rng_{7};

  TLinkNodeManager& Jobs() { return data_.LinkNodeManager; }
  // Splitting gives new link groups random GUIDs: each one not held at the
  // read is named by the order it first appears in, the same on both sides.
  void NameNewLinks() {
    if (links_.empty())
      for (const auto& [key, job] : Jobs().Jobs()) links_.emplace(job->LNK_ID, job->LNK_ID);
    for (const auto& [key, job] : Jobs().Jobs()) {
      auto [it, added] = links_.emplace(job->LNK_ID, "");
      if (added) it->second = "NEW-" + std::to_string(links_.size());
      job->LNK_ID = it->second;
    }
  }
  std::map<std::string, std::string> links_;
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  // The n-th unfinished job in key order (placed ones only, if asked).
  TLinkNode* AnyJob(bool placed) {
    std::vector<TLinkNode*> jobs;
    for (const auto& [key, job] : Jobs().Jobs())
      if (job->STS_FG < STS_FINISHED && (!placed || !job->RES_ID.empty())) jobs.push_back(job.get());
    return jobs.empty() ? nullptr : jobs[static_cast<size_t>(Pick(0, static_cast<int>(jobs.size()) - 1))];
  }
  std::string AnyResource() {
    std::vector<std::string> ids;
    for (const auto& [id, row] : data_.Resources()) ids.push_back(id);
    return ids[static_cast<size_t>(Pick(0, static_cast<int>(ids.size()) - 1))];
  }
  // Takes jobs out of the set as a deleting operation does.
  void Delete(const std::function<bool(const TLinkNode&)>& which) {
    std::vector<TLinkNode*> gone;
    for (const auto& [key, job] : Jobs().Jobs())
      if (which(*job)) gone.push_back(job.get());
    Jobs().UnlinkAll();
    for (TLinkNode* job : gone) static_cast<void>(Jobs().Remove(job));
    Jobs().Rebuild();
  }
};

using TGesture = std::function<void(TSide&)>;

struct TCase {
  const char* name;
  TGesture first, second;  // each followed by a save
};

void Allocate(TSide& s) { EXPECT_TRUE(s.engine_.AutoAllocate(nullptr, s.data_)) << s.engine_.LastError(); }

void Moves(TSide& s) {
  for (int i = 0; i < 25; ++i)
    if (TLinkNode* job = s.AnyJob(true))
      s.engine_.MoveJob(nullptr, s.data_, false, s.Pick(0, 1), job->ST_TM.AddMinutes(s.Pick(-2880, 2880)),
                        s.AnyResource(), job);
}

void Splits(TSide& s) {
  for (int i = 0; i < 10; ++i) {
    TLinkNode* job = s.AnyJob(true);
    if (job && i % 2 == 0) s.engine_.SplitByTime(nullptr, s.data_, job->ST_TM.AddMinutes(s.Pick(1, 60)), job);
    if (job && i % 2 == 1 && job->MNF_CT > 1) s.engine_.SplitByQuantity(nullptr, s.data_, job, 1, job->MNF_CT - 1);
  }
}

void Merges(TSide& s) {
  for (int i = 0; i < 40; ++i)
    if (TLinkNode* job = s.AnyJob(false); job && TSchedulingEngine::MergeRefusal(s.data_, job) == TMergeRefusal::None)
      s.engine_.MergeJob(nullptr, s.data_, job);
}

void Unplan(TSide& s) {
  for (int i = 0; i < 8; ++i)
    if (TLinkNode* job = s.AnyJob(true)) s.Jobs().ClearLinkedAllocation(job);
  s.Jobs().Rebuild();
}

void Toggles(TSide& s) {
  for (int i = 0; i < 10; ++i)
    if (TLinkNode* job = s.AnyJob(false)) (i % 2 ? ToggleFix : ToggleForward)(s.Jobs(), job);
}

// A few single jobs, then every job of one order line (whose rows the whole
// write leaves alone: it deletes the lines the set holds).
void Deletions(TSide& s) {
  std::set<std::string> keys;
  for (int i = 0; i < 5; ++i)
    if (TLinkNode* job = s.AnyJob(false)) keys.insert(TLinkNodeManager::MakeKey(*job));
  s.Delete([&](const TLinkNode& job) { return keys.count(TLinkNodeManager::MakeKey(job)) != 0; });
  const TLinkNode* line = s.AnyJob(false);
  ASSERT_NE(line, nullptr);
  const std::string odrId = line->ODR_ID, drwId = line->DRW_ID;
  s.Delete([&](const TLinkNode& job) { return job.ODR_ID == odrId && job.DRW_ID == drwId; });
}

// Texts that need quoting, and an emptied one (stored as NULL).
void Remarks(TSide& s) {
  for (int i = 0; i < 6; ++i)
    if (TLinkNode* job = s.AnyJob(false)) job->REMARK = i % 3 == 0 ? "" : "段取り 'A' 100% ～" + std::to_string(i);
}

void Nothing(TSide&) {}

const TCase kCases[] = {
    {"allocation", Allocate, Moves},  {"moves", Moves, Moves},       {"splits then merges", Splits, Merges},
    {"unplanning", Unplan, Allocate}, {"toggles", Toggles, Remarks}, {"deletions", Deletions, Splits},
    {"nothing", Nothing, Nothing},
};

class SaveChanges : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    shopgen::TShopParams params;
    params.jobs = 300;
    params.seed = 3;
    params.today = kToday.YYYYMMDD();
    params.history = true;
    std::string error;
    shop_ = MakeDataFile("savechanges-shop", {shopgen::GenerateShop(params)}, &error);
    ASSERT_FALSE(shop_.empty()) << error;
  }

  // The copy's path as OpenDatabase takes it (from the program's folder).
  std::string Copy(const std::string& name) {
    const std::string folder = "savechanges-" + name;
    std::filesystem::copy_file(TestBinDir() + shop_, FreshFolder(folder) + "MIRELO.DAT");
    return "t/" + folder + "/MIRELO.DAT";
  }

  // Reads the set (ReadPlan, or the Part's query, after which the save
  // knows nothing), runs the gestures with a save after each at two later
  // moments, and gives the table's rows; `before` changes the file behind
  // the board's back after the read.
  std::vector<std::string> Run(const std::string& file, const TCase& c, bool changes,
                               const std::string& before = std::string()) {
    TSide side(db, file);
    std::string error;
    TLinkNodeManager& jobs = side.Jobs();
    if (changes)
      EXPECT_TRUE(jobs.ReadPlan(db, &error)) << error;
    else
      EXPECT_TRUE(jobs.Read(db, TLinkNodeManager::kPlanQuery, false, &error)) << error;
    EXPECT_EQ(jobs.KnowsStoredRows(), changes);
    if (!before.empty()) {
      TQuery query(&db);
      EXPECT_TRUE(query.ExecuteSQL(before)) << query.GetLastError();
    }
    const TGesture gestures[] = {c.first, c.second};
    for (int i = 0; i < 2; ++i) {
      if (i == 0) side.NameNewLinks();
      gestures[i](side);
      side.NameNewLinks();
      const TFixedClock at(kToday.AddDays(1 + i).AddMinutes(17 * 60 + i));
      EXPECT_TRUE(jobs.Save(db, &error, at)) << error;
      EXPECT_EQ(jobs.KnowsStoredRows(), changes && before.empty()) << "save " << i;
    }
    return TableRows(db);
  }

  TDatabase db;
  static std::string shop_;
};

std::string SaveChanges::shop_;

TEST_F(SaveChanges, EveryGestureLeavesTheTableAsTheWholeWriteDoes) {
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> whole = Run(Copy(std::string(c.name) + "-whole"), c, false);
    const std::vector<std::string> changed = Run(Copy(std::string(c.name) + "-changes"), c, true);
    ASSERT_GT(whole.size(), 300u);
    ASSERT_EQ(changed.size(), whole.size());
    for (size_t i = 0; i < whole.size(); ++i) ASSERT_EQ(changed[i], whole[i]) << "row " << i;
  }
}

// The file no longer holds the rows read: the count of a line's rows, a
// deleted job or a new one tells, and the save writes the whole set.
TEST_F(SaveChanges, AFileChangedBehindTheBoardIsWrittenWhole) {
  const char* const kChanges[] = {
      "DELETE FROM T_MNFINFO WHERE rowid = (SELECT MIN(A.rowid) FROM T_MNFINFO A JOIN T_ODRDETAIL B ON "
      "A.ODR_ID = B.ODR_ID AND A.DRW_ID = B.DRW_ID WHERE B.STS_FG < 2 AND A.RLT_FG = 0)",
      "INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID) SELECT A.ODR_ID, A.DRW_ID, "
      "A.CNT_ID, A.MNF_ID, 9999, 'OUTSIDE-1' FROM T_MNFINFO A JOIN T_ODRDETAIL B ON A.ODR_ID = B.ODR_ID AND "
      "A.DRW_ID = B.DRW_ID WHERE B.STS_FG < 2 AND A.RLT_FG = 0 LIMIT 1",
  };
  const TCase c{"moves", Moves, Moves};
  for (const char* change : kChanges) {
    SCOPED_TRACE(change);
    const std::vector<std::string> whole = Run(Copy("outside-whole"), c, false, change);
    const std::vector<std::string> changed = Run(Copy("outside-changes"), c, true, change);
    ASSERT_EQ(changed, whole);
  }
}

TEST_F(SaveChanges, TheSaveKeepsKnowingTheFileUntilItFindsItChanged) {
  TSide side(db, Copy("knowing"));
  std::string error;
  TLinkNodeManager& jobs = side.Jobs();
  ASSERT_TRUE(jobs.ReadPlan(db, &error)) << error;
  Moves(side);
  ASSERT_TRUE(jobs.Save(db, &error, side.clock_)) << error;
  EXPECT_TRUE(jobs.KnowsStoredRows());
  TQuery query(&db);
  ASSERT_TRUE(query.ExecuteSQL("DELETE FROM T_MNFINFO WHERE SPC_ID = " + QuoteSql(side.AnyJob(false)->SPC_ID)))
      << query.GetLastError();
  Moves(side);
  ASSERT_TRUE(jobs.Save(db, &error, side.clock_)) << error;
  EXPECT_FALSE(jobs.KnowsStoredRows());
  // Read with another query, the set knows nothing of the plan rows.
  ASSERT_TRUE(jobs.ReadPlan(db, &error)) << error;
  ASSERT_TRUE(jobs.Read(db, TLinkNodeManager::kPlanQuery, true, &error)) << error;
  EXPECT_FALSE(jobs.KnowsStoredRows());
}

}  // namespace
}  // namespace mirelo::test
