-- The order lines of the routing screen:
--   C100/A1-7: three steps in two lots, each lot its own chain.
--   C200/B2-7: two lots; step 2 (MNF_ID 1) split into parts 0 and 1 in lot
--              0; lot 1 has no row for the last step (a placeholder shows).
--              S-720 carries the unplanned-work bit.
--   C300/N-1:  no jobs; its product name holds "10%".
--   C300/R-9:  RLT_FG 1, never listed.
INSERT INTO T_ORDER (ODR_ID, PR_NM, STS_FG, RLT_FG, UD_DT, UD_FNC) VALUES
  ('C100', '製品甲', 0, 0, 'OLD', 'OLD'), ('C200', '製品乙', 1, 0, 'OLD', 'OLD'),
  ('C300', '歩留10%品', 0, 0, 'OLD', 'OLD');
INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, QTY_CT, IND_FG, STS_FG, RLT_FG, UD_DT, UD_FNC) VALUES
  ('C100', 'A1-7', '部品甲', 30, 1, 0, 0, 'OLD', 'OLD'), ('C200', 'B2-7', '部品乙', 10, 1, 1, 0, 'OLD', 'OLD'),
  ('C300', 'N-1', '部品丙', 20, 0, 0, 0, 'OLD', 'OLD'), ('C300', 'R-9', '部品丁', 5, 0, 0, 1, 'OLD', 'OLD');

INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID, RES_ID,
                       DN_FG, SC_FG, STS_FG, RLT_FG, REMARK, ARV_FG, MAN_CT, ATT_FG) VALUES
  ('C100', 'A1-7', 0, 0, 0, 'S-100', 'L100', 15, 60, 'G1', NULL, 0, 0, 0, 0, NULL, 0, 1, 0),
  ('C100', 'A1-7', 0, 1, 0, 'S-101', 'L101', 15, 60, 'G2', NULL, 0, 0, 0, 0, NULL, 0, 1, 0),
  ('C100', 'A1-7', 0, 2, 0, 'S-102', 'L102', 15, 60, 'G3', NULL, 0, 0, 0, 0, NULL, 0, 1, 0),
  ('C100', 'A1-7', 1, 0, 0, 'S-110', 'L110', 15, 60, 'G1', NULL, 0, 0, 0, 0, NULL, 0, 1, 0),
  ('C100', 'A1-7', 1, 1, 0, 'S-111', 'L111', 15, 60, 'G2', NULL, 0, 0, 0, 0, NULL, 0, 1, 0),
  ('C100', 'A1-7', 1, 2, 0, 'S-112', 'L112', 15, 60, 'G3', NULL, 0, 0, 0, 0, NULL, 0, 1, 0),
  ('C200', 'B2-7', 0, 0, 0, 'S-700', 'L700', 6, 30, 'G1', 'R1', 0, 0, 2, 0, '切断', 0, 1, 0),
  ('C200', 'B2-7', 0, 1, 0, 'S-710', 'L710', 4, 90, 'G2', NULL, 0, 0, 1, 0, '穴あけ', 0, 1, 0),
  ('C200', 'B2-7', 0, 1, 1, 'S-711', 'L711', 2, 90, NULL, NULL, 0, 0, 0, 0, '穴あけ', 0, 1, 0),
  ('C200', 'B2-7', 0, 2, 0, 'S-720', 'L720', 6, 15, 'G3', NULL, 0, 0, 0, 1, '検査', 0, 1, 0),
  ('C200', 'B2-7', 1, 0, 0, 'S-800', 'L800', 4, 30, 'G1', NULL, 0, 0, 0, 0, NULL, 0, 1, 0),
  ('C200', 'B2-7', 1, 1, 0, 'S-810', 'L810', 4, 90, 'G2', NULL, 0, 0, 0, 0, NULL, 0, 1, 0);

-- Resource groups (D comes later, as from another workstation) and the
-- pattern A, D, C whose D step the tests add with D.
INSERT INTO M_RESGROUP (RESGRP_ID, DISP_ID, REMARK) VALUES
  ('A', 1, '旋盤'), ('C', 3, '検査'), ('G1', 4, NULL), ('G2', 5, NULL), ('G3', 6, NULL);
INSERT INTO M_MNFPATTERN (MNFPTN_ID, REMARK) VALUES ('P1', '標準');
INSERT INTO M_MNFPTNDETAIL (MNFPTN_ID, MNF_ID, RESGRP_ID) VALUES ('P1', 1, 'A'), ('P1', 3, 'C');
