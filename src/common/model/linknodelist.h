// TLinkNodeList: the job lists that walks and collections fill. An ordered
// list with a hash set beside it, so that "append unless present" stays
// cheap when a collection gathers thousands of jobs.
#pragma once
#include <cstddef>
#include <unordered_set>
#include <vector>

namespace mirelo {

class TLinkNode;

class TLinkNodeList {
 public:
  // Appends even when the job is listed already (the walks that the system
  // runs without a duplicate check).
  void Append(TLinkNode* job) {
    items_.push_back(job);
    members_.insert(job);
  }
  // Appends only a job that is not listed yet; true when it was appended.
  bool AddUnique(TLinkNode* job) {
    if (!members_.insert(job).second) return false;
    items_.push_back(job);
    return true;
  }
  bool Contains(const TLinkNode* job) const { return members_.count(const_cast<TLinkNode*>(job)) != 0; }
  void Clear() {
    items_.clear();
    members_.clear();
  }

  size_t Count() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  TLinkNode* operator[](size_t i) const { return items_[i]; }
  const std::vector<TLinkNode*>& Items() const { return items_; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<TLinkNode*> items_;
  std::unordered_set<TLinkNode*> members_;
};

}  // namespace mirelo
