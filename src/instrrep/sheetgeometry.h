// The work instruction sheet's table without drawing: nine job columns, then
// one column per day of the period squeezed into the page's day area, the
// row cursor and the fourteen cells of the row being built. Kept free of Qt
// so that the column arithmetic is checked on its own and the page builder
// only draws what this gives.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <map>
#include <string>
#include <vector>

namespace mirelo::instrrep {

struct TColLayout {
  std::string Caption;  // one caption, or two as a comma text
  int Left = 0;
  int Right = 0;
  int Align = 0;         // 0 left, 1 centre, 2 right
  bool Holiday = false;  // day columns only
};

struct TDays {
  int32_t Date = 0;  // day number
  int X = 0;         // left x of the day column; the closing entry's is the right end
};

struct TSheetRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

inline constexpr int kSheetColumns = 9;
inline constexpr int kRowsPerPage = 30;

class TSheetGeometry {
 public:
  TSheetGeometry();

  // Rebuilds columns, days and table width for the period (day numbers,
  // both ends included) and clears the cells.
  void SetPeriod(int32_t start, int32_t end);

  int32_t PeriodStart = 0, PeriodEnd = 0;
  int DayCount = 0;
  int DayWidth = 0;
  int ColumnCount = kSheetColumns;
  int TableLeft = 35;
  int HeaderTop = 130;
  int TableRight = 0;
  std::map<int, TColLayout> Columns;
  std::map<int, TDays> Days;

  // Holidays of the day columns for one resource. A frame starting at 00:00
  // of the day decides alone (length 0: a day off, else a working day, even
  // on a company holiday); without one the company calendar does.
  void MarkHolidays(const std::function<std::optional<int>(int32_t day)>& midnightFrameLength,
                    const std::function<bool(int32_t day)>& companyHoliday);

  int DayX(int day) const;
  bool GetDay(int day, TDays& out) const;
  bool GetColumn(int index, TColLayout& out) const;
  TSheetRect HeaderRect() const { return {TableLeft, 50, TableRight, 130}; }

  int RowLeft = 0, RowTop = 0, RowBottom = 0;
  void FirstRow();
  void NextRow();

  void ClearCells();
  // Stores a value under a column caption (or one of a column's two
  // captions) or under a data cell name; an unknown name changes nothing.
  void SetCell(const std::string& name, const std::string& value);
  const std::vector<std::string>& GetCells() const { return cells_; }
  // The stored form of a row: the comma text of its fourteen cells.
  std::string RowText() const;

 private:
  std::vector<std::string> cells_;
};

// A caption as the header splits it: two items for "a,b" and for a caption
// drawn on two lines ("開始\r\n予定日"), else one.
std::vector<std::string> CaptionItems(const std::string& caption);

}  // namespace mirelo::instrrep
