/*
 * Draws the printed pages of the amount table by resource. BuildPages has TAmountRows turn the
 * model into an ordered row list, then places it with the TListLayout drawers on pages that are
 * recorded one at a time. When the FitsOnePage estimate passes, one page is tried with every row;
 * a page that turns out too long is discarded and the rows start over page by page. Each page
 * carries its section caption, its block heading and its column header. PageCount is set from the
 * recorded pages before NumberPages records the page numbers over each page.
 */
#include "pagebuilder.h"

#include "core/commatext.h"
#include "core/textformat.h"

namespace mirelo::resamtrep {

using report::TPageCanvas;
using report::TPageRect;

namespace {

// Each is a comma text of three items that DrawLabelCell places at the top left, bottom left and
// top right of a header cell.
const std::string kInputAmount = "\"予算　　　　　\",\"実績　　　　　\",\"　　（入力値）\"";
const std::string kInputLoss = "\"　 損益 　　　　　　\",\"予定外作業　　　　　\",\"　　　　　（入力値）\"";
const std::string kChargeAmount = "\"予算　　　　　　\",\"実績　　　　　　\",\"　　（チャージ）\"";
const std::string kChargeLoss = "\"　 損益 　　　　　　\",\"予定外作業　　　　　　\",\"　　　　　（チャージ）\"";

// The loss of a line: plan less all actual work when that is below 0; a
// line within its plan shows 0, never a gain.
double Loss(double plan, double actual) {
  // For example, a plan of 100 with an actual of 130 gives -30, while a plan of 100 with an actual
  // of 80 gives 0.
  const double difference = plan - actual;
  return difference < 0 ? difference : 0;
}

}  // namespace

const std::array<std::string, 3> SectionCaptions = {"■ 集計グループ別一覧", "■ 集計グループ別詳細",
                                                    "■ リソース別詳細"};

// Only each section's first column differs; the four amount column captions repeat for every
// section.
const std::array<std::string, 15> HeaderCaptions = {
    "集計グループ",           kInputAmount, kInputLoss, kChargeAmount, kChargeLoss,
    "リソース",               kInputAmount, kInputLoss, kChargeAmount, kChargeLoss,
    "\"受注番号\",\"製品名\"", kInputAmount, kInputLoss, kChargeAmount, kChargeLoss};

std::string PeriodText(TDateTimeEx first, TDateTimeEx last) {
  // Both days are cut to midnight before formatting, and the two texts are joined into one line.
  return first.DayStart().FormatString("'期間： 'yyyy'('gge')年'm'月'd'日'") +
         last.DayStart().FormatString("' ～ 'yyyy'('gge')年'm'月'd'日'");
}

// The 39 rows set here are the limit that both FitsOnePage and the page builders measure against.
TListLayout::TListLayout() : TAmountLayout(60) { RowsPerPage = 39; }

void TListLayout::DrawGroupHeading(TPageCanvas& canvas, const TAmountData& line) const {
  canvas.SetPenWidth(1);
  DrawTextBottomLeft(canvas, RowRect(), clBlack, Replace("集計グループ") + "：" + line.Head);
}

void TListLayout::DrawResourceHeading(TPageCanvas& canvas, const TAmountData& line) const {
  canvas.SetPenWidth(1);
  std::string text = Replace("リソース") + "：" + line.Head;
  // For an order section's heading, Head is the resource's id and ResourceName is its remark,
  // added in parentheses only when it is not blank.
  if (!IsBlankText(line.ResourceName)) text += "(" + line.ResourceName + ")";
  DrawTextBottomLeft(canvas, RowRect(), clBlack, text);
}

void TListLayout::DrawLabelCell(TPageCanvas& canvas, const std::string& commaText, bool total,
                                const TPageRect& rect) const {
  canvas.Rectangle(rect);
  const std::vector<std::string> items = FromCommaText(commaText);
  switch (items.size()) {
    // An empty label still gets its cell frame, drawn above.
    case 0: return;
    case 1:
      if (total)
        DrawTextMiddleCenter(canvas, rect, clBlack, items[0]);
      else
        DrawTextMiddleRight(canvas, rect, clBlack, items[0] + Replace(" 計"));
      return;
    case 3:
      DrawTextTopLeft(canvas, rect, clBlack, items[0]);
      DrawTextBottomLeft(canvas, rect, clBlack, items[1]);
      DrawTextTopRight(canvas, rect, clBlack, items[2]);
      return;
    default:
      DrawTextTopLeft(canvas, rect, clBlack, items[0]);
      DrawTextBottomLeft(canvas, rect, clBlack, items[1]);
  }
}

void TListLayout::DrawAmountRow(TPageCanvas& canvas, int kind, bool shaded, const TAmountData& line) {
  TPageRect rect = FirstCellRect();
  const TColor brush = canvas.BrushColor();
  canvas.SetBrushColor(shaded ? kShadeColour : clWhite);
  canvas.SetPenWidth(1);
  canvas.SetPenColor(clBlack);
  canvas.SetFontSize(11);

  std::vector<std::string> label;
  if (kind == kGroupList) {
    label = {line.Head};
  } else {
    // An order line (DispId -1) that has no product name is the unplanned work of its resource, so
    // the unplanned-work caption is shown in place of the name.
    const bool noProduct = line.DispId < 0 && line.Name.empty();
    label = {line.Code, "    " + (noProduct ? Replace("（予定外作業）") : line.Name)};
  }
  // Tag is below 0 only on the grand total line, which is drawn centred and without the " 計"
  // suffix.
  DrawLabelCell(canvas, ToCommaText(label), line.Tag < 0, rect);

  const TPriceData& d = line.Data;
  auto money = [&](double v) { return MoneyText(true, v); };
  // The actual amount is the in-period result plus the in-period unplanned work, so the unplanned
  // work also counts against the plan.
  const double inputActual = d.InputResult.InPeriod + d.InputResult.UnplannedInPeriod;
  const double chargeActual = d.ChargeResult.InPeriod + d.ChargeResult.UnplannedInPeriod;
  rect = NextCellRect(rect);
  DrawAmountCell(canvas, ToCommaText({money(d.InputBudget.InPeriod), money(inputActual)}), rect);
  rect = NextCellRect(rect);
  // Each difference cell shows the loss of the plan against all actual work above the unplanned
  // amount on its own. For example, a budget of 100 with 90 planned and 20 unplanned work shows
  // -10 over 20.
  DrawDifferenceCell(canvas,
                     ToCommaText({money(Loss(d.InputBudget.InPeriod, inputActual)),
                                  money(d.InputResult.UnplannedInPeriod)}),
                     rect);
  rect = NextCellRect(rect);
  DrawAmountCell(canvas, ToCommaText({money(d.ChargeBudget.InPeriod), money(chargeActual)}), rect);
  rect = NextCellRect(rect);
  DrawDifferenceCell(canvas,
                     ToCommaText({money(Loss(d.ChargeBudget.InPeriod, chargeActual)),
                                  money(d.ChargeResult.UnplannedInPeriod)}),
                     rect);
  NextCellRect(rect);
  canvas.SetPenWidth(1);
  // The caller's brush is restored, so the shading does not carry over into the captions drawn
  // after the row.
  canvas.SetBrushColor(brush);
}

TPageBuilder::TPageBuilder(TListLayout& layout, report::TReportPages& pages) : layout_(layout), pages_(pages) {}

bool TPageBuilder::FitsOnePage(int groups, int resources, int resourceRows, int orderRows, int rowsPerPage) {
  // The estimate allows 4 lines per group, 3 per resource, one per resource or order row, and 4
  // more. For example, 2 groups, 3 resources, 3 resource rows and 5 order rows give 8 + 9 + 3 + 5
  // + 4 = 29, within 39, so the single page is tried.
  return 4 * groups + 3 * resources + resourceRows + orderRows + 4 <= rowsPerPage;
}

void TPageBuilder::BuildPages(TAmountRows& rows, const TPriceControl& model, const TDatabaseData& data) {
  TRowList list;
  const int resources = rows.BuildRows(model, data, list);
  // With an empty list no page is recorded and PageCount is left as it was.
  if (list.empty()) return;
  size_t index = 0;
  bool built = false;
  // The resource count is the number of distinct resources returned by BuildRows, not the size of
  // FResourceRows.
  if (FitsOnePage(static_cast<int>(rows.FGroupRows.size()), resources, static_cast<int>(rows.FResourceRows.size()),
                  static_cast<int>(rows.FOrderRows.size()), layout_.RowsPerPage))
    built = BuildSinglePage(list, index);
  // A single page that failed has reset index to 0, so the pages start again from the first row.
  if (!built)
    while (index < list.size()) BuildNextPage(list, index);
  // PageCount has to be set before NumberPages, which reads it as the total in "Page i / n".
  pages_.PageCount = static_cast<int>(pages_.PageList().size());
  NumberPages();
}

void TPageBuilder::StartPage(TPageCanvas& canvas) {
  canvas.SetFont(kPageFont, -12);
  const TColor brush = canvas.BrushColor();
  canvas.SetBrushColor(clWindow);
  // The whole page is first filled with the window colour, and then the brush is restored.
  canvas.FillRect({0, 0, layout_.PageWidth(), layout_.PageHeight()});
  canvas.SetBrushColor(brush);
  canvas.SetFontSize(9);
  layout_.DrawTextTopRight(canvas, layout_.TitleRect(), clBlack, PrintDate);
  canvas.SetFontSize(24);
  layout_.DrawTextTopCenter(canvas, layout_.TitleRect(), clBlack, layout_.Replace(kReportTitle));
  canvas.SetFontSize(14);
  layout_.DrawTextBottomLeft(canvas, layout_.TitleRect(), clWindowText, PeriodText(PeriodFrom, PeriodTo));
  canvas.SetFontSize(10);
  layout_.DrawTextTopLeft(canvas, layout_.SubTitleRect(), clBlack,
                          layout_.Replace("※ 「入力値」は、受注情報の予算に基づいて算出した金額です。"));
  layout_.DrawTextBottomLeft(
      canvas, layout_.SubTitleRect(), clBlack,
      layout_.Replace("   「チャージ」は、各リソースに設定されたチャージ額に基づいて算出した金額です。"));
  // The cursor goes back to the first row below the title band, so each page starts its lines at
  // 0.
  layout_.FirstRow();
}

void TPageBuilder::DrawSectionCaption(TPageCanvas& canvas, int kind, int& lines) {
  canvas.SetFont(kPageFont, -21, true);
  // A kind outside 0 to 2 gets an empty caption but still uses up its line.
  const std::string caption = kind >= 0 && kind < 3 ? SectionCaptions[kind] : std::string();
  layout_.DrawTextMiddleLeft(canvas, layout_.RowRect(), clBlack, layout_.Replace(caption));
  canvas.SetFont(kPageFont, -12);
  ++lines;
  layout_.NextRow();
}

void TPageBuilder::DrawLineHead(TPageCanvas& canvas, int kind, const TAmountData& line, int& lines,
                                bool& shaded) {
  // The group list has no block heading. The resource section is headed by its group and the order
  // section by its resource, taken from the line's Head.
  if (kind != kGroupList) {
    canvas.SetFont(kPageFont, -17, true);
    if (kind == kResourceDetail)
      layout_.DrawGroupHeading(canvas, line);
    else
      layout_.DrawResourceHeading(canvas, line);
    canvas.SetFont(kPageFont, -12);
    ++lines;
    layout_.NextRow();
  }
  layout_.DrawColumnHeaders(canvas, HeaderCaptions, kind);
  layout_.NextRow();
  ++lines;
  // The shading restarts under every column header; DrawLine toggles before drawing, so the first
  // row under a header is always shaded.
  shaded = false;
}

void TPageBuilder::DrawLine(TPageCanvas& canvas, int kind, const TAmountData& line, int& lines, bool& shaded) {
  // In the group list a rule is drawn above the grand total line.
  if (kind == kGroupList && line.Tag < 0) layout_.DrawRowLine(canvas);
  shaded = !shaded;
  layout_.DrawAmountRow(canvas, kind, shaded, line);
  layout_.NextRow();
  ++lines;
}

bool TPageBuilder::BuildSinglePage(const TRowList& rows, size_t& index) {
  report::TPageRecorder recorder(QSize(layout_.PageWidth(), layout_.PageHeight()));
  TPageCanvas& canvas = recorder.Canvas();
  StartPage(canvas);
  int lines = 0;
  int previousKind = -1;
  const TAmountData* previous = nullptr;
  bool shaded = false;
  for (; index < rows.size(); ++index) {
    const int kind = rows[index].Kind();
    const TAmountData& line = rows[index].line;
    if (kind != previousKind) {
      // On a change of section a blank line comes first, and clearing previous makes the next
      // check draw the heading and column header again.
      if (previousKind != -1) {
        previous = nullptr;
        ++lines;
        layout_.NextRow();
      }
      DrawSectionCaption(canvas, kind, lines);
    }
    // Within the group list one header serves all its rows. The other sections start a new block
    // whenever Head changes, that is, a new group or a new resource.
    if (!previous || (kind != kGroupList && line.Head != previous->Head)) {
      if (previous) {
        ++lines;
        layout_.NextRow();
      }
      DrawLineHead(canvas, kind, line, lines, shaded);
    }
    DrawLine(canvas, kind, line, lines, shaded);
    previousKind = kind;
    previous = &line;
  }
  // Every line is counted here, including captions, headings, headers and blank lines, and the
  // test comes only after all rows are drawn. A page that is too long is never added, because its
  // recorder is discarded.
  if (lines > layout_.RowsPerPage) {
    index = 0;
    return false;
  }
  // The page is named by its one-based number, padded to four digits.
  pages_.AddPage(recorder.Finish(Format("%04.4d", {static_cast<int>(pages_.PageList().size()) + 1})));
  return true;
}

void TPageBuilder::BuildNextPage(const TRowList& rows, size_t& index) {
  report::TPageRecorder recorder(QSize(layout_.PageWidth(), layout_.PageHeight()));
  TPageCanvas& canvas = recorder.Canvas();
  StartPage(canvas);
  int lines = 0;
  int previousKind = -1;
  const TAmountData* previous = nullptr;
  bool shaded = false;
  bool continued = true;
  // The loop stops once the page's line count reaches RowsPerPage, even in the middle of a block.
  while (lines < layout_.RowsPerPage && index < rows.size()) {
    const int kind = rows[index].Kind();
    const TAmountData& line = rows[index].line;
    if (kind != previousKind) {
      // A new section always starts a new page, and such a page gets no continuation note.
      if (previousKind != -1) {
        continued = false;
        break;
      }
      DrawSectionCaption(canvas, kind, lines);
    }
    if (!previous || (kind != kGroupList && line.Head != previous->Head)) {
      if (previous) {
        // A new block needs a blank line, a heading, a column header and at least one row, so it
        // waits for the next page when fewer than 4 lines remain. With 39 rows, 36 lines used
        // breaks here, while 35 lines used goes on and ends at 39.
        if (lines > layout_.RowsPerPage - 4) {
          continued = false;
          break;
        }
        ++lines;
        layout_.NextRow();
      }
      DrawLineHead(canvas, kind, line, lines, shaded);
    }
    DrawLine(canvas, kind, line, lines, shaded);
    // index moves only after a row is drawn, so a row that was not placed starts the next page.
    ++index;
    previousKind = kind;
    previous = &line;
  }
  // The note is drawn on the row below the last line, and only when the next row belongs to the
  // same section and the same Head as the last row drawn. After a break for a new section,
  // continued is false and no note is drawn.
  if (continued && index < rows.size() && previous && rows[index].Kind() == previousKind &&
      rows[index].line.Head == previous->Head) {
    canvas.SetFontSize(11);
    layout_.DrawTextTopRight(canvas, layout_.RowRect(), clBlack, layout_.Replace(kContinued));
  }
  pages_.AddPage(recorder.Finish(Format("%04.4d", {static_cast<int>(pages_.PageList().size()) + 1})));
}

void TPageBuilder::NumberPages() {
  const int count = pages_.PageCount;
  for (int i = 0; i < count; ++i) {
    // Each recorded page is replaced by a recording of itself with the "Page i / n" text drawn at
    // the bottom right of the title band.
    pages_.ReplacePage(static_cast<size_t>(i),
                       report::RecordOver(pages_.PageList()[static_cast<size_t>(i)], [&](TPageCanvas& canvas) {
                         canvas.SetFont(kPageFont, -12);
                         canvas.SetFontSize(10);
                         layout_.DrawTextBottomRight(canvas, layout_.TitleRect(), clBlack,
                                                     Format("Page  %d / %d", {i + 1, count}));
                       }));
  }
}

}  // namespace mirelo::resamtrep
