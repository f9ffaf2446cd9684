// The process table's pages from the plan: the resources on the table, the
// bars of a resource and day, and the pages, ten resources each. The data
// model is loaded by LoadTableData.
#pragma once
#include <string>
#include <vector>

#include "core/datetimeex.h"
#include "procrep/listlayout.h"
#include "reportframe/reportpages.h"

namespace mirelo {
class TDatabase;
class TDatabaseData;
}  // namespace mirelo

namespace mirelo::procrep {

// Resources, groups, open orders, the operating time of the period, the
// plan; the loads' results are not examined.
void LoadTableData(TDatabase& database, TDatabaseData& data, TDateTimeEx start, TDateTimeEx end);

// Every resource but those with OUT_FG 1, in display order.
std::vector<std::string> TableResourceIds(const TDatabaseData& data);

// The bar records of the resource's jobs on the day (index in the period):
// those starting that day, and on the first day also those running into
// the period. A job whose order or order line is not loaded gets none.
// `barCount` counts the records made.
bool CollectDayBars(TDatabaseData& data, const TGridGeometry& grid, int dayIndex, const std::string& resId,
                    std::vector<std::string>& bars, int& barCount);

struct TTableTexts {
  std::string printDate;
  std::string period;
};

// "'期間：'yyyy'('gge')年'm'月'd'日'" of start, "' ～ '..." of end.
std::string TablePeriodText(TDateTimeEx start, TDateTimeEx end);

// Builds the columns of the layout's period and appends ceil(resources /
// 10) pages under the keys "1", "2", ...; PageCount is set to their number.
// Returns the number of bars drawn.
int BuildTablePages(TListLayout& layout, TDatabaseData& data, const std::vector<std::string>& resIds,
                    const TTableTexts& texts, report::TReportPages& pages);

}  // namespace mirelo::procrep
