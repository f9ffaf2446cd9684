#include "model/masterrecords.h"

#include "core/numbertext.h"
#include "core/query.h"

namespace mirelo {

namespace {

int IntColumn(const TQuery& q, const char* column) { return TextToIntDef(q.Fetch(column), 0); }
TDateTimeEx DateColumn(const TQuery& q, const char* column) { return TDateTimeEx::Parse(q.Fetch(column)); }

}  // namespace

void TM_RESOURCE_DATA::Fetch(const TQuery& q) {
  RES_ID = q.Fetch("RES_ID");
  OUT_FG = IntColumn(q, "OUT_FG");
  DISP_ID = IntColumn(q, "DISP_ID");
  DISP_CL = IntColumn(q, "DISP_CL");
  REMARK = q.Fetch("REMARK");
}

void TM_RESGROUP_DATA::Fetch(const TQuery& q) {
  RESGRP_ID = q.Fetch("RESGRP_ID");
  REMARK = q.Fetch("REMARK");
}

bool TM_RESGRPDETAIL_DATA::Fetch(const TQuery& q) {
  RESGRP_ID = q.Fetch("RESGRP_ID");
  RES_ID = q.Fetch("RES_ID");
  RES_PR = IntColumn(q, "RES_PR");
  return TextToFixed(q.Fetch("RES_AV"), 4, RES_AV);
}

void TT_ORDER_DATA::Fetch(const TQuery& q) {
  ODR_ID = q.Fetch("ODR_ID");
  PR_NM = q.Fetch("PR_NM");
  PAY_DT = DateColumn(q, "PAY_DT");
  BUD_CT = IntColumn(q, "BUD_CT");
  CST_NM = q.Fetch("CST_NM");
  INC_DT = DateColumn(q, "INC_DT");
  QTY_CT = IntColumn(q, "QTY_CT");
  AMT_CT = IntColumn(q, "AMT_CT");
  STS_FG = IntColumn(q, "STS_FG");
  REMARK = q.Fetch("REMARK");
}

void TT_ODRDETAIL_DATA::Fetch(const TQuery& q) {
  ODR_ID = q.Fetch("ODR_ID");
  DRW_ID = q.Fetch("DRW_ID");
  PT_NM = q.Fetch("PT_NM");
  PAY_DT = DateColumn(q, "PAY_DT");
  QTY_CT = IntColumn(q, "QTY_CT");
  COM_DT = DateColumn(q, "COM_DT");
  IND_FG = IntColumn(q, "IND_FG");
  STS_FG = IntColumn(q, "STS_FG");
  REMARK = q.Fetch("REMARK");
}

void TM_CALENDAR_DATA::Fetch(const TQuery& q) {
  REC_DT = q.Fetch("REC_DT");
  HOL_FG = IntColumn(q, "HOL_FG");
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
  DN_FG = IntColumn(q, "DN_FG");
  OPE_LN = IntColumn(q, "OPE_LN");
}

void TM_RESFRAME_DATA::Fetch(const TQuery& q) {
  RES_ID = q.Fetch("RES_ID");
  APP_DT = q.Fetch("APP_DT");
  ST_TM = q.Fetch("ST_TM");
  DN_FG = IntColumn(q, "DN_FG");
  OPE_LN = IntColumn(q, "OPE_LN");
}

const TM_RESDETAIL_DATA::TFrames& TM_RESDETAIL_DATA::Frames() const {
  static const TFrames kNone;
  return frames_ ? *frames_ : kNone;
}

TM_RESDETAIL_DATA::TFrames& TM_RESDETAIL_DATA::EditFrames() {
  // A table shared with other copies is copied before the first change.
  if (!frames_ || frames_.use_count() > 1) frames_ = std::make_shared<TFrames>(Frames());
  return *frames_;
}

void TM_RESDETAIL_DATA::Fetch(const TQuery& q) {
  RES_ID = q.Fetch("RES_ID");
  APP_DT = q.Fetch("APP_DT");
  RES_CG = IntColumn(q, "RES_CG");
  TTL_ID = q.Fetch("TTL_ID");
  REMARK = q.Fetch("REMARK");
}

}  // namespace mirelo
