// TTimeNode: the searches, cuts and walks over one operating-time chain.
// Every walk is a loop: a chain of thousands of frames must not deepen the
// stack, and the day index of the chain lets a walk begin near its target.
#include "model/timenode.h"

#include "core/textformat.h"
#include "model/timechain.h"

namespace mirelo {

namespace {

// Nothing is written when no log is given.
void LogPiece(std::vector<std::string>* log, TDateTimeEx frameStart, int minutes) {
  if (log) log->push_back(frameStart.YYYYMMDDHHNN() + Format(",%.8d", {minutes}));
}

}  // namespace

void TTimeNode::Reset(TTimeChain* chain, TDateTimeEx start, int length, uint32_t flags, uint32_t savedFlags,
                      int dnfg) {
  // Current and saved values start equal, so RestoreChain returns the frame to exactly this state.
  start_ = savedStart_ = start;
  length_ = savedLength_ = length;
  flags_ = TBitFlag(flags);
  savedFlags_ = TBitFlag(savedFlags);
  prev_ = next_ = nullptr;
  chain_ = chain;
  // Epochs start at 1, so the first Touch of a new or recycled frame always journals it.
  journalMark_ = 0;
  dnfg_ = dnfg;
  Day = start.DayStart();
  RES_CG = 0;
  TTL_ID.clear();
}

TTimeNode* TTimeNode::First() const { return chain_->head_; }
TTimeNode* TTimeNode::Last() const { return chain_->tail_; }

TTimeNode* TTimeNode::FindAtOrAfter(TDateTimeEx t) const {
  const int32_t day = t.DayNumber();
  const int minute = t.MinuteOfDay();
  for (const TTimeNode* f = chain_->SkipEarlierDays(this, day); f; f = f->next_) {
    if (f->start_ >= t) return const_cast<TTimeNode*>(f);
    // Example: t at 10:30 and a frame from 10:00 of 60 minutes gives 600 + 60 > 630 and is
    // returned; with 30 minutes it ends at 630 and is passed over.
    if (f->start_.DayNumber() == day && f->start_.MinuteOfDay() + f->length_ > minute)
      return const_cast<TTimeNode*>(f);
  }
  return nullptr;
}

TTimeNode* TTimeNode::FindBefore(TDateTimeEx t) const {
  for (const TTimeNode* f = chain_->SkipLaterDays(this, t.DayNumber()); f; f = f->prev_)
    if (f->start_ < t) return const_cast<TTimeNode*>(f);
  return nullptr;
}

void TTimeNode::PushChain() { chain_->Push(); }
void TTimeNode::PopChain() { chain_->Pop(); }
void TTimeNode::CommitChain() { chain_->Commit(); }
void TTimeNode::RollbackChain() { chain_->Rollback(); }
void TTimeNode::RestoreChain() { chain_->Restore(); }

bool TTimeNode::AllocateForward(int minutes, TDateTimeEx& earliest, TDateTimeEx& start, TDateTimeEx& end,
                                std::vector<std::string>* log) {
  if (minutes < 0) return false;
  TTimeChain& chain = *chain_;
  TTimeNode* f = this;
  bool first = true;
  int remaining = minutes;
  for (;;) {
    // Entry: a continuation may not run into a frame behind another job;
    // a fresh attempt skips empty frames and opens its own level.
    if (!first && f->flags_.Has(TF_JOB_BEFORE)) {
      if (log) log->clear();
      remaining = minutes;
      first = true;
      // Undoes every cut of the blocked attempt together with the level it opened, before a fresh
      // attempt begins at this frame.
      chain.Pop();
      if (f->length_ == 0) {
        if (!(f = f->next_)) return false;
        continue;
      }
      chain.Push();
    } else if (first) {
      if (f->length_ == 0) {
        if (!(f = f->next_)) return false;
        continue;
      }
      chain.Push();
    }

    if (earliest <= f->start_)
      earliest = f->start_;
    else if (earliest.DayNumber() != f->start_.DayNumber())
      chain.BreakOrder();  // minute offsets across days: the cuts may leave the frame's day
    // Example: a frame from 08:00 of 240 minutes with earliest 09:30 gives offset 90 and available
    // 150; for 100 minutes diff is -50.
    const int offset = earliest.MinuteOfDay() - f->start_.MinuteOfDay();
    const int available = f->length_ - offset;
    const int diff = remaining - available;

    if (diff <= 0) {
      if (first) start = earliest;
      end = earliest.AddMinutes(remaining);
      LogPiece(log, f->start_, remaining);
      chain.Touch(f);
      // Exact fit: the frame keeps only the minutes before the job, 0 when the job starts at its
      // start.
      if (diff == 0) {
        f->length_ = offset;
        if (earliest <= f->start_) f->flags_.Set(TF_JOB_BEFORE);
        f->flags_.Set(TF_JOB_AFTER);
      } else if (earliest > f->start_) {
        chain.Split(f, end, -diff);
        f->length_ = offset;
        f->flags_.Set(TF_JOB_AFTER);
      } else {
        // The job starts at the frame's start, so the frame itself moves to the job's end instead
        // of being split.
        f->start_ = end;
        f->length_ = -diff;
        f->flags_.Set(TF_JOB_BEFORE);
      }
      earliest = start;
      return true;
    }

    // Too short: a frame that ends at another job cannot be run past.
    if (f->flags_.Has(TF_JOB_AFTER)) {
      // The attempt starts over at the next frame; the Pop undoes its cuts and its level.
      if (log) log->clear();
      remaining = minutes;
      first = true;
      chain.Pop();
      if (!(f = f->next_)) return false;
      continue;
    }
    if (first) start = earliest;
    remaining = diff;
    LogPiece(log, f->start_, available);
    chain.Touch(f);
    // The frame keeps only the minutes before earliest and now ends at the job.
    if (earliest <= f->start_) f->flags_.Set(TF_JOB_BEFORE);
    f->flags_.Set(TF_JOB_AFTER);
    f->length_ = offset;
    first = false;
    // The level opened by this attempt stays when the chain ends.
    if (!(f = f->next_)) return false;
  }
}

bool TTimeNode::FitBackward(int minutes, TDateTimeEx& latestEnd, TDateTimeEx& start, TDateTimeEx& end) const {
  const TTimeNode* f = this;
  bool first = true;
  int remaining = minutes;
  for (;;) {
    // Entry: a continuation may not run back into a frame that ends at another job.
    if (!first && f->flags_.Has(TF_JOB_AFTER)) {
      remaining = minutes;
      first = true;
      if (f->length_ == 0) {
        if (!(f = f->prev_)) return false;
        continue;
      }
    } else if (first && f->length_ == 0) {
      if (!(f = f->prev_)) return false;
      continue;
    }

    const TDateTimeEx frameEnd = f->GetEndTime();
    if (latestEnd >= frameEnd) latestEnd = frameEnd;
    // Example: a frame from 08:00 of 240 minutes with latestEnd 11:00 gives cut 60 and usable 180;
    // for 100 minutes diff is -80 and start is 09:20.
    const int cut = latestEnd == frameEnd ? 0 : f->start_.MinuteOfDay() + f->length_ - latestEnd.MinuteOfDay();
    const int usable = f->length_ - cut;
    const int diff = remaining - usable;

    if (diff <= 0) {
      if (first) end = latestEnd;
      start = f->start_.AddMinutes(-diff);
      latestEnd = end;
      return true;
    }
    // The job cannot reach back past a job that ends at this frame, so the search starts over at
    // the previous frame, whose end then bounds latestEnd.
    if (f->flags_.Has(TF_JOB_BEFORE)) {
      remaining = minutes;
      first = true;
    } else {
      if (first) end = latestEnd;
      first = false;
      remaining = diff;
    }
    if (!(f = f->prev_)) return false;
  }
}

void TTimeNode::OverlapMinutes(TDateTimeEx from, TDateTimeEx to, int& total) const {
  const int64_t fromKey = from.MinuteKey();
  const int64_t toKey = to.MinuteKey();
  for (const TTimeNode* f = chain_->SkipEarlierDays(this, from.DayNumber()); f; f = f->next_) {
    const int64_t startKey = f->start_.MinuteKey();
    const int64_t endKey = startKey + f->length_;
    if (endKey <= fromKey) continue;
    if (toKey <= startKey) break;
    // Four cases by which end of the frame lies inside the span. Example: a frame from 08:00 of
    // 240 minutes with from 09:00 and to 11:00 covers both ends and adds 660 - 540 = 120.
    if (fromKey <= startKey && endKey <= toKey)
      total += f->length_;
    else if (startKey <= fromKey && endKey <= toKey)
      total += f->length_ - (from.MinuteOfDay() - f->start_.MinuteOfDay());
    else if (fromKey <= startKey && toKey <= endKey)
      total += to.MinuteOfDay() - f->start_.MinuteOfDay();
    else if (startKey <= fromKey && toKey <= endKey)
      total += to.MinuteOfDay() - from.MinuteOfDay();
  }
}

}  // namespace mirelo
