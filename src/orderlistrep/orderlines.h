// The order list's rows and pages: the filter in force and its SQL, the one
// query of every order with its lines and their planned jobs, the page
// entries it composes (grouped by customer when asked) and the pages drawn
// from them.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "listlayout.h"

namespace mirelo {
class TDatabase;
namespace report {
class TReportPages;
}
}  // namespace mirelo

namespace mirelo::orderlistrep {

// The group key of orders without customer (all orders without the
// customer break), and the start of the current group, order and page.
inline constexpr const char* kNoneMarker = "{3256BB4A-8A7A-49BE-A047-E0735D683CAE}";

struct TOrderListFilter {
  bool FltBreakCST_NM = false;
  std::string FltST_ODR_ID, FltED_ODR_ID;
  std::string FltPR_NM;
  std::string FltCST_NM;
  std::string FltPAY_ST_DT, FltPAY_ED_DT;  // due dates as typed
  std::string FltCR_ST_DT, FltCR_ED_DT;    // entry dates as typed
};

std::string GetSelectSql();
// The WHERE (maybe none) and ORDER BY text appended to GetSelectSql.
std::string MakeFilterSql(const TOrderListFilter& filter);
// The query BuildLines runs: the rows of GetSelectSql() + MakeFilterSql(filter)
// in their order, the jobs totalled only for the lines listed.
std::string GetListSql(const TOrderListFilter& filter);

std::string StatusText(const std::string& flag);
std::string InstructionText(const std::string& flag);
// The delay column's mark; sets "完了予定日" of the row in the layout.
std::string DelayMark(TListLayout& layout, const std::string& deadline, const std::string& lastEnd,
                      const std::string& notPlan);

struct TOrderLines {
  // key -> (orders of the group, comma text of its pages, each the comma
  // text of its entries)
  std::map<std::string, std::pair<int, std::string>> GroupPages;
  std::vector<std::string> GroupKeys;  // in the order the groups closed
  std::map<std::string, std::string> OrderLatest;  // order -> "yyyymmdd" or "00000000"
  void Clear() {
    GroupPages.clear();
    GroupKeys.clear();
    OrderLatest.clear();
  }
};

// Runs the query and composes the entries; false with the database's error
// text when the query cannot be opened.
bool BuildLines(TDatabase& database, TListLayout& layout, const TOrderListFilter& filter, TOrderLines& lines,
                std::string& error);

struct TPageFont {
  std::string name = "ＭＳ 明朝";
  int height = -12;
  bool bold = false;
};

// Lays out every group's pages in GroupKeys order, each page under its key
// "customer page/pages", drawn when it is first shown or printed; the
// running order number restarts in every group.
struct TPageDrawer {
  TPageDrawer(TListLayout& layout, const TOrderLines& lines) : layout(layout), lines(lines) {}
  TListLayout& layout;
  const TOrderLines& lines;
  std::string PrintDate;
  TPageFont PageFont;
  TPageFont TitleFont{"ＭＳ 明朝", -16, true};

  void DrawPages(report::TReportPages& pages);

 private:
  // What one page draws: its entries, where it stands, and the running
  // order number and order before its first entry.
  struct TPageEntries {
    std::string customer;
    int pageNo = 0, pageCount = 0, orderCount = 0;
    std::vector<std::string> entries;
    int orderCounter = 0;
    std::string lastOrderId;
  };
  // What every page of a build shares: copies of the build's values.
  struct TPageLook {
    std::string printDate;
    TPageFont pageFont, titleFont;
    std::map<std::string, std::string> orderLatest;
  };
  static void DrawPage(TListLayout& layout, report::TPageCanvas& canvas, const TPageEntries& page,
                       const TPageLook& look);
};

}  // namespace mirelo::orderlistrep
