#include "model/resourcenodemanager.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "model/linknode.h"

namespace mirelo {

TResourceNodeManager::TResourceNodeManager() = default;

TResourceNodeManager::~TResourceNodeManager() = default;

void TResourceNodeManager::Clear() {
  chains_.clear();
  placed_.Clear();
}

TLinkNode* TResourceNodeManager::HeadOf(std::unique_ptr<TLinkNode>& head) {
  if (!head) {
    head = std::make_unique<TLinkNode>();
    head->LNK_ID = kDummyLinkId;
  }
  return head.get();
}

TLinkNode* TResourceNodeManager::ChainOf(const std::string& resId, int dnFg) { return HeadOf(chains_[resId][dnFg]); }

// Notes the job's link group as placed; false when it was placed before. An
// empty LNK_ID is a damaged row's, not a group shared with others.
bool TResourceNodeManager::Place(const TLinkNode* job) {
  return job->LNK_ID.empty() || placed_.Insert(job->LNK_ID, 0).second;
}

bool TResourceNodeManager::Add(TLinkNode* job, bool force) {
  if (job->RES_ID.empty()) return false;
  if (!force && !Place(job)) return false;
  return ChainOf(job->RES_ID, job->DN_FG)->LinkResource(job);
}

void TResourceNodeManager::AddInKeyOrder(const std::vector<TLinkNode*>& jobs) {
  if (!chains_.empty()) {
    for (TLinkNode* job : jobs) Add(job, false);
    return;
  }
  struct Entry {
    TLinkNode* head;
    int64_t start;
    size_t order;  // place in the order of adding
    TLinkNode* job;
  };
  std::vector<Entry> taken;
  taken.reserve(jobs.size());
  // Chains by resource, looked up once per resource rather than per job.
  std::unordered_map<std::string_view, std::map<int, std::unique_ptr<TLinkNode>>*> byResource;
  for (TLinkNode* job : jobs) {
    if (job->RES_ID.empty() || !Place(job)) continue;
    auto& chainsOfResource = byResource[job->RES_ID];
    if (!chainsOfResource) chainsOfResource = &chains_[job->RES_ID];
    taken.push_back({HeadOf((*chainsOfResource)[job->DN_FG]), job->ST_TM.Ms(), taken.size(), job});
  }
  // Walking insertion puts a job in front of every job with an equal or later
  // start, so equal starts end up latest-added first. On a fresh chain no
  // job can meet its own link group: Place lets one job per group through.
  std::sort(taken.begin(), taken.end(), [](const Entry& a, const Entry& b) {
    if (a.head != b.head) return a.head < b.head;
    if (a.start != b.start) return a.start < b.start;
    return a.order > b.order;
  });
  TLinkNode* tail = nullptr;
  for (size_t i = 0; i < taken.size(); ++i) {
    // Chain order is not memory order: ask for the jobs a little ahead.
    if (i + 8 < taken.size()) __builtin_prefetch(taken[i + 8].job, 1);
    if (i == 0 || taken[i].head != taken[i - 1].head) tail = taken[i].head;
    TLinkNode* job = taken[i].job;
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
