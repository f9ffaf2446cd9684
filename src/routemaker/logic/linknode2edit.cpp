// The manager's step edits (add, change, move, delete) and the rules that
// allow or refuse them.
#include "logic/linknode2manager.h"

#include <algorithm>

#include "core/guid.h"
#include "model/jobidgenerator.h"

namespace mirelo::routemaker {

namespace {

bool IsBlank(const std::string& text) {
  // Empty text counts as blank, and so does text made only of spaces or control characters.
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

// The quantity of a lot: its first job's. A placeholder has none, so it is
// skipped; a lot of placeholders only keeps `fallback`.
int LotQuantity(const TLinkNode2Manager::TNodeList& lot, int fallback) {
  // Lot lists are in the order Relink sorted them, by step and then part, so the quantity is taken
  // from the earliest real job.
  for (const TLinkNode2* node : lot)
    if (!node->Placeholder) return node->MNF_CT;
  return fallback;
}

}  // namespace

bool TLinkNode2Manager::AddStep(TDatabase& database, std::unique_ptr<TLinkNode2> templ, std::string& error) {
  // At least one number is drawn even with no lots, because ids.ids[0] is read below.
  const size_t lots = std::max<size_t>(lots_.size(), 1);
  // One draw for every lot: a step must not be added with some of its jobs
  // numberless (the key actual results and resource deletion use).
  TJobIDsResult ids = TJobIDGenerator(clock_).GetIDs(database, static_cast<int>(lots));
  if (!ids.Ok()) {
    error = ids.error;
    return false;
  }
  // These values are only used when the template itself is registered (fewer than two lots).
  // Otherwise `templ` serves as the copies' source and is freed on return.
  templ->SPC_ID = ids.ids[0];
  templ->LNK_ID = NewGuidText();
  // The new step gets the next index, and the empty column pushed next sits at that index, so
  // AddNode's `place` fills it instead of appending another.
  templ->MNF_ID = StepCount();
  steps_.emplace_back();
  if (lots_.size() < 2) {
    AddNode(std::move(templ));
  } else {
    for (size_t i = 0; i < lots; ++i) {
      auto copy = std::make_unique<TLinkNode2>();
      copy->Assign(*templ);
      copy->Modified = true;
      // Example with three lots: the copies get CNT_ID 0, 1 and 2 and SPC_ID ids[0], ids[1] and
      // ids[2]. Each also gets its own LNK_ID, so the copies are not linked to one another.
      copy->CNT_ID = static_cast<int>(i);
      copy->MNF_CT = LotQuantity(lots_[i], templ->MNF_CT);
      copy->LNK_ID = NewGuidText();
      copy->SPC_ID = ids.ids[i];
      AddNode(std::move(copy));
    }
  }
  // Relink chains the new nodes into their lots, since AddNode does not set Prev or Next.
  RenumberSteps();
  RenumberLots();
  Relink();
  return true;
}

bool TLinkNode2Manager::CompletePlaceholder(TDatabase& database, TLinkNode2& node, std::string& error) {
  if (!node.Placeholder) return true;
  const TJobIDResult id = TJobIDGenerator(clock_).GetID(database);
  if (!id.Ok()) {
    error = id.error;
    return false;
  }
  node.SPC_ID = id.id;
  node.Placeholder = false;
  node.Modified = true;
  return true;
}

void TLinkNode2Manager::ModifyStep(TLinkNode2& node) {
  // Group members in other step columns take MNF_TM, RESGRP_ID and REMARK as well. Only RESGRP_ID
  // spreads across the step column.
  const auto group = links_.find(node.LNK_ID);
  if (group != links_.end()) {
    for (TLinkNode2* other : group->second) {
      if (other == &node) continue;
      other->MNF_TM = node.MNF_TM;
      other->RESGRP_ID = node.RESGRP_ID;
      other->REMARK = node.REMARK;
      other->Modified = true;
    }
  }
  // With an out-of-range step, the link group has already been updated but the column is skipped.
  if (node.MNF_ID < 0 || node.MNF_ID >= StepCount()) return;
  for (TLinkNode2* other : steps_[static_cast<size_t>(node.MNF_ID)]) {
    if (other == &node) continue;
    other->RESGRP_ID = node.RESGRP_ID;
    other->Modified = true;
  }
}

void TLinkNode2Manager::MoveStep(int from, int to, TLinkNode2* selected) {
  const int count = StepCount();
  if (from < 0 || to < 0 || from >= count || to >= count || from == to) return;
  // The nodes of the moved column are renumbered by RenumberSteps, but only `selected` is marked
  // Modified.
  if (selected) selected->Modified = true;
  // Erasing first and then inserting into the shortened list yields the final order. Example: A B
  // C D with from 0 and to 2 gives B C A D.
  TNodeList column = std::move(steps_[static_cast<size_t>(from)]);
  steps_.erase(steps_.begin() + from);
  steps_.insert(steps_.begin() + to, std::move(column));
  RenumberSteps();
  RenumberLots();
  Relink();
}

void TLinkNode2Manager::RemoveNode(TLinkNode2* node) {
  const auto group = links_.find(node->LNK_ID);
  if (group != links_.end()) {
    TNodeList& members = group->second;
    // Heads that pointed at the removed node move to the group's new first member. An empty group
    // is left for Pack to drop.
    members.erase(std::remove(members.begin(), members.end(), node), members.end());
    for (TLinkNode2* member : members)
      if (member->Head == node) member->Head = members.front();
  }
  // The lists the node leaves may end up empty. DeleteStep's Pack drops them.
  for (std::vector<TNodeList>* lists : {&lots_, &steps_})
    for (TNodeList& list : *lists) list.erase(std::remove(list.begin(), list.end(), node), list.end());
  const auto owned = std::find_if(nodes_.begin(), nodes_.end(), [node](const auto& p) { return p.get() == node; });
  if (owned == nodes_.end()) return;
  node->Prev = node->Next = nullptr;
  // The node moves to removed_, which keeps its pointer valid for the rewrite's status check of
  // removed steps. Its neighbours are rechained by the caller's Relink.
  removed_.push_back(std::move(*owned));
  nodes_.erase(owned);
}

void TLinkNode2Manager::DeleteStep(int step) {
  if (step < 0 || step >= StepCount()) return;
  // The column is copied because RemoveNode erases from steps_[step] while it is being walked.
  const TNodeList column = steps_[static_cast<size_t>(step)];
  for (TLinkNode2* node : column) RemoveNode(node);
  steps_.erase(steps_.begin() + step);
  Pack();
  RenumberSteps();
  RenumberLots();
  Relink();
}

void TLinkNode2Manager::Pack() {
  std::erase_if(links_, [](const auto& group) { return group.second.empty(); });
  // Dropping an empty lot shifts the later lots down, and RenumberLots then renumbers them.
  // Example: lots 0, 1 and 2 where lot 1 emptied become lots 0 and 1, and the old lot 2 gets
  // CNT_ID 1.
  std::erase_if(lots_, [](const TNodeList& lot) { return lot.empty(); });
  std::erase_if(steps_, [](const TNodeList& column) { return column.empty(); });
}

void TLinkNode2Manager::RenumberSteps() {
  for (size_t i = 0; i < steps_.size(); ++i)
    for (TLinkNode2* node : steps_[i]) node->MNF_ID = static_cast<int>(i);
}

void TLinkNode2Manager::RenumberLots() {
  for (size_t i = 0; i < lots_.size(); ++i)
    for (TLinkNode2* node : lots_[i]) node->CNT_ID = static_cast<int>(i);
}

bool TLinkNode2Manager::IsStepMovable(const TLinkNode2& node) const {
  if (node.MNF_ID < 0 || node.MNF_ID >= StepCount()) return false;
  const TNodeList& column = steps_[static_cast<size_t>(node.MNF_ID)];
  // An empty column counts as movable.
  return std::none_of(column.begin(), column.end(), [](const TLinkNode2* n) { return n->RLT_FG != 0; });
}

bool TLinkNode2Manager::CanMoveStep(const TLinkNode2& node, bool toPrevious) const {
  // FindNode finds only group heads, and an out-of-range step finds nothing. So the first step
  // asked about moving to the previous one gets true.
  const TLinkNode2* neighbour = FindNode(node.CNT_ID, node.MNF_ID + (toPrevious ? -1 : 1), node.DTL_ID);
  return !neighbour || IsStepMovable(*neighbour);
}

bool TLinkNode2Manager::IsStepStarted(int step) const {
  if (step < 0 || step >= StepCount()) return false;
  const TNodeList& column = steps_[static_cast<size_t>(step)];
  // Negative STS_FG values do not count as started.
  return std::any_of(column.begin(), column.end(), [](const TLinkNode2* n) { return n->STS_FG > 0; });
}

bool TLinkNode2Manager::CanDeleteStep(int step) const { return !IsStepStarted(step); }

bool TLinkNode2Manager::CanSave() const {
  // With every node deleted, this is false even though removed_ is not empty.
  if (nodes_.empty()) return false;
  bool changed = !removed_.empty();
  for (const auto& node : nodes_) {
    if (node->Placeholder) continue;
    // One blank resource group refuses the save even when nothing changed.
    if (IsBlank(node->RESGRP_ID)) return false;
    changed = changed || node->Modified;
  }
  return changed;
}

}  // namespace mirelo::routemaker
