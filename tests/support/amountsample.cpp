/*
 * Draws the sample amount report as recorded pages. Each page gets a heading with the print date,
 * title and notes, then a section caption and the column headers, then one row per order. Rows
 * alternate between shaded and white and hold four cells comparing budget, result, difference and
 * unplanned amounts, both for input values and for charges. Once all pages exist, each one is
 * drawn over with its page number and the total page count.
 */
#include "amountsample.h"

#include "core/commatext.h"
#include "core/textformat.h"

namespace mirelo::test {

using report::TAmountLayout;
using report::TPageCanvas;
using report::TPageRect;
using report::TReportPage;

// Ten column-header texts passed to DrawColumnHeaders. Most are comma texts with one field per
// line of a cell.
const std::array<std::string, 10> kSampleHeaders = {
    "\"受注番号\",\"　　製品名\",\"状態  \",\" \"",
    "\"予算　　　　　\",\"実績　　　　　\",\"　　（入力値）\"",
    "\"　 差額 　　　　　　\",\"予定外作業　　　　　\",\"　　　　　（入力値）\"",
    "\"予算　　　　　　\",\"実績　　　　　　\",\"　　（チャージ）\"",
    "\"　 差額 　　　　　　\",\"予定外作業　　　　　　\",\"　　　　　（チャージ）\"",
    "リソース／集計グループ",
    "\"予算　　　　　\",\"実績　　　　　\",\"　　（入力値）\"",
    "\"　 差額 　　　　　　\",\"予定外作業　　　　　\",\"　　　　　（入力値）\"",
    "\"予算　　　　　　\",\"実績　　　　　　\",\"　　（チャージ）\"",
    "\"　 差額 　　　　　　\",\"予定外作業　　　　　　\",\"　　　　　（チャージ）\""};

namespace {

constexpr const char* kMincho = "ＭＳ 明朝";

// Clears the whole page, draws the print date, the title and the two note lines, then moves the
// layout to its first row.
void DrawPageStart(TAmountLayout& layout, TPageCanvas& canvas, const std::string& printDate) {
  canvas.SetFont(kMincho, -12);
  canvas.SetBrushColor(clWindow);
  canvas.FillRect({0, 0, layout.PageWidth(), layout.PageHeight()});
  canvas.SetBrushColor(clWhite);
  canvas.SetFontSize(9);
  layout.DrawTextTopRight(canvas, layout.TitleRect(), clBlack, printDate);
  canvas.SetFontSize(24);
  layout.DrawTextTopCenter(canvas, layout.TitleRect(), clBlack, layout.Replace(kSampleTitle));
  canvas.SetFontSize(10);
  layout.DrawTextTopLeft(canvas, layout.SubTitleRect(), clBlack,
                         layout.Replace("※ 「入力値」は、受注情報の予算に基づいて算出した金額です。"));
  layout.DrawTextBottomLeft(canvas, layout.SubTitleRect(), clBlack,
                            layout.Replace("   「チャージ」は、各リソースに設定されたチャージ額に基づいて算出した金額です。"));
  layout.FirstRow();
}

// Draws one order row in the layout's current row. The canvas brush is saved first and restored at
// the end, so the caller's brush survives.
void DrawOrderLine(TAmountLayout& layout, TPageCanvas& canvas, const TSampleLine& line, bool shaded) {
  TPageRect rect = layout.FirstCellRect();
  const TColor brush = canvas.BrushColor();
  canvas.SetBrushColor(shaded ? kShade : clWhite);
  canvas.SetPenWidth(1);
  canvas.SetPenColor(clBlack);
  canvas.SetFontSize(11);
  canvas.Rectangle(rect);
  layout.DrawTextTopLeft(canvas, rect, clBlack, line.order);
  layout.DrawTextBottomLeft(canvas, rect, clBlack, "　　" + line.product);
  layout.DrawTextTopRight(canvas, rect, clBlack, layout.StatusCaption(line.status));
  // Differences are budget minus result, so a budget of 1000 against a result of 1200 shows -200.
  auto money = [&](double v) { return layout.MoneyText(true, v); };
  const std::string cells[4] = {
      ToCommaText({money(line.budgetInput), money(line.resultInput)}),
      ToCommaText({money(line.budgetInput - line.resultInput), money(line.unplannedInput)}),
      ToCommaText({money(line.budgetCharge), money(line.resultCharge)}),
      ToCommaText({money(line.budgetCharge - line.resultCharge), money(line.unplannedCharge)})};
  for (int c = 0; c < 4; ++c) {
    rect = layout.NextCellRect(rect);
    // Even cells (0 and 2) draw a budget/result pair as amounts. Odd cells draw a
    // difference/unplanned pair.
    if (c % 2 == 0)
      layout.DrawAmountCell(canvas, cells[c], rect);
    else
      layout.DrawDifferenceCell(canvas, cells[c], rect);
  }
  canvas.SetPenWidth(1);
  canvas.SetBrushColor(brush);
}

}  // namespace

// Two rows go to the section caption and the column headers, so 30 rows give 28 order lines.
// RowsPerPage must exceed 2, or DrawSamplePages never advances.
int SampleLinesPerPage(const TAmountLayout& layout) { return layout.RowsPerPage - 2; }

TReportPage DrawSamplePage(TAmountLayout& layout, const std::vector<TSampleLine>& lines, size_t first,
                           const std::string& printDate, const std::string& key) {
  report::TPageRecorder recorder(QSize(layout.PageWidth(), layout.PageHeight()));
  TPageCanvas& canvas = recorder.Canvas();
  DrawPageStart(layout, canvas, printDate);
  canvas.SetFont(kMincho, -21, true);
  layout.DrawTextMiddleLeft(canvas, layout.RowRect(), clBlack, layout.Replace("■ 受注番号別一覧"));
  canvas.SetFont(kMincho, -12);
  layout.NextRow();
  layout.DrawColumnHeaders(canvas, kSampleHeaders, 0);
  layout.NextRow();
  const size_t end = std::min(lines.size(), first + SampleLinesPerPage(layout));
  bool shaded = false;
  for (size_t i = first; i < end; ++i) {
    // Toggling before drawing makes the first row of every page shaded.
    shaded = !shaded;
    DrawOrderLine(layout, canvas, lines[i], shaded);
    layout.NextRow();
  }
  return recorder.Finish(key);
}

// Runs after all pages exist, because each page shows the total count, "Page 2 / 5" for example.
void NumberSamplePages(TAmountLayout& layout, std::vector<TReportPage>& pages) {
  const int count = static_cast<int>(pages.size());
  for (int i = 0; i < count; ++i) {
    pages[i] = report::RecordOver(pages[i], [&](TPageCanvas& canvas) {
      canvas.SetFont(kMincho, -12);
      canvas.SetFontSize(10);
      layout.DrawTextBottomRight(canvas, layout.TitleRect(), clBlack, Format("Page  %d / %d", {i + 1, count}));
    });
  }
}

// Starts a page every SampleLinesPerPage lines. Each page's key is built from its 1-based number.
// No lines give no pages.
std::vector<TReportPage> DrawSamplePages(TAmountLayout& layout, const std::vector<TSampleLine>& lines,
                                         const std::string& printDate) {
  std::vector<TReportPage> pages;
  const size_t perPage = static_cast<size_t>(SampleLinesPerPage(layout));
  for (size_t first = 0; first < lines.size(); first += perPage)
    pages.push_back(DrawSamplePage(layout, lines, first, printDate, Format("%04.4d", {int(pages.size()) + 1})));
  NumberSamplePages(layout, pages);
  return pages;
}

}  // namespace mirelo::test
