// Reference model of the operating-time chains, written step by step after
// the rules of the frames and their snapshots, with no regard for speed.
#include "refchains.h"

#include <algorithm>

#include "core/textformat.h"
#include "model/timechain.h"

namespace mirelo::ref {

// ---- snapshots ----

void RefTransaction::Push(RefNode& node) { list_.push_back({node.start_, node.length_, node.flags_}); }

// Only frames carrying TF_SPLIT, the rear parts made by the current placement, are recorded;
// clearing the flag afterwards means each such part gets one snapshot, and that snapshot still
// holds TF_SPLIT.
void RefTransaction::PushNew(RefNode& node) {
  if (!node.flags_.Has(TF_SPLIT)) return;
  Push(node);
  node.flags_.Clear(TF_SPLIT);
}

// Drops every level at once; clearing TF_SPLIT keeps the frame from being deleted by a later pop
// or rollback.
void RefTransaction::Drop(RefNode& node) {
  Clear();
  node.flags_.Clear(TF_SPLIT);
}

// Restores the newest snapshot; a frame with none is left unchanged.
void RefTransaction::Pop(RefNode& node) {
  if (list_.empty()) return;
  node.start_ = list_.back().start;
  node.length_ = list_.back().length;
  node.flags_ = list_.back().flags;
  list_.pop_back();
}

// Restores the oldest snapshot and discards the whole stack.
void RefTransaction::RestoreFirst(RefNode& node) {
  if (list_.empty()) return;
  node.start_ = list_.front().start;
  node.length_ = list_.front().length;
  node.flags_ = list_.front().flags;
  list_.clear();
}

// ---- frames ----

RefNode::RefNode(int length, int bitNumber, TDateTimeEx start)
    : Day(start.DayStart()),
      start_(start),
      savedStart_(start),
      length_(length),
      savedLength_(length),
      flags_(TBitFlag::Bit(bitNumber)),
      savedFlags_(TBitFlag::Bit(bitNumber)) {}

// Walks back to the head, so the cost grows with the distance.
RefNode* RefNode::First() const {
  const RefNode* n = this;
  while (n->prev_) n = n->prev_;
  return const_cast<RefNode*>(n);
}

RefNode* RefNode::Last() const {
  const RefNode* n = this;
  while (n->next_) n = n->next_;
  return const_cast<RefNode*>(n);
}

// Called on the last frame: walks back to the first frame starting strictly earlier and links the
// node after it, so a node with an equal start goes ahead of the older ones.
RefNode* RefNode::Insert(RefNode* node) {
  for (RefNode* at = this;; at = at->prev_) {
    if (node->start_ > at->start_) {
      node->prev_ = at;
      node->next_ = at->next_;
      if (at->next_) at->next_->prev_ = node;
      at->next_ = node;
      return node;
    }
    // No earlier frame: the node is linked in front of `at` and becomes the first node.
    if (!at->prev_) {
      node->next_ = at;
      at->prev_ = node;
      return node;
    }
  }
}

void RefNode::Unlink() {
  if (prev_) prev_->next_ = next_;
  if (next_) next_->prev_ = prev_;
  prev_ = next_ = nullptr;
}

// Returns the first frame starting at or after `t`, or one on `t`'s day still running at `t` (end
// exclusive); for 08:00+240, 11:59 gives 480+240 > 719, while 12:00 does not.
RefNode* RefNode::FindAtOrAfter(TDateTimeEx t) const {
  for (const RefNode* f = this; f; f = f->next_) {
    if (f->start_ >= t) return const_cast<RefNode*>(f);
    if (f->start_.DayNumber() == t.DayNumber() && f->start_.MinuteOfDay() + f->length_ > t.MinuteOfDay())
      return const_cast<RefNode*>(f);
  }
  return nullptr;
}

// Walks towards the head and returns the first frame starting strictly before `t`; it can be the
// head itself.
RefNode* RefNode::FindBefore(TDateTimeEx t) const {
  for (const RefNode* f = this; f; f = f->prev_)
    if (f->start_ < t) return const_cast<RefNode*>(f);
  return nullptr;
}

// One snapshot per frame from this node to the end; called on the head, it opens one level for the
// whole chain.
void RefNode::PushChain() {
  for (RefNode* n = this; n; n = n->next_) n->snapshots_.Push(*n);
}

void RefNode::PushNewChain() {
  for (RefNode* n = this; n; n = n->next_) n->snapshots_.PushNew(*n);
}

// Walks from the last frame back to this one, which is never deleted; `prev` is read before the
// node is freed.
void RefNode::DeleteFrames(uint32_t flag, bool without) {
  RefNode* n = Last();
  while (n && n != this) {
    RefNode* prev = n->prev_;
    if (n->flags_.Has(flag) != without) {
      n->Unlink();
      delete n;
    }
    n = prev;
  }
}

// The pop must come first: a rear part made after this level gets TF_SPLIT back from its snapshot
// and is then deleted.
void RefNode::PopChain() {
  for (RefNode* n = this; n; n = n->next_) n->snapshots_.Pop(*n);
  DeleteFrames(TF_SPLIT, false);
}

// Commit keeps the current state of every frame and drops all levels.
void RefNode::CommitChain() {
  for (RefNode* n = this; n; n = n->next_) n->snapshots_.Drop(*n);
}

// Rollback goes to each frame's oldest snapshot; rear parts made since then are deleted.
void RefNode::RollbackChain() {
  for (RefNode* n = this; n; n = n->next_) n->snapshots_.RestoreFirst(*n);
  DeleteFrames(TF_SPLIT, false);
}

// Returns every frame to its built values and deletes all frames lacking TF_BUILT; the head is
// kept because the deletion stops at it.
void RefNode::RestoreChain() {
  for (RefNode* n = this; n; n = n->next_) {
    n->snapshots_.Clear();
    n->start_ = n->savedStart_;
    n->length_ = n->savedLength_;
    n->flags_ = n->savedFlags_;
  }
  DeleteFrames(TF_BUILT, true);
}

namespace {

// One log line per frame used: the frame's start as yyyymmddhhnn, a comma and the minutes
// zero-padded to eight digits, for example "202612140800,00000030".
void LogPiece(std::vector<std::string>* log, TDateTimeEx frameStart, int minutes) {
  if (log) log->push_back(frameStart.YYYYMMDDHHNN() + Format(",%.8d", {minutes}));
}

}  // namespace

bool RefNode::AllocateForward(int minutes, TDateTimeEx& earliest, TDateTimeEx& start, TDateTimeEx& end,
                              std::vector<std::string>* log) {
  // Negative minutes fail before a level is pushed, so nothing needs popping.
  if (minutes < 0) return false;
  if (!AllocateForward(true, minutes, earliest, minutes, start, end, log)) return false;
  earliest = start;
  return true;
}

// `first` marks the frame where the job (re)starts; `remaining` is the number of minutes still to
// place, `minutes` the whole job, used on a restart.
bool RefNode::AllocateForward(bool first, int minutes, TDateTimeEx& earliest, int remaining, TDateTimeEx& start,
                              TDateTimeEx& end, std::vector<std::string>* log) {
  RefNode* head = First();
  // A continuation that reaches a frame starting behind a job cannot join it: the job restarts
  // here with all its minutes, after popping the level that undoes the earlier cuts.
  if (!first && flags_.Has(TF_JOB_BEFORE)) {
    if (log) log->clear();
    remaining = minutes;
    first = true;
    head->PopChain();
    if (length_ == 0) return next_ && next_->AllocateForward(true, minutes, earliest, remaining, start, end, log);
    head->PushChain();
  } else if (first) {
    // Empty frames are skipped before any level is pushed.
    if (length_ == 0) return next_ && next_->AllocateForward(true, minutes, earliest, remaining, start, end, log);
    head->PushChain();
  }
  if (earliest <= start_) earliest = start_;
  // Offset and availability use minutes of the day, which holds because a frame never crosses
  // midnight.
  const int offset = earliest.MinuteOfDay() - start_.MinuteOfDay();
  const int available = length_ - offset;
  // A positive diff means the job overruns this frame; zero means it ends exactly at the frame's
  // end.
  const int diff = remaining - available;

  if (diff == 0) {
    if (first) start = earliest;
    end = earliest.AddMinutes(remaining);
    LogPiece(log, start_, remaining);
    // The frame keeps only the part before the job; if the job began at its start, that part is
    // empty and also ends after a job.
    length_ = offset;
    if (!(earliest > start_)) flags_.Set(TF_JOB_BEFORE);
    flags_.Set(TF_JOB_AFTER);
    head->PushNewChain();
    return true;
  }
  // The job lies strictly inside the frame: 60 minutes from 09:00 on 08:00+240 leave 08:00+60 and
  // a rear part at 10:00 of 120.
  if (diff < 0 && earliest > start_) {
    if (first) start = earliest;
    end = earliest.AddMinutes(remaining);
    LogPiece(log, start_, remaining);
    RefNode* rear = new RefNode(-diff, 2, end);
    rear->flags_.Set(TF_JOB_BEFORE);
    // The rear part keeps the frame's old end, so it still ends at a job if the frame did.
    if (flags_.Has(TF_JOB_AFTER)) rear->flags_.Set(TF_JOB_AFTER);
    rear->dnfg_ = dnfg_;
    rear->Day = Day;
    rear->RES_CG = RES_CG;
    rear->TTL_ID = TTL_ID;
    rear->prev_ = this;
    rear->next_ = next_;
    if (next_) next_->prev_ = rear;
    next_ = rear;
    length_ = offset;
    flags_.Set(TF_JOB_AFTER);
    head->PushNewChain();
    return true;
  }
  // The job starts at the frame's start and ends inside it, so the frame is trimmed from the
  // front.
  if (diff < 0) {
    if (first) start = earliest;
    end = earliest.AddMinutes(remaining);
    LogPiece(log, start_, remaining);
    start_ = end;
    length_ = -diff;
    flags_.Set(TF_JOB_BEFORE);
    head->PushNewChain();
    return true;
  }
  // Overrunning a frame that ends at a job cannot continue past it, so the whole job restarts at
  // the next frame after its cuts are popped.
  if (flags_.Has(TF_JOB_AFTER)) {
    if (log) log->clear();
    remaining = minutes;
    first = true;
    head->PopChain();
    return next_ && next_->AllocateForward(true, minutes, earliest, remaining, start, end, log);
  }
  if (first) start = earliest;
  remaining = diff;
  if (earliest <= start_) flags_.Set(TF_JOB_BEFORE);
  flags_.Set(TF_JOB_AFTER);
  // The job takes everything from `earliest` to the frame's end, for example 30 minutes from 09:30
  // on 08:00-10:00, and carries the rest on.
  LogPiece(log, start_, available);
  length_ = offset;
  return next_ && next_->AllocateForward(false, minutes, earliest, remaining, start, end, log);
}

// Const: the fit only reads the frames, and on success moves `latestEnd` to the end found.
bool RefNode::FitBackward(int minutes, TDateTimeEx& latestEnd, TDateTimeEx& start, TDateTimeEx& end) const {
  if (!FitBackward(true, minutes, latestEnd, minutes, start, end)) return false;
  latestEnd = end;
  return true;
}

bool RefNode::FitBackward(bool first, int minutes, TDateTimeEx& latestEnd, int remaining, TDateTimeEx& start,
                          TDateTimeEx& end) const {
  // Continuing back into a frame that ends at a job restarts the whole fit from this frame's end.
  if (!first && flags_.Has(TF_JOB_AFTER)) {
    remaining = minutes;
    first = true;
    if (length_ == 0) return prev_ && prev_->FitBackward(true, minutes, latestEnd, remaining, start, end);
  } else if (first && length_ == 0) {
    return prev_ && prev_->FitBackward(true, minutes, latestEnd, remaining, start, end);
  }
  if (latestEnd >= GetEndTime()) latestEnd = GetEndTime();
  // Minutes of the frame after `latestEnd`: 13:00+240 by 14:00 cuts 780+240-840 = 180 and leaves
  // 60.
  const int cut = latestEnd == GetEndTime() ? 0 : start_.MinuteOfDay() + length_ - latestEnd.MinuteOfDay();
  const int usable = length_ - cut;
  const int diff = remaining - usable;
  if (diff == 0) {
    if (first) end = latestEnd;
    start = start_;
    return true;
  }
  if (diff < 0) {
    if (first) end = latestEnd;
    start = start_.AddMinutes(-diff);
    return true;
  }
  // The job cannot run back past a frame starting behind a job, so the fit restarts in the
  // previous frame with all minutes.
  if (flags_.Has(TF_JOB_BEFORE))
    return prev_ && prev_->FitBackward(true, minutes, latestEnd, minutes, start, end);
  // The end is fixed in the frame where the job ends; the remaining minutes are carried to earlier
  // frames.
  if (first) end = latestEnd;
  return prev_ && prev_->FitBackward(false, minutes, latestEnd, diff, start, end);
}

// The chain is sorted by start, so the walk stops at the first frame starting at or after `to`;
// the four cases count a whole frame, its tail, its head or the middle part, using minutes of the
// day.
void RefNode::OverlapMinutes(TDateTimeEx from, TDateTimeEx to, int& total) const {
  for (const RefNode* f = this; f; f = f->next_) {
    const TDateTimeEx end = f->GetEndTime();
    if (end <= from) continue;
    if (to <= f->start_) break;
    if (from <= f->start_ && end <= to)
      total += f->length_;
    else if (f->start_ <= from && end <= to)
      total += f->length_ - (from.MinuteOfDay() - f->start_.MinuteOfDay());
    else if (from <= f->start_ && to <= end)
      total += to.MinuteOfDay() - f->start_.MinuteOfDay();
    else if (f->start_ <= from && to <= end)
      total += to.MinuteOfDay() - from.MinuteOfDay();
  }
}

// ---- manager ----

void RefManager::Clear() {
  // Deletes every node including the head, one at a time in a loop.
  for (auto& [id, heads] : chainHeads_)
    for (auto& [dnfg, head] : heads) {
      // Deleting frame by frame: the chain may be long.
      for (RefNode* n = head; n;) {
        RefNode* next = n->next_;
        delete n;
        n = next;
      }
    }
  chainHeads_.clear();
  dayIndex_.clear();
  dayFrames_.clear();
  transChains_.clear();
}

void RefManager::RestoreAll() {
  for (auto& [id, heads] : chainHeads_)
    for (auto& [dnfg, head] : heads) head->RestoreChain();
}

RefNode* RefManager::Add(std::string_view RES_ID, int DN_FG, TDateTimeEx start, int length) {
  // Checking first means a refused frame creates neither a head nor an index entry.
  if (!TTimeChain::IsValidFrame(start, length)) return nullptr;
  auto it = chainHeads_.find(RES_ID);
  if (it == chainHeads_.end()) it = chainHeads_.emplace(std::string(RES_ID), std::map<int, RefNode*>()).first;
  RefNode*& head = it->second[DN_FG];
  // The head is an empty sentinel holding the chain's start; its default time keeps it first.
  if (!head) head = new RefNode(0, 1, TDateTimeEx());
  RefNode* node = new RefNode(length, 1, start);
  node->dnfg_ = DN_FG;
  // Inserting from the last frame costs little when frames arrive in order.
  head->Last()->Insert(node);
  auto days = dayIndex_.find(RES_ID);
  if (days == dayIndex_.end()) days = dayIndex_.emplace(std::string(RES_ID), std::multimap<int, RefNode*>()).first;
  // The day index keys each frame by its start's day at the time it is added; the multimap keeps
  // frames of one day in the order they were added.
  days->second.emplace(start.DayNumber(), node);
  return node;
}

RefNode* RefManager::GetChain(std::string_view RES_ID, int DN_FG) const {
  auto it = chainHeads_.find(RES_ID);
  if (it == chainHeads_.end()) return nullptr;
  auto head = it->second.find(DN_FG);
  return head == it->second.end() ? nullptr : head->second;
}

// The returned vector is one shared buffer, overwritten by the next call.
const std::vector<RefNode*>& RefManager::GetFramesOfDay(std::string_view RES_ID, TDateTimeEx date) {
  dayFrames_.clear();
  auto it = dayIndex_.find(RES_ID);
  if (it == dayIndex_.end()) return dayFrames_;
  auto [lo, hi] = it->second.equal_range(date.DayNumber());
  for (auto i = lo; i != hi; ++i) dayFrames_.push_back(i->second);
  return dayFrames_;
}

void RefManager::BeginTrans(RefNode* head) {
  // A null head or one already in the transaction is ignored, so rollback returns to the state of
  // the first begin.
  if (!head || std::find(transChains_.begin(), transChains_.end(), head) != transChains_.end()) return;
  head->PushChain();
  transChains_.push_back(head);
}

void RefManager::CommitTrans() {
  for (RefNode* head : transChains_) head->CommitChain();
  transChains_.clear();
}

// Each chain returns to its oldest snapshot, whatever was pushed or popped inside the transaction.
void RefManager::RollbackTrans() {
  for (RefNode* head : transChains_) head->RollbackChain();
  transChains_.clear();
}

int RefManager::OperatingMinutes(std::string_view RES_ID, int DN_FG, TDateTimeEx from, TDateTimeEx to) const {
  RefNode* head = GetChain(RES_ID, DN_FG);
  // A resource or kind with no chain counts zero minutes.
  if (!head) return 0;
  int total = 0;
  head->OverlapMinutes(from, to, total);
  return total;
}

}  // namespace mirelo::ref
