#include "model/linknode.h"

#include "core/commatext.h"
#include "model/linknodelist.h"
#include "core/numbertext.h"

namespace mirelo {

namespace {

int IntOr(std::string_view text, int def) { return TextToIntDef(text, def); }

// SC_FG is stored as a 64-bit number whose low 32 bits are the flags.
uint32_t FlagsOf(std::string_view text) {
  int64_t v = 0;
  return TextToInt64(text, v) ? static_cast<uint32_t>(static_cast<uint64_t>(v)) : 0u;
}

// (MNF_ID, DTL_ID) of a is equal to or above that of b.
bool StepAtOrAfter(const TLinkNode& a, const TLinkNode& b) {
  return a.MNF_ID != b.MNF_ID ? a.MNF_ID > b.MNF_ID : a.DTL_ID >= b.DTL_ID;
}

// Inserts job in front of the first node from `from` on (along the given
// links) whose step is equal or greater, or at the end.
void LinkByStep(TLinkNode* from, TLinkNode* job, TLinkNode* TLinkNode::*prev, TLinkNode* TLinkNode::*next) {
  TLinkNode* last = nullptr;
  for (TLinkNode* q = from; q; q = q->*next) {
    if (StepAtOrAfter(*q, *job)) {
      job->*prev = q->*prev;
      job->*next = q;
      if (q->*prev) (q->*prev)->*next = job;
      q->*prev = job;
      return;
    }
    last = q;
  }
  last->*next = job;
  job->*prev = last;
  job->*next = nullptr;
}

void Unlink(TLinkNode* node, TLinkNode* TLinkNode::*prev, TLinkNode* TLinkNode::*next) {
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
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    char c = text[++i];
    out += c == 'r' ? '\r' : c == 'n' ? '\n' : c;
  }
  return out;
}

}  // namespace

void TLinkNode::FetchColumns(const std::function<std::string(const char*)>& column) {
  ODR_ID = column("ODR_ID");
  DRW_ID = column("DRW_ID");
  CNT_ID = IntOr(column("CNT_ID"), 0);
  MNF_ID = IntOr(column("MNF_ID"), 0);
  DTL_ID = IntOr(column("DTL_ID"), 0);
  SPC_ID = column("SPC_ID");
  LNK_ID = column("LNK_ID");
  MNF_CT = IntOr(column("MNF_CT"), 0);
  MNF_TM = IntOr(column("MNF_TM"), 0);
  RESGRP_ID = column("RESGRP_ID");
  RES_ID = column("RES_ID");
  ST_TM = TDateTimeEx::Parse(column("ST_TM"));
  ED_TM = TDateTimeEx::Parse(column("ED_TM"));
  DN_FG = IntOr(column("DN_FG"), 0);
  SC_FG.SetValue(FlagsOf(column("SC_FG")));
  STS_FG = IntOr(column("STS_FG"), 0);
  ARV_FG = IntOr(column("ARV_FG"), 0);
  MAN_CT = IntOr(column("MAN_CT"), 1);
  ATT_FG = IntOr(column("ATT_FG"), 0);
  ATT_RMK = column("ATT_RMK");
  REMARK = column("REMARK");
  if (RES_ID.empty()) NewFlag = 1;
}

void TLinkNode::Assign(const TLinkNode& other) {
  if (&other == this) return;
  ODR_ID = other.ODR_ID;
  DRW_ID = other.DRW_ID;
  CNT_ID = other.CNT_ID;
  MNF_ID = other.MNF_ID;
  DTL_ID = other.DTL_ID;
  SPC_ID = other.SPC_ID;
  LNK_ID = other.LNK_ID;
  MNF_CT = other.MNF_CT;
  MNF_TM = other.MNF_TM;
  RESGRP_ID = other.RESGRP_ID;
  RES_ID = other.RES_ID;
  ST_TM = other.ST_TM;
  ED_TM = other.ED_TM;
  DN_FG = other.DN_FG;
  SC_FG = other.SC_FG;
  STS_FG = other.STS_FG;
  ARV_FG = other.ARV_FG;
  MAN_CT = other.MAN_CT;
  ATT_FG = other.ATT_FG;
  ATT_RMK = other.ATT_RMK;
  REMARK = other.REMARK;
  NewFlag = other.NewFlag;
  Prev = other.Prev;
  Next = other.Next;
  ResPrev = other.ResPrev;
  ResNext = other.ResNext;
}

