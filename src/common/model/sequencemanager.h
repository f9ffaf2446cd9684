// TSequenceManager: the lots of the job set, each under its lot key with the
// job that opened it. The job set keeps two: one for the active sequences
// (Prev/Next) and one for the full sequences (FullPrev/FullNext).
#pragma once
#include <map>
#include <string>

#include "core/cp932less.h"
#include <string_view>

namespace mirelo {

class TLinkNode;
class TLinkNodeList;

class TSequenceManager {
 public:
  // Empties the lot map and forgets the last lot added. The jobs keep their links.
  void Clear();

  // Lot key: comma text of ODR_ID, DRW_ID and Format("%.4d", CNT_ID).
  static std::string MakeKey(const TLinkNode& job);

  // When the job's lot differs from the lot added last, it opens that lot's
  // entry (an entry already there is kept; the job then stays unlinked);
  // otherwise it is linked into the sequence of the lot's entry with
  // LinkSequence. Callers hand in the jobs of a lot in a row, in ascending
  // (MNF_ID, DTL_ID), as Rebuild does.
  void AddActive(TLinkNode* job);
  // The same for the full sequence, with LinkFullSequence.
  void AddFull(TLinkNode* job);

  // The lot's entry job, null when the lot is not held.
  TLinkNode* Find(std::string_view lotKey) const;
  // Appends every entry job, in lot-key order.
  void GetHeads(TLinkNodeList& list) const;

  // For each entry in lot-key order whose active sequence has a job with the
  // status / flag bit and which is not in `seen` yet: appended to seen and out.
  void CollectLotsByStatus(int status, TLinkNodeList& seen, TLinkNodeList& out) const;
  void CollectLotsByFlag(int bit, TLinkNodeList& seen, TLinkNodeList& out) const;
  // CollectStatus / CollectFlag of TLinkNode from every entry, in lot-key order.
  void CollectJobsByStatus(int status, TLinkNodeList& list) const;
  void CollectJobsByFlag(int bit, TLinkNodeList& list) const;

 private:
  void Add(TLinkNode* job, bool full);

  std::map<std::string, TLinkNode*, TCp932Less> lots_;
  // The lot added last and its entry; compared by fields, which is the same
  // as comparing lot keys and saves building one text per job.
  bool hasLast_ = false;
  std::string lastOdr_, lastDrw_;
  int lastCnt_ = 0;
  TLinkNode* lastEntry_ = nullptr;
};

}  // namespace mirelo
