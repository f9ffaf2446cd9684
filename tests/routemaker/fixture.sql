-- Routings of order lines, with the job-number seed at 26-AAAC.
--   O1/L1, two lots: lot 0 steps 0, 1 (split into parts 0 and 2) and 3;
--          lot 1 steps 0 and 1, its step 0 linked to lot 0's (LA).
--          Routing not yet marked created (IND_FG 0), statuses 0.
--   O1/L2: no jobs, finished (status 2).
--   O2/L3: lots stored from 1 (as shopgen writes them), steps 0 and 1;
--          K11 is in progress with two actual results.
--   O3/L4: the actual results' unplanned work in lot 0 (flagged, no group,
--          in progress) beside lots 1 and 2.
-- Every audit column of the orders, lines and jobs holds 'OLD'.
UPDATE M_SYSTEM SET REC_CT = '26', REMARK = 'AAAC' WHERE SYS_ID = 'MRL_NUMBER_SEED';

INSERT INTO T_ORDER (ODR_ID, PR_NM, STS_FG, RLT_FG, UD_DT, UD_FNC) VALUES
  ('O1', '製品A', 0, 0, 'OLD', 'OLD'), ('O2', '製品B', 1, 0, 'OLD', 'OLD'), ('O3', '製品C', 1, 0, 'OLD', 'OLD');
INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, QTY_CT, IND_FG, STS_FG, RLT_FG, UD_DT, UD_FNC) VALUES
  ('O1', 'L1', '部品1', 10, 0, 0, 0, 'OLD', 'OLD'), ('O1', 'L2', '部品2', 5, 1, 2, 0, 'OLD', 'OLD'),
  ('O2', 'L3', '部品3', 8, 1, 1, 0, 'OLD', 'OLD'), ('O3', 'L4', '部品4', 6, 0, 1, 1, 'OLD', 'OLD');

INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID, RES_ID,
                       ST_TM, ED_TM, DN_FG, SC_FG, STS_FG, RLT_FG, REMARK, ARV_FG, MAN_CT, ATT_FG, ATT_RMK,
                       CR_DT, CR_USR, UD_DT, UD_MOD, UD_FNC, UD_USR) VALUES
  ('O1', 'L1', 0, 0, 0, 'J-A0', 'LA', 6, 30, 'G1', 'R1', '202612140800', '202612141100', 1, 3, 0, 0, '切断',
   2, 2, 1, '注意', 'OLD', 'OLD', 'OLD', 'OLD', 'OLD', 'OLD'),
  ('O1', 'L1', 0, 1, 0, 'J-B0', 'LB0', 4, 20, 'G2', NULL, NULL, NULL, 0, 0, 0, 0, '穴あけ',
   0, 1, 0, NULL, 'OLD', 'OLD', 'OLD', 'OLD', 'OLD', 'OLD'),
  ('O1', 'L1', 0, 1, 2, 'J-B2', 'LB2', 2, 20, 'G2', NULL, NULL, NULL, 0, 0, 0, 0, '穴あけ',
   0, 1, 0, NULL, 'OLD', 'OLD', 'OLD', 'OLD', 'OLD', 'OLD'),
  ('O1', 'L1', 0, 3, 0, 'J-D0', 'LD0', 6, 15, 'G3', NULL, NULL, NULL, 0, 0, 0, 0, '検査',
   0, 1, 0, NULL, 'OLD', 'OLD', 'OLD', 'OLD', 'OLD', 'OLD'),
  ('O1', 'L1', 1, 0, 0, 'J-A1', 'LA', 4, 30, 'G1', 'R1', '202612140800', '202612141100', 1, 3, 0, 0, '切断',
   2, 2, 1, '注意', 'OLD', 'OLD', 'OLD', 'OLD', 'OLD', 'OLD'),
  ('O1', 'L1', 1, 1, 0, 'J-B1', 'LB1', 4, 20, 'G2', NULL, NULL, NULL, 0, 0, 0, 0, '穴あけ',
   0, 1, 0, NULL, 'OLD', 'OLD', 'OLD', 'OLD', 'OLD', 'OLD'),
  ('O2', 'L3', 1, 0, 0, 'K10', 'LK10', 4, 10, 'G1', NULL, NULL, NULL, 0, 0, 0, 0, NULL,
   0, 1, 0, NULL, 'OLD', 'OLD', 'OLD', 'OLD', 'OLD', 'OLD'),
  ('O2', 'L3', 1, 1, 0, 'K11', 'LK11', 4, 10, 'G2', NULL, NULL, NULL, 0, 0, 1, 0, NULL,
   0, 1, 0, NULL, 'OLD', 'OLD', 'OLD', 'OLD', 'OLD', 'OLD'),
  ('O2', 'L3', 2, 0, 0, 'K20', 'LK20', 4, 10, 'G1', NULL, NULL, NULL, 0, 0, 0, 0, NULL,
   0, 1, 0, NULL, 'OLD', 'OLD', 'OLD', 'OLD', 'OLD', 'OLD'),
  ('O2', 'L3', 2, 1, 0, 'K21', 'LK21', 4, 10, 'G2', NULL, NULL, NULL, 0, 0, 0, 0, NULL,
   0, 1, 0, NULL, 'OLD', 'OLD', 'OLD', 'OLD', 'OLD', 'OLD'),
  ('O3', 'L4', 0, 0, 0, 'U00', '{7D0B3A52-1C2E-4F60-9A8B-0C1D2E3F4A5B}', 1, 0, NULL, 'R1', '202612140900', NULL,
   0, 0, 1, 1, NULL, 0, 1, 0, NULL, 'OLD', 'OLD', 'OLD', 'OLD', 'OLD', 'OLD'),
  ('O3', 'L4', 1, 0, 0, 'M10', 'LM10', 3, 10, 'G1', NULL, NULL, NULL, 0, 0, 0, 0, NULL,
   0, 1, 0, NULL, 'OLD', 'OLD', 'OLD', 'OLD', 'OLD', 'OLD'),
  ('O3', 'L4', 1, 1, 0, 'M11', 'LM11', 3, 10, 'G2', NULL, NULL, NULL, 0, 0, 0, 0, NULL,
   0, 1, 0, NULL, 'OLD', 'OLD', 'OLD', 'OLD', 'OLD', 'OLD'),
  ('O3', 'L4', 2, 0, 0, 'M20', 'LM20', 3, 10, 'G1', NULL, NULL, NULL, 0, 0, 0, 0, NULL,
   0, 1, 0, NULL, 'OLD', 'OLD', 'OLD', 'OLD', 'OLD', 'OLD'),
  ('O3', 'L4', 2, 1, 0, 'M21', 'LM21', 3, 10, 'G2', NULL, NULL, NULL, 0, 0, 0, 0, NULL,
   0, 1, 0, NULL, 'OLD', 'OLD', 'OLD', 'OLD', 'OLD', 'OLD');

INSERT INTO T_MNFDATA (SPC_ID, ST_TM, ODR_ID, DRW_ID, RES_ID, ED_TM, MNF_SM, MNF_CT, MNF_TM, STS_FG) VALUES
  ('K11', '202612100800', 'O2', 'L3', 'R2', '202612100900', 60, 2, 30, 2),
  ('K11', '202612110800', 'O2', 'L3', 'R2', NULL, 0, 1, 0, 1),
  ('U00', '202612140900', 'O3', 'L4', 'R1', NULL, 0, 1, 0, 1);
