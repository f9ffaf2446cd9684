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

}  // namespace mirelo::test
