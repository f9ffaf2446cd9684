/*
 * Turns the order amount model's rows into printed pages. `TListLayout` draws the page cells.
 * `TPageBuilder` copies the model rows, whose comma text holds a key, a level and labels, into a
 * shared `TPageRows`. It then runs a layout pass with no canvas to find where each page starts.
 * Each page is registered as a deferred page that replays the same layout from its start row, this
 * time with a canvas. Both passes move the layout's single row cursor, and each deferred page
 * keeps its own copy of the builder carrying its page number and the total.
 */
#include "pagebuilder.h"

#include <memory>
#include <utility>
#include <vector>

#include "core/commatext.h"
#include "core/numbertext.h"
#include "core/textformat.h"

namespace mirelo::ordamtrep {

using report::TPageCanvas;
using report::TPageRect;

namespace {

const std::string kInputAmount = "\"予算　　　　　\",\"実績　　　　　\",\"　　（入力値）\"";
const std::string kInputDifference = "\"　 差額 　　　　　　\",\"予定外作業　　　　　\",\"　　　　　（入力値）\"";
const std::string kChargeAmount = "\"予算　　　　　　\",\"実績　　　　　　\",\"　　（チャージ）\"";
const std::string kChargeDifference =
    "\"　 差額 　　　　　　\",\"予定外作業　　　　　　\",\"　　　　　（チャージ）\"";

// A row's items (key, level, label, second label), at least four.
std::vector<std::string> RowItems(const std::string& commaText) {
  // Padding to four items lets callers index up to `items[3]` without checking the size first.
  std::vector<std::string> items = FromCommaText(commaText);
  if (items.size() < 4) items.resize(4);
  return items;
}

int Level(const std::vector<std::string>& items) { return TextToIntDef(items[1], 0); }

}  // namespace

// Ten captions in two sets of five; index 0 is the order number, product and status header, and
// index 5 is the resource or group header.
const std::array<std::string, 10> HeaderCaptions = {
    "\"受注番号\",\"　　製品名\",\"状態  \",\" \"", kInputAmount, kInputDifference, kChargeAmount, kChargeDifference,
    "リソース／集計グループ",                        kInputAmount, kInputDifference, kChargeAmount, kChargeDifference};

// Levels 0 and 1 share the detail caption; level 2 has the list caption.
const std::array<std::string, 3> SectionCaptions = {"■ 受注番号別詳細", "■ 受注番号別詳細", "■ 受注番号別一覧"};

TListLayout::TListLayout() : TAmountLayout(1) { RowsPerPage = 39; }

std::string TListLayout::ProductText(const std::string& product) const {
  // An empty product name is replaced by the translated unplanned-work caption.
  return product.empty() ? Replace("（予定外作業）") : product;
}

void TListLayout::DrawOrderHeading(TPageCanvas& canvas, const TOrderTotals& order) const {
  canvas.SetPenWidth(1);
  TPageRect rect = RowRect();
  // The order number is drawn at the left of the row rect, and the product starts 450 units
  // further right. The status is drawn at the right edge of that shifted rect.
  DrawTextBottomLeft(canvas, rect, clBlack, Replace("受注番号") + "：" + order.FODR_ID);
  rect.Left += 450;
  DrawTextBottomLeft(canvas, rect, clBlack, Replace("製品名") + "：" + ProductText(order.FPR_NM));
  DrawTextBottomRight(canvas, rect, clBlack, StatusCaption(order.FSTS_FG));
}

void TListLayout::DrawLabelCell(TPageCanvas& canvas, const std::string& commaText, const TPageRect& rect) const {
  canvas.Rectangle(rect);
  const std::vector<std::string> items = FromCommaText(commaText);
  switch (items.size()) {
    case 0: return;
    // A single item is a total, drawn at the middle right with the translated " 計" suffix. A
    // detail row with an empty second label ends up here.
    case 1: DrawTextMiddleRight(canvas, rect, clBlack, items[0] + Replace(" 計")); return;
    // Three items form an order row: the number at top left, the product at bottom left and the
    // status at top right.
    case 3:
      DrawTextTopLeft(canvas, rect, clBlack, items[0]);
      DrawTextBottomLeft(canvas, rect, clBlack, items[1]);
      DrawTextTopRight(canvas, rect, clBlack, items[2]);
      return;
    // Two items, or four or more, draw only the first two items, one above the other on the left.
    default:
      DrawTextTopLeft(canvas, rect, clBlack, items[0]);
      DrawTextBottomLeft(canvas, rect, clBlack, items[1]);
  }
}

void TListLayout::DrawAmounts(TPageCanvas& canvas, TPageRect rect, const TAmount& a) {
  auto money = [&](double v) { return MoneyText(true, v); };
  rect = NextCellRect(rect);
  // After the label come four cells: input budget and result, input difference and unplanned work,
  // then the same pair for charges. A budget of 1000 with a result of 800 shows a difference of
  // 200.
  DrawAmountCell(canvas, ToCommaText({money(a.BudgetInput), money(a.ResultInput)}), rect);
  rect = NextCellRect(rect);
  DrawDifferenceCell(canvas, ToCommaText({money(a.BudgetInput - a.ResultInput), money(a.UnplannedWorkInput)}), rect);
  rect = NextCellRect(rect);
  DrawAmountCell(canvas, ToCommaText({money(a.BudgetCharge), money(a.ResultCharge)}), rect);
  rect = NextCellRect(rect);
  DrawDifferenceCell(canvas, ToCommaText({money(a.BudgetCharge - a.ResultCharge), money(a.UnplannedWorkCharge)}),
                     rect);
  NextCellRect(rect);
}

void TListLayout::DrawOrderRow(TPageCanvas& canvas, const TOrderTotals& order, bool shaded) {
  const TPageRect rect = FirstCellRect();
  const TColor brush = canvas.BrushColor();
  // Shading alternates per row, and the caller's brush colour is restored at the end.
  canvas.SetBrushColor(shaded ? kShadeColour : clWhite);
  canvas.SetPenWidth(1);
  canvas.SetPenColor(clBlack);
  canvas.SetFontSize(11);
  DrawLabelCell(canvas, ToCommaText({order.FODR_ID, "　　" + ProductText(order.FPR_NM), StatusCaption(order.FSTS_FG)}),
                rect);
  DrawAmounts(canvas, rect, order.FTotal);
  canvas.SetPenWidth(1);
  canvas.SetBrushColor(brush);
}

void TListLayout::DrawDetailRow(TPageCanvas& canvas, const std::string& label, bool shaded, const TAmount& amount,
                                const std::string& label2) {
  const TPageRect rect = FirstCellRect();
  const TColor brush = canvas.BrushColor();
  canvas.SetBrushColor(shaded ? kShadeColour : clWhite);
  canvas.SetPenWidth(1);
  canvas.SetPenColor(clBlack);
  canvas.SetFontSize(11);
  DrawLabelCell(canvas, label2.empty() ? ToCommaText({label}) : ToCommaText({label, "    " + label2}), rect);
  DrawAmounts(canvas, rect, amount);
  canvas.SetPenWidth(1);
  canvas.SetBrushColor(brush);
}

const TOrderTotals* TPageRows::FindOrder(const std::string& odrId) const {
  auto it = orders.find(odrId);
  return it == orders.end() ? nullptr : &it->second;
}

TPageBuilder::TPageBuilder(TListLayout& layout, report::TReportPages& pages) : layout_(layout), pages_(pages) {}

void TPageBuilder::SetFont(TPageCanvas& canvas, const TPageFont& font) const {
  canvas.SetFont(font.name, font.height, font.bold);
}

// The breaks depend on the rows alone, so a pass that draws nothing lays
// the pages out; each page is drawn with its number when it is needed.
void TPageBuilder::BuildPages(TAmountManager& model) {
  // With no model rows the method returns before adding any page, and `PageCount` is left as it
  // was.
  const TAmountRows& modelRows = model.MakeRows();
  if (modelRows.empty()) return;
  auto rows = std::make_shared<TPageRows>();
  rows->rows.reserve(modelRows.size());
  for (const auto& [text, amount] : modelRows) {
    rows->rows.emplace_back(text, *amount);
    const std::string key = RowItems(text)[0];
    // Each key's totals are stored once. Keys that `model.FindOrder` cannot resolve get no entry,
    // so their headings and order rows are skipped later.
    if (rows->orders.count(key) != 0) continue;
    if (const TAmountOrder* order = model.FindOrder(key))
      rows->orders.emplace(key, TOrderTotals{order->FODR_ID, order->FPR_NM, order->FSTS_FG, order->FTotal});
  }
  const size_t count = rows->rows.size();
  // A single page is tried only when the rows plus three lines per order and three more fit in
  // `RowsPerPage`. With 20 rows and 5 orders that is 20 + 15 + 3 = 38, which is within 39. The dry
  // run can still find more lines than fit, and then the pages are split.
  const bool single = count + 3 * model.OrderCount() + 3 <= static_cast<size_t>(layout_.RowsPerPage);
  size_t index = 0;
  std::vector<size_t> starts;
  const bool onePage = single && LaySinglePage(*rows, index, nullptr);
  if (onePage) {
    starts.push_back(0);
  } else {
    for (index = 0; index < count;) {
      starts.push_back(index);
      LayNextPage(*rows, index, nullptr);
    }
  }
  // The total is set before the pages are added, so every copied drawer prints the same "n / m".
  pageTotal_ = static_cast<int>(starts.size());
  for (size_t first : starts) AddPage(rows, first, onePage);
  pages_.PageCount = static_cast<int>(pages_.PageList().size());
}

void TPageBuilder::AddPage(std::shared_ptr<const TPageRows> rows, size_t first, bool single) {
  TPageBuilder drawer(*this);
  // The page number is the next free position in the page list, so pages already in the list push
  // it up.
  drawer.pageNo_ = static_cast<int>(pages_.PageList().size()) + 1;
  pages_.AddPage(report::DeferredPage(
      Format("%04.4d", {drawer.pageNo_}), QSize(layout_.PageWidth(), layout_.PageHeight()),
      [drawer, rows = std::move(rows), first, single](TPageCanvas& canvas) mutable {
        size_t index = first;
        if (single)
          drawer.LaySinglePage(*rows, index, &canvas);
        else
          drawer.LayNextPage(*rows, index, &canvas);
      }));
}

void TPageBuilder::StartPage(TPageCanvas& canvas) {
  SetFont(canvas, PageFont);
  const TColor brush = canvas.BrushColor();
  canvas.SetBrushColor(clWindow);
  canvas.FillRect({0, 0, layout_.PageWidth(), layout_.PageHeight()});
  canvas.SetBrushColor(brush);
  canvas.SetFontSize(9);
  layout_.DrawTextTopRight(canvas, layout_.TitleRect(), clBlack, PrintDate);
  canvas.SetFontSize(24);
  layout_.DrawTextTopCenter(canvas, layout_.TitleRect(), clBlack, layout_.Replace(kReportTitle));
  canvas.SetFontSize(10);
  layout_.DrawTextTopLeft(canvas, layout_.SubTitleRect(), clBlack,
                          layout_.Replace("※ 「入力値」は、受注情報の予算に基づいて算出した金額です。"));
  layout_.DrawTextBottomLeft(
      canvas, layout_.SubTitleRect(), clBlack,
      layout_.Replace("   「チャージ」は、各リソースに設定されたチャージ額に基づいて算出した金額です。"));
  if (pageTotal_ > 0)
    layout_.DrawTextBottomRight(canvas, layout_.TitleRect(), clBlack,
                                Format("Page  %d / %d", {pageNo_, pageTotal_}));
  // The row cursor is reset after the header, so body rows always start from the first row.
  layout_.FirstRow();
}

void TPageBuilder::DrawSectionCaption(TPageCanvas* page, int level) {
  if (!page) return;
  TPageCanvas& canvas = *page;
  SetFont(canvas, CaptionFont);
  // A level outside 0 to 2 draws an empty caption.
  const std::string caption = level >= 0 && level < 3 ? SectionCaptions[static_cast<size_t>(level)] : std::string();
  layout_.DrawTextMiddleLeft(canvas, layout_.RowRect(), clBlack, layout_.Replace(caption));
  SetFont(canvas, PageFont);
}

void TPageBuilder::DrawHeading(TPageCanvas* page, const TPageRows& rows, const std::string& key) {
  if (!page) return;
  TPageCanvas& canvas = *page;
  if (const TOrderTotals* order = rows.FindOrder(key)) {
    SetFont(canvas, HeadingFont);
    layout_.DrawOrderHeading(canvas, *order);
    SetFont(canvas, PageFont);
  }
}

void TPageBuilder::DrawRow(TPageCanvas* page, const TPageRows& rows, const std::vector<std::string>& items,
                           const TAmount& amount, bool shaded) {
  if (!page) return;
  TPageCanvas& canvas = *page;
  // Level 2 and above draw an order row from the stored totals. Lower levels draw a detail row
  // using labels 2 and 3.
  if (Level(items) >= 2) {
    if (const TOrderTotals* order = rows.FindOrder(items[0])) layout_.DrawOrderRow(canvas, *order, shaded);
  } else {
    layout_.DrawDetailRow(canvas, items[2], shaded, amount, items[3]);
  }
}

bool TPageBuilder::LaySinglePage(const TPageRows& pageRows, size_t& index, TPageCanvas* canvas) {
  const auto& rows = pageRows.rows;
  if (canvas)
    StartPage(*canvas);
  else
    layout_.FirstRow();
  int lines = 0;
  int previous = 99;
  bool shaded = false;
  for (; index < rows.size(); ++index) {
    const std::vector<std::string> items = RowItems(rows[index].first);
    const int level = Level(items);
    // Each drop in level adds a blank line (except at the top), a section caption when entering or
    // leaving level 2, an order heading for level 0, and a column header row. Each of these counts
    // as one line.
    if (level < previous) {
      if (previous != 99) {
        ++lines;
        layout_.NextRow();
      }
      if (level == 2 || previous == 2) {
        DrawSectionCaption(canvas, level);
        ++lines;
        layout_.NextRow();
      }
      if (level == 0) {
        DrawHeading(canvas, pageRows, items[0]);
        layout_.NextRow();
        ++lines;
        if (canvas) layout_.DrawColumnHeaders(*canvas, HeaderCaptions, 1);
      } else {
        if (canvas) layout_.DrawColumnHeaders(*canvas, HeaderCaptions, 0);
      }
      shaded = false;
      layout_.NextRow();
      ++lines;
    } else if (level > previous) {
      if (canvas) layout_.DrawRowLine(*canvas);
    }
    shaded = !shaded;
    DrawRow(canvas, pageRows, items, rows[index].second, shaded);
    layout_.NextRow();
    ++lines;
    previous = level;
  }
  // If the lines overflow, `index` is reset to 0 so that the caller's multi-page pass starts from
  // the first row.
  if (lines > layout_.RowsPerPage) {
    index = 0;
    return false;
  }
  return true;
}

void TPageBuilder::LayNextPage(const TPageRows& pageRows, size_t& index, TPageCanvas* canvas) {
  const auto& rows = pageRows.rows;
  if (canvas)
    StartPage(*canvas);
  else
    layout_.FirstRow();
  int lines = 0;
  int previous = 99;
  bool shaded = false;
  bool continued = true;
  std::string lastDetailKey;
  // The loop keeps adding rows while `lines` is at most `RowsPerPage`. It also stops early at a
  // drop in level, as the next comment explains.
  while (index < rows.size() && lines <= layout_.RowsPerPage) {
    const std::vector<std::string> items = RowItems(rows[index].first);
    const int level = Level(items);
    if (level < previous) {
      // The detail section always starts on a new page, and no order
      // begins in the last lines of one.
      if (previous == 2 || lines > layout_.RowsPerPage - 4) {
        continued = false;
        break;
      }
      // The section caption is drawn only on the first row of a page, because a page never crosses
      // into a new section.
      if (previous == 99)
        DrawSectionCaption(canvas, level);
      layout_.NextRow();
      ++lines;
      if (level >= 2) {
        if (canvas) layout_.DrawColumnHeaders(*canvas, HeaderCaptions, 0);
      } else {
        DrawHeading(canvas, pageRows, items[0]);
        layout_.NextRow();
        ++lines;
        if (canvas) layout_.DrawColumnHeaders(*canvas, HeaderCaptions, 1);
      }
      shaded = false;
      layout_.NextRow();
      ++lines;
    } else if (level > previous) {
      if (canvas) layout_.DrawRowLine(*canvas);
    }
    shaded = !shaded;
    DrawRow(canvas, pageRows, items, rows[index].second, shaded);
    if (level < 2) lastDetailKey = items[0];
    layout_.NextRow();
    ++lines;
    ++index;
    previous = level;
  }
  // The continuation mark is drawn only in the drawing pass, and only when the page filled up
  // rather than breaking. It appears when the next row has the same key as the last detail row.
  if (continued && index < rows.size() && canvas) {
    const std::vector<std::string> next = RowItems(rows[index].first);
    if (!lastDetailKey.empty() && next[0] == lastDetailKey) {
      // A rule line closes the level-0 rows when the next page continues at a higher level.
      if (previous == 0 && Level(next) != 0) layout_.DrawRowLine(*canvas);
      canvas->SetFontSize(11);
      layout_.DrawTextTopRight(*canvas, layout_.RowRect(), clBlack, layout_.Replace(kContinued));
    }
  }
}

}  // namespace mirelo::ordamtrep
