// The texts and clicks of the step matrix on the routing fixture: O1/L1
// has two lots, step 1 of lot 0 split (stored parts 0 and 2), gaps filled with
// placeholders; O3/L4's lot 0 holds the actual results' unplanned work.
#include "core/replacestrings.h"
#include "logic/matrixlayout.h"
#include "routingfixture.h"

namespace mirelo::test {
namespace {

using routemaker::JobAt;
using routemaker::JobText;

class MatrixText : public RoutingDb {};

TEST_F(MatrixText, FourLinesPerJob) {
  TFixedClock clock(TDateTimeEx::FromParts(2026, 12, 14, 9));
  TLinkNode2Manager manager(clock);
  ASSERT_TRUE(manager.Read(db, "O1", "L1"));
  TReplaceStrings replace(nullptr);
  // Linked across both lots: the quantity is the group's, 6 + 4.
  EXPECT_EQ(JobText(manager, *manager.FindNode(0, 0, 0), "%.2f[H]", replace),
            "J-A0\r\nG1 (R1)\r\n0.50[H]×10[個]\r\n切断");
  ASSERT_TRUE(manager.Read(db, "O3", "L4"));
  const TLinkNode2& unplanned = *manager.FindNode(0, 0, 0);
  EXPECT_EQ(JobText(manager, unplanned, "%.2f[H]", replace), "U00\r\n＜未指定＞ (R1)\r\n0.00[H]×1[個]\r\n");
  EXPECT_TRUE(routemaker::IsUnplanned(unplanned));
  EXPECT_FALSE(routemaker::IsUnplanned(*manager.FindNode(1, 0, 0)));
}

TEST_F(MatrixText, ClicksFindThePartUnderThePointer) {
  TLinkNode2Manager manager;
  ASSERT_TRUE(manager.Read(db, "O1", "L1"));
  const int cols = manager.StepCount();
  // Step 1 of lot 0 in a cell from x 144, 145 wide: its parts (stored 0
  // and 2) read as 0 and 1, the second one taking the odd pixel.
  ASSERT_EQ(manager.PartCount(0, 1), 2);
  EXPECT_EQ(JobAt(manager, 0, 1, cols, 144, 145, 144)->SPC_ID, "J-B0");
  EXPECT_EQ(JobAt(manager, 0, 1, cols, 144, 145, 144 + 71)->SPC_ID, "J-B0");
  EXPECT_EQ(JobAt(manager, 0, 1, cols, 144, 145, 144 + 72)->SPC_ID, "J-B2");
  EXPECT_EQ(JobAt(manager, 0, 1, cols, 144, 145, 288)->SPC_ID, "J-B2");
  EXPECT_EQ(JobAt(manager, 0, 1, cols, 144, 145, 289), nullptr) << "past the cell";
  // A placeholder (lot 1, step 3) is chosen and takes its lot's first
  // quantity.
  TLinkNode2* placeholder = JobAt(manager, 1, 3, cols, 432, 144, 440);
  ASSERT_NE(placeholder, nullptr);
  EXPECT_TRUE(placeholder->Placeholder);
  EXPECT_EQ(placeholder->MNF_CT, 4);
  EXPECT_EQ(JobAt(manager, 5, 0, cols, 0, 144, 10), nullptr) << "no such lot";
}

}  // namespace
}  // namespace mirelo::test
