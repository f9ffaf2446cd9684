/*
 * Indexes jobs by process step, the triple of ODR_ID, DRW_ID and MNF_ID, so the lot split and the
 * merge can count a step's jobs, collect its lot heads and get the range of their CNT_ID. Every
 * lookup builds its key in the shared buffer key_, and the next StepOf call overwrites it.
 */
#include "model/duplicatemanager.h"

#include <algorithm>
#include <charconv>

#include "core/commatext.h"
#include "model/linknode.h"
#include "model/linknodelist.h"

namespace mirelo {

void TDuplicateManager::Clear() { steps_.Clear(); }

std::string TDuplicateManager::MakeKey(const TLinkNode& job) {
  return ToCommaText({job.ODR_ID, job.DRW_ID, std::to_string(job.MNF_ID)});
}

const std::string& TDuplicateManager::StepOf(const TLinkNode& job) const {
  key_.assign(job.ODR_ID);
  key_ += '\0';
  key_ += job.DRW_ID;
  key_ += '\0';
  char digits[16];
  // An int has at most eleven characters, so sixteen bytes hold any MNF_ID; "A1", "D" and 7 give
  // A1, a zero byte, D, a zero byte, 7.
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, job.MNF_ID);
  key_.append(digits, end);
  return key_;
}

void TDuplicateManager::Add(TLinkNode* job) { steps_.Add(StepOf(*job), job); }

int TDuplicateManager::Count(const TLinkNode* job) const { return steps_.Count(StepOf(*job)); }

void TDuplicateManager::CollectLotHeads(TLinkNode* job, TLinkNodeList& list) const {
  steps_.ForEach(StepOf(*job->SequenceHead()), [&list](TLinkNode* entry) {
    if (entry->DTL_ID == 0) list.Append(entry);
  });
}

int TDuplicateManager::MaxCntId(TLinkNode* job) const {
  int result = 0;
  bool any = false;
  steps_.ForEach(StepOf(*job->SequenceHead()), [&](TLinkNode* entry) {
    // The first entry seeds the result, so CNT_IDs 3, 1, 5 give 5 here and 1 in MinCntId; with no
    // entry the initial 0 or 9999 stays.
    result = any ? std::max(result, entry->CNT_ID) : entry->CNT_ID;
    any = true;
  });
  return result;
}

int TDuplicateManager::MinCntId(TLinkNode* job) const {
  int result = 9999;
  bool any = false;
  steps_.ForEach(StepOf(*job->SequenceHead()), [&](TLinkNode* entry) {
    result = any ? std::min(result, entry->CNT_ID) : entry->CNT_ID;
    any = true;
  });
  return result;
}

}  // namespace mirelo
