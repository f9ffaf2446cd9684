// The cache written by code: what each helper of TCacheBuilder stores, and
// the operating time built from it without a data file.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "cachebuilder.h"
#include "model/databasedata.h"

namespace mirelo {
namespace {

using test::TCacheBuilder;

// 2024-04-01 is a Monday.
TDateTimeEx Apr(int day) { return TDateTimeEx::FromParts(2024, 4, day); }

// Joins the first member of each entry with single spaces, in the table's own iteration order, so
// an empty table gives "" and keys G1 and G2 give "G1 G2".
template <class Table>
std::string Keys(const Table& table) {
  std::string out;
  for (const auto& item : table) out += (out.empty() ? "" : " ") + item.first;
  return out;
}

// The frames of one chain as "04-01 08:00+240".
std::string Chain(TDatabaseData& data, const std::string& res, int dn) {
  std::string out;
  TTimeNode* head = data.TimeManager.GetChain(res, dn);
  // The node GetChain returns is passed over and printing starts at its Next(); a null head leaves
  // the string empty.
  for (TTimeNode* n = head ? head->Next() : nullptr; n; n = n->Next()) {
    const std::string start = n->Start().YYYYMMDDHHNN();
    // The offsets cut month, day, hour and minute out of YYYYMMDDHHNN: "202404010800" with length
    // 240 prints as "04-01 08:00+240".
    out += (out.empty() ? "" : ", ") + start.substr(4, 2) + "-" + start.substr(6, 2) + " " + start.substr(8, 2) + ":" +
           start.substr(10, 2) + "+" + std::to_string(n->Length());
  }
  return out;
}

TEST(CacheBuilder, ResourcesInDisplayOrder) {
  TCacheBuilder b;
  // Resources keep the order of the calls; the in-house keys skip position 0001, which the outside
  // resource Z takes.
  b.Resource("B").OutsideResource("Z").Resource("A");
  TDatabaseData data;
  b.Fill(data);
  std::vector<std::string> list;
  data.GetResourceList(list);
  EXPECT_EQ(list, (std::vector<std::string>{"B", "Z", "A"}));
  EXPECT_EQ(Keys(data.DispResources()), "0000 0001 0002");
  EXPECT_EQ(Keys(data.InHouseResources()), "0000 0002");
  EXPECT_EQ(data.Resources().Find("Z")->OUT_FG, 1);
  EXPECT_EQ(data.Resources().Find("A")->DISP_ID, 3);
}

TEST(CacheBuilder, GroupsAndOrders) {
  TCacheBuilder b;
  // Factors are stored in ten-thousandths: "0.5" is 5000, an omitted factor 10000, and "0.00025"
  // (2.5) is stored as 2.
  b.Group("G1").Member("A", 2, "0.5").Member("B", 1).Member("C", 2, "0.00025");
  // The empty date given to D2 leaves its COM_DT empty, as the check below shows.
  b.Order("O1", Apr(30), 10).Line("D1", Apr(25), Apr(10), 10).Line("D2", Apr(26), TDateTimeEx(), 4);
  TDatabaseData data;
  b.Fill(data);
  EXPECT_EQ(Keys(data.ResGroups()), "G1");
  EXPECT_EQ(data.ResGrpDetails().Find("G1", "A")->RES_AV, 5000);
  EXPECT_EQ(data.ResGrpDetails().Find("G1", "B")->RES_AV, 10000);
  EXPECT_EQ(data.ResGrpDetails().Find("G1", "C")->RES_AV, 2);
  // Priority 2 is shared: the member added last stays.
  std::vector<std::string> keys;
  ASSERT_TRUE(data.ResGrpPriorities().GetDetailKeys("G1", keys));
  EXPECT_EQ(keys, (std::vector<std::string>{"0001", "0002"}));
  EXPECT_EQ(data.ResGrpPriorities().Find("G1", "0002")->RES_ID, "C");

  const TT_ORDER_DATA* order = data.Orders().Find("O1");
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->PAY_DT.YYYYMMDDHHNN() + " " + std::to_string(order->QTY_CT) + " " + std::to_string(order->STS_FG),
            "202404300000 10 0");
  const TT_ODRDETAIL_DATA* line = data.OdrDetails().Find("O1", "D1");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->PAY_DT.YYYYMMDD() + " " + line->COM_DT.YYYYMMDD() + " " + std::to_string(line->QTY_CT),
            "20240425 20240410 10");
  EXPECT_TRUE(data.OdrDetails().Find("O1", "D2")->COM_DT.IsEmpty());
}

