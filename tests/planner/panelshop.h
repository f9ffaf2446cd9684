// Orders beside the small shop for the board's panels (SQL for
// MakeDataFile after kSmallShop):
// - O3/D31, one lot of four steps placed on M1 on Tuesday 2027-01-05, the
//   third of them linked with O3/D32 (two pieces each, 30 min per piece);
//   the order holds 1,234,567 pieces;
// - O4/D41, lot 1 of eight steps whose first step is finished, lot 2 of two
//   finished steps; the order holds 5 pieces for an amount of 0;
// - O5/D51, an open line of a finished order (the cache leaves the order out).
#pragma once

namespace mirelo::test {

inline constexpr const char* kPanelShop = R"(
INSERT INTO T_ORDER (ODR_ID, PR_NM, PAY_DT, BUD_CT, CST_NM, INC_DT, QTY_CT, AMT_CT, STS_FG, REMARK) VALUES
  ('O3', '製品Ｃ', '20270115', 5000000, '北辰工業', '20261201', 1234567, 98765432, 0, '量産'),
  ('O4', '', '20270120', 0, NULL, '20261202', 5, 0, 1, NULL),
  ('O5', '製品Ｅ', '20261230', 0, NULL, NULL, 2, 100, 2, NULL);
INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, PAY_DT, QTY_CT, COM_DT, STS_FG, REMARK) VALUES
  ('O3', 'D31', '部品Ｃ１', '20270105', 5, '20261214', 0, '先行'),
  ('O3', 'D32', '部品Ｃ２', '20270108', 2, '20261214', 0, NULL),
  ('O4', 'D41', '', '20270118', 10, '20261214', 1, NULL),
  ('O5', 'D51', '部品Ｅ１', '20261230', 2, '20261214', 0, NULL);
INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID,
                       RES_ID, ST_TM, ED_TM, DN_FG, SC_FG, STS_FG, REMARK) VALUES
  ('O3', 'D31', 1, 10, 0, '26-C01', '26-C01', 5, 24, 'G1', 'M1', '202701050800', '202701051000', 0, 0, 0, NULL),
  ('O3', 'D31', 1, 20, 0, '26-C02', '26-C02', 5, 24, 'G1', 'M1', '202701051000', '202701051200', 0, 0, 0, NULL),
  ('O3', 'D31', 1, 30, 0, '26-C03', 'LNK-C', 2, 30, 'G1', 'M1', '202701051300', '202701051500', 0, 8, 0, NULL),
  ('O3', 'D31', 1, 40, 0, '26-C04', '26-C04', 5, 24, 'G1', 'M1', '202701051500', '202701051700', 0, 0, 0, NULL),
  ('O3', 'D32', 1, 10, 0, '26-C05', 'LNK-C', 2, 30, 'G1', 'M1', '202701051300', '202701051500', 0, 8, 0, NULL),
  ('O4', 'D41', 1, 10, 0, '26-D01', '26-D01', 5, 10, 'G1', 'M2', '202612140800', '202612140850', 0, 0, 2, NULL),
  ('O4', 'D41', 1, 20, 0, '26-D02', '26-D02', 5, 10, 'G1', NULL, NULL, NULL, 0, 0, 0, NULL),
  ('O4', 'D41', 1, 30, 0, '26-D03', '26-D03', 5, 10, 'G1', NULL, NULL, NULL, 0, 0, 0, NULL),
  ('O4', 'D41', 1, 40, 0, '26-D04', '26-D04', 5, 10, 'G2', NULL, NULL, NULL, 0, 0, 0, NULL),
  ('O4', 'D41', 1, 50, 0, '26-D05', '26-D05', 5, 10, 'G1', NULL, NULL, NULL, 0, 0, 0, NULL),
  ('O4', 'D41', 1, 60, 0, '26-D06', '26-D06', 5, 10, 'G1', NULL, NULL, NULL, 0, 0, 0, NULL),
  ('O4', 'D41', 1, 70, 0, '26-D07', '26-D07', 5, 10, 'G2', NULL, NULL, NULL, 0, 0, 0, NULL),
  ('O4', 'D41', 1, 80, 0, '26-D08', '26-D08', 5, 10, 'G1', NULL, NULL, NULL, 0, 0, 0, NULL),
  ('O4', 'D41', 2, 10, 0, '26-D09', '26-D09', 5, 10, 'G1', 'M2', '202612140900', '202612141000', 0, 0, 2, NULL),
  ('O4', 'D41', 2, 20, 0, '26-D10', '26-D10', 5, 10, 'G1', 'M2', '202612141000', '202612141100', 0, 0, 2, NULL),
  ('O5', 'D51', 1, 10, 0, '26-E01', '26-E01', 2, 30, 'G1', NULL, NULL, NULL, 0, 0, 0, NULL);
)";

}  // namespace mirelo::test
