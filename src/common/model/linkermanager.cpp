#include "linkermanager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "linknode.h"
#include "linknodelist.h"

namespace mirelo {

namespace {

// Sums are taken in 64 bits and brought back into the int the callers work
// in, so that absurd quantities saturate instead of wrapping.
int Saturated(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

int64_t MinutesOf(const TLinkNode* job) { return int64_t(job->MNF_TM) * job->MNF_CT; }

}  // namespace

void TLinkerManager::Clear() {
  groups_.clear();
  loners_.clear();
}

void TLinkerManager::Add(TLinkNode* job) {
  if (job->STS_FG > STS_IN_PROGRESS) return;
  if (job->LNK_ID.empty())
    loners_.insert(job);
  else
    groups_[job->LNK_ID].push_back(job);
}

void TLinkerManager::Remove(TLinkNode* job) {
  if (job->LNK_ID.empty()) {
    loners_.erase(job);
    return;
  }
  auto it = groups_.find(job->LNK_ID);
  if (it == groups_.end()) return;
  auto& members = it->second;
  auto pos = std::find(members.begin(), members.end(), job);
  if (pos != members.end()) members.erase(pos);
  if (members.empty()) groups_.erase(it);
}

std::span<TLinkNode* const> TLinkerManager::Group(TLinkNode* job) const {
  if (job->LNK_ID.empty()) {
    auto it = loners_.find(job);
    return it == loners_.end() ? std::span<TLinkNode* const>() : std::span<TLinkNode* const>(&*it, 1);
  }
  auto it = groups_.find(job->LNK_ID);
  return it == groups_.end() ? std::span<TLinkNode* const>() : std::span<TLinkNode* const>(it->second);
}

void TLinkerManager::Propagate(TLinkNode* job) const {
  for (TLinkNode* other : Group(job)) {
    if (other == job) continue;
    other->PassFlags = job->PassFlags;
    other->RES_ID = job->RES_ID;
    other->ST_TM = job->ST_TM;
    other->ED_TM = job->ED_TM;
    other->STS_FG = job->STS_FG;
    other->SC_FG = job->SC_FG;
    other->DN_FG = job->DN_FG;
    other->BackST_TM = job->BackST_TM;
    other->BackED_TM = job->BackED_TM;
    other->BackRES_ID = job->BackRES_ID;
  }
}

int TLinkerManager::RequiredMinutes(TLinkNode* job, double factor) const {
  double sum = 0;
  for (TLinkNode* member : Group(job)) sum += static_cast<double>(MinutesOf(member));
  return Saturated(std::trunc(sum * factor));
}

int TLinkerManager::TotalMinutes(TLinkNode* job) const {
  int64_t sum = 0;
  for (TLinkNode* member : Group(job)) sum += MinutesOf(member);
  return Saturated(static_cast<double>(sum));
}

int TLinkerManager::TotalCount(TLinkNode* job) const {
  int64_t sum = 0;
  for (TLinkNode* member : Group(job)) sum += member->MNF_CT;
  return Saturated(static_cast<double>(sum));
}

int TLinkerManager::Collect(TLinkNode* job, TLinkNodeList& list) const {
  for (TLinkNode* member : Group(job)) list.AddUnique(member);
  return static_cast<int>(list.Count());
}

}  // namespace mirelo
