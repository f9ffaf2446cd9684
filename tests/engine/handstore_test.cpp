// What the splits ask of the data file: job numbers and the highest lot of
// an order line. Through a store that fails on demand (a number that cannot
// be drawn stops the split with the store's message and changes nothing),
// and through the real data file: numbers from its seed row, a new lot
// above rows the board did not load, the plan saved and read back, and a
// seed row that refuses to move.
#include <gtest/gtest.h>

#include "core/clock.h"
#include "core/database.h"
#include "core/query.h"
#include "engine/schedulingengine.h"
#include "handkit.h"
#include "model/linknode.h"
#include "model/linknodemanager.h"

namespace mirelo::test {
namespace {

const char kNoStore[] = "データファイルに接続されていないため、作業番号を採番できません。";

// Lot 1 of O1/D1, 10 pieces, steps 1..3 on R1 08:00-11:00, the first step
// linked with lot 2's (5 pieces) over 08:00-09:30.
TShop LinkedShop() {
  TShop shop = HandShop();
  shop.jobs = {Placed(1, 1, 0, 6, 10, "G1", "R1", "202503030800", "202503030930"),
               Placed(1, 2, 0, 6, 10, "G1", "R1", "202503030930", "202503031030"),
               Placed(1, 3, 0, 6, 10, "G1", "R1", "202503031030", "202503031130"),
               Placed(2, 1, 0, 6, 5, "G1", "R1", "202503030800", "202503030930")};
  shop.jobs[0].lnk = shop.jobs[3].lnk = "LK";
  return shop;
}

struct TStoreRow {
  const char* name;
  int failAt;             // 0: every number comes
  std::string lotError;   // the highest-lot question fails with it
  bool noStore;
  bool (*op)(TSchedulingEngine&, TDatabaseData&);
  std::string message;    // "" for the store's own message
};

bool SplitGroupInTime(TSchedulingEngine& e, TDatabaseData& d) {
  return e.SplitByTime(nullptr, d, At(0, 9, 0), FindJob(d, 2, 1));
}
bool SplitLot(TSchedulingEngine& e, TDatabaseData& d) { return e.SplitByQuantity(nullptr, d, FindJob(d, 1, 2), 4, 6); }

const TStoreRow kStoreRows[] = {
    {"the second number of a time split of two jobs", 2, "", false, SplitGroupInTime, ""},
    {"the first number of a time split", 1, "", false, SplitGroupInTime, ""},
    {"the third number of a lot split of three jobs", 3, "", false, SplitLot, ""},
    {"the highest lot cannot be read", 0, "no such table: T_MNFINFO", false, SplitLot, "no such table: T_MNFINFO"},
    {"no store: a time split", 0, "", true, SplitGroupInTime, kNoStore},
    {"no store: a lot split", 0, "", true, SplitLot, kNoStore},
};

TEST(HandStore, ANumberThatCannotBeDrawnStopsTheSplitWithTheStoresMessage) {
  for (const TStoreRow& row : kStoreRows) {
    SCOPED_TRACE(row.name);
    TDatabaseData data;
    std::string error;
    ASSERT_TRUE(LoadShop(LinkedShop(), data, &error)) << error;
    TFixedClock clock(At(0, 7, 0));
    TSchedulingEngine engine(clock);
    TFakeStore store;
    store.failAt = row.failAt;
    store.lotError = row.lotError;
    if (!row.noStore) engine.SetPlanStore(&store);
    const std::string bytes = SavedBytes(data, "handstore"), links = LinkText(data);
    EXPECT_FALSE(row.op(engine, data));
    EXPECT_EQ(engine.HandError(), row.message.empty() ? store.message : row.message);
    EXPECT_EQ(SavedBytes(data, "handstore"), bytes);
    EXPECT_EQ(LinkText(data), links);
    for (const auto& [key, job] : data.LinkNodeManager.Jobs()) EXPECT_NE(job->SPC_ID, "") << key;
    // The next operation that succeeds says nothing more.
    store.failAt = 0;
    store.lotError.clear();
    engine.SetPlanStore(&store);
    EXPECT_TRUE(row.op(engine, data));
    EXPECT_EQ(engine.HandError(), "");
  }
}

class HandDataFile : public ::testing::Test {
 protected:
  void TearDown() override { db.ForceCloseDatabase(); }

