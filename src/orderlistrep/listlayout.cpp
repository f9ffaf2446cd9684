/*
 * Lays out the order list's two tables and draws their rows on a page canvas. BuildColumns fixes
 * the columns, the page size and the rows per page. A row is then composed in RowValues through
 * ClearRow and SetValue or SetValueAt. Each Draw…Row call draws one row at the current row
 * position, borders first and then the texts from FormatCellText. Order columns 0 and 1 only give
 * the title row's values a place: order captions and values start at column 2, line ones at column
 * 1.
 */
#include "listlayout.h"

#include <iterator>
#include <tuple>

#include "core/commatext.h"
#include "core/numbertext.h"
#include "core/textformat.h"

namespace mirelo::orderlistrep {

using report::TPageCanvas;
using report::TPageRect;

namespace {

report::TLayoutGeometry Geometry() {
  report::TLayoutGeometry g;
  g.sizeX = 1123;
  g.sizeY = 1587;
  g.firstRowLeft = 60;
  g.firstRowTop = 100;
  g.firstRowBottom = 126;
  g.rowHeight = 26;
  g.textInset = TInset(4);
  g.captionInset = TInset(3);
  return g;
}

using TColumnRow = std::tuple<const char*, const char*, int, int, int>;  // name, caption, width, align, kind

// A row's place in its array is its column index; a line column's row value sits at 10 plus that
// index.
const TColumnRow kOrderColumns[] = {
    {"受注番号", "受注番号", 380, 0, 0}, {"製品名", "製品名", 380, 0, 0},   {"納期", "納期", 90, 1, 3},
    {"予算", "予算", 115, 2, 1},         {"取引先", "取引先", 250, 0, 0},   {"受注日", "受注日", 90, 1, 3},
    {"受注数量", "数量", 105, 2, 2},     {"受注金額", "受注金額", 115, 2, 1}, {"受注備考", "備考", 250, 0, 0},
    {"受注状態", "状態", 50, 1, 0}};

const TColumnRow kLineColumns[] = {
    {"インデント", "    ", 90, 0, 0},      {"明細番号", "No.", 25, 2, 0},
    {"納期ステータス", "遅延", 35, 1, 0},  {"図面番号", "図面番号", 190, 0, 0},
    {"完了期限", "完了期限", 70, 1, 3},    {"完了予定日", "完了予定日", 80, 1, 3},
    {"部品名", "部品名", 190, 0, 0},       {"最早着手日", "最早着手日", 70, 1, 3},
    {"部品数量", "数量", 50, 2, 2},        {"部品備考", "備考", 190, 0, 0},
    {"部品状態", "状態", 45, 1, 0},        {"指示作成", "工順\r\n作成", 30, 1, 0}};

constexpr int kOrderCount = 10;
constexpr int kLineCount = 12;

// Left is one unit before x, so each cell starts one unit inside the previous cell's right edge,
// which is the overlap DrawRowBorders takes as joined: x 61 and width 90 give 60 to 151, and the
// next cell starts at 150.
void Lay(std::map<int, TColLayout>& columns, int index, const TColumnRow& row, int& x) {
  const auto& [name, caption, width, align, kind] = row;
  columns[index] = TColLayout{name, caption, x - 1, x + width, align, kind};
  x += width;
}

bool IsBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

}  // namespace

// Blank text, including the one blank SetValueAt stores, comes back as it is. A kind 1 or 2 text
// that is no whole number becomes -1 and so comes out blank like zero. Kind 3 prints with '%d', so
// a month "03" shows as 3.
std::string FormatCellText(int kind, const std::string& text) {
  if (IsBlank(text)) return text;
  switch (kind) {
    case 1:
    case 2: {
      int64_t value = 0;
      if (!TextToInt64(text, value)) value = -1;
      if (value <= 0) return "";
      return FormatFixed(static_cast<double>(value), 0, true) + (kind == 1 ? "円" : "個");
    }
    case 3:
      // The order screens store "yyyymmddhhnn"; the day is what is shown.
      if (text.size() != 8 && text.size() != 12) return text;
      return Format("%d/%d/%d", {TextToIntDef(text.substr(0, 4), 0), TextToIntDef(text.substr(4, 2), 0),
                                 TextToIntDef(text.substr(6, 2), 0)});
    default: return text;
  }
}

TListLayout::TListLayout() : TListLayoutBase(Geometry()) {}

// With these widths order columns 0 and 1 span 145 to 906, while columns 2 to 9 start again at 61
// and end at 1126, as the line columns do. FrameRight is then 1126, SizeX 1166 and SizeY 1166 *
// 1587 / 1123 = 1647 in integer division. RowsPerPage counts 26-unit rows between the first row's
// top and 40 units above the bottom.
void TListLayout::BuildColumns() {
  OrderColumns.clear();
  LineColumns.clear();
  int x = 146;
  for (int i = 0; i < kOrderCount; ++i) {
    if (i == 2) x = 61;
    Lay(OrderColumns, i, kOrderColumns[i], x);
  }
  x = 61;
  for (int j = 0; j < kLineCount; ++j) Lay(LineColumns, j, kLineColumns[j], x);
  const int a = OrderColumns[kOrderCount - 1].Right, b = LineColumns[kLineCount - 1].Right;
  FrameRight = a > b ? a : b;
  SizeX = FrameRight + 40;
  SizeY = SizeX * 1587 / 1123;
  FirstRow();
  RowsPerPage = (SizeY - RowTop - 40) / 26;
}

void TListLayout::ClearRow() { RowValues.assign(kOrderCount + kLineCount, std::string()); }

int TListLayout::ValueIndex(const std::string& name) const {
  for (const auto& [i, column] : OrderColumns)
    if (column.Name == name) return i;
  for (const auto& [j, column] : LineColumns)
    if (column.Name == name) return kOrderCount + j;
  return -1;
}

// An index out of range, such as the -1 ValueIndex gives for an unknown name, is ignored.
void TListLayout::SetValueAt(int index, const std::string& value) {
  if (index < 0 || index >= static_cast<int>(RowValues.size())) return;
  RowValues[index] = value.empty() ? " " : value;
}

void TListLayout::SetValue(const std::string& name, const std::string& value) { SetValueAt(ValueIndex(name), value); }

void TListLayout::DrawRowBorders(TPageCanvas& canvas, const std::map<int, TColLayout>& columns, int from) const {
  const auto first = columns.lower_bound(from);
  if (first == columns.end()) return;
  // Neighbouring cells share their border: the row's outline and a line at
  // each border inside it cover the units of a rectangle per cell, in a
  // fraction of the page's records. Cells apart are drawn one by one.
  bool joined = true;
  for (auto it = std::next(first); it != columns.end() && joined; ++it)
    joined = it->second.Left == std::prev(it)->second.Right - 1 && it->second.Left < it->second.Right - 1;
  if (!joined) {
    for (auto it = first; it != columns.end(); ++it)
      canvas.Rectangle({it->second.Left, RowTop, it->second.Right, RowBottom});
    return;
  }
  canvas.Rectangle({first->second.Left, RowTop, columns.rbegin()->second.Right, RowBottom});
  for (auto it = std::next(first); it != columns.end(); ++it) {
    canvas.MoveTo(it->second.Left, RowTop);
    canvas.LineTo(it->second.Left, RowBottom);
  }
}

void TListLayout::DrawCaptions(TPageCanvas& canvas, const std::map<int, TColLayout>& columns, int from,
                               int points) const {
  canvas.SetFontSize(points);
  canvas.SetPenColor(clBlack);
  canvas.SetPenWidth(1);
  DrawRowBorders(canvas, columns, from);
  for (const auto& [i, column] : columns) {
    if (i < from) continue;
    const TPageRect rect{column.Left, RowTop, column.Right, RowBottom};
    std::vector<std::string> items;
    const size_t cut = column.Caption.find("\r\n");
    if (cut == std::string::npos)
      items = {column.Caption};
    else
      items = {column.Caption.substr(0, cut), column.Caption.substr(cut + 2)};
    if (items.size() == 1) {
      DrawTextMiddleCenter(canvas, rect, clBlack, Replace(items[0]));
    } else {
      const std::string upper = Replace(items[0]), lower = Replace(items[1]);
      // Two lines share one row: at the row's size they would run into each
      // other and the border, so the size steps down until both fit.
      const int room = RowBottom - RowTop - 2 * CaptionInset().y;
      int size = points;
      while (size > 1 && canvas.TextHeight(upper) + canvas.TextHeight(lower) > room) canvas.SetFontSize(--size);
      DrawCaptionTopCenter(canvas, rect, clBlack, upper);
      DrawCaptionBottomCenter(canvas, rect, clBlack, lower);
      if (size != points) canvas.SetFontSize(points);
    }
  }
}

// Order columns 0 and 1 are left out, as the title row shows them.
void TListLayout::DrawOrderCaptionRow(TPageCanvas& canvas) const { DrawCaptions(canvas, OrderColumns, 2, 10); }

void TListLayout::DrawLineCaptionRow(TPageCanvas& canvas) const { DrawCaptions(canvas, LineColumns, 1, 9); }

void TListLayout::DrawOrderTitleRow(TPageCanvas& canvas, const std::string& text) const {
  std::vector<std::string> items = FromCommaText(text);
  // Padding to three items draws missing parts empty instead of reading past the end.
  items.resize(std::max<size_t>(items.size(), 3));
  // FrameLeft 60 plus the 85-unit number cell reaches 145, where order column 0 starts; the two
  // 380-unit cells match columns 0 and 1.
  TPageRect rect{FrameLeft, RowTop, FrameLeft + 85, RowBottom};
  DrawTextMiddleLeft(canvas, rect, clBlack, items[0] + Replace(" 件目"));
  rect.Left = rect.Right;
  rect.Right = rect.Left + 380;
  DrawTextMiddleLeft(canvas, rect, clBlack, Replace("受注番号") + "：" + items[1]);
  rect.Left = rect.Right;
  rect.Right = rect.Left + 380;
  DrawTextMiddleLeft(canvas, rect, clBlack, Replace("製品名") + "：" + items[2]);
}

void TListLayout::DrawValues(TPageCanvas& canvas, const std::map<int, TColLayout>& columns, int from, int offset,
                             const std::vector<std::string>& values, int points, const std::string& latest) const {
  canvas.SetFontSize(points);
  canvas.SetPenColor(clBlack);
  canvas.SetPenWidth(1);
  DrawRowBorders(canvas, columns, from);
  for (const auto& [i, column] : columns) {
    if (i < from) continue;
    const TPageRect rect{column.Left, RowTop, column.Right, RowBottom};
    // offset moves a column to its row value: line column 3 reads values[13].
    const size_t at = static_cast<size_t>(offset + i);
    const std::string value = at < values.size() ? values[at] : std::string();
    std::string text = FormatCellText(column.Kind, value);
    // Only the planned completion day equal to the order's latest day is marked, and never an
    // empty or all-zero one.
    if (column.Name == "完了予定日" && !latest.empty() && value == latest && latest != "00000000") text += "＊";
    // Most cells of a line are empty: nothing to draw but the border.
    if (IsBlank(text)) continue;
    if (column.Align == 1)
      DrawTextMiddleCenter(canvas, rect, clBlack, text);
    else if (column.Align == 2)
      DrawTextMiddleRight(canvas, rect, clBlack, text);
    else
      DrawTextMiddleLeft(canvas, rect, clBlack, text);
  }
}

void TListLayout::DrawOrderValuesRow(TPageCanvas& canvas, const std::vector<std::string>& values) const {
  DrawValues(canvas, OrderColumns, 2, 0, values, 10, "");
}

void TListLayout::DrawLineRow(TPageCanvas& canvas, const std::vector<std::string>& values,
                              const std::string& latest) const {
  DrawValues(canvas, LineColumns, 1, kOrderCount, values, 9, latest);
}

}  // namespace mirelo::orderlistrep
