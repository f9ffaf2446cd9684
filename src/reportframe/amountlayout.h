// The page layout the two amount tables share (by order and by resource):
// a portrait page with a frame, a title band and a note band, rows of 35
// units and five columns whose cells share their borders, the header, amount
// and difference cells, and the money and status texts. ordamtrep and
// resamtrep derive their TListLayout from it and add their own row drawers.
#pragma once
#include <array>
#include <span>
#include <string>

#include "reportframe/listlayout.h"

namespace mirelo::report {

class TAmountLayout : public TListLayoutBase {
 public:
  // moneyDivisor: what the stored amounts are divided by for printing (1
  // for yen, 60 for the resource table's minutes x hourly charge).
  explicit TAmountLayout(double moneyDivisor = 1);

  static constexpr std::array<int, 5> ColumnWidths{303, 180, 180, 180, 180};

  int FrameLeft = 60, FrameTop = 40, FrameRight = 1083, FrameBottom = 1547;
  int RowsPerPage = 0;
  int CellIndex = 0;

  TPageRect TitleRect() const { return {FrameLeft, 40, FrameRight, 98}; }
  TPageRect SubTitleRect() const { return {FrameLeft, 98, FrameRight, 130}; }
  TPageRect RowRect() const { return {FrameLeft, RowTop, FrameRight, RowBottom}; }
  // The first cell of the current row (CellIndex 0), then each next one
  // starting on the previous one's right border. Past the fifth column a
  // cell has no width.
  TPageRect FirstCellRect();
  TPageRect NextCellRect(const TPageRect& previous);

  // A rule just above the current row, across the five columns.
  void DrawRowLine(TPageCanvas& canvas) const;
  // The cell with its comma text: 1 item a middle caption, 3 items top,
  // bottom and middle captions, 4 items the four corners, any other count
  // the first two as top and bottom captions; every item term-replaced.
  void DrawHeaderCell(TPageCanvas& canvas, const std::string& commaText, const TPageRect& rect) const;
  // The five header cells of the current row with the entries set x 5 +
  // column of the report's caption table.
  void DrawColumnHeaders(TPageCanvas& canvas, std::span<const std::string> captions, int set);
  // Both draw the cell, then a comma text of exactly two items: an amount
  // over another, or a difference over its note in parentheses.
  void DrawAmountCell(TPageCanvas& canvas, const std::string& commaText, const TPageRect& rect) const;
  void DrawDifferenceCell(TPageCanvas& canvas, const std::string& commaText, const TPageRect& rect) const;

  // The amount as "1,234,567円" (the stored value over the divisor), a
  // negative one as "▲1,500円"; zero without `force` is empty. The sign is
  // taken from the stored value truncated toward zero, so a value between -1
  // and 0 keeps the plain form.
  std::string MoneyText(bool force, double value) const { return MoneyText(force, value, moneyDivisor_); }
  static std::string MoneyText(bool force, double value, double divisor);
  // 0 "【未着手】", 1 "【仕掛中】", 2 " 【完了】 ", anything else empty; terms
  // replaced.
  std::string StatusCaption(int status) const;

 private:
  double moneyDivisor_;
};

}  // namespace mirelo::report
