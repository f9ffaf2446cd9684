// A shop for the load graph's tests, as SQL for MakeDataFile: in-house
// resources R01-R09, each with a day frame 08:00-17:00 and a night frame
// 22:00-24:00, and one case of jobs per resource around the period
// 2026/12/14 - 2026/12/15; the outside resource X1 and a job without
// resource besides.
#pragma once
#include <string>
#include <vector>

namespace mirelo::test {

// One T_MNFINFO row for LoadShop. Times are YYYYMMDDHHNN; an empty RES_ID is written as NULL;
// DN_FG and STS_FG are 0 unless a case gives them.
struct TLoadJob {
  std::string RES_ID, ODR_ID, DRW_ID, ST_TM, ED_TM;
  int DN_FG = 0;
  int STS_FG = 0;
};

// Built once on the first call. The order of the entries numbers the jobs in LoadShop, so
// reordering them changes their MNF_ID and SPC_ID.
inline const std::vector<TLoadJob>& LoadJobs() {
  static const std::vector<TLoadJob> jobs = {
      {"R01", "A", "D1", "202612141000", "202612141200"},
      {"R02", "A", "D1", "202612140700", "202612140900"},
      {"R03", "A", "D1", "202612161000", "202612161200"},
      {"R04", "A", "D1", "202612151600", "202612161000"},
      {"R05", "A", "D1", "202612141000", "202612141200", 0, 2},
      {"R06", "A", "D1", "202612141000", "202612141100"},
      {"R06", "A", "D1", "202612141300", "202612141400"},
      {"R06", "B", "D2", "202612151300", "202612151400"},
      {"R07", "A 1,x", "D1", "202612141000", "202612141100"},
      {"R08", "A", "D1", "202612142200", "202612150000", 1},
      {"X1", "A", "D1", "202612141000", "202612141200"},
      {"", "A", "D1", "202612141000", "202612141200"},
  };
  return jobs;
}

inline std::string LoadShop() {
  std::string sql =
      "INSERT INTO M_RESGROUP (RESGRP_ID, DISP_ID, REMARK) VALUES ('G1', 1, 'グループ');\n"
      "INSERT INTO M_RESOURCE (RES_ID, OUT_FG, DISP_ID, DISP_CL, REMARK) VALUES ('X1', 1, 99, 0, '外注');\n"
      "INSERT INTO M_RESDETAIL (RES_ID, APP_DT, RES_CG, TTL_ID) VALUES ('X1', '20260101', 0, 'T1');\n"
      "INSERT INTO M_RESFRAME (RES_ID, APP_DT, ST_TM, DN_FG, OPE_LN) VALUES "
      "('X1', '20260101', '202601010800', 0, 540);\n"
      "INSERT INTO T_ORDER (ODR_ID, PR_NM, STS_FG) VALUES ('A', '製品Ａ', 1), ('B', '製品Ｂ', 1), ('A 1,x', NULL, 1);\n"
      "INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, STS_FG) VALUES ('A', 'D1', '部品Ａ１', 1), "
      "('B', 'D2', '部品Ｂ２', 1), ('A 1,x', 'D1', NULL, 1);\n";
  for (int i = 1; i <= 9; ++i) {
    const std::string id = "R0" + std::to_string(i);
    // DISP_ID i lists R01-R09 in their number order. Only R01 gets DISP_CL 255 and the remark,
    // which the graph shows as "R01(remark)".
    sql += "INSERT INTO M_RESOURCE (RES_ID, OUT_FG, DISP_ID, DISP_CL, REMARK) VALUES ('" + id + "', 0, " +
           std::to_string(i) + ", " + (i == 1 ? "255" : "0") + ", " + (i == 1 ? "'remark'" : "NULL") + ");\n";
    sql += "INSERT INTO M_RESDETAIL (RES_ID, APP_DT, RES_CG, TTL_ID) VALUES ('" + id + "', '20260101', 3000, 'T1');\n";
    // Two frames a day: 540 minutes from 08:00 (to 17:00) and 120 from 22:00 (to 24:00), 660
    // minutes in all.
    sql += "INSERT INTO M_RESFRAME (RES_ID, APP_DT, ST_TM, DN_FG, OPE_LN) VALUES ('" + id +
           "', '20260101', '202601010800', 0, 540), ('" + id + "', '20260101', '202601012200', 1, 120);\n";
  }
  // n counts the jobs from 1. The third job gets MNF_ID 30, and SPC_ID and LNK_ID "L-3".
  int n = 0;
  for (const TLoadJob& j : LoadJobs()) {
    ++n;
    // The NULL is written without quotes, so the job has no resource at all.
    const std::string res = j.RES_ID.empty() ? "NULL" : "'" + j.RES_ID + "'";
    sql += "INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID, "
           "RES_ID, ST_TM, ED_TM, DN_FG, STS_FG, RLT_FG) VALUES ('" +
           j.ODR_ID + "', '" + j.DRW_ID + "', 1, " + std::to_string(n * 10) + ", 0, 'L-" + std::to_string(n) +
           "', 'L-" + std::to_string(n) + "', 1, 60, 'G1', " + res + ", '" + j.ST_TM + "', '" + j.ED_TM + "', " +
           std::to_string(j.DN_FG) + ", " + std::to_string(j.STS_FG) + ", 0);\n";
  }
  return sql;
}

}  // namespace mirelo::test
