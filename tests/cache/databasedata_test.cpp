// The loaders of resources, resource groups and orders through the real
// dbbridge.so, their failures, and the lanes of the job set laid out for the
// loaded resources, apart from the operating time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/database.h"
#include "model/databasedata.h"
#include "datafile.h"
#include "jobprint.h"
#include "core/query.h"

namespace mirelo {
namespace {

const char kFixture[] = R"(
INSERT INTO M_RESOURCE (RES_ID, OUT_FG, DISP_ID, DISP_CL, REMARK) VALUES
  ('B', 0, 2, 255, 'ボール盤'), ('A', 0, 2, 0, '旋盤'), ('Z', 1, 1, 0, '外注'), ('C', 0, 3, 0, NULL);

INSERT INTO M_RESGROUP (RESGRP_ID, REMARK) VALUES ('G1', '切削'), ('G2', NULL);
INSERT INTO M_RESGRPDETAIL (RESGRP_ID, RES_ID, RES_AV, RES_PR) VALUES
  ('G1', 'A', 0.5, 1), ('G1', 'B', 1.0, 2), ('G1', 'C', 0.00025, 2), ('G2', 'Z', 1.5, 7);

INSERT INTO T_ORDER (ODR_ID, PR_NM, PAY_DT, BUD_CT, INC_DT, QTY_CT, STS_FG) VALUES
  ('O1', '製品1', '20240430', 'abc', '202404010830', 10, 0),
  ('O2', '製品2', '20240531', 5000, NULL, 20, 1),
  ('O3', '製品3', '20240331', 100, NULL, 1, 2);
INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, PAY_DT, QTY_CT, COM_DT, STS_FG) VALUES
  ('O1', 'D1', '部品1', '20240425', 10, '20240410', 0),
  ('O1', 'D2', '部品2', '20240425', 10, NULL, 2),
  ('O2', 'D1', '部品3', '20240530', 20, NULL, 1),
  ('O3', 'D1', '部品4', '20240330', 1, NULL, 2);
)";

class Cache : public ::testing::Test {
 protected:
  void Open(const std::string& name) {
    std::string error;
    std::string file = test::MakeDataFile(name, {kFixture}, &error);
    ASSERT_FALSE(file.empty()) << error;
    ASSERT_EQ(db.OpenDatabase(file), "");
  }
  void TearDown() override { db.ForceCloseDatabase(); }
  std::string Exec(const std::string& sql) {
    TQuery q(&db);
    return q.ExecuteSQL(sql) ? "" : q.GetLastError();
  }
  template <class Table>
  static std::string Keys(const Table& table) {
    std::string out;
    for (const auto& item : table) out += (out.empty() ? "" : " ") + item.first;
    return out;
  }

  TDatabase db;
  TDatabaseData data;
};

TEST_F(Cache, Resources) {
  Open("cache-resources");
  ASSERT_EQ(data.ReadResource(db), 1) << data.LastError();
  // Display order is DISP_ID, then RES_ID; the in-house keys skip the
  // outside resource's position.
  std::vector<std::string> list = {"old"};
  data.GetResourceList(list);
  EXPECT_EQ(list, (std::vector<std::string>{"Z", "A", "B", "C"}));
  EXPECT_EQ(Keys(data.DispResources()), "0000 0001 0002 0003");
  EXPECT_EQ(Keys(data.InHouseResources()), "0001 0002 0003");
  EXPECT_EQ(Keys(data.Resources()), "A B C Z");
  TM_RESOURCE_DATA rec;
  ASSERT_TRUE(data.DispResources().Get("0002", rec));
  EXPECT_EQ(rec.RES_ID + "/" + std::to_string(rec.OUT_FG) + "/" + std::to_string(rec.DISP_ID) + "/" +
                std::to_string(rec.DISP_CL) + "/" + rec.REMARK,
            "B/0/2/255/ボール盤");
  EXPECT_EQ(data.Resources().Find("Z")->OUT_FG, 1);
  // A missing key leaves the caller's record as it was.
  EXPECT_FALSE(data.Resources().Get("Q", rec));
  EXPECT_EQ(rec.RES_ID, "B");

  // Reading again replaces everything.
  ASSERT_EQ(Exec("DELETE FROM M_RESOURCE WHERE RES_ID IN ('A', 'Z')"), "");
  ASSERT_EQ(data.ReadResource(db), 1);
  data.GetResourceList(list);
  EXPECT_EQ(list, (std::vector<std::string>{"B", "C"}));
  EXPECT_EQ(Keys(data.InHouseResources()), "0000 0001");

  ASSERT_EQ(Exec("DROP TABLE M_RESOURCE"), "");
  EXPECT_EQ(data.ReadResource(db), 0);
  EXPECT_NE(data.LastError().find("M_RESOURCE"), std::string::npos);
  EXPECT_TRUE(data.Resources().IsEmpty() && data.DispResources().IsEmpty() && data.InHouseResources().IsEmpty());
}

