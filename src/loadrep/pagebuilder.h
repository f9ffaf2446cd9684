// The pages of the load accumulation table: per selected resource the
// months of the period in pairs side by side on landscape pages, each month
// a block of 26 job rows under a month header with the resource's operating
// hours and a column header, closed by a subtotal or total row.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "logic/loadtable.h"
#include "model/masterrecords.h"
#include "reportframe/listlayout.h"
#include "reportframe/reportpages.h"

namespace mirelo {
class TDatabaseData;
}  // namespace mirelo

namespace mirelo::loadrep {

inline constexpr const char* kReportTitle = "山積表";
inline constexpr const char* kPageFont = "ＭＳ 明朝";
inline constexpr const char* kContinued = "※ 次ページにつづく ＞＞";
inline constexpr int kRowsPerBlock = 26;
inline constexpr TColor kHeaderFill = 13684944;  // light grey
inline constexpr TColor kShadeFill = 15790320;   // pale grey

// One column of a month block.
struct TColLayout {
  std::string Caption;  // one caption, or two as a comma list
  int Left = 0;
  int Right = 0;
  int Align = 0;  // 0 left, 1 centred, 2 right, 3 first left and second right
};

class TListLayout : public report::TListLayoutBase {
 public:
  TListLayout();

  int TableRight = 0;
  std::map<int, TColLayout> Columns;
  TDateTimeEx PeriodStart, PeriodEnd;
  int MonthCount = 0;
  int RowCount = 0;
  int ColumnCount = 0;

  // The period from the combos' texts "yyyy/mm".
  void SetPeriod(const std::string& startMonth, const std::string& endMonth);
  TLoadPeriod Period() const { return {PeriodStart, PeriodEnd, MonthCount}; }
  void BuildColumns();
  void AddColumn(int index, const std::string& caption, int left, int right, int align);
  bool GetColumn(int index, TColLayout& column) const;
  report::TPageRect HeaderRect() const { return {38, 50, TableRight, 115}; }
  void FirstRow();
  void NextRow();

  void DrawMonthHeader(report::TPageCanvas& canvas, int month, int64_t minutes, const std::string& yyyymm) const;
  void DrawColumnHeaders(report::TPageCanvas& canvas, int month) const;
  // The white of the block's 26 row cells, one fill a column, before the
  // rows (a row fills only its shaded cells).
  void DrawRowsBackground(report::TPageCanvas& canvas, int month) const;
  void DrawRow(report::TPageCanvas& canvas, int month, const TLoadRow& row) const;
  void DrawFooter(report::TPageCanvas& canvas, int month, bool more, bool lastPage, int64_t subtotal,
                  int64_t total);
  std::string CellText(const std::string& caption, const TLoadRow& row) const {
    return loadrep::CellText(caption, row);
  }

 private:
  // The block's columns (0-4 for an even month, 5-9 for an odd one).
  int FirstColumn(int month) const { return (month % 2) * 5; }
  // The vertical lines of a cell of the block, as rows and headers have them.
  void CellSides(report::TPageCanvas& canvas, int month, int column, int top, int bottom) const;
};

class TPageBuilder {
 public:
  TPageBuilder(TListLayout& layout, report::TReportPages& pages);

  std::string PrintDate;

  // The pages of every selected resource, in the list's order, and
  // PageCount.
  void BuildPages(const std::vector<std::string>& selected, TLoadTable& table, const TDatabaseData& data);
  // The pages of one resource with its month tables and its operating
  // minutes per month; none when no month has a row. Each page is drawn
  // when it is first shown or printed.
  void BuildResourcePages(const TM_RESOURCE_DATA& resource, const std::vector<TLoadMonth>& months,
                          const std::vector<int64_t>& operating, const std::vector<std::string>& monthKeys);

 private:
  // What a resource's pages draw, copied from the table of the build.
  struct TResourceTables {
    TM_RESOURCE_DATA resource;
    std::vector<TLoadMonth> months;
    std::vector<int64_t> operating;
    std::vector<std::string> monthKeys;
  };
  // A page's number, the count, its place among the pages of its pair of
  // months and the first month of the pair.
  struct TPagePlace {
    int page, pageCount, pairPage, pairPages, firstMonth;
  };
  static void DrawPage(TListLayout& layout, report::TPageCanvas& canvas, const TResourceTables& tables,
                       const TPagePlace& place, const std::string& printDate);

  TListLayout& layout_;
  report::TReportPages& pages_;
};

}  // namespace mirelo::loadrep
