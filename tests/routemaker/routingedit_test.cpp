// The step edits in memory and the rules that allow them: a new step in
// every lot with its numbers drawn at once, changes spread over a link
// group and a column, moves, deletions and what the screen may save.
#include <gtest/gtest.h>

#include <memory>

#include "routingfixture.h"

namespace mirelo::test {
namespace {

using RoutingEdit = RoutingDb;

std::unique_ptr<TLinkNode2> Template(const std::string& drw, int quantity) {
  auto t = std::make_unique<TLinkNode2>();
  t->ODR_ID = "O1";
  t->DRW_ID = drw;
  t->MNF_ID = -1;
  t->MNF_CT = quantity;
  t->MNF_TM = 25;
  t->RESGRP_ID = "G7";
  t->REMARK = "梱包";
  t->Modified = true;
  return t;
}

bool IsGuidText(const std::string& s) {
  if (s.size() != 38 || s.front() != '{' || s.back() != '}') return false;
  for (size_t i = 1; i < 37; ++i) {
    const char c = s[i];
    if (i == 9 || i == 14 || i == 19 || i == 24) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
      return false;
    }
  }
  return true;
}

std::string Seed(TDatabase& db) {
  return Value(db, "SELECT REC_CT||'-'||REMARK AS V FROM M_SYSTEM WHERE SYS_ID = 'MRL_NUMBER_SEED'");
}

TEST_F(RoutingEdit, ANewStepInEveryLotWithItsNumbersDrawnAtOnce) {
  TLinkNode2Manager m(clock);
  ASSERT_TRUE(m.Read(db, "O1", "L1"));
  ASSERT_EQ(Seed(db), "26-AAAC");
  std::string error;
  ASSERT_TRUE(m.AddStep(db, Template("L1", 99), error)) << error;
  EXPECT_EQ(Seed(db), "26-AAAE");
  EXPECT_EQ(Matrix(m), "J-A0 J-B0 J-B2/1 _ J-D0 26-AAAD | J-A1 J-B1 _ _ 26-AAAE");
  EXPECT_EQ(Broken(m), std::vector<std::string>{});
  EXPECT_EQ(m.StepCount(), 5);

  const TLinkNode2* a = m.FindNode(0, 4, 0);
  const TLinkNode2* b = m.FindNode(1, 4, 0);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->MNF_CT, 6);  // each lot's quantity, not the template's
  EXPECT_EQ(b->MNF_CT, 4);
  for (const TLinkNode2* n : {a, b}) {
    EXPECT_TRUE(IsGuidText(n->LNK_ID)) << n->LNK_ID;
    EXPECT_EQ(n->Head, n);
    EXPECT_EQ(n->MNF_TM, 25);
    EXPECT_EQ(n->RESGRP_ID, "G7");
    EXPECT_EQ(n->REMARK, "梱包");
    EXPECT_TRUE(n->Modified);
    EXPECT_FALSE(n->WasRead());
  }
  EXPECT_NE(a->LNK_ID, b->LNK_ID);
  EXPECT_TRUE(m.CanSave());

  // One lot: the template itself, with the quantity the screen gave it.
  ASSERT_TRUE(m.Read(db, "O1", "L2"));
  auto own = Template("L2", 5);
  const TLinkNode2* given = own.get();
  ASSERT_TRUE(m.AddStep(db, std::move(own), error)) << error;
  EXPECT_EQ(m.FindNode(0, 0, 0), given);
  EXPECT_EQ(given->SPC_ID, "26-AAAF");
  EXPECT_EQ(given->MNF_CT, 5);
  EXPECT_EQ(Broken(m), std::vector<std::string>{});
}