TEST_F(Cache, ResourceGroups) {
  Open("cache-groups");
  ASSERT_EQ(data.ReadResGroup(db), 1) << data.LastError();
  EXPECT_EQ(Keys(data.ResGroups()), "G1 G2");
  EXPECT_EQ(data.ResGroups().Find("G1")->REMARK, "切削");

  // RES_AV in ten-thousandths, halves to even; a member built without a row is 1.0.
  TM_RESGRPDETAIL_DATA member;
  EXPECT_EQ(member.RES_AV, 10000);
  std::string avs;
  for (const char* res : {"A", "B", "C"}) {
    ASSERT_TRUE(data.ResGrpDetails().Get("G1", res, member)) << res;
    avs += std::to_string(member.RES_AV) + " ";
  }
  EXPECT_EQ(avs, "5000 10000 2 ");
  EXPECT_EQ(data.ResGrpDetails().Find("G2", "Z")->RES_AV, 15000);

  // By priority: B and C share priority 2, and the row read last (C) stays.
  std::vector<std::string> keys;
  ASSERT_TRUE(data.ResGrpPriorities().GetDetailKeys("G1", keys));
  EXPECT_EQ(keys, (std::vector<std::string>{"0001", "0002"}));
  EXPECT_EQ(data.ResGrpPriorities().Find("G1", "0002")->RES_ID, "C");
  EXPECT_EQ(data.ResGrpPriorities().Find("G2", "0007")->RES_ID, "Z");
  EXPECT_FALSE(data.ResGrpPriorities().GetDetailKeys("G9", keys));

  // An unreadable factor fails the whole read with a text naming the row.
  const struct {
    const char* value;
    const char* text;
  } bad[] = {{"'abc'", "資源グループ G1 の資源 B の RES_AV「abc」は数値として読めません。"},
             {"NULL", "資源グループ G1 の資源 B の RES_AV が空です。"},
             {"''", "資源グループ G1 の資源 B の RES_AV が空です。"}};
  for (const auto& b : bad) {
    ASSERT_EQ(Exec(std::string("UPDATE M_RESGRPDETAIL SET RES_AV = ") + b.value + " WHERE RES_ID = 'B'"), "");
    EXPECT_EQ(data.ReadResGroup(db), 0) << b.value;
    EXPECT_EQ(data.LastError(), b.text);
    EXPECT_TRUE(data.ResGroups().IsEmpty() && data.ResGrpDetails().IsEmpty() && data.ResGrpPriorities().IsEmpty());
  }

  ASSERT_EQ(Exec("UPDATE M_RESGRPDETAIL SET RES_AV = 1 WHERE RES_ID = 'B'"), "");
  ASSERT_EQ(data.ReadResGroup(db), 1);
  ASSERT_EQ(Exec("DROP TABLE M_RESGRPDETAIL"), "");
  EXPECT_EQ(data.ReadResGroup(db), 0);
  EXPECT_TRUE(data.ResGroups().IsEmpty());
}

