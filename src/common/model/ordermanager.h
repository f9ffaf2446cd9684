// TOrderManager: the order lines the job set holds, and which of them hold a
// finished job (such a line can no longer be merged, and the save rewrites
// the jobs of exactly these lines).
#pragma once
#include <map>
#include <set>
#include <string>

#include "core/cp932less.h"
#include <utility>
#include <vector>

namespace mirelo {

class TLinkNode;

class TOrderManager {
 public:
  void Clear();
  // Order-line key: comma text of ODR_ID and DRW_ID.
  static std::string MakeKey(const TLinkNode& job);
  // Notes the job's order line, and that it holds a finished job when the
  // job's STS_FG is above 1.
  void Add(const TLinkNode* job);
  // Whether the job's order line holds a finished job.
  bool HasFinished(const TLinkNode* job) const;
  // Appends ODR_ID and DRW_ID of every order line held, in key order.
  void ListOrderLines(std::vector<std::string>& odrIds, std::vector<std::string>& drwIds) const;

 private:
  std::map<std::string, std::pair<std::string, std::string>, TCp932Less> lines_;
  std::set<std::string, TCp932Less> finished_;
  // Jobs come in key order, so one key text per order line is enough.
  bool hasLast_ = false;
  std::string lastOdr_, lastDrw_, lastKey_;
};

}  // namespace mirelo
