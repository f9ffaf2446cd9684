// TTimeNode: one frame of free operating time in the chain of one resource
// and frame kind, with the searches and cuts the scheduling engine runs on it.
// The chain that owns the frames, their undo journal and the day index is
// TTimeChain (timechain.h); the chains per resource are TTimeManager.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "model/bitflag.h"
#include "core/datetimeex.h"

namespace mirelo {

class TTimeChain;

// Frame flags (values of the bits in TTimeNode::Flags()).
inline constexpr uint32_t TF_BUILT = 2;       // built from the masters: survives RestoreChain
inline constexpr uint32_t TF_SPLIT = 4;       // rear part cut off during an allocation (saved flags only)
inline constexpr uint32_t TF_JOB_BEFORE = 8;  // free time begins where a job ends: no continuation into it
inline constexpr uint32_t TF_JOB_AFTER = 16;  // free time ends where a job begins: no running on past its end

// A frame lies within one calendar day: Start + Length never passes the
// midnight after Start. The chain begins with a head frame (Start 0,
// Length 0, TF_BUILT) and is ordered by Start; equal starts keep the later
// frame in front. All instants are compared by whole minute, as their
// "yyyymmddhhnn" texts; offsets inside a frame are MinuteOfDay differences.
//
// Frames are created and destroyed only by their chain: a pointer stays valid
// until the frame is cut away again (pop, rollback, restore) or the chain is
// cleared. Frames made by TTimeManager::Add live until TTimeManager::Clear.
class TTimeNode {
 public:
  TTimeNode(const TTimeNode&) = delete;
  TTimeNode& operator=(const TTimeNode&) = delete;

  // Carried for the builder and the reports, not used by the chain: the day
  // the frame belongs to (midnight of Start's day unless the builder sets the
  // previous day), the charge and aggregation group of the resource history.
  // A rear part cut off during an allocation copies them from its frame.
  TDateTimeEx Day;
  int RES_CG = 0;
  std::string TTL_ID;

  TDateTimeEx Start() const { return start_; }
  int Length() const { return length_; }  // free minutes from Start; may be 0
  TBitFlag Flags() const { return flags_; }
  // The values as built; RestoreChain returns to them.
  TDateTimeEx SavedStart() const { return savedStart_; }
  int SavedLength() const { return savedLength_; }
  TBitFlag SavedFlags() const { return savedFlags_; }
  TTimeNode* Prev() const { return prev_; }  // null at the head
  TTimeNode* Next() const { return next_; }  // null at the last frame
  int DN_FG() const { return dnfg_; }        // frame kind of the chain: 0 day, 1 night (0 at the head)
  bool IsHead() const { return prev_ == nullptr; }

  // Start plus Length minutes, and that instant as "yyyymmddhhnn".
  TDateTimeEx GetEndTime() const { return start_.AddMinutes(length_); }
  std::string GetEndYYYYMMDDHHNN() const { return GetEndTime().YYYYMMDDHHNN(); }

  TTimeNode* First() const;  // the chain's head
  TTimeNode* Last() const;   // the chain's last frame (the head when it is alone)

  // From this frame forward: the first frame that starts at or after t, or
  // that holds t (same day and MinuteOfDay(Start) + Length > MinuteOfDay(t)).
  // Null when the chain ends first.
  TTimeNode* FindAtOrAfter(TDateTimeEx t) const;
  // From this frame backward: the first frame that starts before t; null when
  // there is none (for a real date the head is the last candidate).
  TTimeNode* FindBefore(TDateTimeEx t) const;

  // Snapshot levels of the whole chain this frame belongs to (the system
  // calls them on the head). PushChain opens a level; PopChain returns every
  // frame to the newest level and removes the frames cut off since it;
  // RollbackChain returns to the oldest level; CommitChain keeps the frames as
  // they are and drops every level; RestoreChain drops every level and returns
  // to the frames as built (rear parts removed, starts, lengths and flags as
  // saved). Pop, rollback and commit without an open level change nothing.
  // Each costs in proportion to the frames changed since the level it returns
  // to; a level over which nothing changed costs no memory.
  void PushChain();
  void PopChain();
  void CommitChain();
  void RollbackChain();
  void RestoreChain();

  // Takes `minutes` out of the chain from this frame on, over breaks and days
  // but never around another job (TF_JOB_BEFORE / TF_JOB_AFTER): a blocked
  // continuation undoes the attempt and starts afresh further on. Start here
  // with the frame FindAtOrAfter(earliest) gave, or any later one. (Started
  // from a frame of a day before earliest's day, the minute offsets mix two
  // days; the result is still the one the rules give, but the chain then
  // walks frame by frame until RestoreChain.)
  //
  // true: `start` and `earliest` hold the job's first instant (written by the
  // frame where it begins), `end` its last (written by the frame where it
  // ends); the frames are cut and one snapshot level, opened by this call
  // before its first change, is left on the chain, so a PopChain takes the
  // job out again. `log`, when given, gets one line per frame used: the
  // frame's start before the cut as "yyyymmddhhnn" and ",%.8d" of the minutes
  // taken; lines already in it stay unless an attempt restarts (a restart
  // empties it).
  // false: the chain ended first; the frames stay as the last attempt left
  // them, under its level when one was opened; the caller pops or rolls
  // back. start, end and earliest are then meaningless. Negative minutes give
  // false at once and change nothing.
  bool AllocateForward(int minutes, TDateTimeEx& earliest, TDateTimeEx& start, TDateTimeEx& end,
                       std::vector<std::string>* log);

  // The latest placement of `minutes` ending no later than latestEnd, taken
  // from the ends of the frames backward from this one; never around another
  // job. Start here with FindBefore(latestEnd). The frames are not changed.
  // true: `end` (written by the frame where the job ends) and `latestEnd`
  // hold the job's last instant, `start` its first. false: the chain's head
  // was reached; the outputs are meaningless.
  bool FitBackward(int minutes, TDateTimeEx& latestEnd, TDateTimeEx& start, TDateTimeEx& end) const;

  // Adds to `total` the free minutes of this frame and the following ones
  // that lie between `from` and `to`; the walk ends at the first frame that
  // starts at or after `to`.
  void OverlapMinutes(TDateTimeEx from, TDateTimeEx to, int& total) const;

 private:
  friend class TTimeChain;
  TTimeNode() = default;
  void Reset(TTimeChain* chain, TDateTimeEx start, int length, uint32_t flags, uint32_t savedFlags, int dnfg);

  TDateTimeEx start_;
  int length_ = 0;
  TBitFlag flags_;
  TTimeNode* prev_ = nullptr;
  TTimeNode* next_ = nullptr;
  TTimeChain* chain_ = nullptr;
  uint64_t journalMark_ = 0;  // the chain's journal epoch in which this frame was last journaled
  TDateTimeEx savedStart_;
  int savedLength_ = 0;
  TBitFlag savedFlags_;
  int dnfg_ = 0;
};

}  // namespace mirelo
