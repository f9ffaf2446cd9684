/*
 * Draws the page parts that the two amount tables share: a fixed portrait geometry, a five-column
 * cell walk, header cells laid out by how many comma-text items they hold, amount and difference
 * cells, and money text. FirstCellRect resets CellIndex and NextCellRect advances it, so a row's
 * cells must be walked in order, starting from FirstCellRect. MoneyText formats ordinary amounts
 * by hand and falls back to Format for anything else.
 */
#include "reportframe/amountlayout.h"

#include <cmath>
#include <numeric>
#include <optional>

#include "core/commatext.h"
#include "core/textformat.h"

namespace mirelo::report {

namespace {

TLayoutGeometry AmountGeometry() {
  TLayoutGeometry g;
  g.sizeX = 1123;
  g.sizeY = 1587;
  g.firstRowLeft = 60;
  g.firstRowTop = 130;
  g.firstRowBottom = 165;
  g.rowHeight = 35;
  g.textInset = TInset(3);
  g.captionInset = TInset(3);
  return g;
}

// Summed at compile time: 303 + 4 x 180 = 1023, so a rule from x 60 ends at 1083, the frame's
// right edge.
constexpr int kTableWidth = std::accumulate(TAmountLayout::ColumnWidths.begin(), TAmountLayout::ColumnWidths.end(), 0);

}  // namespace

TAmountLayout::TAmountLayout(double moneyDivisor) : TListLayoutBase(AmountGeometry()), moneyDivisor_(moneyDivisor) {
  // Integer division counts the whole 35-unit rows that fit between the current row top and 65
  // units above the page bottom; a partial row is dropped.
  RowsPerPage = (SizeY - RowTop - 65) / 35;
}

TPageRect TAmountLayout::FirstCellRect() {
  CellIndex = 0;
  // The first column spans x 60 to 363 (60 + 303).
  return {60, RowTop, 60 + ColumnWidths[0], RowBottom};
}

TPageRect TAmountLayout::NextCellRect(const TPageRect& previous) {
  ++CellIndex;
  const int width = CellIndex < static_cast<int>(ColumnWidths.size()) ? ColumnWidths[CellIndex] : 0;
  // Starting one unit left of the previous right edge makes neighbouring cells share a border. The
  // second cell spans 362 to 543, and a cell past the fifth spans only from Right - 1 to Right.
  return {previous.Right - 1, previous.Top, previous.Right + width, previous.Bottom};
}

void TAmountLayout::DrawRowLine(TPageCanvas& canvas) const {
  canvas.SetPenWidth(1);
  // The rule starts at x 61 and sits two units above the row top.
  canvas.MoveTo(61, RowTop - 2);
  canvas.LineTo(60 + kTableWidth, RowTop - 2);
}

void TAmountLayout::DrawHeaderCell(TPageCanvas& canvas, const std::string& commaText, const TPageRect& rect) const {
  canvas.Rectangle(rect);
  std::vector<std::string> items = FromCommaText(commaText);
  // Every item is term-replaced before its count chooses the layout below.
  for (std::string& item : items) item = Replace(item);
  // Zero items leave only the rectangle; two items, and five or more, take the default top and
  // bottom captions.
  switch (items.size()) {
    case 0: return;
    case 1: DrawCaptionMiddleCenter(canvas, rect, clBlack, items[0]); return;
    case 3:
      DrawCaptionTopCenter(canvas, rect, clBlack, items[0]);
      DrawCaptionBottomCenter(canvas, rect, clBlack, items[1]);
      DrawCaptionMiddleCenter(canvas, rect, clBlack, items[2]);
      return;
    case 4:
      DrawTextTopLeft(canvas, rect, clBlack, items[0]);
      DrawTextBottomLeft(canvas, rect, clBlack, items[1]);
      DrawTextTopRight(canvas, rect, clBlack, items[2]);
      DrawTextBottomRight(canvas, rect, clBlack, items[3]);
      return;
    default:
      DrawCaptionTopCenter(canvas, rect, clBlack, items[0]);
      DrawCaptionBottomCenter(canvas, rect, clBlack, items[1]);
  }
}

void TAmountLayout::DrawColumnHeaders(TPageCanvas& canvas, std::span<const std::string> captions, int set) {
  TPageRect rect = FirstCellRect();
  canvas.SetPenWidth(1);
  canvas.SetPenColor(clBlack);
  canvas.SetFontSize(11);
  for (size_t column = 0; column < ColumnWidths.size(); ++column) {
    // Each set owns five consecutive caption entries; set 2, column 3 reads entry 13.
    const size_t entry = static_cast<size_t>(set) * ColumnWidths.size() + column;
    // A negative set, or an entry past the table, passes an empty comma text in place of a
    // caption.
    DrawHeaderCell(canvas, set >= 0 && entry < captions.size() ? captions[entry] : std::string(), rect);
    rect = NextCellRect(rect);
  }
  canvas.SetPenWidth(1);
}

void TAmountLayout::DrawAmountCell(TPageCanvas& canvas, const std::string& commaText, const TPageRect& rect) const {
  canvas.Rectangle(rect);
  const std::vector<std::string> items = FromCommaText(commaText);
  // With any item count other than two, only the bordered cell is drawn.
  if (items.size() != 2) return;
  DrawTextTopRight(canvas, rect, clBlack, items[0]);
  DrawTextBottomRight(canvas, rect, clBlack, items[1]);
}

void TAmountLayout::DrawDifferenceCell(TPageCanvas& canvas, const std::string& commaText,
                                       const TPageRect& rect) const {
  canvas.Rectangle(rect);
  const std::vector<std::string> items = FromCommaText(commaText);
  if (items.size() != 2) return;
  DrawTextTopRight(canvas, rect, clBlack, items[0] + " ");
  DrawTextBottomRight(canvas, rect, clBlack, "(" + items[1] + ")");
}

namespace {

// "%.0n" of Format, written directly for an amount from 0 below 1e15 (every
// one of a page; Format takes the long way through the exact decimal
// digits): rounded half up as Format rounds, the digits in groups of three.
// None for anything else.
std::optional<std::string> PlainAmount(double amount) {
  // The negated test also rejects NaN, which fails every comparison.
  if (!(amount >= 0 && amount < 1e15)) return std::nullopt;
  // Below 2^53 the fraction is exact, and its first decimal is 5 or more
  // exactly when it is a half or more.
  const double whole = std::floor(amount);
  // For 1234.5 the floor is 1234 and the fraction 0.5 adds one, giving 1235.
  const long long rounded = static_cast<long long>(whole) + (amount - whole >= 0.5 ? 1 : 0);
  const std::string digits = std::to_string(rounded);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 + 4);
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before each digit whose remaining count is a multiple of three: "1235" becomes
    // "1,235".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace

std::string TAmountLayout::MoneyText(bool force, double value, double divisor) {
  // A zero value with force set still goes on to print "0円".
  if (!force && value == 0.0) return "";
  // trunc(-0.5) is -0, which compares >= 0, so such a value stays plain. Its negative amount then
  // fails PlainAmount and goes to Format.
  const bool plain = std::trunc(value) >= 0;
  // A negative value is negated so the amount is positive and the sign is drawn as ▲. For example,
  // -90000 over 60 gives 1500, printed "▲1,500円".
  const double amount = plain ? value / divisor : -value / divisor;
  if (std::optional<std::string> text = PlainAmount(amount)) return (plain ? "" : "▲") + *text + "円";
  // Reached for amounts of 1e15 or more, for NaN, and for values between -1 and 0.
  return Format(plain ? "%.0n円" : "▲%.0n円", {amount});
}

std::string TAmountLayout::StatusCaption(int status) const {
  switch (status) {
    case 0: return Replace("【未着手】");
    case 1: return Replace("【仕掛中】");
    case 2: return Replace(" 【完了】 ");
    default: return "";
  }
}

}  // namespace mirelo::report
