// The jobs of one order line, lot or step of a lot, found in the job set's
// key map (which orders them so), finished ones included: the splits and
// the merge renumber and count over these, where the active sequences would
// miss finished parts. And the members of a link group.
#pragma once
#include <string>
#include <vector>

namespace mirelo {

class TLinkNode;
class TLinkNodeManager;

// In key order, that is by lot, step and part.
std::vector<TLinkNode*> LineJobs(const TLinkNodeManager& jobs, const std::string& odrId, const std::string& drwId);
std::vector<TLinkNode*> LotJobs(const TLinkNodeManager& jobs, const TLinkNode& ref);
// The parts of ref's step in ref's lot, by DTL_ID.
std::vector<TLinkNode*> StepParts(const TLinkNodeManager& jobs, const TLinkNode& ref);
// The part of ref's step in ref's lot with that DTL_ID; null if none.
TLinkNode* FindPart(const TLinkNodeManager& jobs, const TLinkNode& ref, int dtlId);
// The job of the link group that stands on a resource chain for it: the
// job itself, or the member the chains hold. Null when the group is on no
// chain (not placed), or the job is finished (a finished job is on no chain
// and speaks for no group).
TLinkNode* ChainMember(const TLinkNodeManager& jobs, TLinkNode* job);
// The active jobs of the job's link group, in key order (the job itself
// included when it is active).
std::vector<TLinkNode*> LinkGroup(const TLinkNodeManager& jobs, TLinkNode* job);

}  // namespace mirelo
