// The loaders of the master and order cache: each fills its tables of a
// TCacheTables from the data file, through a query of its own on the given
// database. Kept apart from the tables so that tests and benchmarks can fill
// the same tables by code, without a data file.
#pragma once
#include <string>
#include <vector>

#include "model/masterrecords.h"

namespace mirelo {

class TCacheTables;
class TDatabase;

// Every loader first empties the tables it fills, then returns 1, or 0 with
// them empty and `error` telling why. `error` is left alone on success,
// except where said. Memory running out or another exception reaches the
// caller, with the tables partly filled (TDatabaseData empties them).

// M_RESOURCE in display order ("ORDER BY DISP_ID, RES_ID").
int LoadResources(TDatabase& database, TCacheTables& tables, std::string& error);
// M_RESGROUP and M_RESGRPDETAIL. An empty or non-numeric RES_AV makes it
// fail with a text naming the group and the resource.
int LoadResGroups(TDatabase& database, TCacheTables& tables, std::string& error);
// Orders and order lines from two SELECT statements that give the columns of
// TT_ORDER_DATA and TT_ODRDETAIL_DATA.
int LoadOrders(TDatabase& database, TCacheTables& tables, const std::string& orderSql, const std::string& lineSql,
               std::string& error);
// The same with the order lines read already (by the caller's statement).
int LoadOrders(TDatabase& database, TCacheTables& tables, const std::string& orderSql,
               std::vector<TT_ODRDETAIL_DATA>&& lines, std::string& error);
// The statements of the unfinished orders and order lines (STS_FG below 2).
extern const char kOpenOrderSql[];
extern const char kOpenOrderLineSql[];
// The company calendar, the per-date frames and the resource history (with
// its basic frames) of the days first..last ("yyyymmdd", both included): the
// tables ClearTime empties. A basic-frame query that fails leaves the entries
// without frames: 1 then, with the query's text in `error`.
int LoadTime(TDatabase& database, TCacheTables& tables, const std::string& first, const std::string& last,
             std::string& error);

}  // namespace mirelo
