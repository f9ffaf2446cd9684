/*
 * Owns the jobs in a map by job key, with every index derived from that map. Rebuild unlinks all
 * chains and empties the indexes, then feeds the jobs in key order. Active jobs (STS_FG below 2)
 * go to the active sequences, link groups, duplicates and resource chains, and every job goes to
 * the full sequences and order lines. BuildLanes then turns the resource chains into Accum's
 * lanes. Remove and Rekey act only when the object stored under the job's current key is that very
 * job.
 */
#include "model/linknodemanager.h"

#include <charconv>
#include <utility>

#include "core/commatext.h"
#include "core/textformat.h"

namespace mirelo {

TLinkNodeManager::TLinkNodeManager() = default;

TLinkNodeManager::~TLinkNodeManager() { DeleteAll(); }

namespace {

// ",%.4d" of n: the sign, then at least four digits.
void AppendKeyNumber(std::string& out, int n) {
  char digits[16];
  // Negating in unsigned arithmetic gives the magnitude even for INT_MIN, which has no positive
  // int.
  const unsigned magnitude = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
  const size_t count = static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);
  out += ',';
  if (n < 0) out += '-';
  // Pads to four digits: 42 gives ",0042" and -5 gives ",-0005". 12345 stays ",12345", so from
  // 10000 on the byte order of keys is no longer numeric.
  if (count < 4) out.append(4 - count, '0');
  out.append(digits, count);
}

}  // namespace

// Written item by item: every load and undo step makes one key a job, and the
// list of formatted copies cost more than the texts themselves.
std::string TLinkNodeManager::MakeKey(const TLinkNode& job) {
  std::string key;
  key.reserve(job.ODR_ID.size() + job.DRW_ID.size() + 24);
  AppendCommaItem(key, job.ODR_ID);
  key += ',';
  AppendCommaItem(key, job.DRW_ID);
  AppendKeyNumber(key, job.CNT_ID);
  AppendKeyNumber(key, job.MNF_ID);
  AppendKeyNumber(key, job.DTL_ID);
  return key;
}

bool TLinkNodeManager::Add(std::unique_ptr<TLinkNode>& job) {
  if (!job) return false;
  // Loads come in key order: the end as the hint makes each insert constant
  // time then, and costs one comparison more otherwise.
  const size_t before = jobs_.size();
  // When the key is taken already, nothing is inserted and the size stays the same, so `job` keeps
  // its object.
  auto it = jobs_.try_emplace(jobs_.end(), MakeKey(*job));
  if (jobs_.size() == before) return false;
  it->second = std::move(job);
  return true;
}

std::unique_ptr<TLinkNode> TLinkNodeManager::Remove(TLinkNode* job) {
  if (!job) return nullptr;
  auto it = jobs_.find(MakeKey(*job));
  // Comparing pointers leaves alone a different job that sits under this job's key.
  if (it == jobs_.end() || it->second.get() != job) return nullptr;
  std::unique_ptr<TLinkNode> out = std::move(it->second);
  jobs_.erase(it);
  return out;
}

bool TLinkNodeManager::Rekey(TLinkNode* job, int cntId, int mnfId, int dtlId) {
  if (!job) return false;
  auto old = jobs_.find(MakeKey(*job));
  if (old == jobs_.end() || old->second.get() != job) return false;
  // The old numbers are kept so that a refusal can put the job back under its old key.
  const int oldCnt = job->CNT_ID, oldMnf = job->MNF_ID, oldDtl = job->DTL_ID;
  job->CNT_ID = cntId;
  job->MNF_ID = mnfId;
  job->DTL_ID = dtlId;
  std::string key = MakeKey(*job);
  // Equal keys mean equal numbers, so the entry stays where it is.
  if (key == old->first) return true;
  if (jobs_.count(key) != 0) {
    job->CNT_ID = oldCnt;
    job->MNF_ID = oldMnf;
    job->DTL_ID = oldDtl;
    return false;
  }
  // Extracting the map node moves the owned job with it: only the key changes, and no unique_ptr
  // is released.
  auto node = jobs_.extract(old);
  node.key() = std::move(key);
  jobs_.insert(std::move(node));
  return true;
}

TLinkNode* TLinkNodeManager::FindBySpcId(std::string_view spcId) const {
  for (const auto& [key, job] : jobs_)
    if (job->SPC_ID == spcId) return job.get();
  return nullptr;
}

void TLinkNodeManager::UnlinkAll() {
  for (const auto& [key, job] : jobs_) {
    job->UnlinkSequence();
    job->UnlinkResource();
  }
}

