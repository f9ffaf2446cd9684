// The records of the master and order cache, one per table row it reads:
// resources, resource groups and their members, orders and order lines, the
// company calendar, per-date frames and the resource history with its basic
// frames. Plain values; each fills itself from the current row of a query.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/datetimeex.h"
#include "model/masters.h"

namespace mirelo {

class TQuery;

// Every Fetch reads the columns by name from the query's current row: texts
// as returned, whole numbers with default 0 (an empty or non-numeric value
// gives 0), dates through TDateTimeEx::Parse (0 when malformed).

struct TM_RESOURCE_DATA {  // one M_RESOURCE row
  std::string RES_ID;
  int OUT_FG = 0;   // 1: an outside resource (subcontractor, warehouse); 0: in-house
  int DISP_ID = 0;  // display order
  int DISP_CL = 0;  // display colour
  std::string REMARK;
  void Fetch(const TQuery& q);
};

struct TM_RESGROUP_DATA {  // one M_RESGROUP row
  std::string RESGRP_ID;
  std::string REMARK;
  void Fetch(const TQuery& q);
};

struct TM_RESGRPDETAIL_DATA {  // one M_RESGRPDETAIL row
  static constexpr int64_t kUnit = 10000;  // RES_AV of 1.0
  std::string RESGRP_ID;
  std::string RES_ID;
  int64_t RES_AV = kUnit;  // the decimal factor × 10000, rounded half to even
  int RES_PR = 0;          // priority
  // False when RES_AV is empty or not a number: RES_AV then keeps its value
  // and the other fields are filled.
  [[nodiscard]] bool Fetch(const TQuery& q);
};

struct TT_ORDER_DATA {  // one T_ORDER row
  std::string ODR_ID;
  std::string PR_NM;
  TDateTimeEx PAY_DT;
  int BUD_CT = 0;
  std::string CST_NM;
  TDateTimeEx INC_DT;
  int QTY_CT = 0;
  int AMT_CT = 0;
  int STS_FG = 0;
  std::string REMARK;
  void Fetch(const TQuery& q);
};

struct TT_ODRDETAIL_DATA {  // one T_ODRDETAIL row
  std::string ODR_ID;
  std::string DRW_ID;
  std::string PT_NM;
  TDateTimeEx PAY_DT;  // due date of the line
  int QTY_CT = 0;
  TDateTimeEx COM_DT;  // earliest start date
  int IND_FG = 0;
  int STS_FG = 0;
  std::string REMARK;
  void Fetch(const TQuery& q);
};

struct TM_CALENDAR_DATA {  // one M_CALENDAR row
  std::string REC_DT;  // "yyyymmdd"
  int HOL_FG = 0;      // not 0: a company holiday
  std::string REMARK;
  void Fetch(const TQuery& q);
};

struct TM_RESCALENDAR_DATA {  // one M_RESCALENDAR row
  std::string HOL_DT;  // "yyyymmdd"
  std::string REMARK;
  void Fetch(const TQuery& q);
};

struct TM_RESCALDETAIL_DATA {  // one M_RESCALDETAIL row: a per-date frame
  std::string RES_ID;
  std::string HOL_DT;  // "yyyymmdd": the day the frame belongs to
  std::string ST_TM;   // "yyyymmddhhnn": the frame's start
  int DN_FG = 0;       // 0 day frame, 1 night frame
  int OPE_LN = 0;      // length in minutes
  void Fetch(const TQuery& q);
};

struct TM_RESFRAME_DATA {  // one M_RESFRAME row: a basic frame
  std::string RES_ID;
  std::string APP_DT;  // "yyyymmdd"
  std::string ST_TM;   // "yyyymmddhhnn"; a date part other than APP_DT: the next day
  int DN_FG = 0;
  int OPE_LN = 0;  // minutes
  void Fetch(const TQuery& q);
};

// One M_RESDETAIL row: a dated history entry of a resource with its basic
// frames. The cache keeps one entry per resource and day; the copies of an
// entry share one frame table, which no copy changes in place: EditFrames
// gives a copy its own table first. Copying a record is therefore cheap.
struct TM_RESDETAIL_DATA {
  using TFrames = TMasters<std::string, TM_RESFRAME_DATA>;  // by ST_TM

  std::string RES_ID;
  std::string APP_DT;  // "yyyymmdd": the first day the entry applies
  int RES_CG = 0;      // charge
  std::string TTL_ID;  // aggregation group
  std::string REMARK;

  // The basic frames by ST_TM; empty when there are none.
  const TFrames& Frames() const;
  // The frames for changing, this record's own.
  TFrames& EditFrames();
  void Fetch(const TQuery& q);

 private:
  std::shared_ptr<TFrames> frames_;
};

}  // namespace mirelo
