// TTraceManager: the trace of the automatic allocation. For each placed
// routing it gathers the lines in which frames gave up minutes, and keeps
// only those of routings whose placement was committed.
#pragma once
#include <string>
#include <vector>

namespace mirelo {

class TLinkNode;

class TTraceManager {
 public:
  // A trace line: the comma text of ODR_ID, DRW_ID and RES_ID of the job and,
  // as the fourth item, the comma text of its allocation lines.
  static std::string MakeLine(const TLinkNode& job, const std::vector<std::string>& lines);

  // Empties Pending and Committed.
  void Clear();
  // Appends the trace line of the job and `lines` to Pending, then empties `lines`.
  void Add(const TLinkNode& job, std::vector<std::string>& lines);
  // Appends every Pending line to Committed, in order, and empties Pending.
  void Commit();
  // Empties Pending.
  void Rollback();

  const std::vector<std::string>& Pending() const { return pending_; }
  const std::vector<std::string>& Committed() const { return committed_; }

 private:
  std::vector<std::string> pending_;
  std::vector<std::string> committed_;
};

}  // namespace mirelo
