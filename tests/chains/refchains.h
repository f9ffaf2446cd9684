// Reference model of the operating-time chains: a literal, slow rendering of
// the frames with a stack of snapshots per frame, whole-chain pushes and pops,
// sorted insertion from the last frame and self-calling searches. The
// differential test and the benchmark hold the real chains against it.
//
// Its interface mirrors TTimeNode and TTimeManager, so that one test body can
// drive both. It takes the same readings as the real chains where the
// behaviour is open: instants compared by whole minute, AllocateForward's
// `start` written by the frame where the job begins and `end` by the one
// where it ends (FitBackward the other way round), `earliest` / `latestEnd`
// holding the job's start / end after success, a rear part copying the
// carried fields of its frame, frames breaking the frame contract refused.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "model/bitflag.h"
#include "core/datetimeex.h"
#include "model/timenode.h"

namespace mirelo::ref {

class RefNode;

struct RefSnapshot {
  TDateTimeEx start;
  int length;
  TBitFlag flags;
};

// The stack of snapshots of one frame, oldest first.
class RefTransaction {
 public:
  void Clear() { list_.clear(); }
  void Push(RefNode& node);
  void PushNew(RefNode& node);
  void Drop(RefNode& node);
  void Pop(RefNode& node);
  void RestoreFirst(RefNode& node);
  size_t Size() const { return list_.size(); }

 private:
  std::vector<RefSnapshot> list_;
};

class RefNode {
 public:
  RefNode(int length, int bitNumber, TDateTimeEx start);

  TDateTimeEx Day;
  int RES_CG = 0;
  std::string TTL_ID;

  TDateTimeEx Start() const { return start_; }
  int Length() const { return length_; }
  TBitFlag Flags() const { return flags_; }
  TDateTimeEx SavedStart() const { return savedStart_; }
  int SavedLength() const { return savedLength_; }
  TBitFlag SavedFlags() const { return savedFlags_; }
  RefNode* Prev() const { return prev_; }
  RefNode* Next() const { return next_; }
  int DN_FG() const { return dnfg_; }
  bool IsHead() const { return prev_ == nullptr; }
  TDateTimeEx GetEndTime() const { return start_.AddMinutes(length_); }
  std::string GetEndYYYYMMDDHHNN() const { return GetEndTime().YYYYMMDDHHNN(); }
  size_t SnapshotCount() const { return snapshots_.Size(); }

  RefNode* First() const;
  RefNode* Last() const;
  RefNode* Insert(RefNode* node);
  void Unlink();
  RefNode* FindAtOrAfter(TDateTimeEx t) const;
  RefNode* FindBefore(TDateTimeEx t) const;

  void PushChain();
  void PushNewChain();
  void PopChain();
  void CommitChain();
  void RollbackChain();
  void RestoreChain();

  bool AllocateForward(int minutes, TDateTimeEx& earliest, TDateTimeEx& start, TDateTimeEx& end,
                       std::vector<std::string>* log);
  bool FitBackward(int minutes, TDateTimeEx& latestEnd, TDateTimeEx& start, TDateTimeEx& end) const;
  void OverlapMinutes(TDateTimeEx from, TDateTimeEx to, int& total) const;

 private:
  friend class RefTransaction;
  friend class RefManager;
  bool AllocateForward(bool first, int minutes, TDateTimeEx& earliest, int remaining, TDateTimeEx& start,
                       TDateTimeEx& end, std::vector<std::string>* log);
  bool FitBackward(bool first, int minutes, TDateTimeEx& latestEnd, int remaining, TDateTimeEx& start,
                   TDateTimeEx& end) const;
  // Walking back from the last frame to this one, deletes the frames whose flags have `flag` set
  // (or, with `without`, lack it).
  void DeleteFrames(uint32_t flag, bool without);

  TDateTimeEx start_, savedStart_;
  int length_, savedLength_;
  TBitFlag flags_, savedFlags_;
  RefTransaction snapshots_;
  RefNode* prev_ = nullptr;
  RefNode* next_ = nullptr;
  int dnfg_ = 0;
};

class RefManager {
 public:
  RefManager() = default;
  ~RefManager() { Clear(); }
  RefManager(const RefManager&) = delete;
  RefManager& operator=(const RefManager&) = delete;

  void Clear();
  void RestoreAll();
  RefNode* Add(std::string_view RES_ID, int DN_FG, TDateTimeEx start, int length);
  RefNode* GetChain(std::string_view RES_ID, int DN_FG) const;
  const std::vector<RefNode*>& GetFramesOfDay(std::string_view RES_ID, TDateTimeEx date);
  void BeginTrans(RefNode* head);
  void CommitTrans();
  void RollbackTrans();
  size_t TransChainCount() const { return transChains_.size(); }
  int OperatingMinutes(std::string_view RES_ID, int DN_FG, TDateTimeEx from, TDateTimeEx to) const;

 private:
  std::map<std::string, std::map<int, RefNode*>, std::less<>> chainHeads_;
  std::map<std::string, std::multimap<int, RefNode*>, std::less<>> dayIndex_;
  std::vector<RefNode*> dayFrames_;
  std::vector<RefNode*> transChains_;
};

}  // namespace mirelo::ref
