// TResourceNodeManager: the resource chains of the job set. Per resource and
// frame kind, the active jobs in start order behind a dummy head job; only
// one job of each link group is put on a chain. The engine and the board find
// the job at an instant on a resource through it.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/datetimeex.h"
#include "model/textkeyindex.h"

namespace mirelo {

class TLinkNode;

class TResourceNodeManager {
 public:
  // LNK_ID of every dummy head.
  static constexpr std::string_view kDummyLinkId = "DUMMY";

  TResourceNodeManager();
  ~TResourceNodeManager();
  TResourceNodeManager(const TResourceNodeManager&) = delete;
  TResourceNodeManager& operator=(const TResourceNodeManager&) = delete;

  // Deletes every dummy head and forgets the placed link groups. The jobs'
  // ResPrev/ResNext are left as they are (the job set's UnlinkAll resets them).
  void Clear();

  // Puts the job on the chain of its RES_ID and DN_FG, made when missing:
  // in front of the first job with an equal or later ST_TM, or at the end.
  // Not added (false): an empty RES_ID; unless force, a link group that
  // already has a job on a chain; a job of the same link group met on the way.
  bool Add(TLinkNode* job, bool force);
  // The same as Add(job, false) for each job in turn, for a manager just
  // cleared: the chains come out in the very same order, but each is put in
  // order by one sort instead of a walk per job. On a manager that holds
  // chains already it falls back to Add job by job.
  void AddInKeyOrder(const std::vector<TLinkNode*>& jobs);

  // The dummy head of that chain; null when the resource or the frame kind has none.
  TLinkNode* GetChain(std::string_view resId, int dnFg) const;
  // On that chain, the first job with ST_TM <= t <= ED_TM (whole minutes);
  // null when there is no chain or no such job.
  TLinkNode* FindAt(std::string_view resId, int dnFg, TDateTimeEx t) const;
  // Calls f(resId, dnFg, head) for every chain, empty ones included, by
  // RES_ID and then DN_FG.
  template <class F>
  void ForEachChain(F f) const {
    for (const auto& [resId, byLane] : chains_)
      for (const auto& [dnFg, head] : byLane)
        if (head) f(resId, dnFg, head.get());
  }

 private:
  static TLinkNode* HeadOf(std::unique_ptr<TLinkNode>& head);  // made when missing
  TLinkNode* ChainOf(const std::string& resId, int dnFg);
  bool Place(const TLinkNode* job);

  // RES_ID -> DN_FG -> dummy head (owned).
  std::map<std::string, std::map<int, std::unique_ptr<TLinkNode>>, std::less<>> chains_;
  // Link groups that already have a job on a chain.
  TTextKeyIndex placed_;
};

}  // namespace mirelo
