/*
 * Reads one T_MNFINFO row into a TLinkNode2, copies one node's columns and links into another, and
 * turns a node back into an INSERT statement. ReadFromQuery also records the row's key as read in
 * the Org fields, and KeyText formats that key. Assign leaves the Org fields alone, so a copy
 * keeps its own stored key. BuildInsertQuery appends to a statement list the caller owns and
 * records each written lot in `savedLots`.
 */
#include "logic/linknode2.h"

#include <cstdint>

#include "core/numbertext.h"
#include "core/query.h"
#include "core/sqlhelpers.h"
#include "core/textformat.h"

namespace mirelo::routemaker {

namespace {

// The 22 %s and %d slots take the 22 values of BuildInsertQuery's list in column order. The %s
// values are passed already quoted. The angle-bracket markers are not printf slots.
constexpr char kInsert[] =
    "INSERT INTO T_MNFINFO (ODR_ID,DRW_ID,CNT_ID,MNF_ID,DTL_ID,SPC_ID,LNK_ID,MNF_CT,MNF_TM,RESGRP_ID,RES_ID,ST_TM,"
    "ED_TM,DN_FG,SC_FG,STS_FG,ARV_FG, MAN_CT, ATT_FG, ATT_RMK,REMARK, RLT_FG,CR_DT,CR_USR,UD_DT,UD_MOD,UD_FNC,UD_USR) "
    "VALUES(%s,%s,%d,%d,%d,%s,%s,%d,%d,%s,%s,%s,%s,%d,%d,%d,%d, %d, %d, %s,%s, %d,<CR_DT>,<CR_USR>,<UD_DT>,<UD_MOD>,"
    "<UD_FNC>,<UD_USR>)";

// Empty or non-numeric text yields `def`.
int IntOf(const TQuery& q, const char* column, int def) { return TextToIntDef(q.Fetch(column), def); }

// SC_FG is stored as a 64-bit number whose low 32 bits are the flags.
TBitFlag FlagsOf(const std::string& text) {
  int64_t v = 0;
  // The parsed value is cut to its low 32 bits, so -1 gives all 32 flags set and 4294967297 gives
  // 1. Text that does not parse gives no flags.
  return TBitFlag(TextToInt64(text, v) ? static_cast<uint32_t>(static_cast<uint64_t>(v)) : 0u);
}

}  // namespace

void TLinkNode2::ReadFromQuery(const TQuery& q) {
  ODR_ID = q.Fetch("ODR_ID");
  DRW_ID = q.Fetch("DRW_ID");
  CNT_ID = IntOf(q, "CNT_ID", 0);
  MNF_ID = IntOf(q, "MNF_ID", 0);
  DTL_ID = IntOf(q, "DTL_ID", 0);
  SPC_ID = q.Fetch("SPC_ID");
  LNK_ID = q.Fetch("LNK_ID");
  MNF_CT = IntOf(q, "MNF_CT", 0);
  MNF_TM = IntOf(q, "MNF_TM", 0);
  RESGRP_ID = q.Fetch("RESGRP_ID");
  RES_ID = q.Fetch("RES_ID");
  ST_TM = TDateTimeEx::Parse(q.Fetch("ST_TM"));
  ED_TM = TDateTimeEx::Parse(q.Fetch("ED_TM"));
  DN_FG = IntOf(q, "DN_FG", 0);
  SC_FG = FlagsOf(q.Fetch("SC_FG"));
  STS_FG = IntOf(q, "STS_FG", 0);
  ARV_FG = IntOf(q, "ARV_FG", 0);
  MAN_CT = IntOf(q, "MAN_CT", 1);
  ATT_FG = IntOf(q, "ATT_FG", 0);
  ATT_RMK = q.Fetch("ATT_RMK");
  REMARK = q.Fetch("REMARK");
  RLT_FG = IntOf(q, "RLT_FG", 0);
  // These are copied from the columns just read, so they keep the stored key even after the
  // manager renumbers CNT_ID, MNF_ID and DTL_ID.
  OrgODR_ID = ODR_ID;
  OrgDRW_ID = DRW_ID;
  OrgCNT_ID = CNT_ID;
  OrgMNF_ID = MNF_ID;
  OrgDTL_ID = DTL_ID;
}

void TLinkNode2::Assign(const TLinkNode2& s) {
  ODR_ID = s.ODR_ID;
  DRW_ID = s.DRW_ID;
  CNT_ID = s.CNT_ID;
  MNF_ID = s.MNF_ID;
  DTL_ID = s.DTL_ID;
  SPC_ID = s.SPC_ID;
  LNK_ID = s.LNK_ID;
  MNF_CT = s.MNF_CT;
  MNF_TM = s.MNF_TM;
  RESGRP_ID = s.RESGRP_ID;
  RES_ID = s.RES_ID;
  ST_TM = s.ST_TM;
  ED_TM = s.ED_TM;
  DN_FG = s.DN_FG;
  SC_FG = s.SC_FG;
  STS_FG = s.STS_FG;
  ARV_FG = s.ARV_FG;
  MAN_CT = s.MAN_CT;
  ATT_FG = s.ATT_FG;
  ATT_RMK = s.ATT_RMK;
  REMARK = s.REMARK;
  RLT_FG = s.RLT_FG;
  // Prev, Next and Head are copied as raw pointers to the source's neighbours. AddStep relies on
  // AddNode and Relink to reset them for the copy.
  Prev = s.Prev;
  Next = s.Next;
  Head = s.Head;
}

void TLinkNode2::BuildInsertQuery(std::vector<std::string>& statements, TSavedLots& savedLots,
                                  const TAuditInfo& audit) const {
  // A placeholder also leaves `savedLots` untouched.
  if (Placeholder) return;
  statements.push_back(FormatAuditSql(
      kInsert, audit,
      {QuoteSql(ODR_ID), QuoteSql(DRW_ID), CNT_ID, MNF_ID, DTL_ID, QuoteSql(SPC_ID), QuoteSql(LNK_ID), MNF_CT, MNF_TM,
       QuoteSql(RESGRP_ID), QuoteSql(RES_ID), QuoteSql(ST_TM.YYYYMMDDHHNNOrEmpty()),
       QuoteSql(ED_TM.YYYYMMDDHHNNOrEmpty()), DN_FG, SC_FG.Value(), STS_FG, ARV_FG, MAN_CT, ATT_FG, QuoteSql(ATT_RMK),
       QuoteSql(REMARK), TRltFlgControl::NoDeficiencyFlag(0)}));
  // try_emplace keeps the first entry for each CNT_ID, so a lot's entry carries the ODR_ID and
  // DRW_ID of its first written node.
  savedLots.try_emplace(CNT_ID, TInfoKey{ODR_ID, DRW_ID, CNT_ID});
}

// Example: a stored key of CNT_ID 1, MNF_ID 12 and DTL_ID 0 gives "000100120000".
std::string TLinkNode2::KeyText() const { return Format("%4.4d%4.4d%4.4d", {OrgCNT_ID, OrgMNF_ID, OrgDTL_ID}); }

}  // namespace mirelo::routemaker
