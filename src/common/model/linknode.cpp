/*
 * Implements TLinkNode's column-driven fetch, copy and text forms, and the chains a job sits in.
 * Prev/Next link the steps of a lot, FullPrev/FullNext a second step chain, and ResPrev/ResNext
 * the jobs on one resource. Searches and bulk changes walk forward from this node along Next or
 * ResNext. Link methods insert by step or by start time, and unlinking bridges the neighbours and
 * clears the node's own links.
 */
#include "model/linknode.h"

#include "core/commatext.h"
#include "model/jobcolumns.h"
#include "model/linknodelist.h"
#include "core/numbertext.h"

namespace mirelo {

namespace {


// (MNF_ID, DTL_ID) of a is equal to or above that of b.
bool StepAtOrAfter(const TLinkNode& a, const TLinkNode& b) {
  // MNF_ID decides first and DTL_ID breaks ties: (3,1) is after (2,9), and (2,4) is at (2,4).
  return a.MNF_ID != b.MNF_ID ? a.MNF_ID > b.MNF_ID : a.DTL_ID >= b.DTL_ID;
}

// Inserts job in front of the first node from `from` on (along the given
// links) whose step is equal or greater, or at the end.
void LinkByStep(TLinkNode* from, TLinkNode* job, TLinkNode* TLinkNode::*prev, TLinkNode* TLinkNode::*next) {
  TLinkNode* last = nullptr;
  // Only nodes from `from` on are compared, so nodes before it are never considered.
  for (TLinkNode* q = from; q; q = q->*next) {
    // Stopping at the first equal step puts a new job ahead of existing jobs of the same (MNF_ID,
    // DTL_ID).
    if (StepAtOrAfter(*q, *job)) {
      job->*prev = q->*prev;
      job->*next = q;
      if (q->*prev) (q->*prev)->*next = job;
      q->*prev = job;
      return;
    }
    last = q;
  }
  // When no node is at or after the job's step, it is appended after the last node walked.
  last->*next = job;
  job->*prev = last;
  job->*next = nullptr;
}

void Unlink(TLinkNode* node, TLinkNode* TLinkNode::*prev, TLinkNode* TLinkNode::*next) {
  // Both neighbours are bridged before the node's own links are cleared.
  if (node->*prev) (node->*prev)->*next = node->*next;
  if (node->*next) (node->*next)->*prev = node->*prev;
  node->*prev = nullptr;
  node->*next = nullptr;
}

std::string EscapeLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      // Backslash is doubled so that UnescapeLine can tell it from the \r and \n escapes that keep
      // a line on one line.
      case '\\': out += "\\\\"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      default: out += c;
    }
  }
  return out;
}

std::string UnescapeLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A backslash as the last char has nothing to escape and is kept as it is.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    char c = text[++i];
    // Any other escaped char stands for itself, so a doubled backslash gives one.
    out += c == 'r' ? '\r' : c == 'n' ? '\n' : c;
  }
  return out;
}

}  // namespace

// 21 columns plus NewFlag make the 22 items of the text form.
static_assert(TLinkNode::kTextItems == kJobColumns.size() + 1, "the text form is the columns and NewFlag");

void TLinkNode::FetchColumns(const std::function<std::string_view(const char*)>& column) {
  for (const TJobColumn& c : kJobColumns) SetJobColumn(*this, c, column(c.name));
  // NewFlag is only set here: a job with a resource keeps whatever NewFlag it had.
  if (RES_ID.empty()) NewFlag = 1;
}

void TLinkNode::Assign(const TLinkNode& other) {
  if (&other == this) return;
  for (const TJobColumn& c : kJobColumns) CopyJobColumn(*this, other, c);
  NewFlag = other.NewFlag;
  // The links are copied as pointers, so this node points at other's neighbours while they still
  // point at other.
  Prev = other.Prev;
  Next = other.Next;
  ResPrev = other.ResPrev;
  ResNext = other.ResNext;
}

