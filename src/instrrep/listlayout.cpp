/*
 * Draws one page of the work instruction sheet on a report canvas, taking every column edge, day
 * position and row position from the TSheetGeometry held in Sheet. DrawSheetPage clears the page
 * and writes the header texts. It then draws the column-header band and, for each of up to
 * kRowsPerPage rows of the page, the row's frame and contents, moving the row cursor with NextRow.
 * It ends with the table's bottom line. A row arrives as the fourteen-cell comma text of
 * TSheetGeometry::RowText: cells 0 to 8 are the job columns, cells 9 and 10 give the job bar's x
 * range and cell 11 the night flag.
 */
#include "instrrep/listlayout.h"

#include <cstdio>
#include <cstdlib>

#include "core/commatext.h"

namespace mirelo::instrrep {

using report::TPageCanvas;
using report::TPageRect;

namespace {

// Page size and first-row metrics handed to TListLayoutBase; the first row's top, bottom and
// height are the same numbers TSheetGeometry::FirstRow and NextRow use, so both agree on where row
// one sits.
report::TLayoutGeometry SheetPage() {
  report::TLayoutGeometry g;
  g.sizeX = 1587;
  g.sizeY = 1123;
  g.firstRowLeft = 35;
  g.firstRowTop = 165;
  g.firstRowBottom = 196;
  g.rowHeight = 31;
  g.textInset = TInset{4};
  g.captionInset = TInset{5};
  return g;
}

// Fill colour of the job bar and of its raised working-time segments, which FillRect paints with
// the brush set here.
constexpr TColor kBarGrey = 0xF0F0F0;

// A column's horizontal span with the caller's vertical extent; used for both the header band and
// each row.
TPageRect CellRect(const TColLayout& c, int top, int bottom) { return {c.Left, top, c.Right, bottom}; }

}  // namespace

TListLayout::TListLayout() : report::TListLayoutBase(SheetPage()) {}

// Copies only as many flags as there are both day columns and given values: a shorter vector
// leaves the remaining days' flags as they were, a longer one is cut at DayCount.
void TListLayout::SetHolidays(const std::vector<bool>& holidays) {
  for (int d = 0; d < Sheet.DayCount && d < static_cast<int>(holidays.size()); ++d)
    Sheet.Columns[kSheetColumns + d].Holiday = holidays[d];
}

// Draws the header band from y 130 to 165, one box per column in map-key order. Holiday day
// columns get a black fill with white text, others white with black. A caption of one item is
// centred; two items from CaptionItems go top and bottom.
void TListLayout::DrawHeader(TPageCanvas& canvas) const {
  canvas.SetFontSize(9);
  const int last = Sheet.ColumnCount - 1;
  for (const auto& [i, col] : Sheet.Columns) {
    const TPageRect r = CellRect(col, 130, 165);
    const TColor text = col.Holiday ? clWhite : clBlack;
    canvas.SetPenWidth(1);
    canvas.SetPenColor(clBlack);
    canvas.SetBrushStyle(report::TBrushStyle::Solid);
    canvas.SetBrushColor(col.Holiday ? clBlack : clWhite);
    canvas.Rectangle(r);
    const auto items = CaptionItems(col.Caption);
    if (items.size() < 2) {
      DrawCaptionMiddleCenter(canvas, r, text, Replace(col.Caption));
    } else {
      std::string top = Replace(items[0]);
      std::string bottom = Replace(items[1]);
      // The parts column's second key 備考３ is the name SetCell stores under, but the header shows
      // only 備考 beneath 部品名.
      if (col.Caption == "部品名,備考３") {
        top = Replace("部品名");
        bottom = Replace("備考");
      } else if (i >= kSheetColumns && col.Right - col.Left < canvas.TextWidth("MM/DD") + 10) {
        top = items[0].substr(items[0].find('/') + 1);
      }
      DrawCaptionTopCenter(canvas, r, text, top);
      DrawCaptionBottomCenter(canvas, r, text, bottom);
    }
    // Thick outline of the band: the top and bottom of every cell, the left edge only on the first
    // column and the right edge only on the last. Bottom and right lines sit one unit inside the
    // rect so the width-3 pen stays within the box.
    canvas.SetPenWidth(3);
    if (i == 0) {
      canvas.MoveTo(r.Left, r.Top);
      canvas.LineTo(r.Left, r.Bottom);
    }
    canvas.MoveTo(r.Left, r.Top);
    canvas.LineTo(r.Right, r.Top);
    canvas.MoveTo(r.Left, r.Bottom - 1);
    canvas.LineTo(r.Right, r.Bottom - 1);
    if (i == last) {
      canvas.MoveTo(r.Right - 1, r.Top);
      canvas.LineTo(r.Right - 1, r.Bottom);
    }
  }
  // The pen goes back to width 1 so later drawing on the same canvas starts thin.
  canvas.SetPenWidth(1);
}

// A thin box per column at the current row position, drawn with a clear brush so it leaves any
// earlier fill alone, plus thick outer left and right edges. The brush is set back to solid for
// DrawRow, which fills.
void TListLayout::DrawRowFrame(TPageCanvas& canvas) const {
  canvas.SetFontSize(9);
  canvas.SetPenWidth(1);
  canvas.SetPenColor(clBlack);
  canvas.SetBrushStyle(report::TBrushStyle::Clear);
  for (const auto& [i, col] : Sheet.Columns) canvas.Rectangle(CellRect(col, Sheet.RowTop, Sheet.RowBottom));
  canvas.SetPenWidth(3);
  const TColLayout& first = Sheet.Columns.at(0);
  const TColLayout& last = Sheet.Columns.at(Sheet.ColumnCount - 1);
  canvas.MoveTo(first.Left, Sheet.RowTop);
  canvas.LineTo(first.Left, Sheet.RowBottom);
  canvas.MoveTo(last.Right - 1, Sheet.RowTop);
  canvas.LineTo(last.Right - 1, Sheet.RowBottom);
  canvas.SetPenWidth(1);
  canvas.SetBrushStyle(report::TBrushStyle::Solid);
}

// Pads the cells to fourteen so a short row text reads its missing cells as empty. A job cell
// holding two comma items, or under an "a,b" caption without a line break, is drawn as a top and a
// bottom line. For example, the start-date cell "3/5","8:00" from TimeCell puts 3/5 over 8:00. Any
// other cell is drawn whole at mid height, aligned by the column's Align.
void TListLayout::DrawRow(TPageCanvas& canvas, const std::string& rowText,
                          const std::vector<TWorkFrame>& frames) const {
  canvas.SetFontSize(9);
  auto cells = FromCommaText(rowText);
  cells.resize(14);
  for (int i = 0; i < kSheetColumns; ++i) {
    const TColLayout& col = Sheet.Columns.at(i);
    const TPageRect r = CellRect(col, Sheet.RowTop, Sheet.RowBottom);
    const auto items = FromCommaText(cells[i]);
    const bool twoCaptions =
        FromCommaText(col.Caption).size() > 1 && col.Caption.find("\r\n") == std::string::npos;
    if (items.size() > 1 || twoCaptions) {
      const std::string top = items.empty() ? "" : items[0];
      const std::string bottom = items.size() > 1 ? items[1] : "";
      switch (col.Align) {
        case 1:
          DrawTextTopCenter(canvas, r, clBlack, top);
          DrawTextBottomCenter(canvas, r, clBlack, bottom);
          break;
        case 2:
          DrawTextTopRight(canvas, r, clBlack, top);
          DrawTextBottomRight(canvas, r, clBlack, bottom);
          break;
        default:
          DrawTextTopLeft(canvas, r, clBlack, top);
          DrawTextBottomLeft(canvas, r, clBlack, bottom);
          break;
      }
    } else {
      switch (col.Align) {
        case 1: DrawTextMiddleCenter(canvas, r, clBlack, cells[i]); break;
        case 2: DrawTextMiddleRight(canvas, r, clBlack, cells[i]); break;
        default: DrawTextMiddleLeft(canvas, r, clBlack, cells[i]); break;
      }
    }
  }
  // LEFT_DATA and RIGHT_DATA are page x positions computed by AddDayRows; atoi gives 0 for an
  // empty or non-numeric cell. The bar fills the lower half of the row: for a row from 165 to 196,
  // mid is 180 and the bar runs from 182 to 191.
  const int left = std::atoi(cells[9].c_str());
  const int right = std::atoi(cells[10].c_str());
  const int mid = Sheet.RowTop + (Sheet.RowBottom - Sheet.RowTop) / 2;
  const TPageRect bar{left, mid + 2, right, Sheet.RowBottom - 5};
  canvas.SetPenWidth(1);
  canvas.SetPenColor(clBlack);
  canvas.SetBrushStyle(report::TBrushStyle::Solid);
  canvas.SetBrushColor(kBarGrey);
  canvas.Rectangle(bar);

  // Working periods rise above the bar; breaks keep its lower height.
  const double perMinute = Sheet.DayWidth / 1440.0;
  // Clamps a segment to the bar's x range. A side that reached past a bar end snaps to it and is
  // drawn down to the segment's bottom, while an inner side stops at the bar's top so the raised
  // part joins the bar's outline. A segment left with no width is skipped.
  auto drawSegment = [&](TPageRect s) {
    const bool atLeft = s.Left <= bar.Left;
    const bool atRight = s.Right >= bar.Right;
    if (atLeft) s.Left = bar.Left;
    if (atRight) s.Right = bar.Right;
    if (s.Right <= s.Left) return;
    canvas.FillRect({s.Left + 1, s.Top + 1, s.Right - 1, s.Bottom});
    canvas.MoveTo(s.Left, atLeft ? s.Bottom : bar.Top);
    canvas.LineTo(s.Left, s.Top);
    canvas.LineTo(s.Right - 1, s.Top);
    canvas.LineTo(s.Right - 1, atRight ? s.Bottom : bar.Top + 1);
  };
  // Frames are merged in vector order: a frame whose start text equals the previous frame's end
  // text extends the open segment, and any other frame closes it and opens a new one. Each x is
  // the day's left plus minutes scaled by DayWidth / 1440; with DayWidth 92, a frame at 480
  // minutes lasting 540 starts 30 units into its day and is 34 wide. Segments span RowTop + 5 to
  // RowBottom - 7, rising above the bar.
  bool open = false;
  TPageRect seg;
  std::string lastEnd;
  for (const TWorkFrame& f : frames) {
    const int x0 = Sheet.DayX(f.day) + static_cast<int>(f.startMinute * perMinute);
    const int x1 = x0 + static_cast<int>(f.minutes * perMinute);
    if (open && f.startText == lastEnd) {
      seg.Right = x1;
    } else {
      if (open) drawSegment(seg);
      seg = {x0, Sheet.RowTop + 5, x1, Sheet.RowBottom - 7};
      open = true;
    }
    lastEnd = f.endText;
  }
  if (open) drawSegment(seg);

  // Cell 11 is DN_FG_DATA: any value other than empty or "0" adds the night label. Its width
  // includes two extra "@" as padding. The label goes left of the bar when that fits between the
  // day area's start and the bar, otherwise right of it.
  if (!cells[11].empty() && cells[11] != "0") {
    const std::string night = Replace("夜間");
    const int w = canvas.TextWidth(night + "@@");
    TPageRect r{left, Sheet.RowTop + 5, right, Sheet.RowBottom - 5};
    if (w < left - Sheet.DayX(0))
      r = {left - w, r.Top, left - 1, r.Bottom};
    else
      r = {right, r.Top, right + w, r.Bottom};
    canvas.DrawText(r, kAlignCenter | kAlignVCenter, clBlack, night, TInset{0}, false);
  }
}

// Runs after the last NextRow, when RowTop + 1 is the last row's bottom line, from the first
// column's left to the closing day entry's x.
void TListLayout::DrawTableBottom(TPageCanvas& canvas) const {
  canvas.SetPenWidth(3);
  canvas.SetPenColor(clBlack);
  canvas.MoveTo(Sheet.Columns.at(0).Left, Sheet.RowTop + 1);
  canvas.LineTo(Sheet.DayX(Sheet.DayCount), Sheet.RowTop + 1);
  canvas.SetPenWidth(1);
}

// Pads both numbers to three places after a space, so keys of one resource keep the same width up
// to 999 pages.
std::string SheetPageKey(const std::string& resId, int page, int pages) {
  char buf[32];
  std::snprintf(buf, sizeof buf, " %3d /%3d", page, pages);
  return resId + buf;
}

// Header texts all go into the one header rect with different alignments: print date top right,
// the night-work note at the bottom, then page number, resource and period, and the title centred
// at the bottom.
void DrawSheetPage(TPageCanvas& canvas, TListLayout& layout, const TSheetPageHeader& header,
                   const std::vector<std::string>& rows, const std::vector<std::vector<TWorkFrame>>& frames) {
  // The form's hidden panel's font: every size below is of this face.
  canvas.SetFont("ＭＳ 明朝", -12);
  canvas.SetBrushStyle(report::TBrushStyle::Solid);
  canvas.SetBrushColor(clWhite);
  // The whole page is filled white first, since nothing below paints the background.
  canvas.FillRect({0, 0, layout.PageWidth(), layout.PageHeight()});
  const TSheetRect hr = layout.Sheet.HeaderRect();
  TPageRect h{hr.Left, hr.Top, hr.Right, hr.Bottom};
  const TInset none{0};
  canvas.SetFontSize(9);
  canvas.DrawText(h, kAlignRight, clBlack, header.printDate, none, false);
  canvas.SetFontSize(10);
  const std::string note = layout.Replace("※ No.欄に「*」が表示されている作業は、夜間作業です");
  canvas.DrawText(h, kAlignBottom, clBlack, note, none, false);
  // Lifts the rect's bottom above the note plus 5, so the later bottom-aligned page number, period
  // and title sit above it rather than on it.
  h.Bottom -= canvas.TextHeight(note) + 5;
  canvas.SetFontSize(9);
  char page[48];
  std::snprintf(page, sizeof page, "Page  %d / %d", header.page, header.pages);
  canvas.DrawText(h, kAlignBottom | kAlignRight, clBlack, page, none, false);
  canvas.SetFontSize(14);
  canvas.DrawText(h, kAlignLeft, clBlack, layout.Replace("リソース") + "：" + header.resource, none, false);
  canvas.DrawText(h, kAlignBottom, clBlack, header.period, none, false);
  canvas.SetFontSize(24);
  canvas.DrawText(h, kAlignBottom | kAlignCenter, clBlack, layout.Replace("作業指示書"), none, false);

  layout.DrawHeader(canvas);
  // The cursor is reset here because the geometry is shared and the previous page left it below
  // its last row.
  layout.Sheet.FirstRow();
  // Page 2 draws rows 30 to 59. A row beyond the frames vector draws its bar with no raised
  // segments.
  const size_t first = static_cast<size_t>(header.page - 1) * kRowsPerPage;
  for (size_t r = first; r < first + kRowsPerPage && r < rows.size(); ++r) {
    layout.DrawRowFrame(canvas);
    layout.DrawRow(canvas, rows[r], r < frames.size() ? frames[r] : std::vector<TWorkFrame>{});
    layout.Sheet.NextRow();
  }
  layout.DrawTableBottom(canvas);
}

}  // namespace mirelo::instrrep
