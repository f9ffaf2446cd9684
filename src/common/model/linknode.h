// TLinkNode: one job, that is one row of T_MNFINFO (one process step, or one
// split part of it, of one lot of one order line), with the working fields of
// the scheduling engine and the links that put it into the chains of the job
// set: the active and the full sequence of its lot and its resource chain.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/bitflag.h"
#include "core/datetimeex.h"

namespace mirelo {

class TLinkNodeList;

// Scheduling flags of SC_FG, as bit numbers (the stored value is 1 << n).
constexpr int SC_FIXED = 1;     // value 2: time fixed
constexpr int SC_RESFIXED = 2;  // value 4: resource fixed
constexpr int SC_FORWARD = 3;   // value 8: placed as early as possible

// Statuses of STS_FG.
constexpr int STS_NOT_STARTED = 0;
constexpr int STS_IN_PROGRESS = 1;
constexpr int STS_FINISHED = 2;

// A plain record: the job set owns it, other records only point at it.
// Destroying it touches no other record, so a job is unlinked (or every
// chain rebuilt) before it is deleted. Copying would duplicate its links
// unnoticed; use Assign.
class TLinkNode {
 public:
  static constexpr int kTextItems = 22;

  TLinkNode() = default;
  TLinkNode(const TLinkNode&) = delete;
  TLinkNode& operator=(const TLinkNode&) = delete;

  // The fields are laid out for the rebuild of the indexes: what the walks
  // along the resource chains read (links, numbers, times, RES_ID, LNK_ID)
  // shares the first cache lines of a job.

  // Active sequence of the lot (STS_FG below 2), by MNF_ID then DTL_ID.
  TLinkNode* Prev = nullptr;
  TLinkNode* Next = nullptr;
  // Full sequence of the lot, every status, same order.
  TLinkNode* FullPrev = nullptr;
  TLinkNode* FullNext = nullptr;
  // Resource chain: active jobs of one resource and frame kind by ST_TM,
  // behind a dummy head.
  TLinkNode* ResPrev = nullptr;
  TLinkNode* ResNext = nullptr;

  // Stored columns (their names, kinds and order: kJobColumns of
  // jobcolumns.h).
  int CNT_ID = 0;
  int MNF_ID = 0;
  int DTL_ID = 0;
  int STS_FG = 0;
  int DN_FG = 0;  // 0 day frames, 1 night frames
  TBitFlag SC_FG;
  int MNF_CT = 0;
  int MNF_TM = 0;
  TDateTimeEx ST_TM;  // 0 when not allocated
  TDateTimeEx ED_TM;
  std::string RES_ID;  // empty when not allocated
  std::string LNK_ID;  // empty only in damaged rows: such a job is a group of its own
  std::string ODR_ID;
  std::string DRW_ID;
  std::string SPC_ID;
  std::string RESGRP_ID;
  int ARV_FG = 0;
  int MAN_CT = 1;
  int ATT_FG = 0;
  std::string ATT_RMK;
  std::string REMARK;

  // 1 when the job had no resource when it was read: drawn as a new job.
  int NewFlag = 0;

  // Pass marks of the automatic allocation (bit n: handled in pass n).
  TBitFlag PassFlags;
  // Results of the backward pass.
  std::string BackRES_ID;
  TDateTimeEx BackST_TM;
  TDateTimeEx BackED_TM;

  // ---- Loading and copying

  // Fills the stored fields from the current row of a query: `row` is
  // anything with Fetch(column) giving the column's text, empty for NULL
  // (the database client's TQuery). Bad or empty numbers read as 0 (MAN_CT
  // as 1), SC_FG keeps the low 32 bits of a 64-bit number, times are
  // "yyyymmddhhnn" texts (empty or bad: 0). NewFlag becomes 1 when RES_ID is
  // empty and is left alone otherwise.
  template <class Row>
  void Fetch(Row& row) {
    std::string value;
    FetchColumns([&row, &value](const char* column) -> std::string_view {
      value = row.Fetch(column);
      return value;
    });
  }
  // The same from column(name), each text read before the next is asked.
  void FetchColumns(const std::function<std::string_view(const char*)>& column);

