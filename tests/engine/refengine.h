// The reference engine: the automatic allocation written the plain, slow
// way, rule by rule, with the same mends as the real engine. Group members
// are read from the priority table key by key, every member is tried by
// cutting the live chain and restoring it, no search is cut short, and the
// priority list is a sorted list that each key is inserted into. The
// differential test holds the real engine to the plans this one makes.
#pragma once
#include <string>
#include <vector>

#include "core/datetimeex.h"

namespace mirelo {

class TDatabaseData;
class TLinkNode;

namespace test {

class TRefEngine {
 public:
  explicit TRefEngine(TDateTimeEx now) : now_(now) {}
  // True when the run came to its end; the chains end as built.
  bool AutoAllocate(TDatabaseData& data);

 private:
  TLinkNode* Holder(TDatabaseData& data, TLinkNode* job);
  std::vector<TLinkNode*> Group(TDatabaseData& data, TLinkNode* job);
  bool FindLatestSlot(TDatabaseData& data, TLinkNode* job, TDateTimeEx latestEnd, TDateTimeEx& start, TDateTimeEx& end,
                      std::string& resId);
  bool BackwardPass(TDatabaseData& data, TLinkNode* job, bool include, int bit);
  bool Occupy(TDatabaseData& data, TLinkNode* job, bool noFallback, std::vector<std::string>& lines,
              const std::string& resId, TDateTimeEx& earliest, TDateTimeEx& end);
  bool FindEarliestSlot(TDatabaseData& data, TLinkNode* job, std::vector<std::string>& lines, TDateTimeEx earliest);
  bool ForwardPass(TDatabaseData& data, TLinkNode* job, bool include, std::vector<std::string>& lines, int bit);
  void ClearBackwardOfLinkedLots(TDatabaseData& data, TLinkNode* job);
  void Mark(TDatabaseData& data, TLinkNode* job, int bit);
  void FixedTime(TDatabaseData& data);
  std::vector<TLinkNode*> PriorityOrder(TDatabaseData& data);

  TDateTimeEx now_;
  std::vector<TLinkNode*> placed_;
  std::vector<TLinkNode*> planning_;
  std::vector<TLinkNode*> cleared_;
};

}  // namespace test
}  // namespace mirelo