TEST_F(RoutingEdit, AFailedDrawAddsNothing) {
  TLinkNode2Manager m(clock);
  ASSERT_TRUE(m.Read(db, "O1", "L1"));
  ASSERT_EQ(Exec(db, "CREATE TRIGGER SEED_LOCK BEFORE UPDATE ON M_SYSTEM BEGIN SELECT RAISE(ABORT, 'seed locked'); "
                     "END;"),
            "");
  const std::vector<std::string> before = Dump();
  const std::string matrix = Matrix(m);
  std::string error;
  EXPECT_FALSE(m.AddStep(db, Template("L1", 99), error));
  EXPECT_EQ(error.rfind("作業番号を採番できません。", 0), 0u) << error;
  EXPECT_NE(error.find("seed locked"), std::string::npos) << error;
  EXPECT_EQ(Matrix(m), matrix);
  EXPECT_EQ(m.StepCount(), 4);
  EXPECT_EQ(Broken(m), std::vector<std::string>{});
  EXPECT_FALSE(m.CanSave());

  // Filling a placeholder draws its number the same way.
  TLinkNode2* gap = m.FindNode(0, 2, 0);
  ASSERT_NE(gap, nullptr);
  error.clear();
  EXPECT_FALSE(m.CompletePlaceholder(db, *gap, error));
  EXPECT_NE(error.find("seed locked"), std::string::npos) << error;
  EXPECT_TRUE(gap->Placeholder);
  EXPECT_EQ(gap->SPC_ID, "");
  EXPECT_EQ(Dump(), before);

  ASSERT_EQ(Exec(db, "DROP TRIGGER SEED_LOCK"), "");
  ASSERT_TRUE(m.CompletePlaceholder(db, *gap, error)) << error;
  EXPECT_FALSE(gap->Placeholder);
  EXPECT_EQ(gap->SPC_ID, "26-AAAD");
  EXPECT_TRUE(gap->Modified);
}

// A snapshot of where every node stands and whether it is marked.
std::string Places(const TLinkNode2Manager& m) {
  std::string out;
  for (const auto& n : m.Nodes())
    out += (n->Placeholder ? std::string("_") : n->SPC_ID) + "@" + std::to_string(n->CNT_ID) + "." +
           std::to_string(n->MNF_ID) + "." + std::to_string(n->DTL_ID) + (n->Modified ? "*" : "") + " ";
  return out;
}

TEST_F(RoutingEdit, MovesOutsideTheStepsChangeAndMarkNothing) {
  TLinkNode2Manager m(clock);
  ASSERT_TRUE(m.Read(db, "O1", "L1"));
  TLinkNode2* first = m.FindNode(0, 0, 0);
  const std::string before = Places(m);
  for (auto [from, to] : {std::pair{0, 0}, {3, 4}, {-1, 0}, {0, -1}, {4, 3}}) {
    m.MoveStep(from, to, first);
    EXPECT_EQ(Places(m), before) << from << " -> " << to;
  }
  // No step before the first: the move is allowed and does nothing.
  EXPECT_TRUE(m.CanMoveStep(*first, true));
  m.MoveStep(0, -1, first);
  EXPECT_EQ(Places(m), before);
  EXPECT_FALSE(m.CanSave());

  // A real move takes the column across every lot and marks the selection.
  TLinkNode2* split = m.FindNode(0, 1, 0);
  m.MoveStep(1, 0, split);
  EXPECT_EQ(Matrix(m), "J-B0 J-B2/1 J-A0 _ J-D0 | J-B1 J-A1 _ _");
  EXPECT_EQ(Broken(m), std::vector<std::string>{});
  EXPECT_TRUE(split->Modified);
  EXPECT_FALSE(first->Modified);
  EXPECT_TRUE(m.CanSave());
}

TEST_F(RoutingEdit, ChangesSpreadOverTheGroupAndTheColumn) {
  TLinkNode2Manager m(clock);
  ASSERT_TRUE(m.Read(db, "O1", "L1"));
  TLinkNode2* head = m.FindNode(0, 0, 0);
  head->MNF_TM = 45;
  head->RESGRP_ID = "G9";
  head->REMARK = "変更";
  head->Modified = true;
  m.ModifyStep(*head);
  const TLinkNode2* linked = m.Lots()[1].front();
  EXPECT_EQ(linked->MNF_TM, 45);
  EXPECT_EQ(linked->RESGRP_ID, "G9");
  EXPECT_EQ(linked->REMARK, "変更");
  EXPECT_TRUE(linked->Modified);

  // Only the group shares time and remark; the whole column its group.
  TLinkNode2* part = m.FindNode(0, 1, 0);
  part->MNF_TM = 50;
  part->RESGRP_ID = "G8";
  part->Modified = true;
  m.ModifyStep(*part);
  const TLinkNode2* other = m.FindNode(0, 1, 1);
  EXPECT_EQ(other->RESGRP_ID, "G8");
  EXPECT_EQ(other->MNF_TM, 20);
  EXPECT_TRUE(other->Modified);
  EXPECT_EQ(m.FindNode(1, 1, 0)->RESGRP_ID, "G8");
  EXPECT_FALSE(m.FindNode(0, 3, 0)->Modified);
  EXPECT_TRUE(m.CanSave());

  // A job without a group blocks the save; a placeholder does not.
  m.FindNode(0, 3, 0)->RESGRP_ID = "  ";
  EXPECT_FALSE(m.CanSave());
  m.FindNode(0, 3, 0)->RESGRP_ID = "G3";
  m.FindNode(0, 2, 0)->Modified = true;
  EXPECT_TRUE(m.CanSave());
}

