/*
 * Draws the process table's pages on a TPageCanvas, using the column and row positions of
 * TListLayout's Grid. A page is drawn as the header row once, then, for each resource, the row's
 * cells and the bars of its days. Bars travel as comma-text records: BarRecord builds them, and
 * ParseBarRecord reads them back just before drawing. The grid's row state and lane toggle are
 * advanced by the page builder and by DrawBars, so drawing must follow FirstRow and NextRow in
 * page order.
 */
#include "procrep/listlayout.h"

#include <algorithm>
#include <cstdio>

#include "core/commatext.h"
#include "core/numbertext.h"
#include "core/textformat.h"

namespace mirelo::procrep {

using report::TPageCanvas;
using report::TPageRect;

namespace {

// The first row and the row height repeat the values of TGridGeometry::FirstRow and NextRow, which
// the drawing actually follows.
report::TLayoutGeometry TablePage() {
  report::TLayoutGeometry g;
  g.sizeX = 1587;
  g.sizeY = 1123;
  g.firstRowLeft = 35;
  g.firstRowTop = 130;
  g.firstRowBottom = 225;
  g.rowHeight = 95;
  g.textInset = TInset{1};
  g.captionInset = TInset{2};
  return g;
}

constexpr TColor kGrey = 0x808080;
constexpr TColor kLightGrey = 0xC0C0C0;
constexpr TColor kBarGrey = 0xF0F0F0;

// Sets a solid pen every time, so a caller that switched to dots need not switch back first.
void Line(TPageCanvas& c, int width, TColor color, int x0, int y0, int x1, int y1) {
  c.SetPenStyle(report::TPenStyle::Solid);
  c.SetPenWidth(width);
  c.SetPenColor(color);
  c.MoveTo(x0, y0);
  c.LineTo(x1, y1);
}

}  // namespace

std::string BarRecord(const TBar& b) {
  // Fields 4 to 6, 9 and 11 are written empty; ParseBarRecord reads the others from these same
  // positions.
  return ToCommaText({std::to_string(b.startX), std::to_string(b.endX), std::to_string(b.limitX), b.odrId, "", "",
                      "", b.drwId, b.partName, "", std::to_string(b.qty), "", b.spcId, std::to_string(b.mnfCt),
                      std::to_string(b.minutes), b.remark, std::to_string(b.dnFg)});
}

TBar ParseBarRecord(const std::string& record) {
  auto f = FromCommaText(record);
  // Padding to 17 fields lets a short record parse, with empty texts and the defaults below. A
  // limit that is not a number falls back to the page width.
  f.resize(17);
  TBar b;
  b.startX = TextToIntDef(f[0], 0);
  b.endX = TextToIntDef(f[1], 0);
  b.limitX = TextToIntDef(f[2], kPageWidth);
  b.odrId = f[3];
  b.drwId = f[7];
  b.partName = f[8];
  b.qty = TextToIntDef(f[10], 0);
  b.spcId = f[12];
  b.mnfCt = TextToIntDef(f[13], 0);
  b.minutes = TextToIntDef(f[14], 0);
  b.remark = f[15];
  b.dnFg = TextToIntDef(f[16], 0);
  return b;
}

std::string BarLine1(const TBar& b) { return b.odrId + " " + b.drwId; }

std::string BarLine2(const TBar& b) {
  std::string line = b.spcId + " ";
  if (!b.remark.empty()) line += b.remark + " ";
  char text[64];
  // minutes / 60 drops the remainder, so 150 minutes print as 2H.
  std::snprintf(text, sizeof text, "%d/%d個 %dH", b.mnfCt, b.qty, b.minutes / 60);
  return line + text;
}

TListLayout::TListLayout() : report::TListLayoutBase(TablePage()) {}

void TListLayout::DrawHeader(TPageCanvas& canvas) const {
  canvas.SetFontSize(9);
  const int top = 95, bottom = 130;
  for (const auto& [i, col] : Grid.Columns) {
    const TPageRect r{col.Left, top, col.Right, bottom};
    // Holiday days are reversed to white on black; the two fixed columns never are, since their
    // Holiday is false.
    const TColor text = col.Holiday ? clWhite : clBlack;
    canvas.SetBrushStyle(report::TBrushStyle::Solid);
    canvas.SetBrushColor(col.Holiday ? clBlack : clWhite);
    canvas.FillRect(r);
    if (i == -2) {
      DrawTextTopRight(canvas, r, text, Replace("日付"));
      DrawTextBottomLeft(canvas, r, text, Replace("リソース"));
      // The thin diagonal from top-left to bottom-right splits the cell between its top-right and
      // bottom-left captions.
      Line(canvas, 1, clBlack, r.Left, r.Top, r.Right, r.Bottom);
      Line(canvas, 3, clBlack, r.Left, r.Top, r.Right, r.Top);
      Line(canvas, 3, clBlack, r.Left, r.Top, r.Left, r.Bottom);
      Line(canvas, 3, clBlack, r.Left, r.Bottom - 1, r.Right, r.Bottom - 1);
    } else if (i == -1) {
      DrawCaptionTopCenter(canvas, r, text, Replace("昼夜"));
      DrawCaptionBottomCenter(canvas, r, text, Replace("区分"));
      Line(canvas, 1, clBlack, r.Left, r.Top, r.Left, r.Bottom);
      Line(canvas, 3, clBlack, r.Left, r.Bottom - 1, r.Right, r.Bottom - 1);
      Line(canvas, 3, clBlack, r.Left, r.Top, r.Right, r.Top);
    } else {
      DrawCaptionTopCenter(canvas, r, text, col.Date.FormatString("m'/'d"));
      DrawCaptionBottomCenter(canvas, r, text, col.Date.FormatString("aaa"));
      // The first day column gets a 3-wide left line where it meets the fixed columns, and the
      // last day gets a 3-wide right edge, framing the day area.
      Line(canvas, i == 0 ? 3 : 1, clBlack, r.Left, r.Top, r.Left, r.Bottom);
      Line(canvas, 3, clBlack, r.Left, r.Bottom - 1, r.Right, r.Bottom - 1);
      Line(canvas, 3, clBlack, r.Left, r.Top, r.Right, r.Top);
      if (i == Grid.DayCount - 1) Line(canvas, 3, clBlack, r.Right - 1, r.Top, r.Right - 1, r.Bottom);
    }
  }
  canvas.SetPenWidth(1);
}

void TListLayout::DrawResourceRow(TPageCanvas& canvas, bool lastRow, const std::string& resId,
                                  const std::string& remark) const {
  canvas.SetFontSize(9);
  const int top = Grid.RowTop, bottom = Grid.RowBottom;
  // A thick bottom line closes the tenth row of a page and the last row of the list.
  const int bottomWidth = Grid.RowCount == kRowsPerPage - 1 || lastRow ? 3 : 1;
  for (const auto& [i, col] : Grid.Columns) {
    const TPageRect r{col.Left, top, col.Right, bottom};
    auto bottomLine = [&] { Line(canvas, bottomWidth, clBlack, r.Left, r.Bottom - 1, r.Right, r.Bottom - 1); };
    if (i == -2) {
      const TPageRect inner{r.Left + 2, r.Top + 3, r.Right - 3, r.Bottom - 2};
      DrawTextTopLeft(canvas, inner, clBlack, resId);
      DrawTextBottomRight(canvas, inner, clBlack, remark);
      bottomLine();
      Line(canvas, 3, clBlack, r.Left, r.Top, r.Left, r.Bottom);
      continue;
    }
    if (i == -1) {
      // The band line at 63 units splits the cell: the day caption above, the night caption below.
      DrawTextMiddleCenter(canvas, {r.Left, top, r.Right, top + kBandLine}, clBlack, Replace("昼間"));
      DrawTextMiddleCenter(canvas, {r.Left, top + kBandLine, r.Right, bottom}, clBlack, Replace("夜間"));
      Line(canvas, 1, clBlack, r.Left, r.Top, r.Left, r.Bottom);
      bottomLine();
    } else {
      // The first day column keeps the thick left line of the header; later day columns are
      // divided by light grey lines.
      if (i == 0)
        Line(canvas, 3, clBlack, r.Left, r.Top, r.Left, r.Bottom);
      else
        Line(canvas, 1, kLightGrey, r.Left, r.Top, r.Left, r.Bottom);
      bottomLine();
      if (i == Grid.DayCount - 1) Line(canvas, 3, clBlack, r.Right - 1, r.Top, r.Right - 1, r.Bottom);
    }
    // The day-or-night column and each day column get the dotted band line; the resource column
    // skipped it above.
    canvas.SetPenStyle(report::TPenStyle::Dot);
    canvas.SetPenWidth(1);
    canvas.SetPenColor(kGrey);
    canvas.MoveTo(r.Left, top + kBandLine);
    canvas.LineTo(r.Right, top + kBandLine);
    canvas.SetPenStyle(report::TPenStyle::Solid);
  }
  canvas.SetPenWidth(1);
  canvas.SetPenColor(clBlack);
}

void TListLayout::DrawBars(TPageCanvas& canvas, const std::vector<std::string>& bars) {
  for (const std::string& record : bars) {
    const TBar b = ParseBarRecord(record);
    canvas.SetFontSize(7);
    canvas.SetPenStyle(report::TPenStyle::Solid);
    canvas.SetPenWidth(1);
    canvas.SetPenColor(kGrey);
    // The lane comes from the grid's toggle, which carries across the days of a row, so day bars
    // alternate between lanes 0 and 1 in the order they are drawn.
    const int lane = Grid.NextLane(b.dnFg != 0);
    const int top = Grid.RowTop;
    const std::string line1 = BarLine1(b), line2 = BarLine2(b);
    // The longer line by its bytes in the code page of the printed forms.
    const std::string& longer = Cp932Width(line2) > Cp932Width(line1) ? line2 : line1;
    // Each width includes one extra "@" as a margin.
    const int w = canvas.TextWidth(longer + "@");
    const int rw = canvas.TextWidth(b.partName + "@");

    canvas.SetBrushStyle(report::TBrushStyle::Solid);
    canvas.SetBrushColor(kBarGrey);
    canvas.Rectangle({b.startX, top + LaneBarTop[lane], b.endX, top + LaneBarBottom[lane]});

    // The label reaches no further than one unit short of limitX, where its lane's next bar
    // starts: for example, startX 300, width 150 and limitX 400 give a right edge of 399.
    const int right = b.startX + w > b.limitX ? b.limitX - 1 : b.startX + w;
    const TPageRect block{b.startX + 3, top + LaneTextTop[lane], right, top + LaneTextBottom[lane]};
    // Where a label runs past the table's right edge, that stretch of the edge is drawn over in
    // light grey, 3 wide.
    if (Grid.TableRight < right) Line(canvas, 3, kLightGrey, Grid.TableRight, block.Top, Grid.TableRight, block.Bottom);
    const int lineHeight = canvas.TextHeight(line1);
    // A label cut at the next label of its lane ends after a whole character
    // with an ellipsis, so that it does not read on into that label.
    canvas.DrawText(block, kAlignLeft | kAlignTop, clBlack, line1, TInset{0}, true);
    // The second line's box is at least two line heights tall, so it is not cut when the lane's
    // text area is shorter.
    canvas.DrawText({block.Left, block.Top + lineHeight, block.Right, std::max(block.Bottom, block.Top + 2 * lineHeight)},
                    kAlignLeft | kAlignTop,
                    clBlack, line2, TInset{0}, true);

    int nameRight;
    // A part name that fits inside the bar gets the bar's width. A longer one extends past the
    // bar's end, again stopping before limitX.
    if (b.startX + rw <= b.endX)
      nameRight = b.endX;
    else
      nameRight = b.startX + rw > b.limitX ? b.limitX - 1 : b.startX + rw;
    DrawTextMiddleLeft(canvas, {b.startX, top + LaneBarTop[lane], nameRight, top + LaneBarBottom[lane]}, clBlack,
                       b.partName);
  }
}

}  // namespace mirelo::procrep