void TLinkNodeManager::ClearIndexes() {
  ActiveSequences.Clear();
  FullSequences.Clear();
  Linker.Clear();
  ResourceNodes.Clear();
  Accum.Clear();
  Orders.Clear();
  Duplicates.Clear();
}

void TLinkNodeManager::Rebuild() {
  UnlinkAll();
  ClearIndexes();

  std::vector<TLinkNode*> active;
  active.reserve(jobs_.size());
  for (const auto& [key, owned] : jobs_) {
    TLinkNode* job = owned.get();
    // Finished jobs enter only the full sequences and order lines, never the chains or link
    // groups.
    if (job->STS_FG < STS_FINISHED) {
      ActiveSequences.AddActive(job);
      Linker.Add(job);
      Duplicates.Add(job);
      active.push_back(job);
    }
    FullSequences.AddFull(job);
    Orders.Add(job);
  }
  // All resource chains are filled at once from the active jobs, which are still in key order.
  ResourceNodes.AddInKeyOrder(active);
  BuildLanes();
}

void TLinkNodeManager::SetLaneResources(std::vector<std::string> resourcesInDisplayOrder) {
  laneResources_ = std::move(resourcesInDisplayOrder);
}

void TLinkNodeManager::BuildLanes() {
  Accum.Clear();
  std::vector<TLinkNode*> heads;
  for (const std::string& resId : laneResources_) {
    for (int dnFg : {0, 1}) {
      if (TLinkNode* head = ResourceNodes.GetChain(resId, dnFg)) heads.push_back(head);
    }
  }
  // The jobs of a chain lie scattered in memory, and following one chain at
  // a time waits for each job in turn; following all chains side by side
  // lets those waits overlap. The lanes are then laid out chain by chain.
  laneChains_.resize(heads.size());
  // `walking` holds the chains not yet at their end. Each round moves every one of them one job on
  // and compacts the list in place through `kept`. The first step leaves each dummy head behind.
  std::vector<size_t> walking;
  for (size_t i = 0; i < heads.size(); ++i) {
    laneChains_[i].clear();
    walking.push_back(i);
  }
  std::vector<TLinkNode*> at = heads;
  while (!walking.empty()) {
    size_t kept = 0;
    for (size_t i : walking) {
      at[i] = at[i]->ResNext;
      if (!at[i]) continue;
      laneChains_[i].push_back(at[i]);
      walking[kept++] = i;
    }
    walking.resize(kept);
  }
  for (size_t i = 0; i < heads.size(); ++i) {
    const std::vector<TLinkNode*>& chain = laneChains_[i];
    for (size_t k = 0; k < chain.size(); ++k) {
      // Fetches the job eight places ahead while Accum.Add works on this one.
      if (k + 8 < chain.size()) __builtin_prefetch(chain[k + 8]);
      Accum.Add(chain[k]);
    }
  }
}

void TLinkNodeManager::DeleteAll() {
  // The indexes are emptied before the jobs they point at are freed.
  ClearIndexes();
  jobs_.clear();
}

void TLinkNodeManager::ResetPasses() {
  for (const auto& [key, job] : jobs_) {
    job->PassFlags.ClearAll();
    job->BackST_TM = TDateTimeEx();
    job->BackED_TM = TDateTimeEx();
    job->BackRES_ID.clear();
  }
}

void TLinkNodeManager::CollectLinkedLots(TLinkNode* job, TLinkNodeList& list) const {
  if (!job) return;
  TLinkNode* head = job->SequenceHead();
  list.AddUnique(head);
  TLinkNodeList linked;
  for (TLinkNode* j = head; j; j = j->Next) {
    // `linked` grows across the whole lot, so only the entries appended by this call are mapped to
    // their lot's first job.
    size_t seen = linked.Count();
    Linker.Collect(j, linked);
    for (size_t i = seen; i < linked.Count(); ++i) list.AddUnique(linked[i]->SequenceHead());
  }
}

void TLinkNodeManager::ClearLinkedAllocation(TLinkNode* job) const {
  TLinkNodeList heads;
  CollectLinkedLots(job, heads);
  // Each first job's ClearAllocation walks its own lot along Next.
  for (TLinkNode* head : heads) head->ClearAllocation();
}

void TLinkNodeManager::ClearLinkedBackward(TLinkNode* job) const {
  TLinkNodeList heads;
  CollectLinkedLots(job, heads);
  for (TLinkNode* head : heads) head->ClearBackward();
}

}  // namespace mirelo