TEST_F(RoutingEdit, DeletionsAndTheRulesThatAllowThem) {
  TLinkNode2Manager m(clock);
  ASSERT_TRUE(m.Read(db, "O1", "L1"));
  // A started job keeps its column; a flagged job keeps it in place.
  m.FindNode(0, 3, 0)->STS_FG = 1;
  EXPECT_FALSE(m.CanDeleteStep(3));
  EXPECT_TRUE(m.IsStepStarted(3));
  EXPECT_TRUE(m.CanDeleteStep(2));
  EXPECT_FALSE(m.IsStepStarted(7));
  m.FindNode(0, 3, 0)->STS_FG = 0;
  m.FindNode(0, 1, 1)->RLT_FG = 2;
  EXPECT_FALSE(m.IsStepMovable(*m.FindNode(0, 1, 0)));
  EXPECT_FALSE(m.CanMoveStep(*m.FindNode(0, 0, 0), false));
  EXPECT_TRUE(m.CanMoveStep(*m.FindNode(0, 0, 0), true));
  EXPECT_TRUE(m.IsStepMovable(*m.FindNode(0, 0, 0)));
  m.FindNode(0, 1, 1)->RLT_FG = 0;

  // Deleting the linked first step: both lots lose it, the rest moves up.
  m.DeleteStep(0);
  EXPECT_EQ(Matrix(m), "J-B0 J-B2/1 _ J-D0 | J-B1 _ _");
  EXPECT_EQ(Broken(m), std::vector<std::string>{});
  EXPECT_EQ(m.Removed().size(), 2u);
  EXPECT_EQ(m.Links().count("LA"), 0u);
  EXPECT_TRUE(m.CanSave());
  m.DeleteStep(9);
  EXPECT_EQ(m.StepCount(), 3);

  // Deleting every step: nothing is left to save.
  while (m.StepCount() > 0) m.DeleteStep(0);
  EXPECT_TRUE(m.Nodes().empty());
  EXPECT_TRUE(m.Lots().empty());
  EXPECT_EQ(m.LotCount(), 1);
  EXPECT_FALSE(m.CanSave());
}

TEST_F(RoutingEdit, RemovingAGroupsHeadHandsTheGroupToItsNextMember) {
  TLinkNode2Manager m(clock);
  ASSERT_TRUE(m.Read(db, "O1", "L1"));
  // A second part of lot 1's last step, linked under lot 0's first step;
  // the data file compares link ids without regard to case, so does the
  // manager.
  auto extra = std::make_unique<TLinkNode2>();
  extra->ODR_ID = "O1";
  extra->DRW_ID = "L1";
  extra->CNT_ID = 1;
  extra->MNF_ID = 3;
  extra->DTL_ID = 1;
  extra->MNF_CT = 3;
  extra->LNK_ID = "la";
  extra->RESGRP_ID = "G3";
  TLinkNode2* added = m.AddNode(std::move(extra));
  m.Relink();
  EXPECT_EQ(Broken(m), std::vector<std::string>{});
  EXPECT_EQ(added->Head, m.FindNode(0, 0, 0));
  EXPECT_EQ(m.LinkQuantity(*added), 13);

  m.DeleteStep(0);
  EXPECT_EQ(Broken(m), std::vector<std::string>{});
  EXPECT_EQ(added->Head, added);
  EXPECT_EQ(m.FindNode(1, 2, 1), added);
  EXPECT_EQ(m.LinkQuantity(*added), 3);
}

}  // namespace
}  // namespace mirelo::test
