// A small shop for the planning board's tests, as SQL for MakeDataFile:
// two machines M1 and M2 (M2 also with night frames) in group G1, the
// outside plater S1 in group G2, company holidays on the weekend of the
// 19th and the 23rd of December 2026, and three order lines with eleven
// jobs that no plan has placed yet. The board's today is Monday
// 2026-12-14 10:00.
#pragma once

namespace mirelo::test {

inline constexpr const char* kBoardNow = "202612141000";

inline constexpr const char* kSmallShop = R"(
INSERT INTO M_RESOURCE (RES_ID, OUT_FG, DISP_ID, DISP_CL, REMARK) VALUES
  ('M1', 0, 1, 0, 'マシニング１'), ('M2', 0, 2, 128, 'マシニング２'), ('S1', 1, 3, 8388608, '外注メッキ');
INSERT INTO M_RESDETAIL (RES_ID, APP_DT, RES_CG, TTL_ID) VALUES
  ('M1', '20260101', 3000, 'T1'), ('M2', '20260101', 3000, 'T1'), ('S1', '20260101', 0, 'T2');
INSERT INTO M_RESFRAME (RES_ID, APP_DT, ST_TM, DN_FG, OPE_LN) VALUES
  ('M1', '20260101', '202601010800', 0, 240), ('M1', '20260101', '202601011300', 0, 240),
  ('M2', '20260101', '202601010800', 0, 240), ('M2', '20260101', '202601011300', 0, 240),
  ('M2', '20260101', '202601012200', 1, 120), ('M2', '20260101', '202601020000', 1, 300),
  ('S1', '20260101', '202601010800', 0, 600);
INSERT INTO M_RESGROUP (RESGRP_ID, DISP_ID, REMARK) VALUES ('G1', 1, 'マシニング'), ('G2', 2, 'メッキ');
INSERT INTO M_RESGRPDETAIL (RESGRP_ID, RES_ID, RES_AV, RES_PR) VALUES
  ('G1', 'M1', 1.0, 1), ('G1', 'M2', 1.0, 2), ('G2', 'S1', 1.0, 1);
INSERT INTO M_CALENDAR (REC_DT, HOL_FG, REMARK) VALUES
  ('20261219', 1, '休日'), ('20261220', 1, '休日'), ('20261223', 1, '創立記念日'), ('20261224', 0, '棚卸'),
  ('20261226', 1, '休日'), ('20261227', 1, '休日');
INSERT INTO T_ORDER (ODR_ID, PR_NM, PAY_DT, QTY_CT, STS_FG) VALUES
  ('O1', '製品Ａ', '20261225', 15, 0), ('O2', '製品Ｂ', '20261228', 4, 0);
INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, PAY_DT, QTY_CT, COM_DT, STS_FG, REMARK) VALUES
  ('O1', 'D1', '部品Ａ１', '20261222', 10, '20261214', 0, '至急'),
  ('O1', 'D2', '部品Ａ２', '20261224', 5, '20261215', 0, NULL),
  ('O2', 'D1', '部品Ｂ１', '20261228', 4, '20261216', 0, NULL);
INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID) VALUES
  ('O1', 'D1', 1, 10, 0, '26-A01', '26-A01', 5, 24, 'G1'),
  ('O1', 'D1', 1, 20, 0, '26-A02', '26-A02', 5, 60, 'G2'),
  ('O1', 'D1', 1, 30, 0, '26-A03', '26-A03', 5, 18, 'G1'),
  ('O1', 'D1', 2, 10, 0, '26-A04', '26-A04', 5, 24, 'G1'),
  ('O1', 'D1', 2, 20, 0, '26-A05', '26-A05', 5, 60, 'G2'),
  ('O1', 'D1', 2, 30, 0, '26-A06', '26-A06', 5, 18, 'G1'),
  ('O1', 'D2', 1, 10, 0, '26-A07', '26-A07', 5, 24, 'G1'),
  ('O1', 'D2', 1, 20, 0, '26-A08', '26-A08', 5, 12, 'G1'),
  ('O2', 'D1', 1, 10, 0, '26-A09', '26-A09', 4, 60, 'G1'),
  ('O2', 'D1', 1, 20, 0, '26-A10', '26-A10', 4, 90, 'G2'),
  ('O2', 'D1', 1, 30, 0, '26-A11', '26-A11', 4, 45, 'G1');
)";

// For the mouse work, after kSmallShop: 26-A01 (five pieces, 24 minutes
// each) on M1's day frames on the 14th from 08:00 to 10:00 with an
// attention mark and a remark; 26-A04 on M2's night frames from 22:00 on
// the 14th; a third order O3 with one lot of ten pieces (26-A12, 6 minutes
// each) on M1 on the 15th from 08:00 to 09:00; 26-A02 on the outside
// resource S1 from the 14th 10:00 to the 17th 15:00.
inline constexpr const char* kMouseShop = R"(
UPDATE T_MNFINFO SET RES_ID = 'M1', ST_TM = '202612140800', ED_TM = '202612141000', DN_FG = 0, ATT_FG = 1,
  ATT_RMK = '治具確認', REMARK = '面取り' WHERE SPC_ID = '26-A01';
UPDATE T_MNFINFO SET RES_ID = 'S1', ST_TM = '202612141000', ED_TM = '202612171500', DN_FG = 0 WHERE SPC_ID = '26-A02';
UPDATE T_MNFINFO SET RES_ID = 'M2', ST_TM = '202612142200', ED_TM = '202612150200', DN_FG = 1 WHERE SPC_ID = '26-A04';
INSERT INTO T_ORDER (ODR_ID, PR_NM, PAY_DT, QTY_CT, STS_FG) VALUES ('O3', '製品Ｃ', '20261230', 10, 0);
INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, PAY_DT, QTY_CT, COM_DT, STS_FG) VALUES
  ('O3', 'D1', '部品Ｃ１', '20261229', 10, '20261214', 0);
INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID, RES_ID,
  ST_TM, ED_TM, DN_FG) VALUES
  ('O3', 'D1', 1, 10, 0, '26-A12', '26-A12', 10, 6, 'G1', 'M1', '202612150800', '202612150900', 0);
)";

}  // namespace mirelo::test
