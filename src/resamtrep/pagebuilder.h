// The pages of the amount table by resource: the three sections (the group
// list with the grand total, the resources of each group, the orders of
// each resource) on portrait pages of the amount tables' layout, on one
// page when everything fits, else page by page with every section on a new
// page and the caption, heading and column header repeated.
#pragma once
#include <array>
#include <string>

#include "logic/amountrows.h"
#include "reportframe/amountlayout.h"
#include "reportframe/reportpages.h"

namespace mirelo {
class TDatabaseData;
}

namespace mirelo::resamtrep {

// Section captions by row kind, and the column captions (kind x 5 + column).
extern const std::array<std::string, 3> SectionCaptions;
extern const std::array<std::string, 15> HeaderCaptions;

inline constexpr const char* kReportTitle = "リソース別金額表";
inline constexpr const char* kContinued = " ※ 次ページに続く ＞＞";
inline constexpr const char* kPageFont = "ＭＳ 明朝";
inline constexpr TColor kShadeColour = 0xF0F0F0;  // RGB(240, 240, 240)

// "期間： yyyy(gge)年m月d日 ～ yyyy(gge)年m月d日" of the two days.
std::string PeriodText(TDateTimeEx first, TDateTimeEx last);

// The amount tables' layout with the stored amounts over 60 (minutes x
// hourly charge) and this report's row drawers.
class TListLayout : public report::TAmountLayout {
 public:
  TListLayout();
  void DrawGroupHeading(report::TPageCanvas& canvas, const TAmountData& line) const;
  void DrawResourceHeading(report::TPageCanvas& canvas, const TAmountData& line) const;
  void DrawAmountRow(report::TPageCanvas& canvas, int kind, bool shaded, const TAmountData& line);
  // One item: centred with the total flag, else followed by " 計" at the
  // right; three items: top left, bottom left, top right; otherwise the
  // first two top left and bottom left.
  void DrawLabelCell(report::TPageCanvas& canvas, const std::string& commaText, bool total,
                     const report::TPageRect& rect) const;
};

class TPageBuilder {
 public:
  TPageBuilder(TListLayout& layout, report::TReportPages& pages);

  std::string PrintDate;  // "印刷日 ..." of the rebuild
  TDateTimeEx PeriodFrom, PeriodTo;

  // The rows from the model, their pages, PageCount and the page numbers.
  // No row: no page.
  void BuildPages(TAmountRows& rows, const TPriceControl& model, const TDatabaseData& data);
  // Every row from index on one page: appended and true, or (more lines
  // than a page holds) discarded, index 0 and false.
  bool BuildSinglePage(const TRowList& rows, size_t& index);
  // One page from index on; index moves past the rows placed.
  void BuildNextPage(const TRowList& rows, size_t& index);
  // Whether the single page is tried for these counts.
  static bool FitsOnePage(int groups, int resources, int resourceRows, int orderRows, int rowsPerPage);

 private:
  // The title band, the notes and the cursor on the first row.
  void StartPage(report::TPageCanvas& canvas);
  // Caption, heading and column header as the rows need them; the lines
  // used counted.
  void DrawSectionCaption(report::TPageCanvas& canvas, int kind, int& lines);
  void DrawLineHead(report::TPageCanvas& canvas, int kind, const TAmountData& line, int& lines, bool& shaded);
  void DrawLine(report::TPageCanvas& canvas, int kind, const TAmountData& line, int& lines, bool& shaded);
  void NumberPages();

  TListLayout& layout_;
  report::TReportPages& pages_;
};

}  // namespace mirelo::resamtrep
