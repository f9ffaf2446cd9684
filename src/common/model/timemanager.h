// TTimeManager: the free operating time of every resource of one module, as
// one TTimeNode chain per resource (RES_ID) and frame kind (DN_FG 0 day,
// 1 night), with the frames of each day for painting, the transactions of the
// scheduling engine over the chains it touches, and operating minutes.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/timechain.h"
#include "model/timenode.h"

namespace mirelo {

// Life cycle: Clear, then one Add per built frame (the operating-time
// builder); then the engine cuts the chains inside transactions and ends each
// operation with RestoreAll, which brings back the frames as built. Single
// threaded; one instance per module, inside its master and order cache.
class TTimeManager {
 public:
  TTimeManager() = default;
  ~TTimeManager() = default;
  TTimeManager(const TTimeManager&) = delete;
  TTimeManager& operator=(const TTimeManager&) = delete;

  // Deletes every chain and frame (every TTimeNode pointer handed out becomes
  // invalid) and forgets a running transaction.
  void Clear();
  // Returns every chain to its frames as built (TTimeNode::RestoreChain);
  // a running transaction has nothing left to commit or roll back.
  void RestoreAll();

  // Adds one built frame to the chain of (RES_ID, DN_FG), creating the chain
  // with its head on first use, in start order (in front of frames with an
  // equal start), and lists it under the day of `start` for GetFramesOfDay.
  // Returns the frame, on which the builder sets Day, RES_CG and TTL_ID.
  // Returns null and adds nothing when the frame has no real date, a negative
  // length, or an end past the midnight after its start (a frame that crosses
  // midnight is handed over as two frames).
  TTimeNode* Add(std::string_view RES_ID, int DN_FG, TDateTimeEx start, int length);

  // Head of that chain; null when the resource or that frame kind has none.
  TTimeNode* GetChain(std::string_view RES_ID, int DN_FG) const;

  // The frames added for the resource under the day of `date`, both kinds, in
  // the order added (frames cut off later are not listed). The list belongs
  // to the manager and is refilled by the next call; empty for an unknown
  // resource or a day without frames.
  const std::vector<TTimeNode*>& GetFramesOfDay(std::string_view RES_ID, TDateTimeEx date);

  // One transaction over the chains the engine takes time from: the first
  // BeginTrans of a chain opens a snapshot level on it (later ones do
  // nothing); CommitTrans keeps the cuts and drops every level of those
  // chains, RollbackTrans returns them to their oldest level and removes the
  // frames cut off since. Both then forget the chains. `head` is a chain of
  // this manager as GetChain returned it; null does nothing.
  void BeginTrans(TTimeNode* head);
  void CommitTrans();
  void RollbackTrans();
  // Chains in the running transaction (for tests).
  size_t TransChainCount() const { return trans_.size(); }

  // Free minutes of the chain of (RES_ID, DN_FG) between from and to
  // (TTimeNode::OverlapMinutes from its head); 0 when there is no such chain.
  int OperatingMinutes(std::string_view RES_ID, int DN_FG, TDateTimeEx from, TDateTimeEx to) const;

 private:
  struct Resource {
    std::map<int, std::unique_ptr<TTimeChain>> chains;  // by DN_FG
    std::map<int32_t, std::vector<TTimeNode*>> days;    // frames added, by day number of their start
  };
  std::map<std::string, Resource, std::less<>> resources_;
  std::vector<TTimeNode*> trans_;  // heads in the order of their first BeginTrans, each once
  std::vector<TTimeNode*> dayFrames_;
};

}  // namespace mirelo
