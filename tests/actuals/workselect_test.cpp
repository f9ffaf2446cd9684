// The work-number dialog's logic on the actuals fixture: the works of one
// order line for every resource, and how its exits decide (a line that
// shows no lot, "新規作業" with one lot or with two, "選択", cancel).
#include <gtest/gtest.h>

#include "actualsfixture.h"
#include "core/replacestrings.h"
#include "logic/workselect.h"
#include "model/databasedata.h"

namespace mirelo::actuals {
namespace {

class WorkSelect : public test::ActualsDb {
 protected:
  TJoken filter = SelectionFilter({{}, {}, 2, "R1", "S11"});
  TDatabaseData data;
};

TEST_F(WorkSelect, TheExitsOfTheDialog) {
  OpenFixture();
  EXPECT_EQ(filter.RES_ID, "");
  EXPECT_EQ(filter.SPC_ID, "");
  TWorkManager works(db, data);

  // A line without jobs shows no lot: the dialog answers at once.
  ASSERT_TRUE(LoadOrderLineWorks(db, data, works, filter, "O9", "D9"));
  EXPECT_TRUE(works.Rows.empty());

  // O2/D1: one lot. "新規作業" without a click takes the current work's lot.
  ASSERT_TRUE(LoadOrderLineWorks(db, data, works, filter, "O2", "D1"));
  ASSERT_EQ(works.Rows.size(), 1u);
  const TSpcData& s41 = *works.Rows[0]->Works[0];
  TWorkSelection one;
  EXPECT_FALSE(one.Choose(&s41)) << "選択 needs a click first";
  EXPECT_TRUE(one.NewWork(&s41, 1));
  EXPECT_EQ(one.ResultCode, 1);
  EXPECT_EQ(one.SelSPC_ID, "");
  EXPECT_EQ(one.SelCNT_ID, 1);

  // O1/D1: two lots, works of R1 and R2. Nothing until a work is clicked.
  ASSERT_TRUE(LoadOrderLineWorks(db, data, works, filter, "O1", "D1"));
  ASSERT_EQ(works.Rows.size(), 2u);
  const TSpcData& s12 = *works.Rows[1]->Works[1];
  EXPECT_EQ(s12.SPC_ID, "S12");
  TWorkSelection two;
  EXPECT_FALSE(two.NewWork(&s12, 2));
  EXPECT_FALSE(two.Click(false)) << "a click beside the works";
  EXPECT_TRUE(two.Click(true));
  EXPECT_FALSE(two.Click(true)) << "on already";
  EXPECT_TRUE(two.Choose(&s12));
  EXPECT_EQ(two.SelSPC_ID, "S12");
  EXPECT_EQ(two.SelCNT_ID, 1);

  TWorkSelection cancelled;
  cancelled.Click(true);
  cancelled.Cancel();
  EXPECT_EQ(cancelled.ResultCode, 2);
}

TEST_F(WorkSelect, ResourceCaptionsAndIndexes) {
  TReplaceStrings replace(nullptr);
  EXPECT_EQ(ResourceCaption("R1,旋盤1号機,255,0", replace), "R1 (旋盤1号機)");
  EXPECT_EQ(ResourceCaption("R2, ,0,0", replace), "R2");
  const std::vector<std::string> items = {"R1,a,0,0", "R2,b,0,0"};
  EXPECT_EQ(IndexOfResource(items, "R2"), 1);
  EXPECT_EQ(IndexOfResource(items, "R9"), -1);
}

}  // namespace
}  // namespace mirelo::actuals
