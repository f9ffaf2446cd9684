// A small shop for the report tests, as SQL for MakeDataFile. Today is
// Monday 2026-12-14; the reports' periods start on the 15th of December.
//   M1, M2 in group G1 (M2 with night frames), the outside plater S1 in G2;
//   M1's history: charge 3000 under T1 until the 15th of December, 3600
//   under T2 from then on; a company holiday on the 19th, M2 off on the 16th
//   with a shorter day frame of its own;
//   O1 due "20261225" (one line, two lots), O2 due "202612280000" (one
//   line), O3 due "20261230" (one line with an unplanned-work job in lot 0);
//   26-R04 is M2's night job, 26-R02 crosses the start of the period (the
//   14th to the 16th on S1); actuals for 26-R01 (finished) and 26-R09
//   (unplanned work on M1, in progress).
#pragma once

namespace mirelo::test {

inline constexpr const char* kReportNow = "2026-12-14 09:00:00";

inline constexpr const char* kReportShop = R"(
INSERT INTO M_RESOURCE (RES_ID, OUT_FG, DISP_ID, DISP_CL, REMARK) VALUES
  ('M1', 0, 1, 0, 'マシニング１'), ('M2', 0, 2, 128, 'マシニング２'), ('S1', 1, 3, 8388608, '外注メッキ');
INSERT INTO M_RESDETAIL (RES_ID, APP_DT, RES_CG, TTL_ID) VALUES
  ('M1', '20260101', 3000, 'T1'), ('M1', '20261215', 3600, 'T2'), ('M2', '20260101', 3000, 'T1'),
  ('S1', '20260101', 0, 'T2');
INSERT INTO M_RESFRAME (RES_ID, APP_DT, ST_TM, DN_FG, OPE_LN) VALUES
  ('M1', '20260101', '202601010800', 0, 240), ('M1', '20260101', '202601011300', 0, 240),
  ('M1', '20261215', '202612150800', 0, 240), ('M1', '20261215', '202612151300', 0, 240),
  ('M2', '20260101', '202601010800', 0, 240), ('M2', '20260101', '202601011300', 0, 240),
  ('M2', '20260101', '202601012200', 1, 120), ('M2', '20260101', '202601020000', 1, 300),
  ('S1', '20260101', '202601010800', 0, 600);
INSERT INTO M_RESGROUP (RESGRP_ID, DISP_ID, REMARK) VALUES ('G1', 1, 'マシニング'), ('G2', 2, 'メッキ');
INSERT INTO M_RESGRPDETAIL (RESGRP_ID, RES_ID, RES_AV, RES_PR) VALUES
  ('G1', 'M1', 1.0, 1), ('G1', 'M2', 1.0, 2), ('G2', 'S1', 1.0, 1);
INSERT INTO M_CALENDAR (REC_DT, HOL_FG, REMARK) VALUES
  ('20261219', 1, '休日'), ('20261220', 1, '休日');
INSERT INTO M_RESCALENDAR (HOL_DT, REMARK) VALUES ('20261216', '点検');
INSERT INTO M_RESCALDETAIL (RES_ID, HOL_DT, ST_TM, DN_FG, OPE_LN) VALUES
  ('M2', '20261216', '202612161300', 0, 120);
INSERT INTO T_ORDER (ODR_ID, PR_NM, PAY_DT, QTY_CT, STS_FG) VALUES
  ('O1', '製品Ａ', '20261225', 10, 1), ('O2', '製品Ｂ', '202612280000', 4, 0), ('O3', '製品Ｃ', '20261230', 2, 1);
INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, PAY_DT, QTY_CT, COM_DT, STS_FG) VALUES
  ('O1', 'D1', '部品Ａ１', '20261222', 10, '20261214', 1),
  ('O2', 'D1', '部品Ｂ１', '202612280000', 4, '20261215', 0),
  ('O3', 'D1', '部品Ｃ１', '20261229', 2, '20261214', 1);
INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID, RES_ID,
                       ST_TM, ED_TM, DN_FG, STS_FG, RLT_FG) VALUES
  ('O1', 'D1', 1, 10, 0, '26-R01', '26-R01', 5, 24, 'G1', 'M1', '202612140800', '202612141000', 0, 2, 0),
  ('O1', 'D1', 1, 20, 0, '26-R02', '26-R02', 5, 60, 'G2', 'S1', '202612141000', '202612161500', 0, 0, 0),
  ('O1', 'D1', 2, 10, 0, '26-R03', '26-R03', 5, 24, 'G1', 'M1', '202612151000', '202612151200', 0, 0, 0),
  ('O1', 'D1', 2, 20, 0, '26-R04', '26-R04', 5, 36, 'G1', 'M2', '202612152200', '202612160100', 1, 0, 0),
  ('O2', 'D1', 1, 10, 0, '26-R05', '26-R05', 4, 60, 'G1', 'M2', '202612170800', '202612171200', 0, 0, 0),
  ('O2', 'D1', 1, 20, 0, '26-R06', '26-R06', 4, 90, 'G2', 'S1', '202612180800', '202612181800', 0, 0, 0),
  ('O3', 'D1', 1, 10, 0, '26-R07', '26-R07', 2, 30, 'G1', 'M1', '202612171300', '202612171400', 0, 0, 0),
  ('O3', 'D1', 0, 0, 0, '26-R09', '26-R09', 1, 45, 'G1', 'M1', NULL, NULL, 0, 1, 1);
INSERT INTO T_MNFDATA (SPC_ID, ST_TM, ODR_ID, DRW_ID, RES_ID, ED_TM, MNF_SM, MNF_CT, MNF_TM, STS_FG) VALUES
  ('26-R01', '202612140800', 'O1', 'D1', 'M1', '202612141000', 120, 5, 24, 2),
  ('26-R09', '202612140830', 'O3', 'D1', 'M1', NULL, 0, 1, 0, 1);
)";

}  // namespace mirelo::test
