// The manager's reading and indexes: Read, registering and chaining nodes,
// and the questions the screen asks of the matrix.
#include "logic/linknode2manager.h"

#include <algorithm>

#include "core/asciicase.h"
#include "core/guid.h"
#include "core/numbertext.h"
#include "core/query.h"
#include "core/readrows.h"
#include "core/sqlhelpers.h"
#include "core/textformat.h"

namespace mirelo::routemaker {

namespace {

// With no rows, MAX yields no number, and HighestStepOf turns a value that does not parse into -1.
constexpr char kSelectMaxStep[] = "SELECT MAX(MNF_ID) AS MNF_ID FROM T_MNFINFO WHERE (ODR_ID = %s) AND (DRW_ID = %s)";
// Read's walk depends on this order: rows grouped by lot, then ascending step, then part.
constexpr char kSelectJobs[] =
    "SELECT ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID,MNF_CT, MNF_TM, RESGRP_ID, RES_ID, ST_TM, ED_TM,"
    "DN_FG, SC_FG, STS_FG,ARV_FG, MAN_CT, ATT_FG, ATT_RMK,REMARK, RLT_FG FROM T_MNFINFO WHERE (ODR_ID=%s) AND "
    "(DRW_ID=%s) ORDER BY ODR_ID,DRW_ID,CNT_ID,MNF_ID,DTL_ID";

bool CompareStepPart(const TLinkNode2* a, const TLinkNode2* b) {
  return a->MNF_ID != b->MNF_ID ? a->MNF_ID < b->MNF_ID : a->DTL_ID < b->DTL_ID;
}

// Chains b into a's lot: after the end of a's chain when it sorts after a,
// between a's Prev and a when before. False for nodes of different lots
// or the same step and part.
bool LinkInOrder(TLinkNode2* a, TLinkNode2* b) {
  // Nodes with an equal step and part are not chained to each other. The later one then starts its
  // own chain, which GetChainHeads reports.
  if (a->ODR_ID != b->ODR_ID || a->DRW_ID != b->DRW_ID || a->CNT_ID != b->CNT_ID) return false;
  if (a->MNF_ID == b->MNF_ID && a->DTL_ID == b->DTL_ID) return false;
  // Relink passes pairs already sorted, so `a` is the end of its chain and `b` follows it.
  if (CompareStepPart(a, b)) {
    TLinkNode2* last = a;
    while (last->Next) last = last->Next;
    last->Next = b;
    b->Prev = last;
    b->Next = nullptr;
  } else {
    b->Prev = a->Prev;
    if (a->Prev) a->Prev->Next = b;
    b->Next = a;
    a->Prev = b;
  }
  return true;
}

int HighestStepOf(TDatabase& database, const std::string& odr, const std::string& drw) {
  TQuery q(&database);
  if (!q.OpenRecordSet(Format(kSelectMaxStep, {odr, drw})) || q.IsEOF()) return -1;
  return TextToIntDef(q.Fetch("MNF_ID"), -1);
}

}  // namespace

// Example: "abc" < "ABD" because C < D, and "ab" < "abc" by length. "lnk" and "LNK" are the same
// key, so they share one group.
bool TLinkNode2Manager::TLinkLess::operator()(std::string_view a, std::string_view b) const {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const char x = AsciiUpper(a[i]), y = AsciiUpper(b[i]);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  }
  return a.size() < b.size();
}

void TLinkNode2Manager::Clear() {
  // The indexes holding raw pointers are emptied before nodes_ and removed_ free the nodes.
  links_.clear();
  steps_.clear();
  lots_.clear();
  nodes_.clear();
  removed_.clear();
}

std::unique_ptr<TLinkNode2> TLinkNode2Manager::NewPlaceholder(const std::string& odrId, const std::string& drwId,
                                                              int lot, int step) const {
  auto node = std::make_unique<TLinkNode2>();
  node->ODR_ID = odrId;
  node->DRW_ID = drwId;
  node->CNT_ID = lot;
  node->MNF_ID = step;
  // A fresh LNK_ID makes the placeholder the only member and head of its own group. It has no
  // SPC_ID until CompletePlaceholder.
  node->LNK_ID = NewGuidText();
  node->Placeholder = true;
  return node;
}

