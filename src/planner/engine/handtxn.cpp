#include "engine/handtxn.h"

#include <utility>

#include "model/databasedata.h"
#include "model/linknode.h"
#include "model/linknodemanager.h"

namespace mirelo {

THandTxn::THandTxn(TDatabaseData& data) : data_(data) {
  // Moves leave a chain in an order that a rebuild does not always give back
  // (jobs with equal starts), so the order itself is what is kept.
  data.LinkNodeManager.ResourceNodes.ForEachChain([this](const std::string& resId, int dnFg, TLinkNode* head) {
    TChain chain{resId, dnFg, {}};
    for (TLinkNode* job = head->ResNext; job; job = job->ResNext) chain.jobs.push_back(job);
    chains_.push_back(std::move(chain));
  });
}

THandTxn::~THandTxn() { Rollback(); }

void THandTxn::Backup(TLinkNode* job) { fields_.Backup(job); }

bool THandTxn::Add(std::unique_ptr<TLinkNode>& job) {
  TLinkNode* added = job.get();
  if (!data_.LinkNodeManager.Add(job)) return false;
  data_.LinkNodeManager.Linker.Add(added);
  steps_.push_back({TStep::Added, added, 0, 0, 0, nullptr});
  return true;
}

bool THandTxn::Rekey(TLinkNode* job, int cntId, int mnfId, int dtlId) {
  // Kept first, so that a later backup (by a move) cannot keep the new
  // numbers as the job's old fields.
  Backup(job);
  const int cnt = job->CNT_ID, mnf = job->MNF_ID, dtl = job->DTL_ID;
  if (!data_.LinkNodeManager.Rekey(job, cntId, mnfId, dtlId)) return false;
  steps_.push_back({TStep::Rekeyed, job, cnt, mnf, dtl, nullptr});
  return true;
}

void THandTxn::Discard(TLinkNode* job) {
  TLinkNodeManager& jobs = data_.LinkNodeManager;
  jobs.Linker.Remove(job);
  job->UnlinkSequence();
  job->UnlinkResource();
  std::unique_ptr<TLinkNode> owned = jobs.Remove(job);
  steps_.push_back({TStep::Discarded, job, 0, 0, 0, std::move(owned)});
}

void THandTxn::Commit() {
  if (!open_) return;
  open_ = false;
  // The indexes still name the discarded jobs until the rebuild.
  data_.LinkNodeManager.Rebuild();
  steps_.clear();
  fields_.Clear();
}

void THandTxn::Rollback() {
  if (!open_) return;
  open_ = false;
  TLinkNodeManager& jobs = data_.LinkNodeManager;
  std::vector<std::unique_ptr<TLinkNode>> added;
  for (auto step = steps_.rbegin(); step != steps_.rend(); ++step) {
    switch (step->kind) {
      case TStep::Added:
        step->job->UnlinkResource();
        step->job->UnlinkSequence();
        jobs.Linker.Remove(step->job);
        added.push_back(jobs.Remove(step->job));
        break;
      case TStep::Rekeyed:
        // Undone in reverse order, each key is free again.
        (void)jobs.Rekey(step->job, step->cntId, step->mnfId, step->dtlId);
        break;
      case TStep::Discarded:
        (void)jobs.Add(step->discarded);
        break;
    }
  }
  // The copies hold the links of their time; the links of now are the
  // consistent ones, which the rebuild below starts from.
  for (TLinkNode* job : fields_.Originals()) {
    TLinkNode *prev = job->Prev, *next = job->Next, *resPrev = job->ResPrev, *resNext = job->ResNext;
    fields_.Restore(job);
    job->Prev = prev;
    job->Next = next;
    job->ResPrev = resPrev;
    job->ResNext = resNext;
  }
  jobs.Rebuild();
  RestoreChains();
  jobs.BuildLanes();
  steps_.clear();
  fields_.Clear();
}

void THandTxn::RestoreChains() {
  TResourceNodeManager& nodes = data_.LinkNodeManager.ResourceNodes;
  nodes.ForEachChain([](const std::string&, int, TLinkNode* head) {
    for (TLinkNode* job = head->ResNext; job;) {
      TLinkNode* next = job->ResNext;
      job->ResPrev = nullptr;
      job->ResNext = nullptr;
      job = next;
    }
    head->ResNext = nullptr;
  });
  for (const TChain& chain : chains_) {
    if (chain.jobs.empty()) continue;
    size_t i = 0;
    TLinkNode* tail = nodes.GetChain(chain.resId, chain.dnFg);
    if (!tail) {
      if (!nodes.Add(chain.jobs[0], true)) continue;
      tail = chain.jobs[i++];
    }
    for (; i < chain.jobs.size(); ++i) {
      TLinkNode* job = chain.jobs[i];
      job->ResPrev = tail;
      job->ResNext = nullptr;
      tail->ResNext = job;
      tail = job;
    }
  }
}

}  // namespace mirelo