void TLinkNode::ToStrings(std::vector<std::string>& list) const {
  // Appends to the list without clearing it.
  list.reserve(list.size() + kTextItems);
  for (const TJobColumn& c : kJobColumns) list.push_back(JobColumnText(*this, c));
  list.push_back(std::to_string(NewFlag));
}

bool TLinkNode::FromStrings(const std::vector<std::string>& list) {
  // Fewer than 22 items changes nothing; items past the 22nd are ignored.
  if (list.size() < kTextItems) return false;
  for (size_t i = 0; i < kJobColumns.size(); ++i) SetJobColumn(*this, kJobColumns[i], list[i]);
  // An unreadable NewFlag becomes 0.
  NewFlag = TextToIntDef(list[kJobColumns.size()], 0);
  return true;
}

// ToStrings joined as a comma text, written straight into the line: each
// undo snapshot writes a line a job.
std::string TLinkNode::ToLine() const {
  std::string text;
  text.reserve(160);
  for (size_t i = 0; i < kJobColumns.size(); ++i) {
    if (i > 0) text += ',';
    AppendJobColumnText(text, *this, kJobColumns[i], true);
  }
  text += ',';
  text += std::to_string(NewFlag);
  // Escaping is applied only when a backslash, CR or LF occurs, which avoids a second copy
  // otherwise.
  if (text.find_first_of("\\\r\n") == std::string::npos) return text;
  return EscapeLine(text);
}

// Undoes the escaping first, then splits the comma text: the reverse of ToLine's order.
bool TLinkNode::FromLine(std::string_view line) { return FromStrings(FromCommaText(UnescapeLine(line))); }

TLinkNode* TLinkNode::SequenceHead() {
  TLinkNode* p = this;
  while (p->Prev) p = p->Prev;
  return p;
}

TLinkNode* TLinkNode::SequenceTail() {
  TLinkNode* p = this;
  while (p->Next) p = p->Next;
  return p;
}

TLinkNode* TLinkNode::FullSequenceHead() {
  TLinkNode* p = this;
  while (p->FullPrev) p = p->FullPrev;
  return p;
}

TLinkNode* TLinkNode::FindStep(std::string_view odrId, std::string_view drwId, int cntId, int mnfId, int dtlId) {
  for (TLinkNode* p = this; p; p = p->Next) {
    // The walk ends at the first node of another lot, so only this lot's steps from this node on
    // are searched.
    if (p->ODR_ID != odrId || p->DRW_ID != drwId || p->CNT_ID != cntId) return nullptr;
    if (p->MNF_ID == mnfId && p->DTL_ID == dtlId) return p;
  }
  return nullptr;
}

TLinkNode* TLinkNode::FindEndAfter(TDateTimeEx t) {
  for (TLinkNode* p = this; p; p = p->Next)
    if (p->ED_TM > t) return p;
  return nullptr;
}

bool TLinkNode::HasStatus(int status) {
  for (TLinkNode* p = this; p; p = p->Next)
    if (p->STS_FG == status) return true;
  return false;
}

bool TLinkNode::HasFlag(int bit) {
  for (TLinkNode* p = this; p; p = p->Next)
    if (p->SC_FG.HasBit(bit)) return true;
  return false;
}

void TLinkNode::CollectStatus(int status, TLinkNodeList& list) {
  for (TLinkNode* p = this; p; p = p->Next)
    if (p->STS_FG == status) list.AddUnique(p);
}

void TLinkNode::CollectFlag(int bit, TLinkNodeList& list) {
  for (TLinkNode* p = this; p; p = p->Next)
    if (p->SC_FG.HasBit(bit)) list.AddUnique(p);
}

void TLinkNode::CollectSequence(TLinkNodeList& list) {
  for (TLinkNode* p = this; p; p = p->Next) list.AddUnique(p);
}

void TLinkNode::ClearAllocation() {
  for (TLinkNode* p = this; p; p = p->Next) {
    p->PassFlags.ClearAll();
    // Only the fixed and resource-fixed bits are reset; other SC_FG bits stay.
    p->SC_FG.ResetBit(SC_FIXED);
    p->SC_FG.ResetBit(SC_RESFIXED);
    p->RES_ID.clear();
    p->ST_TM = TDateTimeEx();
    p->ED_TM = TDateTimeEx();
    p->DN_FG = 0;
  }
}

