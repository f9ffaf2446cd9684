/*
 * Lays out and draws the pages of the load table. TListLayout holds ten columns, two blocks of
 * five, one block per month of a pair, and draws each part of a block. TPageBuilder goes through
 * the selected resources, works out how many pages each pair of months needs, and registers
 * deferred pages. Each page keeps a shared copy of its resource's tables and a pointer to the
 * layout, so the layout must outlive the pages. For each month, DrawPage calls DrawColumnHeaders,
 * DrawRowsBackground, FirstRow, then DrawRow and NextRow for each row, then DrawFooter. This order
 * matters because the layout's RowCount and row position carry from one call to the next.
 */
#include "pagebuilder.h"

#include <algorithm>
#include <memory>

#include "core/commatext.h"
#include "core/numbertext.h"
#include "core/textformat.h"
#include "model/databasedata.h"
#include "model/entrytexts.h"

namespace mirelo::loadrep {

using report::TPageCanvas;
using report::TPageRect;

namespace {

// A caption with a comma is two captions; each part is split off by FromCommaText and given to
// CellText as a name of its own.
const char* const kCaptions[5] = {"受注番号,図面番号", "取引先,製品名", "部品名,備考", "完了期限,数量", "加工時間(H)"};
// The five widths add up to 757, so the two blocks starting at x 38 end at TableRight 1552, inside
// the page width of 1587.
constexpr int kColumnWidths[5] = {195, 195, 195, 77, 95};
// These are TColLayout Align values: 0 is left, 1 is centred, 3 puts the first text top left and
// the second bottom right.
constexpr int kAligns[5] = {0, 0, 0, 3, 1};

// Rows are 32 high and the first row starts at 185, which is the bottom edge that
// DrawColumnHeaders uses for the header cells.
report::TLayoutGeometry Geometry() {
  report::TLayoutGeometry g;
  g.sizeX = 1587;
  g.sizeY = 1123;
  g.firstRowLeft = 38;
  g.firstRowTop = 185;
  g.firstRowBottom = 217;
  g.rowHeight = 32;
  g.textInset = TInset(5, 3);
  g.captionInset = TInset(4);
  return g;
}

// The pen width stays as set after the line, so callers set it back to 1 themselves.
void Line(TPageCanvas& canvas, int width, int x1, int y1, int x2, int y2) {
  canvas.SetPenWidth(width);
  canvas.MoveTo(x1, y1);
  canvas.LineTo(x2, y2);
}

// The fill leaves the rect's top and left two pixels unpainted and changes the brush colour, which
// is why callers save the brush and restore it.
void Fill(TPageCanvas& canvas, const TPageRect& r, TColor colour) {
  canvas.SetBrushColor(colour);
  canvas.FillRect({r.Left + 2, r.Top + 2, r.Right, r.Bottom});
}

}  // namespace

TListLayout::TListLayout() : TListLayoutBase(Geometry()) {}

void TListLayout::SetPeriod(const std::string& startMonth, const std::string& endMonth) {
  const TLoadPeriod p = MakePeriod(startMonth, endMonth);
  PeriodStart = p.PeriodStart;
  PeriodEnd = p.PeriodEnd;
  MonthCount = p.MonthCount;
}

// Each column's left edge is one pixel left of x, so it falls on the pixel where CellSides draws
// the previous column's right line (Right - 1).
void TListLayout::BuildColumns() {
  Columns.clear();
  ColumnCount = 0;
  int x = 38;
  for (int block = 0; block < 2; ++block)
    for (int c = 0; c < 5; ++c) {
      AddColumn(ColumnCount, kCaptions[c], x - 1, x + kColumnWidths[c], kAligns[c]);
      x += kColumnWidths[c];
      ++ColumnCount;
    }
  TableRight = x;
}

// An index that is already used is overwritten.
void TListLayout::AddColumn(int index, const std::string& caption, int left, int right, int align) {
  Columns[index] = TColLayout{caption, left, right, align};
}

bool TListLayout::GetColumn(int index, TColLayout& column) const {
  auto it = Columns.find(index);
  if (it == Columns.end()) return false;
  column = it->second;
  return true;
}

// RowCount is reset with the base row position; DrawFooter counts it to pad the block out to
// kRowsPerBlock rows.
void TListLayout::FirstRow() {
  TListLayoutBase::FirstRow();
  RowCount = 0;
}

void TListLayout::NextRow() {
  ++RowCount;
  TListLayoutBase::NextRow();
}

// The header spans the block's first to fifth column, from y 115 to 150, between HeaderRect and
// the column headers. It does nothing until BuildColumns has run.
void TListLayout::DrawMonthHeader(TPageCanvas& canvas, int month, int64_t minutes, const std::string& yyyymm) const {
  TColLayout first, last;
  if (!GetColumn(FirstColumn(month), first) || !GetColumn(FirstColumn(month) + 4, last)) return;
  const TPageRect r{first.Left, 115, last.Right, 150};
  const TColor brush = canvas.BrushColor();
  canvas.SetPenColor(clBlack);
  canvas.SetFontSize(14);
  Fill(canvas, r, kHeaderFill);
  // The key "yyyymm" gets "01" added so it parses as the first day of the month.
  const TDateTimeEx day = TDateTimeEx::Parse(yyyymm + "01");
  DrawTextMiddleCenter(canvas, r, clBlack, day.FormatStringOrEmpty("yyyy'年'm'月'"));
  canvas.SetFontSize(12);
  DrawTextBottomRight(canvas, r, clBlack, Replace("稼働時間：") + HoursText(minutes) + " H  ");
  canvas.SetPenWidth(3);
  canvas.SetBrushStyle(report::TBrushStyle::Clear);
  canvas.Rectangle(r);
  canvas.SetBrushStyle(report::TBrushStyle::Solid);
  canvas.SetPenWidth(1);
  canvas.SetBrushColor(brush);
}

// The block's outer edges get 3-pixel lines and inner edges 1-pixel lines. For example, with month
// 1, first is 5, so column 5 gets a thick left line and column 9 a thick right line.
void TListLayout::CellSides(TPageCanvas& canvas, int month, int column, int top, int bottom) const {
  TColLayout c;
  if (!GetColumn(column, c)) return;
  const int first = FirstColumn(month);
  if (column == first) Line(canvas, 3, c.Left, top, c.Left, bottom);
  Line(canvas, column == first + 4 ? 3 : 1, c.Right - 1, top, c.Right - 1, bottom);
  canvas.SetPenWidth(1);
}

void TListLayout::DrawColumnHeaders(TPageCanvas& canvas, int month) const {
  const TColor brush = canvas.BrushColor();
  const int first = FirstColumn(month);
  for (int i = first; i < first + 5; ++i) {
    TColLayout c;
    if (!GetColumn(i, c)) continue;
    const TPageRect r{c.Left, 150, c.Right, 185};
    canvas.SetPenWidth(1);
    canvas.SetPenColor(clBlack);
    canvas.SetFontSize(9);
    Fill(canvas, r, clWhite);
    const std::vector<std::string> captions = FromCommaText(c.Caption);
    // The due date and quantity caption is drawn like align 3: the first text top left, the second
    // bottom right.
    if (c.Caption == "完了期限,数量") {
      DrawTextTopLeft(canvas, r, clBlack, Replace(captions[0]));
      DrawTextBottomRight(canvas, r, clBlack, Replace(captions[1]));
    } else if (captions.size() < 2) {
      DrawTextMiddleCenter(canvas, r, clBlack, Replace(c.Caption));
    } else {
      DrawCaptionTopCenter(canvas, r, clBlack, Replace(captions[0]));
      DrawCaptionBottomCenter(canvas, r, clBlack, Replace(captions[1]));
    }
    Line(canvas, 3, r.Left, r.Top, r.Right, r.Top);
    Line(canvas, 3, r.Left, r.Bottom - 1, r.Right, r.Bottom - 1);
    CellSides(canvas, month, i, r.Top, r.Bottom);
  }
  canvas.SetBrushColor(brush);
}

void TListLayout::DrawRow(TPageCanvas& canvas, int month, const TLoadRow& row) const {
  const TColor brush = canvas.BrushColor();
  const int first = FirstColumn(month);
  // A status that is not a number counts as 0. Status 2 shades the whole row; status 1 shades only
  // the block's first cell.
  const int status = TextToIntDef(CellText("ステータス", row), 0);
  for (int i = first; i < first + 5; ++i) {
    TColLayout c;
    if (!GetColumn(i, c)) continue;
    const TPageRect r{c.Left, RowTop, c.Right, RowBottom};
    canvas.SetPenWidth(1);
    canvas.SetPenColor(clBlack);
    canvas.SetFontSize(9);
    // White cells are white already (DrawRowsBackground).
    if (status == 2 || (status == 1 && i == first)) Fill(canvas, r, kShadeFill);
    const std::vector<std::string> captions = FromCommaText(c.Caption);
    if (captions.size() < 2) {
      const std::string text = CellText(c.Caption, row);
      if (c.Align == 1)
        DrawTextMiddleCenter(canvas, r, clBlack, text);
      else if (c.Align == 2)
        DrawTextMiddleRight(canvas, r, clBlack, text);
      else
        DrawTextMiddleLeft(canvas, r, clBlack, text);
    } else {
      const std::string a = CellText(captions[0], row), b = CellText(captions[1], row);
      switch (c.Align) {
        case 1:
          DrawTextTopCenter(canvas, r, clBlack, a);
          DrawTextBottomCenter(canvas, r, clBlack, b);
          break;
        case 2:
          DrawTextTopRight(canvas, r, clBlack, a);
          DrawTextBottomRight(canvas, r, clBlack, b);
          break;
        case 3:
          DrawTextTopLeft(canvas, r, clBlack, a);
          DrawTextBottomRight(canvas, r, clBlack, b);
          break;
        default:
          DrawTextTopLeft(canvas, r, clBlack, a);
          DrawTextBottomLeft(canvas, r, clBlack, b);
      }
    }
  }
  // The row's bottom edge once across the block; the columns' sides are
  // drawn once for all rows by DrawFooter (the same pixels as cell by cell).
  TColLayout c0, c4;
  // The row's bottom line is drawn only when both edge columns of the block exist.
  if (GetColumn(first, c0) && GetColumn(first + 4, c4)) Line(canvas, 1, c0.Left, RowBottom - 1, c4.Right, RowBottom - 1);
  canvas.SetBrushColor(brush);
}

void TListLayout::DrawRowsBackground(TPageCanvas& canvas, int month) const {
  const TColor brush = canvas.BrushColor();
  const int first = FirstColumn(month);
  for (int i = first; i < first + 5; ++i) {
    TColLayout c;
    // Each column is filled white from 185 down to 185 + 32 × 26 = 1017, covering every row slot
    // of the block.
    if (GetColumn(i, c)) Fill(canvas, {c.Left, 185, c.Right, 185 + 32 * kRowsPerBlock}, clWhite);
  }
  canvas.SetBrushColor(brush);
}

void TListLayout::DrawFooter(TPageCanvas& canvas, int month, bool more, bool lastPage, int64_t subtotal,
                             int64_t total) {
  const int first = FirstColumn(month);
  TColLayout c0, c3, c4;
  if (!GetColumn(first, c0) || !GetColumn(first + 3, c3) || !GetColumn(first + 4, c4)) return;
  const TColor brush = canvas.BrushColor();
  canvas.SetPenColor(clBlack);
  // The empty rows down to the block's 26th (white already), then the
  // columns' sides from the first row down: the same picture as row by row,
  // with a fraction of the page's records.
  while (RowCount < kRowsPerBlock) NextRow();
  for (int i = first; i < first + 5; ++i) CellSides(canvas, month, i, 185, RowTop + 1);
  // The label covers columns first to first+3, and the value sits in the fifth column.
  const TPageRect label{c0.Left, RowTop, c3.Right, RowBottom};
  const TPageRect value{c4.Left, RowTop, c4.Right, RowBottom};
  Fill(canvas, label, lastPage ? kHeaderFill : clWhite);
  Fill(canvas, value, clWhite);
  canvas.SetPenWidth(3);
  canvas.SetBrushStyle(report::TBrushStyle::Clear);
  canvas.Rectangle({c0.Left, RowTop, c4.Right, RowBottom});
  canvas.SetBrushStyle(report::TBrushStyle::Solid);
  Line(canvas, 1, label.Right - 1, RowTop, label.Right - 1, RowBottom);
  canvas.SetFontSize(14);
  DrawTextMiddleCenter(canvas, label, clBlack, Replace(lastPage ? "合　計" : "小　計"));
  canvas.SetFontSize(11);
  // The last page of a pair shows the month's total minutes; the other pages show the subtotal of
  // the rows on that page only.
  DrawTextMiddleCenter(canvas, value, clBlack, PadLeft(HoursText(lastPage ? total : subtotal), 6) + "時間");
  // The move down to the next row puts the "continued" note below the footer. On the last page
  // more is always false, because the page count covers the larger month of the pair.
  if (!lastPage) NextRow();
  if (more) {
    canvas.SetFontSize(11);
    DrawTextMiddleRight(canvas, {c0.Left, RowTop, c4.Right, RowBottom}, clBlack, Replace(kContinued));
  }
  canvas.SetBrushColor(brush);
}

TPageBuilder::TPageBuilder(TListLayout& layout, report::TReportPages& pages) : layout_(layout), pages_(pages) {}

void TPageBuilder::BuildPages(const std::vector<std::string>& selected, TLoadTable& table,
                              const TDatabaseData& data) {
  // A resource is skipped if the table does not know it, the data has no record of it, or none of
  // its months has a row.
  for (const std::string& resId : selected) {
    const std::vector<TLoadMonth>* months = table.Find(resId);
    if (months == nullptr) continue;
    const TM_RESOURCE_DATA* resource = data.Resources().Find(resId);
    if (resource == nullptr) continue;
    bool rows = false;
    for (const TLoadMonth& m : *months) rows = rows || !m.Rows.empty();
    if (!rows) continue;
    std::vector<int64_t> operating;
    // There is one operating-minutes value for each entry of MonthKeys, in the same order as the
    // months.
    for (const std::string& month : table.MonthKeys) operating.push_back(table.MonthOperatingMinutes(resId, month));
    BuildResourcePages(*resource, *months, operating, table.MonthKeys);
  }
  pages_.PageCount = static_cast<int>(pages_.PageList().size());
}

void TPageBuilder::BuildResourcePages(const TM_RESOURCE_DATA& resource, const std::vector<TLoadMonth>& months,
                                      const std::vector<int64_t>& operating,
                                      const std::vector<std::string>& monthKeys) {
  const int count = static_cast<int>(months.size());
  // The guard keeps j + 1 in range when the period has an odd number of months.
  auto rowsOf = [&](int m) { return m < count ? static_cast<int>(months[m].Rows.size()) : 0; };
  bool any = false;
  for (int m = 0; m < count; ++m) any = any || rowsOf(m) > 0;
  if (!any) return;
  std::vector<int> pairPages;
  int total = 0;
  for (int j = 0; j < count; j += 2) {
    // A pair takes as many pages as its longer month needs, and at least one. For example, 30 and
    // 10 rows give (30 + 25) / 26 = 2 pages, and a pair with no rows still gets one page.
    const int n = std::max(rowsOf(j), rowsOf(j + 1));
    pairPages.push_back(std::max(1, (n + kRowsPerBlock - 1) / kRowsPerBlock));
    total += pairPages.back();
  }
  // The pages are drawn when they are first shown or printed, from a copy
  // of the resource's tables that they share.
  const auto tables = std::make_shared<const TResourceTables>(TResourceTables{resource, months, operating, monthKeys});
  const QSize size(layout_.PageWidth(), layout_.PageHeight());
  int page = 0;
  for (int j = 0; j < count; j += 2) {
    const int p = pairPages[static_cast<size_t>(j / 2)];
    for (int k = 1; k <= p; ++k) {
      // The page number counts across this resource's pages only, and total is its own page count,
      // which is what the header shows as "Page n / m".
      const TPagePlace place{++page, total, k, p, j};
      pages_.AddPage(report::DeferredPage(
          Format("%s %3d /%3d", {resource.RES_ID, page, total}), size,
          [layout = &layout_, tables, place, printDate = PrintDate](TPageCanvas& canvas) {
            DrawPage(*layout, canvas, *tables, place, printDate);
          }));
    }
  }
  pages_.PageCount = static_cast<int>(pages_.PageList().size());
}

void TPageBuilder::DrawPage(TListLayout& layout, TPageCanvas& canvas, const TResourceTables& tables,
                            const TPagePlace& place, const std::string& printDate) {
  canvas.SetFont(kPageFont, -12);
  const TColor brush = canvas.BrushColor();
  canvas.SetBrushColor(clWindow);
  // The whole page is cleared to the window colour before anything is drawn.
  canvas.FillRect({0, 0, layout.PageWidth(), layout.PageHeight()});
  canvas.SetBrushColor(brush);

  const TM_RESOURCE_DATA& resource = tables.resource;
  const TPageRect header = layout.HeaderRect();
  canvas.SetFontSize(9);
  layout.DrawTextTopRight(canvas, header, clBlack, printDate);
  layout.DrawTextBottomRight(canvas, header, clBlack, Format("Page  %d / %d", {place.page, place.pageCount}));
  canvas.SetFontSize(14);
  std::string title = layout.Replace("リソース") + "：" + resource.RES_ID;
  if (!resource.REMARK.empty()) title += "(" + resource.REMARK + ")";
  layout.DrawTextBottomLeft(canvas, header, clBlack, title);
  canvas.SetFontSize(24);
  layout.DrawTextTopCenter(canvas, header, clBlack, layout.Replace(kReportTitle));

  const std::vector<TLoadMonth>& months = tables.months;
  const int count = static_cast<int>(months.size());
  // A pair has at most two months; with an odd month count, the last pair's pages hold one month.
  for (int m = place.firstMonth; m < place.firstMonth + 2 && m < count; ++m) {
    const size_t i = static_cast<size_t>(m);
    layout.DrawMonthHeader(canvas, m, i < tables.operating.size() ? tables.operating[i] : 0,
                           i < tables.monthKeys.size() ? tables.monthKeys[i] : std::string());
    layout.DrawColumnHeaders(canvas, m);
    layout.DrawRowsBackground(canvas, m);
    const std::vector<TLoadRow>& rows = months[i].Rows;
    const int n = static_cast<int>(rows.size());
    layout.FirstRow();
    int64_t subtotal = 0;
    // Each page of a pair shows its own slice of 26 rows. For example, pairPage 2 shows rows 26 to
    // 51, or fewer if the month ends sooner.
    for (int r = (place.pairPage - 1) * kRowsPerBlock; r < place.pairPage * kRowsPerBlock && r < n; ++r) {
      subtotal += rows[static_cast<size_t>(r)].Minutes;
      layout.DrawRow(canvas, m, rows[static_cast<size_t>(r)]);
      layout.NextRow();
    }
    // More pages follow when this page's slice ends before the month's last row. The footer writes
    // the total on the pair's last page.
    layout.DrawFooter(canvas, m, place.pairPage * kRowsPerBlock < n, place.pairPage == place.pairPages, subtotal,
                      months[i].Minutes);
  }
}

}  // namespace mirelo::loadrep
