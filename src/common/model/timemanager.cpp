// TTimeManager: the chains per resource and frame kind, their day lists and
// the transactions over them.
#include "model/timemanager.h"

#include <algorithm>

namespace mirelo {

// Destroying resources_ frees every chain and frame; trans_ and dayFrames_ only point into them
// and are emptied with them.
void TTimeManager::Clear() {
  trans_.clear();
  dayFrames_.clear();
  resources_.clear();
}

void TTimeManager::RestoreAll() {
  for (auto& [id, resource] : resources_)
    for (auto& [dnfg, chain] : resource.chains) chain->Restore();
}

TTimeNode* TTimeManager::Add(std::string_view RES_ID, int DN_FG, TDateTimeEx start, int length) {
  // Checked before the lookup so a rejected frame creates neither a resource nor a chain, and
  // chain->Add below never puts null into the day list.
  if (!TTimeChain::IsValidFrame(start, length)) return nullptr;
  auto it = resources_.find(RES_ID);
  if (it == resources_.end()) it = resources_.emplace(std::string(RES_ID), Resource()).first;
  // The chain lives on the heap, so the chain_ pointers its frames hold stay valid.
  std::unique_ptr<TTimeChain>& chain = it->second.chains[DN_FG];
  if (!chain) chain = std::make_unique<TTimeChain>(DN_FG);
  TTimeNode* node = chain->Add(start, length);
  it->second.days[start.DayNumber()].push_back(node);
  return node;
}

TTimeNode* TTimeManager::GetChain(std::string_view RES_ID, int DN_FG) const {
  auto it = resources_.find(RES_ID);
  if (it == resources_.end()) return nullptr;
  auto chain = it->second.chains.find(DN_FG);
  return chain == it->second.chains.end() ? nullptr : chain->second->Head();
}

const std::vector<TTimeNode*>& TTimeManager::GetFramesOfDay(std::string_view RES_ID, TDateTimeEx date) {
  dayFrames_.clear();
  auto it = resources_.find(RES_ID);
  if (it != resources_.end()) {
    auto day = it->second.days.find(date.DayNumber());
    // Copied into the member list, so the reference returned stays valid only until the next call.
    if (day != it->second.days.end()) dayFrames_ = day->second;
  }
  return dayFrames_;
}

void TTimeManager::BeginTrans(TTimeNode* head) {
  if (!head) return;
  // Any frame maps to its chain's head, so a chain is opened at most once per transaction; the
  // search is linear in the chains already in it.
  head = head->First();
  if (std::find(trans_.begin(), trans_.end(), head) != trans_.end()) return;
  head->PushChain();
  trans_.push_back(head);
}

void TTimeManager::CommitTrans() {
  // CommitChain drops every level on the chain, also levels opened outside this transaction.
  for (TTimeNode* head : trans_) head->CommitChain();
  trans_.clear();
}

void TTimeManager::RollbackTrans() {
  for (TTimeNode* head : trans_) head->RollbackChain();
  trans_.clear();
}

int TTimeManager::OperatingMinutes(std::string_view RES_ID, int DN_FG, TDateTimeEx from, TDateTimeEx to) const {
  TTimeNode* head = GetChain(RES_ID, DN_FG);
  if (!head) return 0;
  int total = 0;
  // OverlapMinutes adds to total, hence the start at 0.
  head->OverlapMinutes(from, to, total);
  return total;
}

}  // namespace mirelo
