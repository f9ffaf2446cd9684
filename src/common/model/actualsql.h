// The SQL texts of the status roll-up and of the work list, in the system's
// own dialect, as format texts ("%s" a quoted text or a list of them, "%d" an
// integer, the audit placeholders "<UD_DT>" and so on). They are gathered
// here, with the list kActualSqlTexts, so that one test can run every one of
// them against a fresh data file: a statement that the dialect translator
// cannot take then fails there, not in a screen.
#pragma once

namespace mirelo::actualsql {

// ---- Result flags and IND_FG (TRltFlgControl)

inline constexpr char kFirstFlaggedJob[] =
    "SELECT MNF_ID, DTL_ID FROM T_MNFINFO WHERE (ODR_ID = %s) AND (DRW_ID = %s) AND (CNT_ID = %d)   AND (RLT_FG IN "
    "(%d, %d, %d)) ORDER BY MNF_ID, DTL_ID";
inline constexpr char kCountHeldInLot[] =
    "SELECT COUNT(*) AS DATA_CNT FROM T_MNFINFO WHERE (ODR_ID = %s) AND (DRW_ID = %s) AND (CNT_ID = %d) AND "
    "(RLT_FG <> %d)";
inline constexpr char kReleaseLot[] =
    "UPDATE T_MNFINFO SET RLT_FG = %d, UD_DT = <UD_DT>, UD_MOD = <UD_MOD>, UD_FNC = <UD_FNC>, UD_USR = <UD_USR> "
    "WHERE (ODR_ID = %s) AND (DRW_ID = %s) AND (CNT_ID = %d) AND (RLT_FG <> %d)";
inline constexpr char kCountHeldBefore[] =
    "SELECT COUNT(*) AS DATA_CNT FROM T_MNFINFO WHERE (ODR_ID = %s) AND (DRW_ID = %s) AND (CNT_ID = %d) AND "
    "((MNF_ID < %d) OR ((MNF_ID = %d) AND (DTL_ID < %d))) AND (RLT_FG <> %d)";
inline constexpr char kReleaseBefore[] =
    "UPDATE T_MNFINFO SET RLT_FG = %d, UD_DT = <UD_DT>, UD_MOD = <UD_MOD>, UD_FNC = <UD_FNC>, UD_USR = <UD_USR> "
    "WHERE (ODR_ID = %s) AND (DRW_ID = %s) AND (CNT_ID = %d) AND ((MNF_ID < %d) OR ((MNF_ID = %d) AND (DTL_ID < "
    "%d))) AND (RLT_FG <> %d)";
inline constexpr char kCountLineJobs[] =
    "SELECT COUNT(*) AS DATA_CNT FROM T_MNFINFO WHERE (ODR_ID = %s) AND (DRW_ID = %s)";
inline constexpr char kCountLineFlagged[] =
    "SELECT COUNT(*) AS DATA_CNT FROM T_MNFINFO WHERE (ODR_ID = %s) AND (DRW_ID = %s) AND (RLT_FG IN (%d, %d, %d))";
inline constexpr char kCountOtherInd[] =
    "SELECT COUNT(*) AS DATA_CNT FROM T_ODRDETAIL WHERE (ODR_ID = %s) AND (DRW_ID = %s) AND (IND_FG <> %d)";
inline constexpr char kUpdateInd[] =
    "UPDATE T_ODRDETAIL SET IND_FG = %d, UD_DT = <UD_DT>, UD_MOD = <UD_MOD>, UD_FNC = <UD_FNC>, UD_USR = <UD_USR> "
    "WHERE (ODR_ID = %s) AND (DRW_ID = %s) AND (IND_FG <> %d)";

// ---- Statuses (TStatusUpdate)

inline constexpr char kLineJobStatus[] =
    "SELECT MIN(STS_FG) AS L_STS_FG, MAX(STS_FG) AS H_STS_FG, COUNT(*) AS DATA_CNT FROM T_MNFINFO WHERE (ODR_ID = "
    "%s) AND (DRW_ID = %s)";
inline constexpr char kUpdateLineStatus[] =
    "UPDATE T_ODRDETAIL SET STS_FG = %d, UD_DT = <UD_DT>, UD_MOD = <UD_MOD>, UD_FNC = <UD_FNC>, UD_USR = <UD_USR> "
    "WHERE (ODR_ID = %s) AND (DRW_ID = %s)";
inline constexpr char kOrderLines[] = "SELECT DRW_ID, STS_FG FROM T_ODRDETAIL WHERE (ODR_ID = %s)";
inline constexpr char kOrderStatus[] = "SELECT STS_FG FROM T_ORDER WHERE (ODR_ID = %s)";
inline constexpr char kUpdateOrderStatus[] =
    "UPDATE T_ORDER SET STS_FG = %d, UD_DT = <UD_DT>, UD_MOD = <UD_MOD>, UD_FNC = <UD_FNC>, UD_USR = <UD_USR> "
    "WHERE (ODR_ID = %s)";

// ---- The work list (TSpcData, TDrwData, TWorkManager)

inline constexpr char kWorkStatusUpdate[] =
    "UPDATE T_MNFINFO SET STS_FG = %d, UD_DT = <UD_DT>, UD_MOD = <UD_MOD>, UD_FNC = <UD_FNC>, UD_USR = <UD_USR> "
    "WHERE (SPC_ID = %s)";
inline constexpr char kLastActual[] = "SELECT * FROM T_MNFDATA WHERE (SPC_ID = %s) ORDER BY ST_TM DESC";
inline constexpr char kLineStatus[] = "SELECT STS_FG FROM T_ODRDETAIL WHERE (ODR_ID = %s) AND (DRW_ID = %s)";
inline constexpr char kWork[] = "SELECT * FROM T_MNFINFO WHERE (SPC_ID = %s)";
inline constexpr char kWorkSums[] =
    "SELECT MIN(ST_TM) AS ST_TM, MAX(ED_TM) AS ED_TM, SUM(MNF_SM) AS MNF_SM, COUNT(*) AS DATA_CNT FROM (SELECT ST_TM, "
    "IIF(ISNULL(ED_TM), ST_TM, ED_TM) AS ED_TM, MNF_SM FROM T_MNFDATA WHERE (SPC_ID = %s))";
inline constexpr char kWorkResults[] =
    "SELECT RES_ID, RESGRP_ID, ST_TM, MNF_CT, MNF_SM, ED_TM, STS_FG, REMARK FROM T_MNFDATA WHERE (SPC_ID = %s) ORDER "
    "BY ST_TM";

// The actual sums per work (earliest start, latest end or start, minutes,
// count) together with the newest actual of the work (L_...), which
// LoadLastActual would otherwise read with one query per work. The first
// form is one order line's, the second that of every line of a list of
// orders, so that a whole work list takes one query.
#define MIRELO_ACTUAL_SUMS_HEAD                                                                                     \
  "SELECT S.SPC_ID AS SPC_ID, S.ODR_ID AS ODR_ID, S.DRW_ID AS DRW_ID, S.ST_TM AS ST_TM, S.ED_TM AS ED_TM, "         \
  "S.MNF_SM AS MNF_SM, S.DATA_CNT AS DATA_CNT, L.ST_TM AS L_ST_TM, L.ED_TM AS L_ED_TM, L.MNF_SM AS L_MNF_SM, "      \
  "L.STS_FG AS L_STS_FG FROM (SELECT SPC_ID, ODR_ID, DRW_ID, MIN(ST_TM) AS ST_TM, MAX(ED_TM) AS ED_TM, "            \
  "SUM(MNF_SM) AS MNF_SM, COUNT(*) AS DATA_CNT, MAX(ST_TM) AS LAST_TM FROM (SELECT SPC_ID, ODR_ID, DRW_ID, ST_TM, " \
  "IIF(ISNULL(ED_TM), ST_TM, ED_TM) AS ED_TM, MNF_SM FROM T_MNFDATA WHERE "
#define MIRELO_ACTUAL_SUMS_TAIL \
  ") GROUP BY SPC_ID, ODR_ID, DRW_ID) S LEFT JOIN T_MNFDATA L ON (L.SPC_ID = S.SPC_ID) AND (L.ST_TM = S.LAST_TM)"
inline constexpr char kLineActualSums[] =
    MIRELO_ACTUAL_SUMS_HEAD "(ODR_ID = %s) AND (DRW_ID = %s)" MIRELO_ACTUAL_SUMS_TAIL;
inline constexpr char kOrdersActualSums[] = MIRELO_ACTUAL_SUMS_HEAD "(ODR_ID IN (%s))" MIRELO_ACTUAL_SUMS_TAIL;
#undef MIRELO_ACTUAL_SUMS_HEAD
#undef MIRELO_ACTUAL_SUMS_TAIL

// The statuses and actual sums of every job of one order line, with the
// newest actual of each (as above).
inline constexpr char kLineRefresh[] =
    "SELECT R.SPC_ID AS SPC_ID, R.STS_FG AS STS_FG, R.ST_TM AS ST_TM, R.ED_TM AS ED_TM, R.MNF_SM AS MNF_SM, "
    "R.DATA_CNT AS DATA_CNT, L.ST_TM AS L_ST_TM, L.ED_TM AS L_ED_TM, L.MNF_SM AS L_MNF_SM, L.STS_FG AS L_STS_FG "
    "FROM (SELECT I.SPC_ID AS SPC_ID, MAX(I.STS_FG) AS STS_FG, MIN(D.ST_TM) AS ST_TM, MAX(D.ED_TM) AS ED_TM, "
    "SUM(D.MNF_SM) AS MNF_SM, COUNT(D.ST_TM) AS DATA_CNT, MAX(D.ST_TM) AS LAST_TM FROM T_MNFINFO I LEFT JOIN "
    "(SELECT SPC_ID, ST_TM, IIF(ISNULL(ED_TM), ST_TM, ED_TM) AS ED_TM, STS_FG, MNF_SM FROM T_MNFDATA  WHERE (ODR_ID "
    "= %s) AND (DRW_ID = %s)) D ON (I.SPC_ID = D.SPC_ID) WHERE (I.ODR_ID = %s) AND (I.DRW_ID = %s) GROUP BY "
    "I.SPC_ID) R LEFT JOIN T_MNFDATA L ON (L.SPC_ID = R.SPC_ID) AND (L.ST_TM = R.LAST_TM)";

struct TSqlText {
  const char* name;
  const char* text;
};

// Every text above.
inline constexpr TSqlText kActualSqlTexts[] = {
    {"kFirstFlaggedJob", kFirstFlaggedJob},
    {"kCountHeldInLot", kCountHeldInLot},
    {"kReleaseLot", kReleaseLot},
    {"kCountHeldBefore", kCountHeldBefore},
    {"kReleaseBefore", kReleaseBefore},
    {"kCountLineJobs", kCountLineJobs},
    {"kCountLineFlagged", kCountLineFlagged},
    {"kCountOtherInd", kCountOtherInd},
    {"kUpdateInd", kUpdateInd},
    {"kLineJobStatus", kLineJobStatus},
    {"kUpdateLineStatus", kUpdateLineStatus},
    {"kOrderLines", kOrderLines},
    {"kOrderStatus", kOrderStatus},
    {"kUpdateOrderStatus", kUpdateOrderStatus},
    {"kWorkStatusUpdate", kWorkStatusUpdate},
    {"kLastActual", kLastActual},
    {"kLineStatus", kLineStatus},
    {"kWork", kWork},
    {"kWorkSums", kWorkSums},
    {"kWorkResults", kWorkResults},
    {"kLineActualSums", kLineActualSums},
    {"kOrdersActualSums", kOrdersActualSums},
    {"kLineRefresh", kLineRefresh},
};

}  // namespace mirelo::actualsql
