-- Orders for the data-retirement screen, today 2026-12-14 09:00: the limit
-- date a year back is 2025-12-14, the pruning floor 2025-12-15 09:00.
--   A1 due 2025-03-10, A2 due 2025-06-20, A3 due 23:59 on the limit day:
--      old orders with lines, jobs and actuals (listed)
--   N1 due 00:00 the day after the limit, N2 due that day as "yyyymmdd"
--      (not listed), N3 old but without lines (never listed), R1 recent
-- The earliest job of each order: A1 2025-03-01, A2 2025-06-01 08:00,
-- A3 2025-11-01, N1 2025-12-20, N2 2025-12-21, R1 2026-12-20.
INSERT INTO M_RESOURCE (RES_ID, OUT_FG, DISP_ID, DISP_CL, REMARK) VALUES
  ('R1', 0, 1, 255, '旋盤1号機'), ('R2', 0, 2, 65280, 'フライス');

INSERT INTO T_ORDER (ODR_ID, PR_NM, PAY_DT, BUD_CT, CST_NM, INC_DT, QTY_CT, AMT_CT, REMARK, STS_FG) VALUES
  ('A1', '製品A', '202503100000', 1234567, '取引先甲', '202502010000', 10, 2345678, '備考一', 2),
  ('A2', '製品B', '202506200000', 500000, '取引先乙', '202505010000', 5, 600000, NULL, 1),
  ('A3', '製品C', '202512142359', NULL, '取引先丙', '202511010000', 1, NULL, '最後の日', 0),
  ('N1', '製品D', '202512150000', 1000, '取引先丁', '202511010000', 1, 1000, NULL, 0),
  ('N2', '製品E', '20251215', 1000, '取引先戊', '20251101', 1, 1000, NULL, 0),
  ('N3', '製品F', '202501010000', 1000, '取引先己', '202412010000', 1, 1000, NULL, 0),
  ('R1', '製品G', '202701150000', 1000, '取引先庚', '202612010000', 1, 1000, NULL, 0);
INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, IND_FG, STS_FG) VALUES
  ('A1', 'D1', '部品1', 1, 2), ('A1', 'D2', '部品2', 1, 2), ('A2', 'D1', '部品3', 0, 1), ('A3', 'D1', '部品4', 1, 0),
  ('N1', 'D1', '部品5', 0, 0), ('N2', 'D1', '部品6', 0, 0), ('R1', 'D1', '部品7', 0, 0);

INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID, RES_ID,
                       ST_TM, ED_TM, STS_FG, RLT_FG) VALUES
  ('A1', 'D1', 1, 10, 0, 'SA11', 'LA11', 1, 60, 'G1', 'R1', '202503010800', '202503010900', 2, 0),
  ('A1', 'D2', 1, 10, 0, 'SA21', 'LA21', 1, 60, 'G2', 'R2', '202503020800', '202503020900', 2, 0),
  ('A2', 'D1', 1, 10, 0, 'SB11', 'LB11', 1, 60, 'G1', 'R1', '202506010800', '202506010900', 2, 0),
  ('A2', 'D1', 1, 20, 0, 'SB12', 'LB12', 1, 60, 'G2', 'R2', '202506020800', '202506020900', 1, 0),
  ('A3', 'D1', 1, 10, 0, 'SC11', 'LC11', 1, 60, 'G1', 'R1', '202511010800', '202511010900', 0, 0),
  ('N1', 'D1', 1, 10, 0, 'SD11', 'LD11', 1, 60, 'G1', 'R1', '202512200800', '202512200900', 0, 0),
  ('N2', 'D1', 1, 10, 0, 'SE11', 'LE11', 1, 60, 'G1', 'R1', '202512210800', '202512210900', 0, 0),
  ('R1', 'D1', 1, 10, 0, 'SG11', 'LG11', 1, 60, 'G1', 'R1', '202612200800', '202612200900', 0, 0);

INSERT INTO T_MNFDATA (SPC_ID, ST_TM, ODR_ID, DRW_ID, RES_ID, ED_TM, MNF_SM, MNF_CT, MNF_TM, STS_FG) VALUES
  ('SA11', '202503010800', 'A1', 'D1', 'R1', '202503010900', 60, 1, 60, 2),
  ('SA21', '202503020800', 'A1', 'D2', 'R2', '202503020900', 60, 1, 60, 2),
  ('SB11', '202506010800', 'A2', 'D1', 'R1', '202506010900', 60, 1, 60, 2),
  ('SB12', '202506020800', 'A2', 'D1', 'R2', NULL, 0, 1, 0, 1),
  ('SC11', '202511010800', 'A3', 'D1', 'R1', NULL, 0, 1, 0, 1);

INSERT INTO M_CALENDAR (REC_DT, HOL_FG, REMARK) VALUES
  ('20250301', 1, NULL), ('20250601', 1, NULL), ('20250602', 1, NULL), ('20251215', 1, NULL),
  ('20251216', 1, NULL), ('20261214', 1, NULL);
INSERT INTO M_RESCALENDAR (HOL_DT, REMARK) VALUES
  ('20250301', NULL), ('20250601', NULL), ('20250602', NULL), ('20251215', NULL), ('20251216', NULL),
  ('20261214', NULL);
INSERT INTO M_RESCALDETAIL (RES_ID, HOL_DT, ST_TM, DN_FG, OPE_LN) VALUES
  ('R1', '20250301', '0800', 0, 480), ('R1', '20250601', '0800', 0, 480), ('R2', '20250601', '0800', 0, 480),
  ('R1', '20250602', '0800', 0, 480), ('R1', '20251215', '0800', 0, 480), ('R1', '20251216', '0800', 0, 480),
  ('R1', '20261214', '0800', 0, 480);