  // The shop in a data file of its own, opened, with the extra statements
  // run; the cache loaded from the shop.
  void Open(const std::string& name, const std::vector<std::string>& sql) {
    std::string error;
    const std::string file = MakeShopFile(name, LinkedShop(), &error);
    ASSERT_FALSE(file.empty()) << error;
    ASSERT_EQ(db.OpenDatabase(file), "");
    for (const std::string& statement : sql) {
      TQuery q(&db);
      ASSERT_TRUE(q.ExecuteSQL(statement)) << q.GetLastError();
    }
    ASSERT_TRUE(LoadShop(LinkedShop(), data, &error)) << error;
    engine.SetPlanStore(&store);
  }

  TDatabase db;
  TDatabaseData data;
  TFixedClock clock{At(0, 7, 0)};
  TSchedulingEngine engine{clock};
  TDataFilePlanStore store{db, clock};
};

TEST_F(HandDataFile, NumbersComeFromTheSeedAndTheNewLotLiesAboveRowsNotLoaded) {
  // A held step of lot 5 that the plan query does not load.
  Open("handstore-file", {"INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, "
                          "MNF_TM, RLT_FG) VALUES ('O1', 'D1', 5, 4, 0, '24-ZZZZ', 'HELD', 10, 6, 4)"});
  ASSERT_TRUE(engine.SplitByQuantity(nullptr, data, FindJob(data, 1, 1), 4, 6)) << engine.HandError();
  EXPECT_EQ(FindJob(data, 6, 1)->SPC_ID, "25-AAAA");
  EXPECT_EQ(FindJob(data, 6, 2)->SPC_ID, "25-AAAB");
  EXPECT_EQ(FindJob(data, 6, 3)->SPC_ID, "25-AAAC");
  ASSERT_TRUE(engine.SplitByTime(nullptr, data, At(0, 9, 40), FindJob(data, 1, 2))) << engine.HandError();
  EXPECT_EQ(FindJob(data, 1, 2, 1)->SPC_ID, "25-AAAD");

  // The plan saves beside the held row, and reads back as it was.
  std::string error;
  ASSERT_TRUE(data.LinkNodeManager.Save(db, &error, clock)) << error;
  const std::string saved = SavedBytes(data, "handstore-file-a");
  TDatabaseData again;
  ASSERT_TRUE(LoadShop(LinkedShop(), again, &error)) << error;
  ASSERT_TRUE(again.LinkNodeManager.Read(db, "SELECT * FROM T_MNFINFO WHERE RLT_FG = 0 ORDER BY ODR_ID, DRW_ID, "
                                             "CNT_ID, MNF_ID, DTL_ID", false, &error))
      << error;
  EXPECT_EQ(SavedBytes(again, "handstore-file-b"), saved);
  TQuery q(&db);
  ASSERT_TRUE(q.OpenRecordSet("SELECT COUNT(*) AS N FROM T_MNFINFO WHERE CNT_ID = 5 AND RLT_FG = 4"));
  EXPECT_EQ(q.Fetch("N"), "1");
}

TEST_F(HandDataFile, ASeedRowThatCannotMoveStopsTheSplitWithTheGeneratorsMessage) {
  Open("handstore-stuck", {"CREATE TRIGGER seed_stuck BEFORE UPDATE ON M_SYSTEM BEGIN SELECT RAISE(ABORT, "
                           "'採番行は更新できません'); END"});
  const std::string bytes = SavedBytes(data, "handstore-stuck-a");
  EXPECT_FALSE(engine.SplitByQuantity(nullptr, data, FindJob(data, 1, 1), 4, 6));
  EXPECT_EQ(engine.HandError().rfind("作業番号を採番できません。", 0), 0u) << engine.HandError();
  EXPECT_NE(engine.HandError().find("採番行は更新できません"), std::string::npos) << engine.HandError();
  EXPECT_EQ(SavedBytes(data, "handstore-stuck-a"), bytes);
}

}  // namespace
}  // namespace mirelo::test
