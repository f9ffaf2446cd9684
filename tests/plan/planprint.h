// What the plan tests compare: a job set as texts, one per job in key order
// (every stored field and NewFlag, through the job's own text line), and its
// derived chains, so that a failure names the jobs that differ.
#pragma once
#include <string>
#include <vector>

#include "jobprint.h"
#include "model/linknodemanager.h"

namespace mirelo::test {

inline std::vector<std::string> JobLines(const TLinkNodeManager& set) {
  std::vector<std::string> lines;
  for (const auto& [key, job] : set.Jobs()) lines.push_back(job->ToLine());
  return lines;
}

// The active sequence of every lot and the resource chain of every job that
// heads one, by SPC_ID: what Rebuild derives from the jobs.
inline std::string Chains(const TLinkNodeManager& set) {
  TLinkNodeList heads;
  set.ActiveSequences.GetHeads(heads);
  std::string out;
  for (TLinkNode* head : heads) out += "[" + Walk(head, &TLinkNode::Next) + "]";
  for (const auto& [key, job] : set.Jobs()) {
    // The first job of a chain follows the chain's dummy head.
    if (job->ResPrev && !job->ResPrev->ResPrev)
      out += "{" + job->RES_ID + ":" + Walk(job.get(), &TLinkNode::ResNext) + "}";
  }
  return out;
}

// The jobs of the set, by address in key order: unchanged when a failed load
// kept the very objects it had.
inline std::vector<const TLinkNode*> Addresses(const TLinkNodeManager& set) {
  std::vector<const TLinkNode*> out;
  for (const auto& [key, job] : set.Jobs()) out.push_back(job.get());
  return out;
}

}  // namespace mirelo::test
