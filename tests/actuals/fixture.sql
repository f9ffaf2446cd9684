-- Two orders for the work list and the roll-up. Resource R1 is the one the
-- screen looks at; R2 does the other steps.
--   O1/D1 lot 0: unplanned work S01 of R1, not allocated, in progress
--   O1/D1 lot 1: S11 R1 finished, S12 R2 in progress, S13 R1 not started
--                and held (RLT_FG 4)
--   O1/D2 lot 1: S31 R2 finished and held, S32 R1 not started and flagged
--                (RLT_FG 1), S33 R2 not started and held
--   O2/D1 lot 1: S41 R1 and S42 R2, both finished
--   O3/D1 lots 1 and 2: one job each without job number, resource or time
-- The stored line and order statuses and IND_FG are those before the
-- roll-up; every audit column holds 'OLD'.
INSERT INTO M_RESOURCE (RES_ID, OUT_FG, DISP_ID, DISP_CL, REMARK) VALUES
  ('R1', 0, 1, 255, '旋盤1号機'), ('R2', 0, 2, 65280, 'フライス');

INSERT INTO T_ORDER (ODR_ID, PR_NM, STS_FG, UD_FNC) VALUES
  ('O1', '製品A', 0, 'OLD'), ('O2', '製品B', 1, 'OLD'), ('O3', '製品C', 0, 'OLD');
INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, IND_FG, STS_FG, UD_FNC) VALUES
  ('O1', 'D1', '部品1', 1, 0, 'OLD'), ('O1', 'D2', '部品2', 0, 0, 'OLD'), ('O2', 'D1', '部品3', 0, 1, 'OLD'),
  ('O3', 'D1', '部品4', 0, 0, 'OLD');

INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID, RES_ID,
                       ST_TM, ED_TM, STS_FG, RLT_FG, UD_FNC) VALUES
  ('O1', 'D1', 0, 0, 0, 'S01', 'L01', 2, 30, NULL, 'R1', NULL, NULL, 1, 1, 'OLD'),
  ('O1', 'D1', 1, 10, 0, 'S11', 'L11', 4, 30, 'G1', 'R1', '202612140800', '202612141000', 2, 0, 'OLD'),
  ('O1', 'D1', 1, 20, 0, 'S12', 'L12', 4, 30, 'G2', 'R2', '202612141000', '202612141200', 1, 0, 'OLD'),
  ('O1', 'D1', 1, 30, 0, 'S13', 'L13', 4, 15, 'G1', 'R1', '202612150800', '202612150900', 0, 4, 'OLD'),
  ('O1', 'D2', 1, 10, 0, 'S31', 'L31', 1, 60, 'G2', 'R2', '202612141300', '202612141400', 2, 4, 'OLD'),
  ('O1', 'D2', 1, 20, 0, 'S32', 'L32', 1, 60, 'G1', 'R1', '202612150700', '202612150800', 0, 1, 'OLD'),
  ('O1', 'D2', 1, 30, 0, 'S33', 'L33', 1, 60, 'G2', 'R2', '202612150900', '202612151000', 0, 4, 'OLD'),
  ('O2', 'D1', 1, 10, 0, 'S41', 'L41', 1, 60, 'G1', 'R1', '202612100800', '202612100900', 2, 0, 'OLD'),
  ('O2', 'D1', 1, 20, 0, 'S42', 'L42', 1, 60, 'G2', 'R2', '202612100900', '202612101000', 2, 0, 'OLD'),
  ('O3', 'D1', 1, 10, 0, NULL, 'L51', 1, 60, 'G1', NULL, NULL, NULL, 0, 0, 'OLD'),
  ('O3', 'D1', 2, 10, 0, NULL, 'L52', 1, 60, 'G1', NULL, NULL, NULL, 0, 0, 'OLD');

-- Actuals. S01: one without an end, in progress. S11: two finished ones.
-- S12: a finished one and, newer, one in progress. S13: one without an end
-- whose status was never set (STS_FG 0), 30 minutes. S41: one finished.
INSERT INTO T_MNFDATA (SPC_ID, ST_TM, ODR_ID, DRW_ID, RES_ID, ED_TM, MNF_SM, MNF_CT, MNF_TM, STS_FG) VALUES
  ('S01', '202612141300', 'O1', 'D1', 'R1', NULL, 0, 1, 0, 1),
  ('S11', '202612140800', 'O1', 'D1', 'R1', '202612140910', 70, 2, 35, 2),
  ('S11', '202612140930', 'O1', 'D1', 'R1', '202612141015', 45, 2, 22, 2),
  ('S12', '202612141000', 'O1', 'D1', 'R2', '202612141100', 60, 2, 30, 2),
  ('S12', '202612141130', 'O1', 'D1', 'R2', NULL, 0, 1, 0, 1),
  ('S13', '202612150800', 'O1', 'D1', 'R1', NULL, 30, 1, 30, 0),
  ('S41', '202612100800', 'O2', 'D1', 'R1', '202612100900', 60, 1, 60, 2);