  // Copies the stored fields, NewFlag and the links Prev, Next, ResPrev and
  // ResNext; leaves PassFlags, the backward-pass fields, FullPrev and FullNext.
  void Assign(const TLinkNode& other);

  // ---- The 22-item text form

  // Appends the 22 items (stored fields and NewFlag; times as
  // "yyyymmddhhnn", empty when 0; SC_FG as an unsigned decimal).
  void ToStrings(std::vector<std::string>& list) const;
  // Reads the 22 items by position (further items are ignored). Bad numbers
  // take their defaults, bad times become 0. False, with the job unchanged,
  // when the list has fewer than 22 items.
  bool FromStrings(const std::vector<std::string>& list);

  // One job as one line of a text file: the comma text of the 22 items, with
  // '\\', CR and LF written as "\\\\", "\\r" and "\\n" so that a remark holding
  // a line break still makes exactly one line.
  std::string ToLine() const;
  // Reads a line written by ToLine; false (job unchanged) when it holds fewer
  // than 22 items.
  bool FromLine(std::string_view line);

  // ---- Walks along the active sequence (Next), from this job

  TLinkNode* SequenceHead();
  TLinkNode* SequenceTail();
  TLinkNode* FullSequenceHead();  // along FullPrev
  // The first job from here on with that MNF_ID and DTL_ID; null as soon as a
  // job of another lot is met, or at the end.
  TLinkNode* FindStep(std::string_view odrId, std::string_view drwId, int cntId, int mnfId, int dtlId);
  // The first job whose ED_TM is after t (by whole minute); null if none.
  TLinkNode* FindEndAfter(TDateTimeEx t);
  bool HasStatus(int status);
  bool HasFlag(int bit);  // SC_FG bit number
  // Append the jobs with that status / flag bit / every job, each unless listed already.
  void CollectStatus(int status, TLinkNodeList& list);
  void CollectFlag(int bit, TLinkNodeList& list);
  void CollectSequence(TLinkNodeList& list);
  // For each job: pass marks, the fixing bits of SC_FG, RES_ID, ST_TM, ED_TM
  // and DN_FG cleared; SC_FORWARD stays.
  void ClearAllocation();
  // For each job: BackRES_ID, BackST_TM, BackED_TM and DN_FG cleared.
  void ClearBackward();

  // ---- Walks along the full sequence

  // DTL_ID of the last / first split part of ref's step, walking FullNext /
  // FullPrev from this job while the jobs belong to that step (same ODR_ID,
  // DRW_ID, CNT_ID, MNF_ID). Callers pass the job itself as ref; when this
  // job is not of ref's step the result is ref's DTL_ID.
  int LastDtlId(const TLinkNode& ref);
  int FirstDtlId(const TLinkNode& ref);

  // ---- Linking (called on the first job of a chain; `job` must be unlinked)

  // False when the job is of another lot. Otherwise it goes in front of the
  // first job, from this one on, whose (MNF_ID, DTL_ID) is equal or greater,
  // or at the end; true.
  bool LinkSequence(TLinkNode* job);
  bool LinkFullSequence(TLinkNode* job);
  // Out of the active and the full sequence / out of the full one only.
  void UnlinkSequence();
  void UnlinkFullSequence();
  // Walks the jobs after this one (the chain's dummy head stays first). False
  // as soon as one of them has the job's LNK_ID (an empty LNK_ID links
  // nothing and is never refused). Otherwise the job goes in front of the
  // first of them whose ST_TM is equal or later, or at the end; true.
  bool LinkResource(TLinkNode* job);
  void UnlinkResource();

  // ---- Walks along the resource chain (ResNext), from this job; whole minutes

  // First job with ST_TM <= t <= ED_TM; null if none.
  TLinkNode* FindAt(TDateTimeEx t);
  // First job with t <= ST_TM or t <= ED_TM; null if none.
  TLinkNode* FindAtOrAfter(TDateTimeEx t);
  // ST_TM <= t <= ED_TM for this job alone.
  bool Contains(TDateTimeEx t) const;

  // Same lot (ODR_ID, DRW_ID, CNT_ID) / same step of the lot (and MNF_ID).
  bool SameLot(const TLinkNode& other) const;
  bool SameStep(const TLinkNode& other) const;
};

}  // namespace mirelo
