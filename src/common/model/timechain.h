// TTimeChain: owner of one chain of TTimeNode frames (one resource, one frame
// kind) with what keeps its operations in proportion to the frames they
// touch: an undo journal per chain in place of snapshots per frame, an index
// from a day to the first frame of that day, head and tail at hand, and a pool
// that recycles the rear parts cut off by allocations.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/timenode.h"

namespace mirelo {

class TTimeChain {
 public:
  explicit TTimeChain(int DN_FG);
  ~TTimeChain() = default;
  TTimeChain(const TTimeChain&) = delete;
  TTimeChain& operator=(const TTimeChain&) = delete;

  TTimeNode* Head() { return head_; }
  TTimeNode* Tail() const { return tail_; }
  int DN_FG() const { return dnfg_; }

  // Adds a built frame (TF_BUILT, Day = midnight of start) in start order,
  // in front of frames with an equal start. Null, and nothing added, when the
  // frame breaks what every chain operation relies on: a start without a
  // real date (day number below 1), a negative length, or an end past the
  // midnight after start.
  TTimeNode* Add(TDateTimeEx start, int length);
  static bool IsValidFrame(TDateTimeEx start, int length);

  // Snapshot levels: see TTimeNode::PushChain and the following operations.
  void Push();
  void Pop();
  void Commit();
  void Rollback();
  void Restore();

  // Number of open snapshot levels and of journal entries (for tests and
  // benchmarks: a level over which nothing changed adds no entry).
  size_t Levels() const { return openLevels_; }
  size_t JournalSize() const { return journal_.size(); }

 private:
  friend class TTimeNode;

  struct Entry {
    TTimeNode* node;
    TDateTimeEx start;
    int length;
    TBitFlag flags;
    bool created;  // undo removes the node instead of restoring it
  };
  // Consecutive levels over which nothing was journaled share one run.
  struct LevelRun {
    size_t journalSize;
    size_t count;
  };

  TTimeNode* NewNode();
  void FreeNode(TTimeNode* node);
  void LinkAfter(TTimeNode* node, TTimeNode* after);
  void Unlink(TTimeNode* node);
  // Records a frame's state before its first change in the current level.
  void Touch(TTimeNode* node);
  // The rear part of `front` after a job ending at `start`, linked behind it;
  // it keeps the front's TF_JOB_AFTER.
  TTimeNode* Split(TTimeNode* front, TDateTimeEx start, int length);
  void UndoTo(size_t journalSize);
  void ClearLevels();

  // Day index. Valid only while ordered_: every frame lies within its start's
  // day and the chain never goes back a day. Only a call that breaks the
  // frame contract (an allocation started from a frame days before its
  // earliest start) clears it; the walks then run frame by frame until
  // RestoreChain brings the built frames back.
  void IndexFirstOfDay(TTimeNode* node);
  void UnindexNode(TTimeNode* node);
  void RebuildIndex();
  // First frame in chain order whose start lies on day `day` or later.
  TTimeNode* FirstFromDay(int32_t day);
  // Where a forward walk from `from` for day `day` may begin, skipping only
  // frames of earlier days; `from` itself when the index cannot tell.
  const TTimeNode* SkipEarlierDays(const TTimeNode* from, int32_t day);
  // Where a backward walk from `from` may begin, skipping frames of days after `day`.
  const TTimeNode* SkipLaterDays(const TTimeNode* from, int32_t day);
  void BreakOrder() { ordered_ = false; }

  int dnfg_;
  TTimeNode* head_ = nullptr;
  TTimeNode* tail_ = nullptr;
  std::vector<std::unique_ptr<TTimeNode[]>> blocks_;  // frames never move once made
  size_t blockUsed_ = 0;
  std::vector<TTimeNode*> free_;

  std::vector<Entry> journal_;
  std::vector<LevelRun> levels_;
  size_t openLevels_ = 0;
  uint64_t epoch_ = 1;

  bool ordered_ = true;
  int32_t dayBase_ = 1;
  std::vector<TTimeNode*> dayFirst_;  // [day - dayBase_]: first frame of that day, null when none
  std::vector<int32_t> nextDay_;      // [i]: first index >= i with a frame; dayFirst_.size() when none
  bool nextDayStale_ = true;
};

}  // namespace mirelo
