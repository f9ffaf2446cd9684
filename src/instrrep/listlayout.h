// The work instruction sheet's page drawing: the column-header row, the
// row frames, a row's texts with its job bar, its raised working-time
// segments and the night marker, and the table's bottom line, on the table
// geometry of sheetgeometry.h.
#pragma once
#include <string>
#include <vector>

#include "instrrep/sheetgeometry.h"
#include "reportframe/listlayout.h"

namespace mirelo::instrrep {

// A working-time frame of the job's kind that overlaps the job: its day
// (index in the period), where it starts in that day, its length, and its
// start and end as "yyyymmddhhnn" (contiguous frames join into one segment).
struct TWorkFrame {
  int day = 0;
  int startMinute = 0;
  int minutes = 0;
  std::string startText;
  std::string endText;
};

class TListLayout : public report::TListLayoutBase {
 public:
  TListLayout();

  TSheetGeometry Sheet;

  void SetPeriod(int32_t start, int32_t end) { Sheet.SetPeriod(start, end); }
  // Holidays of the day columns, one flag per day of the period.
  void SetHolidays(const std::vector<bool>& holidays);

  void DrawHeader(report::TPageCanvas& canvas) const;
  void DrawRowFrame(report::TPageCanvas& canvas) const;
  void DrawRow(report::TPageCanvas& canvas, const std::string& rowText,
               const std::vector<TWorkFrame>& frames) const;
  void DrawTableBottom(report::TPageCanvas& canvas) const;
};

// One page's header texts.
struct TSheetPageHeader {
  std::string printDate;
  std::string resource;  // "RES_ID" or "RES_ID(REMARK)"
  std::string period;
  int page = 1;
  int pages = 1;
};

// Draws page `header.page` of a resource: its rows (page - 1) x 30 onwards,
// each with the working frames the caller found for it.
void DrawSheetPage(report::TPageCanvas& canvas, TListLayout& layout, const TSheetPageHeader& header,
                   const std::vector<std::string>& rows,
                   const std::vector<std::vector<TWorkFrame>>& frames);

// The page list's key of a page: "R01   1 /  2".
std::string SheetPageKey(const std::string& resId, int page, int pages);

}  // namespace mirelo::instrrep
