/*
 * Add turns a job and its allocation lines into one nested comma-text line in Pending. Commit
 * moves Pending onto the end of Committed and Rollback drops it, so Committed grows only by
 * committed batches.
 */
#include "model/tracemanager.h"

#include <iterator>

#include "core/commatext.h"
#include "model/linknode.h"

namespace mirelo {

std::string TTraceManager::MakeLine(const TLinkNode& job, const std::vector<std::string>& lines) {
  return ToCommaText({job.ODR_ID, job.DRW_ID, job.RES_ID, ToCommaText(lines)});
}

void TTraceManager::Clear() {
  pending_.clear();
  committed_.clear();
}

void TTraceManager::Add(const TLinkNode& job, std::vector<std::string>& lines) {
  pending_.push_back(MakeLine(job, lines));
  lines.clear();
}

void TTraceManager::Commit() {
  // Move iterators hand the strings over instead of copying them, so the moved-from entries must
  // be cleared next.
  committed_.insert(committed_.end(), std::make_move_iterator(pending_.begin()),
                    std::make_move_iterator(pending_.end()));
  pending_.clear();
}

void TTraceManager::Rollback() { pending_.clear(); }

}  // namespace mirelo