// Basic frames on working days, a night across midnight stored as two rows,
// weekly holidays, a weekly pattern and a closed date as per-date frames.
TEST(CacheBuilder, OperatingTimeWithoutDataFile) {
  TCacheBuilder b;
  b.Resource("M1").OutsideResource("S1");
  // The night frame 22:00+420 ends at 05:00 on the 2nd, so it is stored as 120 minutes on the 1st
  // and 300 from midnight on the 2nd.
  b.History("M1", Apr(1), 1000, "T1").Day("08:00", 240).Night("22:00", 420);
  b.History("M1", Apr(4), 1200, "T2").Day("09:00", 60);
  b.History("S1", Apr(1), 500).Day("09:00", 30).Night("21:00", 60);
  b.Holidays(Apr(1), Apr(7), TCacheBuilder::kWeekend);  // the 6th and 7th
  b.Holiday(Apr(3));
  b.Closed("M1", Apr(2));
  b.Weekly("S1", Apr(1), Apr(7), TCacheBuilder::kSat).Day("10:00", 15);

  std::vector<std::string> rows;
  for (const auto& [start, frame] : b.Tables().ResDetails().Find("M1", "20240401")->Frames())
    rows.push_back(start + " " + std::to_string(frame.DN_FG) + " " + std::to_string(frame.OPE_LN));
  EXPECT_EQ(rows, (std::vector<std::string>{"202404010800 0 240", "202404012200 1 120", "202404020000 1 300"}));
  EXPECT_EQ(Keys(b.Tables().Holidays()), "20240403 20240406 20240407");
  // Per-date keys are the resource followed by the date: M1's closed 2nd and S1's Saturday pattern
  // on the 6th.
  EXPECT_EQ(Keys(b.Tables().ResCalDetails()), "M120240402 S120240406");

  TDatabaseData data;
  ASSERT_EQ(b.Build(data, Apr(1), Apr(7)), 1) << data.LastError();
  // M1 loses the 2nd (closed), the 3rd (holiday) and the 6th and 7th (weekend); from the 4th the
  // second history's 09:00+60 frame replaces 08:00+240.
  EXPECT_EQ(Chain(data, "M1", 0), "04-01 08:00+240, 04-04 09:00+60, 04-05 09:00+60");
  // The part of the 1st's night after midnight stays on the 2nd even though that date is closed.
  EXPECT_EQ(Chain(data, "M1", 1), "04-01 22:00+120, 04-02 00:00+300");
  // Outside: every day, no basic night frames; the Saturday by its pattern.
  EXPECT_EQ(Chain(data, "S1", 0),
            "04-01 09:00+30, 04-02 09:00+30, 04-03 09:00+30, 04-04 09:00+30, 04-05 09:00+30, 04-06 10:00+15, "
            "04-07 09:00+30");
  EXPECT_EQ(Chain(data, "S1", 1), "");
  // The 1200 comes from the history starting on the 4th, not the 1000 of the first.
  EXPECT_EQ(data.TimeManager.GetFramesOfDay("M1", Apr(4)).front()->RES_CG, 1200);
}

TEST(CacheBuilder, FixtureMistakesThrow) {
  TCacheBuilder b;
  b.Resource("M1");
  // Times need a two-digit hour below 24, a history needs a date, and a factor must read as a
  // number.
  EXPECT_THROW(b.History("M1", Apr(1), 1).Day("8:00", 60), std::invalid_argument);
  EXPECT_THROW(b.History("M1", Apr(1), 1).Day("24:00", 60), std::invalid_argument);
  EXPECT_THROW(b.History("M1", TDateTimeEx(), 1), std::invalid_argument);
  EXPECT_THROW(b.Group("G1").Member("M1", 1, "x"), std::invalid_argument);
}

}  // namespace
}  // namespace mirelo
