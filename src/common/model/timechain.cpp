// TTimeChain: frame ownership, the undo journal and the day index of one
// operating-time chain.
#include "model/timechain.h"


namespace mirelo {

namespace {

// Frames are made in arrays of this many; an array is never freed or resized while the chain
// lives, so a frame's address stays fixed even when blocks_ grows.
constexpr int64_t kMinutesPerDay = 1440;
constexpr size_t kBlockSize = 128;

int32_t DayOf(const TTimeNode* node) { return node->Start().DayNumber(); }

}  // namespace

// The head has a default start, length 0 and TF_BUILT in both flag sets, so Restore keeps it and
// every backward walk and sorted insertion has a frame to stop at.
TTimeChain::TTimeChain(int DN_FG) : dnfg_(DN_FG) {
  head_ = NewNode();
  head_->Reset(this, TDateTimeEx(), 0, TF_BUILT, TF_BUILT, 0);
  tail_ = head_;
}

// Pooled frames are reused first and keep whatever FreeNode left in them, so every caller follows
// NewNode with Reset.
TTimeNode* TTimeChain::NewNode() {
  if (!free_.empty()) {
    TTimeNode* node = free_.back();
    free_.pop_back();
    return node;
  }
  if (blocks_.empty() || blockUsed_ == kBlockSize) {
    blocks_.emplace_back(new TTimeNode[kBlockSize]);
    blockUsed_ = 0;
  }
  return &blocks_.back()[blockUsed_++];
}

// Only the links, the chain pointer and TTL_ID are cleared here; the other fields wait for the
// next Reset.
void TTimeChain::FreeNode(TTimeNode* node) {
  node->TTL_ID.clear();
  node->prev_ = node->next_ = nullptr;
  node->chain_ = nullptr;
  free_.push_back(node);
}

void TTimeChain::LinkAfter(TTimeNode* node, TTimeNode* after) {
  node->prev_ = after;
  node->next_ = after->next_;
  if (after->next_) after->next_->prev_ = node;
  after->next_ = node;
  if (tail_ == after) tail_ = node;
}

void TTimeChain::Unlink(TTimeNode* node) {
  // The index is updated before the links change because UnindexNode reads node->next_ to choose
  // the day's next first frame.
  if (ordered_) UnindexNode(node);
  if (node->prev_) node->prev_->next_ = node->next_;
  if (node->next_) node->next_->prev_ = node->prev_;
  if (tail_ == node) tail_ = node->prev_;
  node->prev_ = node->next_ = nullptr;
}

bool TTimeChain::IsValidFrame(TDateTimeEx start, int length) {
  const int32_t day = start.DayNumber();
  // The end, as a minute key, may not pass (day + 1) * kMinutesPerDay; an end equal to that bound
  // is still accepted.
  return day >= 1 && length >= 0 && start.MinuteKey() + length <= (int64_t(day) + 1) * kMinutesPerDay;
}

TTimeNode* TTimeChain::Add(TDateTimeEx start, int length) {
  if (!IsValidFrame(start, length)) return nullptr;
  const int32_t day = start.DayNumber();
  TTimeNode* node = NewNode();
  node->Reset(this, start, length, TF_BUILT, TF_BUILT, dnfg_);
  // Sorted insertion walking back from the last frame; frames of later days
  // all start after the new one, so the walk may begin behind them.
  const TTimeNode* at = SkipLaterDays(tail_, day);
  while (!(start > at->start_) && at->prev_) at = at->prev_;
  // The head starts at 0 and a real date never lies before it.
  LinkAfter(node, const_cast<TTimeNode*>(at));
  // Indexed after linking, since IndexFirstOfDay decides from node->prev_ whether the frame opens
  // its day.
  if (ordered_) IndexFirstOfDay(node);
  return node;
}

// ---- journal ----

void TTimeChain::Push() {
  // Example: Push and Push again with no change between them give one run {journal size, 2}; a Pop
  // undoes to that size and leaves {size, 1}.
  if (!levels_.empty() && levels_.back().journalSize == journal_.size())
    ++levels_.back().count;
  else
    levels_.push_back({journal_.size(), 1});
  ++openLevels_;
  // A new epoch lets Touch journal each frame again, so the new level records the state it must
  // return to.
  ++epoch_;
}

void TTimeChain::Pop() {
  if (levels_.empty()) return;
  LevelRun& top = levels_.back();
  UndoTo(top.journalSize);
  if (--top.count == 0) levels_.pop_back();
  --openLevels_;
  ++epoch_;
}

void TTimeChain::Commit() {
  journal_.clear();
  ClearLevels();
}

void TTimeChain::Rollback() {
  UndoTo(0);
  ClearLevels();
}

// Journal and levels are simply dropped: the saved values replace the current ones, and frames
// without TF_BUILT in their saved flags, the rear parts made by Split, are unlinked and pooled.
void TTimeChain::Restore() {
  journal_.clear();
  ClearLevels();
  for (TTimeNode* node = head_; node;) {
    // Read before Unlink, which clears node->next_.
    TTimeNode* next = node->next_;
    if (node->savedFlags_.Has(TF_BUILT)) {
      node->start_ = node->savedStart_;
      node->length_ = node->savedLength_;
      node->flags_ = node->savedFlags_;
    } else {
      Unlink(node);
      FreeNode(node);
    }
    node = next;
  }
  // While the order was broken Unlink left the index alone, so it is rebuilt from the restored
  // chain.
  if (!ordered_) RebuildIndex();
}

void TTimeChain::ClearLevels() {
  levels_.clear();
  openLevels_ = 0;
  ++epoch_;
}

void TTimeChain::Touch(TTimeNode* node) {
  // Without an open level a change has no snapshot to return to.
  if (levels_.empty() || node->journalMark_ == epoch_) return;
  // journalMark_ keeps one entry per frame per epoch: the first change after a Push, Pop or level
  // clear records the state to return to, later ones add nothing.
  journal_.push_back({node, node->start_, node->length_, node->flags_, false});
  node->journalMark_ = epoch_;
}

TTimeNode* TTimeChain::Split(TTimeNode* front, TDateTimeEx start, int length) {
  TTimeNode* rear = NewNode();
  // The rear part ends where the front ended: at another job when the front
  // did, so that no later job runs on past it.
  rear->Reset(this, start, length, TF_JOB_BEFORE | (front->flags_.Value() & TF_JOB_AFTER), TF_SPLIT, dnfg_);
  rear->Day = front->Day;
  rear->RES_CG = front->RES_CG;
  rear->TTL_ID = front->TTL_ID;
  LinkAfter(rear, front);
  if (ordered_) IndexFirstOfDay(rear);
  // Marked as created, so UndoTo removes the rear part instead of restoring it; the mark keeps a
  // Touch in this epoch from journaling it again.
  journal_.push_back({rear, start, length, rear->flags_, true});
  rear->journalMark_ = epoch_;
  return rear;
}

void TTimeChain::UndoTo(size_t journalSize) {
  // Entries are undone newest first, so a frame journaled in several levels ends at the oldest
  // state recorded above journalSize.
  while (journal_.size() > journalSize) {
    const Entry& e = journal_.back();
    if (e.created) {
      Unlink(e.node);
      FreeNode(e.node);
    } else {
      e.node->start_ = e.start;
      e.node->length_ = e.length;
      e.node->flags_ = e.flags;
    }
    journal_.pop_back();
  }
}

// ---- day index ----

void TTimeChain::IndexFirstOfDay(TTimeNode* node) {
  const int32_t day = DayOf(node);
  // The array grows to cover the day. Example: dayBase_ 10 with three slots and a frame of day 8:
  // two null slots go in front, dayBase_ becomes 8 and the frame's slot is 0.
  if (dayFirst_.empty()) {
    dayBase_ = day;
    dayFirst_.assign(1, nullptr);
  } else if (day < dayBase_) {
    dayFirst_.insert(dayFirst_.begin(), size_t(dayBase_ - day), nullptr);
    dayBase_ = day;
  } else if (size_t(day - dayBase_) >= dayFirst_.size()) {
    dayFirst_.resize(size_t(day - dayBase_) + 1, nullptr);
  }
  TTimeNode*& first = dayFirst_[size_t(day - dayBase_)];
  // nextDay_ holds indices, so it goes stale only when a slot changes between null and a frame;
  // putting one frame in place of another keeps it valid.
  if (!first) nextDayStale_ = true;
  // The frame becomes the day's first only when the frame before it is the head or belongs to an
  // earlier day.
  if (node->prev_->IsHead() || DayOf(node->prev_) < day) first = node;
}

void TTimeChain::UnindexNode(TTimeNode* node) {
  if (node == head_ || dayFirst_.empty()) return;
  const int32_t day = DayOf(node);
  if (day < dayBase_ || size_t(day - dayBase_) >= dayFirst_.size()) return;
  TTimeNode*& first = dayFirst_[size_t(day - dayBase_)];
  if (first != node) return;
  // The next frame inherits the place when it lies on the same day; otherwise the day has no frame
  // left.
  first = node->next_ && DayOf(node->next_) == day ? node->next_ : nullptr;
  if (!first) nextDayStale_ = true;
}

void TTimeChain::RebuildIndex() {
  dayFirst_.clear();
  ordered_ = true;
  for (TTimeNode* node = head_->next_; node; node = node->next_) IndexFirstOfDay(node);
  nextDayStale_ = true;
}

TTimeNode* TTimeChain::FirstFromDay(int32_t day) {
  if (day <= 0) return head_;
  if (dayFirst_.empty()) return nullptr;
  // Every indexed day is at or after dayBase_, so for an earlier day the first real frame is the
  // answer.
  if (day < dayBase_) return head_->next_;
  size_t i = size_t(day - dayBase_);
  if (i >= dayFirst_.size()) return nullptr;
  // Rebuilt from the back, each slot taking the nearest index at or after it that holds a frame.
  // Example: dayFirst_ [A, null, B] gives nextDay_ [0, 2, 2], so day dayBase_ + 1 yields B.
  if (nextDayStale_) {
    nextDay_.resize(dayFirst_.size());
    int32_t next = int32_t(dayFirst_.size());
    for (size_t k = dayFirst_.size(); k-- > 0;) {
      if (dayFirst_[k]) next = int32_t(k);
      nextDay_[k] = next;
    }
    nextDayStale_ = false;
  }
  const size_t k = size_t(nextDay_[i]);
  return k < dayFirst_.size() ? dayFirst_[k] : nullptr;
}

const TTimeNode* TTimeChain::SkipEarlierDays(const TTimeNode* from, int32_t day) {
  if (!ordered_ || DayOf(from) >= day) return from;
  return FirstFromDay(day);
}

const TTimeNode* TTimeChain::SkipLaterDays(const TTimeNode* from, int32_t day) {
  if (!ordered_ || DayOf(from) <= day) return from;
  const TTimeNode* later = FirstFromDay(day + 1);
  // The walk begins just before the first frame of a later day; with no later day indexed it
  // begins at from.
  return later ? later->prev_ : from;
}

}  // namespace mirelo
