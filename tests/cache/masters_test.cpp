// The keyed tables of the caches: code page 932 key order, the last Add
// winning, lookups that leave the caller's record alone, detail keys, and
// history records whose copies share their frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cp932less.h"
#include "model/detailmasters.h"
#include "model/masterrecords.h"
#include "model/masters.h"

namespace mirelo {
namespace {

TEST(Cp932KeyOrder, ComparesTheCodePageBytes) {
  const struct {
    const char* a;
    const char* b;
    int order;  // sign of the comparison of a with b
  } cases[] = {
      {"", "", 0},
      {"", "A", -1},
      {"A1", "A10", -1},
      {"R10", "R9", -1},
      {"abc", "abc", 0},
      {"B", "a", -1},
      // UTF-8 puts 亜 (E4) before Ａ (EF); code page 932 puts Ａ (82 60) before 亜 (88 9F).
      {"Ａ", "亜", -1},
      {"X亜", "XＡ", 1},
      // あ 82 A0 before the half-width ｱ B1.
      {"あ", "ｱ", -1},
      {"ｱ", "A", 1},
      // Characters the code page lacks both become '?': the texts stay apart.
      {"😀", "😁", -1},
      {"😁", "😀", 1},
      {"😀", "?", 1},
  };
  for (const auto& c : cases) {
    int got = Cp932KeyCompare(c.a, c.b);
    EXPECT_EQ(got, c.order) << c.a << " vs " << c.b;
    EXPECT_EQ(Cp932KeyCompare(c.b, c.a), -c.order) << c.b << " vs " << c.a;
  }
}

TEST(Masters, AddGetExistsFind) {
  TMasters<std::string, TM_RESOURCE_DATA> table;
  TM_RESOURCE_DATA r;
  r.RES_ID = "R1";
  r.DISP_ID = 1;
  table.Add("亜", r);
  table.Add("Ａ", r);
  r.DISP_ID = 2;
  table.Add("R1", r);
  r.DISP_ID = 3;
  table.Add("R1", r);  // the last Add wins
  std::string keys;
  for (const auto& [key, rec] : table) keys += key + " ";
  EXPECT_EQ(keys, "R1 Ａ 亜 ");
  EXPECT_EQ(table.Count(), 3u);

  TM_RESOURCE_DATA out;
  out.REMARK = "untouched";
  EXPECT_FALSE(table.Get("R2", out));
  EXPECT_EQ(out.REMARK, "untouched");
  ASSERT_TRUE(table.Get("R1", out));
  EXPECT_EQ(out.DISP_ID, 3);
  EXPECT_TRUE(table.Exists("亜"));
  EXPECT_EQ(table.Find("R2"), nullptr);
  EXPECT_EQ(table.Find("R1")->DISP_ID, 3);

  // Keys of other types keep their own order.
  TMasters<int32_t, std::string> days;
  days.Add(10, "b");
  days.Add(-1, "a");
  days.Add(2, "c");
  std::string order;
  for (const auto& [day, text] : days) order += text;
  EXPECT_EQ(order, "acb");
  EXPECT_TRUE(days.Exists(2));

  table.Clear();
  EXPECT_TRUE(table.IsEmpty());
}

TEST(DetailMasters, KeysAndRecords) {
  TDetailMasters<TT_ODRDETAIL_DATA> lines;
  TT_ODRDETAIL_DATA line;
  line.QTY_CT = 1;
  lines.Add("O1", "D2", line);
  lines.Add("O1", "D10", line);
  line.QTY_CT = 5;
  lines.Add("O1", "D2", line);
  lines.Add("O2", "D1", line);

  std::vector<std::string> keys = {"kept"};
  ASSERT_TRUE(lines.GetDetailKeys("O1", keys));  // appended, the list not emptied
  EXPECT_EQ(keys, (std::vector<std::string>{"kept", "D10", "D2"}));
  EXPECT_FALSE(lines.GetDetailKeys("O9", keys));
  EXPECT_EQ(keys.size(), 3u);

  TT_ODRDETAIL_DATA out;
  out.PT_NM = "untouched";
  EXPECT_FALSE(lines.Get("O1", "D1", out));
  EXPECT_FALSE(lines.Get("O9", "D2", out));
  EXPECT_EQ(out.PT_NM, "untouched");
  ASSERT_TRUE(lines.Get("O1", "D2", out));
  EXPECT_EQ(out.QTY_CT, 5);
  EXPECT_TRUE(lines.Exists("O2", "D1"));
  EXPECT_FALSE(lines.Exists("O2", "D2"));
  EXPECT_EQ(lines.Find("O1", "D10")->QTY_CT, 1);
  EXPECT_EQ(lines.Find("O1")->Count(), 2u);
  EXPECT_EQ(lines.Find("O3"), nullptr);
}

TEST(ResDetailRecord, CopiesShareFramesUntilOneChanges) {
  TM_RESDETAIL_DATA entry;
  EXPECT_TRUE(entry.Frames().IsEmpty());
  TM_RESFRAME_DATA frame;
  frame.OPE_LN = 60;
  entry.EditFrames().Add("202401010800", frame);

  TM_RESDETAIL_DATA copy = entry;
  EXPECT_EQ(&copy.Frames(), &entry.Frames());
  frame.OPE_LN = 90;
  copy.EditFrames().Add("202401010800", frame);
  EXPECT_EQ(copy.Frames().Find("202401010800")->OPE_LN, 90);
  EXPECT_EQ(entry.Frames().Find("202401010800")->OPE_LN, 60);
}

}  // namespace
}  // namespace mirelo
