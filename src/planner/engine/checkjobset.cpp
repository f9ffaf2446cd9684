/*
 * Checks that a job set's indexes agree with its jobs, and sums each step's pieces and minutes so
 * a plan can be compared before and after an operation. TStructure runs four passes whose order
 * matters. The key pass records every held job, which the sequence and chain passes use to spot
 * entries that lead outside the set. The chain pass records each link group it meets, which the
 * group pass then requires of placed jobs. Faults come out as "key: what" texts in the order
 * found.
 */
#include "engine/checkjobset.h"

#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "core/commatext.h"
#include "model/linknode.h"
#include "model/linknodemanager.h"
#include "model/sequencemanager.h"

namespace mirelo {

namespace {

// A null job shows as "(none)", so a missing entry or link still yields a readable fault.
std::string KeyOf(const TLinkNode* job) { return job ? TLinkNodeManager::MakeKey(*job) : "(none)"; }

class TStructure {
 public:
  explicit TStructure(const TLinkNodeManager& jobs) : jobs_(jobs) {}

  std::vector<std::string> Run() {
    CheckKeys();
    CheckSequences();
    CheckChains();
    CheckGroups();
    return out_;
  }

 private:
  void Fault(const std::string& key, const std::string& what) { out_.push_back(key + ": " + what); }

  void CheckKeys() {
    std::unordered_set<std::string> numbers;
    for (const auto& [key, job] : jobs_.Jobs()) {
      held_.insert(job.get());
      if (key != TLinkNodeManager::MakeKey(*job)) Fault(key, "stored under another key than its own");
      // Job numbers must be unique over the set: the first holder passes and each later one is
      // faulted.
      if (job->SPC_ID.empty()) Fault(key, "has no job number");
      else if (!numbers.insert(job->SPC_ID).second) Fault(key, "shares its job number " + job->SPC_ID);
      if (job->LNK_ID.empty()) Fault(key, "has no link id");
    }
  }

  // The lot's jobs in key order, walked from its entry along one sequence.
  void CheckSequence(const std::string& lot, const std::vector<TLinkNode*>& expected, const TSequenceManager& index,
                     TLinkNode* TLinkNode::*prev, TLinkNode* TLinkNode::*next, const char* which) {
    TLinkNode* entry = index.Find(lot);
    if (expected.empty()) {
      // With nothing expected, an entry is faulted only when it points at a job of the set.
      if (entry && held_.count(entry) != 0) Fault(lot, std::string("has a ") + which + " sequence of no jobs");
      return;
    }
    if (entry != expected.front()) {
      Fault(lot, std::string("its ") + which + " sequence begins at " + KeyOf(entry));
      return;
    }
    // The walk stops at the first misplaced job, so one broken link yields one fault, not one per
    // later job.
    TLinkNode* before = nullptr;
    TLinkNode* job = entry;
    for (TLinkNode* want : expected) {
      if (job != want || job->*prev != before) {
        Fault(KeyOf(want), std::string("out of place in the ") + which + " sequence of its lot");
        return;
      }
      before = job;
      job = job->*next;
    }
    if (job) Fault(KeyOf(job), std::string("follows the end of the ") + which + " sequence of its lot");
  }

  void CheckSequences() {
    const auto& map = jobs_.Jobs();
    // Jobs of one lot lie next to each other in key order, so the inner loop gathers a lot until
    // SameLot fails and the outer iterator resumes there.
    for (auto it = map.begin(); it != map.end();) {
      std::vector<TLinkNode*> all, active;
      const TLinkNode& first = *it->second;
      for (; it != map.end() && it->second->SameLot(first); ++it) {
        all.push_back(it->second.get());
        if (it->second->STS_FG < STS_FINISHED) active.push_back(it->second.get());
      }
      const std::string lot = TSequenceManager::MakeKey(first);
      CheckSequence(lot, all, jobs_.FullSequences, &TLinkNode::FullPrev, &TLinkNode::FullNext, "full");
      CheckSequence(lot, active, jobs_.ActiveSequences, &TLinkNode::Prev, &TLinkNode::Next, "active");
    }
  }