bool TLinkNode2Manager::Read(TDatabase& database, const std::string& odrId, const std::string& drwId,
                             std::string* error) {
  Clear();
  const std::string odr = QuoteSql(odrId), drw = QuoteSql(drwId);
  const int highest = HighestStepOf(database, odr, drw);

  // The lot being walked, the step position within it and the part within
  // that step. Stored lot numbers need not run from 0 (lots from 1, the
  // actual results' unplanned work in lot 0): each new stored number is
  // the next lot.
  int lot = -1, position = 0, part = 0, storedLot = 0;
  auto completeLot = [&] {
    // This fills the steps after the last one the lot reached, up to `highest`. When `highest` is
    // -1 it adds nothing.
    for (int step = position + 1; step <= highest; ++step) AddNode(NewPlaceholder(odrId, drwId, lot, step));
  };
  TQuery q(&database);
  std::string readError;
  const bool read = ReadRows(q, Format(kSelectJobs, {odr, drw}), readError, [&](const TQuery& row) {
    auto node = std::make_unique<TLinkNode2>();
    node->ReadFromQuery(row);
    // Each change of stored CNT_ID opens the next dense lot, so stored lots 1, 1, 3 become 0, 0,
    // 1. The stored parts of a step are renumbered the same way: 0 and 5 become 0 and 1.
    if (lot < 0 || node->CNT_ID != storedLot) {
      if (lot >= 0) completeLot();
      ++lot;
      position = part = 0;
      storedLot = node->CNT_ID;
    } else if (node->MNF_ID != position) {
      ++position;
      part = 0;
    } else if (node->DTL_ID != part) {
      ++part;
    }
    node->CNT_ID = lot;
    node->DTL_ID = part;
    // This fills gaps before the row's step. Example with highest 2 and rows (lot 1, step 0), (lot
    // 1, step 2) and (lot 3, step 1): lot 0 gets a job, a placeholder, then a job; lot 1 gets a
    // placeholder, a job, then a placeholder from completeLot.
    for (; position < node->MNF_ID; ++position) AddNode(NewPlaceholder(odrId, drwId, lot, position));
    AddNode(std::move(node));
  });
  if (!read) {
    // This frees the nodes registered before the read failed.
    Clear();
    if (error) *error = readError;
    return false;
  }
  if (lot >= 0) completeLot();
  // AddNode does not chain nodes, so the lots are linked only here.
  Relink();
  return true;
}

TLinkNode2* TLinkNode2Manager::AddNode(std::unique_ptr<TLinkNode2> owned) {
  TLinkNode2* node = owned.get();
  nodes_.push_back(std::move(owned));
  auto [group, added] = links_.try_emplace(node->LNK_ID);
  group->second.push_back(node);
  // The group's first registered node stays Head for every later member.
  node->Head = group->second.front();
  auto place = [node](std::vector<TNodeList>& lists, int index) {
    // An index outside the lists, including a negative one, gets a new list at the end rather than
    // at that index. Example: with 3 columns, MNF_ID 5 lands in column 3.
    if (index >= 0 && index < static_cast<int>(lists.size()))
      lists[static_cast<size_t>(index)].push_back(node);
    else
      lists.push_back({node});
  };
  place(steps_, node->MNF_ID);
  place(lots_, node->CNT_ID);
  return node;
}

void TLinkNode2Manager::Relink() {
  for (const auto& node : nodes_) node->Prev = node->Next = nullptr;
  for (TNodeList& lot : lots_) {
    // The stable sort keeps registration order among nodes with an equal step and part.
    std::stable_sort(lot.begin(), lot.end(), CompareStepPart);
    for (size_t i = 1; i < lot.size(); ++i) LinkInOrder(lot[i - 1], lot[i]);
  }
}

int TLinkNode2Manager::StepLotCount(int step) const {
  if (step < 0 || step >= StepCount()) return 1;
  int highest = -1;
  // A node counts under its group head's lot. Example: heads with CNT_ID 0 and 2 give 3.
  for (const TLinkNode2* node : steps_[static_cast<size_t>(step)]) highest = std::max(highest, node->Head->CNT_ID);
  return highest + 1 < 1 ? 1 : highest + 1;
}

int TLinkNode2Manager::LotCount() const {
  int count = 1;
  // Starting at 1 makes a manager with no steps report one lot.
  for (int step = 0; step < StepCount(); ++step) count = std::max(count, StepLotCount(step));
  return count;
}

int TLinkNode2Manager::PartCount(int lot, int step) const {
  if (step < 0 || step >= StepCount()) return 1;
  int highest = -1;
  for (const TLinkNode2* node : steps_[static_cast<size_t>(step)])
    if (node->Head->CNT_ID == lot) highest = std::max(highest, node->Head->DTL_ID);
  return highest + 1 < 1 ? 1 : highest + 1;
}

TLinkNode2* TLinkNode2Manager::FindNode(int lot, int step, int part) const {
  if (step < 0 || step >= StepCount()) return nullptr;
  for (TLinkNode2* node : steps_[static_cast<size_t>(step)])
    if (node->CNT_ID == lot && node->DTL_ID == part && node->Head == node) return node;
  return nullptr;
}

int TLinkNode2Manager::LinkQuantity(const TLinkNode2& node) const {
  const auto group = links_.find(node.LNK_ID);
  if (group == links_.end()) return 0;
  int sum = 0;
  // Placeholders add their MNF_CT, which is 0 unless it was set.
  for (const TLinkNode2* member : group->second) sum += member->MNF_CT;
  return sum;
}

void TLinkNode2Manager::GetChainHeads(TNodeList& out) const {
  for (const auto& node : nodes_)
    if (!node->Prev) out.push_back(node.get());
}

}  // namespace mirelo::routemaker
