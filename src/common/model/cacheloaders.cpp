#include "model/cacheloaders.h"

#include <utility>

#include "core/database.h"
#include "core/query.h"
#include "core/readrows.h"
#include "core/sqlhelpers.h"
#include "core/textformat.h"
#include "model/cachetables.h"

namespace mirelo {

const char kOpenOrderSql[] =
    "SELECT ODR_ID, PR_NM, PAY_DT, BUD_CT, CST_NM, INC_DT, QTY_CT, AMT_CT, STS_FG, REMARK FROM T_ORDER WHERE "
    "(STS_FG < 2)";
const char kOpenOrderLineSql[] =
    "SELECT ODR_ID, DRW_ID, PT_NM, PAY_DT, QTY_CT, COM_DT, IND_FG, STS_FG, REMARK FROM T_ODRDETAIL WHERE "
    "(STS_FG < 2)";

namespace {

const char kResourceSql[] = "SELECT RES_ID, OUT_FG, DISP_ID, DISP_CL, REMARK FROM M_RESOURCE ORDER BY DISP_ID, RES_ID";
const char kResGroupSql[] = "SELECT RESGRP_ID, REMARK FROM M_RESGROUP";
const char kResGrpDetailSql[] = "SELECT RESGRP_ID, RES_ID, RES_AV, RES_PR FROM M_RESGRPDETAIL";

const char kCalendarSql[] = "SELECT REC_DT, HOL_FG, REMARK FROM M_CALENDAR WHERE (%s <= REC_DT) AND (REC_DT <= %s)";
const char kResCalendarSql[] = "SELECT HOL_DT, REMARK FROM M_RESCALENDAR WHERE (%s <= HOL_DT) AND (HOL_DT <= %s)";
// Of two rows with one start, the later replaces the earlier; the order makes
// that the day frame, as with the basic frames, whatever order the rows were
// stored in.
const char kResCalDetailSql[] =
    "SELECT HOL_DT, RES_ID, ST_TM, DN_FG, OPE_LN FROM M_RESCALDETAIL WHERE (%s <= HOL_DT) AND (HOL_DT <= %s) "
    "ORDER BY RES_ID, HOL_DT, ST_TM, DN_FG DESC";
const char kResDetailSql[] = "SELECT RES_ID, APP_DT, RES_CG, TTL_ID, REMARK FROM M_RESDETAIL WHERE (APP_DT <= %s)";

// One query for the basic frames of every history entry up to the last day:
// the frames of an entry are those whose RES_ID and APP_DT match it as the
// data file compares them, so the join gives the entry's own keys beside the
// frame's.
const char kResFrameSql[] =
    "SELECT D.RES_ID AS D_RES_ID, D.APP_DT AS D_APP_DT, F.RES_ID AS RES_ID, F.APP_DT AS APP_DT, F.ST_TM AS ST_TM, "
    "F.DN_FG AS DN_FG, F.OPE_LN AS OPE_LN FROM M_RESDETAIL D INNER JOIN M_RESFRAME F ON (F.RES_ID = D.RES_ID) AND "
    "(F.APP_DT = D.APP_DT) WHERE (D.APP_DT <= %s) ORDER BY D.RES_ID, D.APP_DT, F.ST_TM, F.DN_FG";

bool ReadCalendar(TQuery& q, TCacheTables& tables, const std::string& from, const std::string& to, std::string& error) {
  return ReadRecords<TM_CALENDAR_DATA>(q, Format(kCalendarSql, {QuoteSql(from), QuoteSql(to)}), error,
                                       [&](TM_CALENDAR_DATA&& rec) { tables.AddCalendarDay(std::move(rec)); });
}

bool ReadResCalendar(TQuery& q, TCacheTables& tables, const std::string& from, const std::string& to,
                     std::string& error) {
  const std::string first = QuoteSql(from), last = QuoteSql(to);
  return ReadRecords<TM_RESCALENDAR_DATA>(q, Format(kResCalendarSql, {first, last}), error,
                                          [&](TM_RESCALENDAR_DATA&& rec) { tables.AddResCalendar(std::move(rec)); }) &&
         ReadRecords<TM_RESCALDETAIL_DATA>(q, Format(kResCalDetailSql, {first, last}), error,
                                           [&](TM_RESCALDETAIL_DATA&& rec) { tables.AddResCalDetail(std::move(rec)); });
}

bool ReadResDetail(TQuery& q, TCacheTables& tables, const std::string& to, std::string& error) {
  if (!ReadRecords<TM_RESDETAIL_DATA>(q, Format(kResDetailSql, {QuoteSql(to)}), error,
                                      [&](TM_RESDETAIL_DATA&& rec) { tables.AddResDetail(std::move(rec)); }))
    return false;
  // The entries are filled in place before anything shares their frames. A
  // frame query that fails leaves the entries without frames, as a failed
  // query per entry would; the build goes on.
  ReadRows(q, Format(kResFrameSql, {QuoteSql(to)}), error, [&](const TQuery& row) {
    TM_RESFRAME_DATA frame;
    frame.Fetch(row);
    tables.AddResFrame(row.Fetch("D_RES_ID"), row.Fetch("D_APP_DT"), std::move(frame));
  });
  return true;
}

}  // namespace

int LoadResources(TDatabase& database, TCacheTables& tables, std::string& error) {
  tables.ClearResources();
  TQuery q(&database);
  return ReadRecords<TM_RESOURCE_DATA>(q, kResourceSql, error,
                                       [&](TM_RESOURCE_DATA&& rec) { tables.AddResource(std::move(rec)); });
}

int LoadResGroups(TDatabase& database, TCacheTables& tables, std::string& error) {
  tables.ClearResGroups();
  TQuery q(&database);
  const bool read =
      ReadRecords<TM_RESGROUP_DATA>(q, kResGroupSql, error,
                                    [&](TM_RESGROUP_DATA&& rec) { tables.AddResGroup(std::move(rec)); }) &&
      ReadRows(q, kResGrpDetailSql, error, [&](const TQuery& row) {
        TM_RESGRPDETAIL_DATA rec;
        if (!rec.Fetch(row)) {
          // A factor that cannot be read would make every time needed on this
          // resource wrong: no groups rather than a plan on a guessed factor.
          const std::string av = row.Fetch("RES_AV");
          error = av.empty() ? Format("資源グループ %s の資源 %s の RES_AV が空です。", {rec.RESGRP_ID, rec.RES_ID})
                             : Format("資源グループ %s の資源 %s の RES_AV「%s」は数値として読めません。",
                                      {rec.RESGRP_ID, rec.RES_ID, av});
          return false;
        }
        tables.AddResGrpMember(std::move(rec));
        return true;
      });
  if (!read) tables.ClearResGroups();
  return read ? 1 : 0;
}

int LoadOrders(TDatabase& database, TCacheTables& tables, const std::string& orderSql, const std::string& lineSql,
               std::string& error) {
  tables.ClearOrders();
  TQuery q(&database);
  const bool read =
      ReadRecords<TT_ORDER_DATA>(q, orderSql, error, [&](TT_ORDER_DATA&& rec) { tables.AddOrder(std::move(rec)); }) &&
      ReadRecords<TT_ODRDETAIL_DATA>(q, lineSql, error,
                                     [&](TT_ODRDETAIL_DATA&& rec) { tables.AddOrderLine(std::move(rec)); });
  if (!read) tables.ClearOrders();
  return read ? 1 : 0;
}

int LoadOrders(TDatabase& database, TCacheTables& tables, const std::string& orderSql,
               std::vector<TT_ODRDETAIL_DATA>&& lines, std::string& error) {
  tables.ClearOrders();
  TQuery q(&database);
  if (!ReadRecords<TT_ORDER_DATA>(q, orderSql, error, [&](TT_ORDER_DATA&& rec) { tables.AddOrder(std::move(rec)); })) {
    tables.ClearOrders();
    return 0;
  }
  for (TT_ODRDETAIL_DATA& line : lines) tables.AddOrderLine(std::move(line));
  return 1;
}

int LoadTime(TDatabase& database, TCacheTables& tables, const std::string& first, const std::string& last,
             std::string& error) {
  tables.ClearTime();
  TQuery q(&database);
  if (ReadCalendar(q, tables, first, last, error) && ReadResCalendar(q, tables, first, last, error) &&
      ReadResDetail(q, tables, last, error))
    return 1;
  tables.ClearTime();
  return 0;
}

}  // namespace mirelo