  void CheckChains() {
    jobs_.ResourceNodes.ForEachChain([this](const std::string& resId, int dnFg, TLinkNode* head) {
      const std::string chain = resId + "/" + std::to_string(dnFg);
      // The head is a sentinel: the walk starts at its ResNext, the first job's ResPrev must be
      // the head, and start order is checked from the second job on.
      TLinkNode* before = head;
      for (TLinkNode* job = head->ResNext; job; before = job, job = job->ResNext) {
        const std::string key = KeyOf(job);
        if (held_.count(job) == 0) Fault(key, "on the chain " + chain + " but not in the job set");
        if (job->ResPrev != before) Fault(key, "its chain link back is wrong on " + chain);
        if (job->RES_ID != resId || job->DN_FG != dnFg) Fault(key, "on the chain " + chain + " of another resource");
        if (job->STS_FG >= STS_FINISHED) Fault(key, "finished, but on the chain " + chain);
        if (before != head && job->ST_TM.Ms() < before->ST_TM.Ms()) Fault(key, "out of start order on " + chain);
        // Only one job per link group may stand on the chains, counted over every chain together.
        if (!onChains_.insert(job->LNK_ID).second) Fault(key, "a second job of its link group on the chains");
      }
    });
  }

  void CheckGroups() {
    for (const auto& [key, owned] : jobs_.Jobs()) {
      TLinkNode* job = owned.get();
      if (job->STS_FG >= STS_FINISHED) continue;
      // LNK_ID is looked up among the groups that CheckChains met.
      if (!job->RES_ID.empty() && onChains_.count(job->LNK_ID) == 0)
        Fault(key, "placed, but its link group is on no chain");
      jobs_.Linker.ForEachMember(job, [&](TLinkNode* mate) {
        if (mate == job) return;
        if (std::tie(mate->RES_ID, mate->ST_TM, mate->ED_TM, mate->DN_FG, mate->SC_FG) !=
            std::tie(job->RES_ID, job->ST_TM, job->ED_TM, job->DN_FG, job->SC_FG))
          Fault(key, "its link mate " + KeyOf(mate) + " has another place or other flags");
      });
    }
  }

  const TLinkNodeManager& jobs_;
  std::unordered_set<const TLinkNode*> held_;
  std::unordered_set<std::string> onChains_;
  std::vector<std::string> out_;
};

std::string Show(const TStepTotal& t) {
  return std::to_string(t.pieces) + " pieces, " + std::to_string(t.minutes) + " minutes";
}

}  // namespace

std::vector<std::string> CheckJobSet(const TLinkNodeManager& jobs) { return TStructure(jobs).Run(); }

TStepTotals StepTotals(const TLinkNodeManager& jobs) {
  TStepTotals totals;
  const TLinkNode* last = nullptr;
  for (const auto& [key, owned] : jobs.Jobs()) {
    const TLinkNode& job = *owned;
    TStepTotal& total = totals[ToCommaText({job.ODR_ID, job.DRW_ID, std::to_string(job.MNF_ID)})];
    // The parts a time split makes share their step's quantity, so a lot's
    // step counts with its first part's.
    if (!last || !job.SameStep(*last)) total.pieces += job.MNF_CT;
    // Taken in 64 bits. For example, two parts of one step, both with MNF_CT 5 and with MNF_TM 3
    // and 2, give 5 pieces and 15 + 10 = 25 minutes.
    total.minutes += int64_t{job.MNF_TM} * job.MNF_CT;
    last = &job;
  }
  return totals;
}

std::vector<std::string> CompareStepTotals(const TStepTotals& before, const TStepTotals& after) {
  std::vector<std::string> out;
  // The sorted union of both sides' steps. A step missing on one side counts as zero totals, so it
  // is reported only if the other side is nonzero.
  std::set<std::string> steps;
  for (const auto& [step, total] : before) steps.insert(step);
  for (const auto& [step, total] : after) steps.insert(step);
  for (const std::string& step : steps) {
    auto b = before.find(step), a = after.find(step);
    const TStepTotal none;
    const TStepTotal& was = b == before.end() ? none : b->second;
    const TStepTotal& now = a == after.end() ? none : a->second;
    if (!(was == now)) out.push_back(step + ": " + Show(was) + " became " + Show(now));
  }
  return out;
}

}  // namespace mirelo
