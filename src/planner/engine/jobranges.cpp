/*
 * Finds jobs in the job set's ordered key map: runs of keys sharing an order line, lot or step
 * prefix, and single parts by full key. It also walks link groups through the linker, picking the
 * member that stands on a resource chain.
 */
#include "engine/jobranges.h"

#include "core/commatext.h"
#include "core/textformat.h"
#include "model/linknode.h"
#include "model/linknodemanager.h"

namespace mirelo {

namespace {

// Zero-padded to at least four digits: lot 7 becomes "0007".
std::string Num(int n) { return Format("%.4d", {n}); }

// The jobs whose key begins with the comma text of `items` and a comma (the
// separator keeps "D1" from taking in "D10"), while `same` holds.
template <class Same>
std::vector<TLinkNode*> Range(const TLinkNodeManager& jobs, const std::vector<std::string>& items, Same same) {
  std::vector<TLinkNode*> out;
  const auto& map = jobs.Jobs();
  // Starts at the first key at or after the prefix and stops at the first job failing `same`. So
  // only the contiguous run of matching keys is visited, and no match gives an empty vector.
  for (auto it = map.lower_bound(ToCommaText(items) + ","); it != map.end() && same(*it->second); ++it)
    out.push_back(it->second.get());
  return out;
}

}  // namespace

std::vector<TLinkNode*> LineJobs(const TLinkNodeManager& jobs, const std::string& odrId, const std::string& drwId) {
  return Range(jobs, {odrId, drwId}, [&](const TLinkNode& j) { return j.ODR_ID == odrId && j.DRW_ID == drwId; });
}

std::vector<TLinkNode*> LotJobs(const TLinkNodeManager& jobs, const TLinkNode& ref) {
  return Range(jobs, {ref.ODR_ID, ref.DRW_ID, Num(ref.CNT_ID)}, [&](const TLinkNode& j) { return j.SameLot(ref); });
}

std::vector<TLinkNode*> StepParts(const TLinkNodeManager& jobs, const TLinkNode& ref) {
  return Range(jobs, {ref.ODR_ID, ref.DRW_ID, Num(ref.CNT_ID), Num(ref.MNF_ID)},
               [&](const TLinkNode& j) { return j.SameStep(ref); });
}

TLinkNode* FindPart(const TLinkNodeManager& jobs, const TLinkNode& ref, int dtlId) {
  // A blank job holding only the five key fields, so MakeKey yields the wanted part's key.
  TLinkNode probe;
  probe.ODR_ID = ref.ODR_ID;
  probe.DRW_ID = ref.DRW_ID;
  probe.CNT_ID = ref.CNT_ID;
  probe.MNF_ID = ref.MNF_ID;
  probe.DTL_ID = dtlId;
  auto it = jobs.Jobs().find(TLinkNodeManager::MakeKey(probe));
  return it == jobs.Jobs().end() ? nullptr : it->second.get();
}

TLinkNode* ChainMember(const TLinkNodeManager& jobs, TLinkNode* job) {
  if (job->STS_FG >= STS_FINISHED) return nullptr;
  // A job with a ResPrev is on a chain; otherwise the first member with one, in the linker's
  // order, is taken.
  if (job->ResPrev) return job;
  TLinkNode* member = nullptr;
  jobs.Linker.ForEachMember(job, [&member](TLinkNode* m) {
    if (!member && m->ResPrev) member = m;
  });
  return member;
}

std::vector<TLinkNode*> LinkGroup(const TLinkNodeManager& jobs, TLinkNode* job) {
  std::vector<TLinkNode*> group;
  jobs.Linker.ForEachMember(job, [&group](TLinkNode* member) { group.push_back(member); });
  return group;
}

}  // namespace mirelo
