// The pages of the amount table by order: the order list ("■ 受注番号別一覧",
// one line per order) and the detail (per order its heading, the column
// header, a line per resource and per aggregation group) on portrait pages
// of the amount tables' layout; one page when everything fits, else page by
// page with caption, heading and header repeated and a note when an
// order's detail goes on overleaf.
#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/cp932less.h"
#include "model/orderamount.h"
#include "reportframe/amountlayout.h"
#include "reportframe/reportpages.h"

namespace mirelo::ordamtrep {

// Column captions (set x 5 + column) and section captions by row level.
extern const std::array<std::string, 10> HeaderCaptions;
extern const std::array<std::string, 3> SectionCaptions;

inline constexpr const char* kReportTitle = "受注番号別金額表";
inline constexpr const char* kContinued = " ※ 次ページに続く ＞＞";
inline constexpr TColor kShadeColour = 0xF0F0F0;  // RGB(240, 240, 240)

// A font as the form's hidden controls give it (negative height: units).
struct TPageFont {
  std::string name = "ＭＳ 明朝";
  int height = -12;
  bool bold = false;
};

// An order's values that its heading and its line show.
struct TOrderTotals {
  std::string FODR_ID, FPR_NM;
  int FSTS_FG = 0;
  TAmount FTotal;
};

// What the pages of a build draw, copied from the model (a page is drawn
// when it is first shown, and the next build reloads the model): the rows
// with their amounts, and the orders by their number.
struct TPageRows {
  std::vector<std::pair<std::string, TAmount>> rows;
  std::map<std::string, TOrderTotals, TCp932Less> orders;
  const TOrderTotals* FindOrder(const std::string& odrId) const;
};

// The amount tables' layout in yen and this report's row drawers.
class TListLayout : public report::TAmountLayout {
 public:
  TListLayout();
  void DrawOrderHeading(report::TPageCanvas& canvas, const TOrderTotals& order) const;
  void DrawOrderRow(report::TPageCanvas& canvas, const TOrderTotals& order, bool shaded);
  void DrawDetailRow(report::TPageCanvas& canvas, const std::string& label, bool shaded, const TAmount& amount,
                     const std::string& label2);
  // One item: the item and " 計" at the right (a group's subtotal); three:
  // top left, bottom left, top right; otherwise the first two top left and
  // bottom left.
  void DrawLabelCell(report::TPageCanvas& canvas, const std::string& commaText, const report::TPageRect& rect) const;

 private:
  void DrawAmounts(report::TPageCanvas& canvas, report::TPageRect rect, const TAmount& amount);
  std::string ProductText(const std::string& product) const;
};

class TPageBuilder {
 public:
  TPageBuilder(TListLayout& layout, report::TReportPages& pages);

  std::string PrintDate;  // "印刷日 ..." of the rebuild
  TPageFont PageFont;
  TPageFont CaptionFont{"ＭＳ 明朝", -21, true};
  TPageFont HeadingFont{"ＭＳ 明朝", -17, true};

  // The model's rows, their numbered pages (each drawn when it is first
  // shown or printed) and PageCount. No row: no page.
  void BuildPages(TAmountManager& model);

 private:
  // The two walks over the rows: without a canvas they only move the row
  // index (the pass that lays the pages out). LaySinglePage: every row
  // from index on one page, or (more lines than a page holds) false with
  // index 0.
  bool LaySinglePage(const TPageRows& rows, size_t& index, report::TPageCanvas* canvas);
  void LayNextPage(const TPageRows& rows, size_t& index, report::TPageCanvas* canvas);
  // The title band with the page number, the notes, and the cursor on the
  // first row.
  void StartPage(report::TPageCanvas& canvas);
  void SetFont(report::TPageCanvas& canvas, const TPageFont& font) const;
  // Each draws nothing without a canvas.
  void DrawSectionCaption(report::TPageCanvas* canvas, int level);
  void DrawHeading(report::TPageCanvas* canvas, const TPageRows& rows, const std::string& key);
  void DrawRow(report::TPageCanvas* canvas, const TPageRows& rows, const std::vector<std::string>& items,
               const TAmount& amount, bool shaded);
  // Lays out a page from `first` on, drawn when it is first needed.
  void AddPage(std::shared_ptr<const TPageRows> rows, size_t first, bool single);

  TListLayout& layout_;
  report::TReportPages& pages_;
  int pageNo_ = 0;     // the page drawn
  int pageTotal_ = 0;  // the page count
};

}  // namespace mirelo::ordamtrep
