// TLinkNode2: one job row of the order line being routed, with the key it
// was read under and its place among the line's lots, steps and link
// groups. Apart from the board's job record because the routing screen
// rewrites every column of the line's rows and keeps the stored key of
// each, which the board never needs.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "core/datetimeex.h"
#include "model/bitflag.h"
#include "model/statusrollup.h"

namespace mirelo {

class TQuery;
struct TAuditInfo;

namespace routemaker {

// The lots a rewrite wrote, by CNT_ID: the roll-up runs once per entry, in
// ascending CNT_ID.
using TSavedLots = std::map<int, TInfoKey>;

class TLinkNode2 {
 public:
  // A node with the defaults of a new job, never read (stored key -1).
  TLinkNode2() = default;
  TLinkNode2(const TLinkNode2&) = delete;
  TLinkNode2& operator=(const TLinkNode2&) = delete;

  // Fills the columns from the query's current row of T_MNFINFO (numbers 0
  // when empty or not a number, MAN_CT 1; SC_FG's low 32 bits) and takes
  // ODR_ID, DRW_ID, CNT_ID, MNF_ID and DTL_ID as read for the stored key.
  void ReadFromQuery(const TQuery& query);

  // Copies every column and Prev, Next and Head of `source`; the stored
  // key, Modified and Placeholder stay.
  void Assign(const TLinkNode2& source);

  // Appends this row's INSERT (RLT_FG always 4, the audit columns from
  // `audit`) and registers its lot in `savedLots` unless that CNT_ID is
  // there already. Nothing for a placeholder.
  void BuildInsertQuery(std::vector<std::string>& statements, TSavedLots& savedLots, const TAuditInfo& audit) const;

  // The stored CNT_ID, MNF_ID and DTL_ID, each "%4.4d", joined: the key
  // under which the rewrite finds the row's current status. Never-read
  // nodes give "-0001" three times, which matches no row.
  std::string KeyText() const;

  bool WasRead() const { return OrgMNF_ID >= 0; }

  // The columns of the row.
  std::string ODR_ID;
  std::string DRW_ID;
  int CNT_ID = 0;
  int MNF_ID = 0;
  int DTL_ID = 0;
  std::string SPC_ID;
  std::string LNK_ID;
  int MNF_CT = 0;
  int MNF_TM = 0;
  std::string RESGRP_ID;
  std::string RES_ID;
  TDateTimeEx ST_TM;
  TDateTimeEx ED_TM;
  int DN_FG = 0;
  TBitFlag SC_FG;
  int STS_FG = 0;
  int ARV_FG = 0;
  int MAN_CT = 1;
  int ATT_FG = 0;
  std::string ATT_RMK;
  std::string REMARK;
  int RLT_FG = 0;

  // The key as read; -1 and empty for a node that was never read.
  std::string OrgODR_ID;
  std::string OrgDRW_ID;
  int OrgCNT_ID = -1;
  int OrgMNF_ID = -1;
  int OrgDTL_ID = -1;

  // Neighbours in the same lot in (MNF_ID, DTL_ID) order; null at the ends.
  TLinkNode2* Prev = nullptr;
  TLinkNode2* Next = nullptr;
  // The first node registered with the same LNK_ID (itself when first).
  TLinkNode2* Head = nullptr;
  // Set by every edit; clear after a read.
  bool Modified = false;
  // Fills a step the lot has no row for: shown, never written.
  bool Placeholder = false;
};

}  // namespace routemaker
}  // namespace mirelo
