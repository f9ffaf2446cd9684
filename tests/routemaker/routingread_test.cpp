// Reading an order line's routing: lots and parts numbered densely, steps
// keeping their numbers, placeholders in every gap, link groups and the
// questions the screen asks of the matrix.
#include <gtest/gtest.h>

#include "routingfixture.h"

namespace mirelo::test {
namespace {

using RoutingRead = RoutingDb;

TEST_F(RoutingRead, TwoLotsWithGapsAndASplitStep) {
  TLinkNode2Manager m(clock);
  ASSERT_TRUE(m.Read(db, "O1", "L1"));
  EXPECT_EQ(Matrix(m), "J-A0 J-B0 J-B2/1 _ J-D0 | J-A1 J-B1 _ _");
  EXPECT_EQ(Broken(m), std::vector<std::string>{});
  EXPECT_EQ(m.StepCount(), 4);
  EXPECT_EQ(m.LotCount(), 2);
  for (auto [lot, step] : {std::pair{0, 2}, {1, 2}, {1, 3}}) {
    const TLinkNode2* p = m.FindNode(lot, step, 0);
    ASSERT_NE(p, nullptr) << lot << "." << step;
    EXPECT_TRUE(p->Placeholder);
    EXPECT_EQ(p->ODR_ID + "/" + p->DRW_ID, "O1/L1");
    EXPECT_EQ(p->SPC_ID, "");
    EXPECT_EQ(p->LNK_ID.size(), 38u);
    EXPECT_FALSE(p->WasRead());
  }

  // The split step: stored parts 0 and 2 read as 0 and 1, keys kept.
  EXPECT_EQ(m.PartCount(0, 1), 2);
  EXPECT_EQ(m.PartCount(1, 1), 1);
  const TLinkNode2* second = m.FindNode(0, 1, 1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->SPC_ID, "J-B2");
  EXPECT_EQ(second->OrgDTL_ID, 2);
  EXPECT_EQ(second->KeyText(), "000000010002");
  EXPECT_EQ(m.FindNode(0, 1, 2), nullptr);

  // The first job with every column as stored.
  const TLinkNode2* first = m.FindNode(0, 0, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->SPC_ID, "J-A0");
  EXPECT_EQ(first->MNF_CT, 6);
  EXPECT_EQ(first->MNF_TM, 30);
  EXPECT_EQ(first->RESGRP_ID, "G1");
  EXPECT_EQ(first->RES_ID, "R1");
  EXPECT_EQ(first->ST_TM.YYYYMMDDHHNN(), "202612140800");
  EXPECT_EQ(first->ED_TM.YYYYMMDDHHNN(), "202612141100");
  EXPECT_EQ(first->DN_FG, 1);
  EXPECT_EQ(first->SC_FG.Value(), 3u);
  EXPECT_EQ(first->ARV_FG, 2);
  EXPECT_EQ(first->MAN_CT, 2);
  EXPECT_EQ(first->ATT_FG, 1);
  EXPECT_EQ(first->ATT_RMK, "注意");
  EXPECT_EQ(first->REMARK, "切断");
  EXPECT_FALSE(first->Modified);

  // Lot 1's first step is linked under lot 0's: one bar, the lots'
  // quantities summed, no head of its own in lot 1.
  EXPECT_EQ(m.FindNode(1, 0, 0), nullptr);
  const TLinkNode2* linked = m.Lots()[1].front();
  EXPECT_EQ(linked->SPC_ID, "J-A1");
  EXPECT_EQ(linked->Head, first);
  EXPECT_EQ(m.LinkQuantity(*linked), 10);
  EXPECT_EQ(m.StepLotCount(0), 1);
  EXPECT_EQ(m.StepLotCount(1), 2);
  EXPECT_EQ(m.StepLotCount(9), 1);

  TLinkNode2Manager::TNodeList heads;
  m.GetChainHeads(heads);
  ASSERT_EQ(heads.size(), 2u);
  EXPECT_EQ(heads[0]->SPC_ID, "J-A0");
  EXPECT_EQ(heads[1]->SPC_ID, "J-A1");

  EXPECT_FALSE(m.CanSave());
}

TEST_F(RoutingRead, ALineWithoutJobsAndAReadThatFails) {
  TLinkNode2Manager m(clock);
  ASSERT_TRUE(m.Read(db, "O1", "L1"));
  ASSERT_TRUE(m.Read(db, "O1", "L2"));
  EXPECT_EQ(m.StepCount(), 0);
  EXPECT_EQ(m.LotCount(), 1);
  EXPECT_TRUE(m.Nodes().empty());
  EXPECT_EQ(m.FindNode(0, 0, 0), nullptr);
  EXPECT_FALSE(m.CanSave());

  // Keys are quoted: a quote in a key reads nothing and harms nothing.
  ASSERT_TRUE(m.Read(db, "O1' OR '1'='1", "L1"));
  EXPECT_TRUE(m.Nodes().empty());

  ASSERT_TRUE(m.Read(db, "O1", "L1"));
  ASSERT_EQ(Exec(db, "ALTER TABLE T_MNFINFO RENAME TO T_GONE"), "");
  std::string error;
  EXPECT_FALSE(m.Read(db, "O1", "L1", &error));
  EXPECT_NE(error.find("T_MNFINFO"), std::string::npos) << error;
  EXPECT_TRUE(m.Nodes().empty());
  EXPECT_EQ(m.StepCount(), 0);
  EXPECT_TRUE(m.Links().empty());
}

}  // namespace
}  // namespace mirelo::test
