// THandTxn: the undo record of one hand operation that changes which jobs
// the set holds or under which keys (the splits and the merge). Such an
// operation is several steps, each of which can still fail (a key taken, a
// placement without free time); the record lets it give back the job set
// exactly as it found it: the jobs and their keys, every stored field, the
// indexes, and the order of every resource chain.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "model/linknodebackup.h"

namespace mirelo {

class TDatabaseData;
class TLinkNode;

// Use: make it before the first change, Backup every job before changing
// its fields, make every change of membership or key through it, then
// Commit (which rebuilds the indexes) or Rollback. A record destroyed
// without either rolls back.
class THandTxn {
 public:
  // Notes the order of every resource chain of the job set.
  explicit THandTxn(TDatabaseData& data);
  ~THandTxn();
  THandTxn(const THandTxn&) = delete;
  THandTxn& operator=(const THandTxn&) = delete;

  // Keeps the job's stored fields as they are now, unless kept already.
  void Backup(TLinkNode* job);
  // Stores a new job (unlinked) in the set and in its link group; false,
  // with `job` still holding it, when its key is taken.
  [[nodiscard]] bool Add(std::unique_ptr<TLinkNode>& job);
  // Gives a held job new lot, step and part numbers; false, with the job
  // unchanged, when the new key is taken.
  [[nodiscard]] bool Rekey(TLinkNode* job, int cntId, int mnfId, int dtlId);
  // Takes a held job out of the set, its link group, its sequences and its
  // resource chain; it is deleted at Commit.
  void Discard(TLinkNode* job);

  // Keeps every change: the discarded jobs are deleted and every index is
  // derived again (TLinkNodeManager::Rebuild).
  void Commit();
  // Undoes every change in reverse order, gives the kept jobs their stored
  // fields back, derives the indexes again and puts every resource chain
  // back in the order it had; then lays the lanes out again. (A chain that
  // had no jobs may be gone: an empty chain and none answer alike.)
  void Rollback();

 private:
  struct TStep {
    enum Kind { Added, Rekeyed, Discarded } kind;
    TLinkNode* job;
    int cntId, mnfId, dtlId;               // Rekeyed: the numbers before
    std::unique_ptr<TLinkNode> discarded;  // Discarded: the job, kept alive
  };
  struct TChain {
    std::string resId;
    int dnFg;
    std::vector<TLinkNode*> jobs;
  };

  void RestoreChains();

  TDatabaseData& data_;
  TLinkNodeBackup fields_;
  std::vector<TStep> steps_;
  std::vector<TChain> chains_;
  bool open_ = true;
};

}  // namespace mirelo
