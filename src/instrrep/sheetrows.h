// The work instruction sheet's rows from the plan: per resource and day the
// jobs of the lanes, each a comma text of the fourteen cells with the
// working-time frames its bar rises over; and the pages of the selected
// resources. The data model is loaded by the caller.
#pragma once
#include <string>
#include <vector>

#include "core/datetimeex.h"
#include "instrrep/listlayout.h"
#include "reportframe/reportpages.h"

namespace mirelo {
class TDatabase;
class TDatabaseData;
}

namespace mirelo::instrrep {

// The model a build reads, for the period start..end: resources, groups,
// open orders, the operating time of a year either side, the plan. The
// loads' results are not examined: what failed stays empty.
void LoadSheetData(TDatabase& database, TDatabaseData& data, TDateTimeEx start, TDateTimeEx end);

// The rows of one resource over the period.
struct TSheetRows {
  std::string resId;
  std::vector<std::string> rows;
  std::vector<std::vector<TWorkFrame>> frames;
};

// Appends the rows of one resource and one day (index in the period of the
// sheet): the jobs of the day's lanes that start on that day, and on the
// first day also those running into the period; a job whose order or
// order line is not loaded is left out.
// The sheet's cells are its scratch.
void AddDayRows(TDatabaseData& data, TSheetGeometry& sheet, int dayIndex, TSheetRows& out);
TSheetRows ResourceRows(TDatabaseData& data, TSheetGeometry& sheet, const std::string& resId);

// Days off of the resource's day columns (MarkHolidays over the per-date
// frames and the company calendar of the model).
void MarkResourceHolidays(const TDatabaseData& data, TSheetGeometry& sheet, const std::string& resId);

// The cell "開始\r\n予定日" / "終了\r\n予定日" of an instant: "m/d","h:nn".
std::string TimeCell(TDateTimeEx t);

// Pages of every resource in `resIds` (in that order) with at least one
// row, 30 rows a page, appended to `pages`; PageCount counts them. A
// resource missing from the model gets none.
struct TSheetTexts {
  std::string printDate;
  std::string period;  // "期間： ... ～ ..."
};
void BuildSheetPages(TListLayout& layout, TDatabaseData& data, const std::vector<std::string>& resIds,
                     const TSheetTexts& texts, report::TReportPages& pages);

// "'期間： 'yyyy'('gge')年'm'月'd'日'" of start, "' ～ '..." of end.
std::string SheetPeriodText(TDateTimeEx start, TDateTimeEx end);

}  // namespace mirelo::instrrep