TEST_F(Cache, Orders) {
  Open("cache-orders");
  ASSERT_EQ(data.ReadOrder(db), 1) << data.LastError();
  // Finished orders and finished lines of unfinished orders stay out.
  EXPECT_EQ(Keys(data.Orders()), "O1 O2");
  EXPECT_EQ(Keys(data.OdrDetails()), "O1 O2");
  std::vector<std::string> lines;
  ASSERT_TRUE(data.OdrDetails().GetDetailKeys("O1", lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"D1"}));

  TT_ORDER_DATA order;
  ASSERT_TRUE(data.Orders().Get("O1", order));
  EXPECT_EQ(order.PR_NM, "製品1");
  EXPECT_EQ(order.PAY_DT.YYYYMMDDHHNN(), "202404300000");
  EXPECT_EQ(order.INC_DT.YYYYMMDDHHNN(), "202404010830");
  EXPECT_EQ(order.BUD_CT, 0);  // not a number
  EXPECT_EQ(order.QTY_CT, 10);
  EXPECT_TRUE(data.Orders().Find("O2")->INC_DT.IsEmpty());
  TT_ODRDETAIL_DATA line;
  ASSERT_TRUE(data.OdrDetails().Get("O1", "D1", line));
  EXPECT_EQ(line.PT_NM + " " + line.COM_DT.YYYYMMDD() + " " + std::to_string(line.QTY_CT), "部品1 20240410 10");
  EXPECT_FALSE(data.OdrDetails().Get("O1", "D2", line));
  EXPECT_EQ(line.DRW_ID, "D1");

  // Statements of the caller's own.
  ASSERT_EQ(data.ReadOrder(db, "SELECT * FROM T_ORDER WHERE (ODR_ID = 'O3')",
                           "SELECT * FROM T_ODRDETAIL WHERE (ODR_ID = 'O3')"),
            1);
  EXPECT_EQ(Keys(data.Orders()), "O3");
  EXPECT_EQ(data.OdrDetails().Find("O3", "D1")->STS_FG, 2);

  // A failing line statement empties the orders too.
  EXPECT_EQ(data.ReadOrder(db, "SELECT * FROM T_ORDER", "SELECT * FROM T_NOWHERE"), 0);
  EXPECT_NE(data.LastError().find("T_NOWHERE"), std::string::npos);
  EXPECT_TRUE(data.Orders().IsEmpty() && data.OdrDetails().IsEmpty());
}

// The lanes of the job set cover the resources in display order and the
// days of every job; the operating-time build has no part in them.
TEST_F(Cache, LanesFollowResourcesNotTheOperatingTime) {
  Open("cache-lanes");
  ASSERT_EQ(data.ReadResource(db), 1);
  auto day = [](int d, int h = 0) { return TDateTimeEx::FromParts(2024, 4, d, h); };
  int n = 0;
  for (const char* res : {"A", "Z", "Q"}) {  // Q is no resource
    auto job = test::MakeJob({res, "O1", "D1", 1, ++n, 0, 0, res, 0, day(2, 8), day(3, 9), res, 10, 1});
    ASSERT_TRUE(data.LinkNodeManager.Add(job));
  }
  auto job = test::MakeJob({"far", "O1", "D1", 1, ++n, 0, 0, "A", 0, day(28, 8), day(28, 9), "F", 10, 1});
  ASSERT_TRUE(data.LinkNodeManager.Add(job));
  auto laneOf = [&](const char* res, TDateTimeEx d) {
    const auto* lanes = data.LinkNodeManager.Accum.GetDayJobs(res, d);
    return lanes ? test::Labels(*lanes) : "none";
  };
  auto expectLanes = [&](const char* when) {
    EXPECT_EQ(laneOf("A", day(3)), "A") << when;
    EXPECT_EQ(laneOf("Z", day(3)), "Z") << when;
    EXPECT_EQ(laneOf("A", day(28)), "far") << when;
    EXPECT_EQ(laneOf("Q", day(3)), "none") << when;
    EXPECT_EQ(data.LinkNodeManager.Accum.GetLanes("A"), 1) << when;
  };

  // Loaded without an operating time, as a screen that only draws the plan.
  data.LinkNodeManager.Rebuild();
  expectLanes("without BuildTime");

  // The board's span, then another range around one work, as the actual
  // results do: neither touches the lanes, nor does the next layout depend
  // on them.
  ASSERT_EQ(data.BuildTime(db, day(1), day(5)), 1) << data.LastError();
  expectLanes("after the first BuildTime");
  ASSERT_EQ(data.BuildTime(db, day(27), day(27)), 1) << data.LastError();
  EXPECT_EQ(data.FirstDay(), day(27).DayNumber());
  expectLanes("after a second BuildTime over another range");
  data.LinkNodeManager.Rebuild();
  expectLanes("rebuilt after it");

  // Resources read again: the lanes follow at the next layout.
  ASSERT_EQ(Exec("DELETE FROM M_RESOURCE WHERE RES_ID = 'A'"), "");
  ASSERT_EQ(data.ReadResource(db), 1);
  data.LinkNodeManager.BuildLanes();
  EXPECT_EQ(laneOf("A", day(3)), "none");
  EXPECT_EQ(laneOf("Z", day(3)), "Z");
}

}  // namespace
}  // namespace mirelo
