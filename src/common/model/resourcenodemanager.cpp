#include "resourcenodemanager.h"

#include <algorithm>
#include <utility>

#include "linknode.h"

namespace mirelo {

TResourceNodeManager::TResourceNodeManager() = default;

TResourceNodeManager::~TResourceNodeManager() = default;

void TResourceNodeManager::Clear() {
  chains_.clear();
  placed_.clear();
}

TLinkNode* TResourceNodeManager::ChainOf(const std::string& resId, int dnFg) {
  auto& head = chains_[resId][dnFg];
  if (!head) {
    head = std::make_unique<TLinkNode>();
    head->LNK_ID = kDummyLinkId;
  }
  return head.get();
}

bool TResourceNodeManager::Add(TLinkNode* job, bool force) {
  if (job->RES_ID.empty()) return false;
  // An empty LNK_ID is a damaged row's, not a group shared with others.
  if (!force && !job->LNK_ID.empty() && !placed_.insert(job->LNK_ID).second) return false;
  return ChainOf(job->RES_ID, job->DN_FG)->LinkResource(job);
}

void TResourceNodeManager::AddInKeyOrder(const std::vector<TLinkNode*>& jobs) {
  if (!chains_.empty()) {
    for (TLinkNode* job : jobs) Add(job, false);
    return;
  }
  // Jobs that pass the filters of Add, each with its place in the order of adding.
  std::vector<std::pair<TLinkNode*, size_t>> taken;
  taken.reserve(jobs.size());
  for (TLinkNode* job : jobs) {
    if (job->RES_ID.empty()) continue;
    if (!job->LNK_ID.empty() && !placed_.insert(job->LNK_ID).second) continue;
    taken.emplace_back(job, taken.size());
  }
  // Walking insertion puts a job in front of every job with an equal or later
  // start, so equal starts end up latest-added first. On a fresh chain no
  // job can meet its own link group: placed_ lets one job per group through.
  std::sort(taken.begin(), taken.end(), [](const auto& a, const auto& b) {
    if (a.first->RES_ID != b.first->RES_ID) return a.first->RES_ID < b.first->RES_ID;
    if (a.first->DN_FG != b.first->DN_FG) return a.first->DN_FG < b.first->DN_FG;
    if (a.first->ST_TM.Ms() != b.first->ST_TM.Ms()) return a.first->ST_TM.Ms() < b.first->ST_TM.Ms();
    return a.second > b.second;
  });
  TLinkNode* tail = nullptr;
  for (size_t i = 0; i < taken.size(); ++i) {
    TLinkNode* job = taken[i].first;
    if (i == 0 || job->RES_ID != taken[i - 1].first->RES_ID || job->DN_FG != taken[i - 1].first->DN_FG)
      tail = ChainOf(job->RES_ID, job->DN_FG);
    job->ResPrev = tail;
    job->ResNext = nullptr;
    tail->ResNext = job;
    tail = job;
  }
}

TLinkNode* TResourceNodeManager::GetChain(std::string_view resId, int dnFg) const {
  auto res = chains_.find(resId);
  if (res == chains_.end()) return nullptr;
  auto head = res->second.find(dnFg);
  return head == res->second.end() ? nullptr : head->second.get();
}

TLinkNode* TResourceNodeManager::FindAt(std::string_view resId, int dnFg, TDateTimeEx t) const {
  TLinkNode* head = GetChain(resId, dnFg);
  // The dummy head is no job: the search begins behind it.
  return head && head->ResNext ? head->ResNext->FindAt(t) : nullptr;
}

}  // namespace mirelo
