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

// ---- The order's lines of no deficiency (TRltFlgControl::UpdateOdrDetailRTL)

inline constexpr char kOrderFlag[] = "SELECT RLT_FG FROM T_ORDER WHERE (ODR_ID = %s)";
inline constexpr char kCountLinesFlagged[] =
    "SELECT COUNT(*) AS DATA_CNT FROM T_ODRDETAIL WHERE(ODR_ID = %s) AND (RLT_FG = %d)";
inline constexpr char kUpdateLinesFlag[] =
    "UPDATE T_ODRDETAIL SET RLT_FG = %d, UD_DT = <UD_DT>, UD_MOD = <UD_MOD>, UD_FNC = <UD_FNC>, UD_USR = <UD_USR> "
    "WHERE (ODR_ID = %s) AND (RLT_FG = %d)";

// ---- One saved line and its order (TStatusUpdate::UpdateOdrDetail of the
// routing screen)

inline constexpr char kJoinedLineStatus[] =
    "SELECT MIN(D.STS_FG) AS D_STS_FG, MIN(I.STS_FG) AS IL_STS_FG, MAX(I.STS_FG) AS IH_STS_FG FROM T_ODRDETAIL D, "
    "T_MNFINFO I WHERE (D.ODR_ID = %s) AND (D.DRW_ID = %s) AND (D.ODR_ID = I.ODR_ID) AND (D.DRW_ID = I.DRW_ID)";
inline constexpr char kJoinedOrderStatus[] =
    "SELECT MIN(O.STS_FG) AS O_STS_FG, MIN(D.STS_FG) AS DL_STS_FG, MAX(D.STS_FG) AS DH_STS_FG FROM T_ORDER O, "
    "T_ODRDETAIL D WHERE (O.ODR_ID = D.ODR_ID) AND (O.ODR_ID = %s)";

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

// The actuals of one order line / of every line of a list of orders, row by
// row: the work list sums them per work itself (earliest start, latest end
// or start, minutes, count, and the newest actual), which one grouped query
// with the newest actual joined to it took three times as long for, and
// which LoadLastActual would read with one query per work.
inline constexpr char kLineActuals[] =
    "SELECT SPC_ID, ODR_ID, DRW_ID, ST_TM, ED_TM, MNF_SM, STS_FG FROM T_MNFDATA WHERE (ODR_ID = %s) AND (DRW_ID = "
    "%s)";
inline constexpr char kOrdersActuals[] =
    "SELECT SPC_ID, ODR_ID, DRW_ID, ST_TM, ED_TM, MNF_SM, STS_FG FROM T_MNFDATA WHERE (ODR_ID IN (%s))";
// The statuses of the jobs of one order line.
inline constexpr char kLineWorkStatuses[] =
    "SELECT SPC_ID, STS_FG FROM T_MNFINFO WHERE (ODR_ID = %s) AND (DRW_ID = %s)";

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
    {"kOrderFlag", kOrderFlag},
    {"kCountLinesFlagged", kCountLinesFlagged},
    {"kUpdateLinesFlag", kUpdateLinesFlag},
    {"kJoinedLineStatus", kJoinedLineStatus},
    {"kJoinedOrderStatus", kJoinedOrderStatus},
    {"kWorkStatusUpdate", kWorkStatusUpdate},
    {"kLastActual", kLastActual},
    {"kLineStatus", kLineStatus},
    {"kWork", kWork},
    {"kWorkSums", kWorkSums},
    {"kWorkResults", kWorkResults},
    {"kLineActuals", kLineActuals},
    {"kOrdersActuals", kOrdersActuals},
    {"kLineWorkStatuses", kLineWorkStatuses},
};

}  // namespace mirelo::actualsql