void TLinkNode::ToStrings(std::vector<std::string>& list) const {
  list.reserve(list.size() + kTextItems);
  list.push_back(ODR_ID);
  list.push_back(DRW_ID);
  list.push_back(std::to_string(CNT_ID));
  list.push_back(std::to_string(MNF_ID));
  list.push_back(std::to_string(DTL_ID));
  list.push_back(SPC_ID);
  list.push_back(LNK_ID);
  list.push_back(std::to_string(MNF_CT));
  list.push_back(std::to_string(MNF_TM));
  list.push_back(RESGRP_ID);
  list.push_back(RES_ID);
  list.push_back(ST_TM.YYYYMMDDHHNNOrEmpty());
  list.push_back(ED_TM.YYYYMMDDHHNNOrEmpty());
  list.push_back(std::to_string(DN_FG));
  list.push_back(std::to_string(SC_FG.Value()));
  list.push_back(std::to_string(STS_FG));
  list.push_back(std::to_string(ARV_FG));
  list.push_back(std::to_string(MAN_CT));
  list.push_back(std::to_string(ATT_FG));
  list.push_back(ATT_RMK);
  list.push_back(REMARK);
  list.push_back(std::to_string(NewFlag));
}

bool TLinkNode::FromStrings(const std::vector<std::string>& list) {
  if (list.size() < kTextItems) return false;
  ODR_ID = list[0];
  DRW_ID = list[1];
  CNT_ID = IntOr(list[2], 0);
  MNF_ID = IntOr(list[3], 0);
  DTL_ID = IntOr(list[4], 0);
  SPC_ID = list[5];
  LNK_ID = list[6];
  MNF_CT = IntOr(list[7], 0);
  MNF_TM = IntOr(list[8], 0);
  RESGRP_ID = list[9];
  RES_ID = list[10];
  ST_TM = TDateTimeEx::Parse(list[11]);
  ED_TM = TDateTimeEx::Parse(list[12]);
  DN_FG = IntOr(list[13], 0);
  SC_FG.SetValue(FlagsOf(list[14]));
  STS_FG = IntOr(list[15], 0);
  ARV_FG = IntOr(list[16], 0);
  MAN_CT = IntOr(list[17], 1);
  ATT_FG = IntOr(list[18], 0);
  ATT_RMK = list[19];
  REMARK = list[20];
  NewFlag = IntOr(list[21], 0);
  return true;
}

std::string TLinkNode::ToLine() const {
  std::vector<std::string> items;
  ToStrings(items);
  return EscapeLine(ToCommaText(items));
}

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
    p->SC_FG.ClearAll();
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
    p->DN_FG = 0;
  }
}

int TLinkNode::LastDtlId(const TLinkNode& ref) {
  int dtl = ref.DTL_ID;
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
  Unlink(this, &TLinkNode::FullPrev, &TLinkNode::FullNext);
}

void TLinkNode::UnlinkFullSequence() { Unlink(this, &TLinkNode::FullPrev, &TLinkNode::FullNext); }

bool TLinkNode::LinkResource(TLinkNode* job) {
  TLinkNode* before = this;
  for (TLinkNode* q = ResNext; q; q = q->ResNext) {
    if (!job->LNK_ID.empty() && q->LNK_ID == job->LNK_ID) return false;
    // Placed by the date-time number, as the chain has always been ordered.
    if (q->ST_TM.Ms() >= job->ST_TM.Ms()) break;
    before = q;
  }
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

bool TLinkNode::Contains(TDateTimeEx t) const { return ST_TM <= t && t <= ED_TM; }

bool TLinkNode::SameLot(const TLinkNode& other) const {
  return CNT_ID == other.CNT_ID && ODR_ID == other.ODR_ID && DRW_ID == other.DRW_ID;
}

bool TLinkNode::SameStep(const TLinkNode& other) const { return MNF_ID == other.MNF_ID && SameLot(other); }

}  // namespace mirelo