void TLinkNode::ClearBackward() {
  for (TLinkNode* p = this; p; p = p->Next) {
    p->BackRES_ID.clear();
    p->BackST_TM = TDateTimeEx();
    p->BackED_TM = TDateTimeEx();
    // DN_FG is reset here as in ClearAllocation.
    p->DN_FG = 0;
  }
}

int TLinkNode::LastDtlId(const TLinkNode& ref) {
  int dtl = ref.DTL_ID;
  // Follows FullNext while the step (lot and MNF_ID) matches and keeps the last DTL_ID seen. When
  // this node is of another step, ref's own DTL_ID is returned.
  for (TLinkNode* p = this; p && p->SameStep(ref); p = p->FullNext) dtl = p->DTL_ID;
  return dtl;
}

int TLinkNode::FirstDtlId(const TLinkNode& ref) {
  int dtl = ref.DTL_ID;
  for (TLinkNode* p = this; p && p->SameStep(ref); p = p->FullPrev) dtl = p->DTL_ID;
  return dtl;
}

bool TLinkNode::LinkSequence(TLinkNode* job) {
  if (!SameLot(*job)) return false;
  LinkByStep(this, job, &TLinkNode::Prev, &TLinkNode::Next);
  return true;
}

bool TLinkNode::LinkFullSequence(TLinkNode* job) {
  if (!SameLot(*job)) return false;
  LinkByStep(this, job, &TLinkNode::FullPrev, &TLinkNode::FullNext);
  return true;
}

void TLinkNode::UnlinkSequence() {
  Unlink(this, &TLinkNode::Prev, &TLinkNode::Next);
  // Leaves both chains; UnlinkFullSequence leaves only the full one.
  Unlink(this, &TLinkNode::FullPrev, &TLinkNode::FullNext);
}

void TLinkNode::UnlinkFullSequence() { Unlink(this, &TLinkNode::FullPrev, &TLinkNode::FullNext); }

bool TLinkNode::LinkResource(TLinkNode* job) {
  TLinkNode* before = this;
  for (TLinkNode* q = ResNext; q; q = q->ResNext) {
    // A job is refused when a node with its LNK_ID is met before the walk stops. Only nodes up to
    // the placing point, and the one that stops the walk, are checked.
    if (!job->LNK_ID.empty() && q->LNK_ID == job->LNK_ID) return false;
    // Placed by the date-time number, as the chain has always been ordered.
    if (q->ST_TM.Ms() >= job->ST_TM.Ms()) break;
    before = q;
  }
  // The job goes after `before`, which is at least this node, so it is never placed ahead of the
  // node the call is made on.
  job->ResPrev = before;
  job->ResNext = before->ResNext;
  if (before->ResNext) before->ResNext->ResPrev = job;
  before->ResNext = job;
  return true;
}

void TLinkNode::UnlinkResource() { Unlink(this, &TLinkNode::ResPrev, &TLinkNode::ResNext); }

TLinkNode* TLinkNode::FindAt(TDateTimeEx t) {
  for (TLinkNode* p = this; p; p = p->ResNext)
    if (p->Contains(t)) return p;
  return nullptr;
}

TLinkNode* TLinkNode::FindAtOrAfter(TDateTimeEx t) {
  for (TLinkNode* p = this; p; p = p->ResNext)
    if (t <= p->ST_TM || t <= p->ED_TM) return p;
  return nullptr;
}

// Both ends count: a job holds its start and its end instant.
bool TLinkNode::Contains(TDateTimeEx t) const { return ST_TM <= t && t <= ED_TM; }

bool TLinkNode::SameLot(const TLinkNode& other) const {
  return CNT_ID == other.CNT_ID && ODR_ID == other.ODR_ID && DRW_ID == other.DRW_ID;
}

bool TLinkNode::SameStep(const TLinkNode& other) const { return MNF_ID == other.MNF_ID && SameLot(other); }

}  // namespace mirelo
