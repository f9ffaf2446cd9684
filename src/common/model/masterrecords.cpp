/*
 * Fills each master and order record from the current row of a query, reading columns by name:
 * texts through Fetch, whole numbers through ColumnInt, dates through ColumnTime, and a group
 * member's factor as a fixed-point value. The resource history record also holds a frame table
 * behind a shared pointer, which its copies share until one of them is edited.
 */
#include "model/masterrecords.h"

#include "core/readrows.h"

namespace mirelo {

void TM_RESOURCE_DATA::Fetch(const TQuery& q) {
  RES_ID = q.Fetch("RES_ID");
  OUT_FG = ColumnInt(q, "OUT_FG");
  DISP_ID = ColumnInt(q, "DISP_ID");
  DISP_CL = ColumnInt(q, "DISP_CL");
  REMARK = q.Fetch("REMARK");
}

void TM_RESGROUP_DATA::Fetch(const TQuery& q) {
  RESGRP_ID = q.Fetch("RESGRP_ID");
  REMARK = q.Fetch("REMARK");
}

// RES_AV is read last, so the other columns are already filled even when TextToFixed fails. It is
// read with four decimals, so "1.5" becomes 15000.
bool TM_RESGRPDETAIL_DATA::Fetch(const TQuery& q) {
  RESGRP_ID = q.Fetch("RESGRP_ID");
  RES_ID = q.Fetch("RES_ID");
  RES_PR = ColumnInt(q, "RES_PR");
  return TextToFixed(q.Fetch("RES_AV"), 4, RES_AV);
}

void TT_ORDER_DATA::Fetch(const TQuery& q) {
  ODR_ID = q.Fetch("ODR_ID");
  PR_NM = q.Fetch("PR_NM");
  PAY_DT = ColumnTime(q, "PAY_DT");
  BUD_CT = ColumnInt(q, "BUD_CT");
  CST_NM = q.Fetch("CST_NM");
  INC_DT = ColumnTime(q, "INC_DT");
  QTY_CT = ColumnInt(q, "QTY_CT");
  AMT_CT = ColumnInt(q, "AMT_CT");
  STS_FG = ColumnInt(q, "STS_FG");
  REMARK = q.Fetch("REMARK");
}

void TT_ODRDETAIL_DATA::Fetch(const TQuery& q) {
  ODR_ID = q.Fetch("ODR_ID");
  DRW_ID = q.Fetch("DRW_ID");
  PT_NM = q.Fetch("PT_NM");
  PAY_DT = ColumnTime(q, "PAY_DT");
  QTY_CT = ColumnInt(q, "QTY_CT");
  COM_DT = ColumnTime(q, "COM_DT");
  IND_FG = ColumnInt(q, "IND_FG");
  STS_FG = ColumnInt(q, "STS_FG");
  REMARK = q.Fetch("REMARK");
}

void TM_CALENDAR_DATA::Fetch(const TQuery& q) {
  REC_DT = q.Fetch("REC_DT");
  HOL_FG = ColumnInt(q, "HOL_FG");
  REMARK = q.Fetch("REMARK");
}

void TM_RESCALENDAR_DATA::Fetch(const TQuery& q) {
  HOL_DT = q.Fetch("HOL_DT");
  REMARK = q.Fetch("REMARK");
}

void TM_RESCALDETAIL_DATA::Fetch(const TQuery& q) {
  RES_ID = q.Fetch("RES_ID");
  HOL_DT = q.Fetch("HOL_DT");
  ST_TM = q.Fetch("ST_TM");
  DN_FG = ColumnInt(q, "DN_FG");
  OPE_LN = ColumnInt(q, "OPE_LN");
}

void TM_RESFRAME_DATA::Fetch(const TQuery& q) {
  RES_ID = q.Fetch("RES_ID");
  APP_DT = q.Fetch("APP_DT");
  ST_TM = q.Fetch("ST_TM");
  DN_FG = ColumnInt(q, "DN_FG");
  OPE_LN = ColumnInt(q, "OPE_LN");
}

// When there is no table yet, a function-local static empty table is returned, so the reference
// stays valid for any caller.
const TM_RESDETAIL_DATA::TFrames& TM_RESDETAIL_DATA::Frames() const {
  static const TFrames kNone;
  return frames_ ? *frames_ : kNone;
}

// A record with no table gets a new empty one. The copy is built from Frames() before frames_ is
// reassigned, so other copies keep the old table.
TM_RESDETAIL_DATA::TFrames& TM_RESDETAIL_DATA::EditFrames() {
  // A table shared with other copies is copied before the first change.
  if (!frames_ || frames_.use_count() > 1) frames_ = std::make_shared<TFrames>(Frames());
  return *frames_;
}

// The frame table is left as it was.
void TM_RESDETAIL_DATA::Fetch(const TQuery& q) {
  RES_ID = q.Fetch("RES_ID");
  APP_DT = q.Fetch("APP_DT");
  RES_CG = ColumnInt(q, "RES_CG");
  TTL_ID = q.Fetch("TTL_ID");
  REMARK = q.Fetch("REMARK");
}

}  // namespace mirelo
