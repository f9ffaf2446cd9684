/*
 * Computes the sheet's table geometry and the cells of the row being built, without drawing.
 * SetPeriod lays the nine fixed columns from x 35 using kColumns' widths. It then divides the
 * width left up to kDayAreaEnd among the days and records each day column's left x in Days, plus a
 * closing entry holding the right end, and resets the cells. ClearCells and SetCell keep fourteen
 * cells, nine job columns then five data cells, which RowText joins into one row. FirstRow and
 * NextRow move the row cursor that the page drawing reads.
 */
#include "instrrep/sheetgeometry.h"

#include "core/civildate.h"
#include "core/commatext.h"
#include "core/datetimeformat.h"

namespace mirelo::instrrep {
namespace {

// A fixed job column: header caption (also the name SetCell matches), width, and alignment in
// TColLayout's 0/1/2 coding.
struct TSheetColumn {
  const char* caption;
  int width;
  int align;
};

constexpr TSheetColumn kColumns[kSheetColumns] = {
    {"No.", 35, 1},
    {"開始\r\n予定日", 40, 1},
    {"終了\r\n予定日", 40, 1},
    {"作業\r\n番号", 50, 0},
    {"受注番号,図面番号", 130, 0},
    {"取引先,製品名", 190, 0},
    {"数量", 70, 1},
    {"部品名,備考３", 190, 0},
    {"前工程,次工程", 130, 0},
};

// Names of the five data cells that follow the nine job columns, in cell order 9 to 13; DrawRow
// reads 9, 10 and 11 by position.
constexpr const char* kDataCells[] = {"LEFT_DATA", "RIGHT_DATA", "DN_FG_DATA", "ST_DT_DATA",
                                      "ED_DT_DATA"};

constexpr int kDayAreaEnd = 1552;

bool HasLineBreak(const std::string& text) { return text.find("\r\n") != std::string::npos; }

// Formats a day number through its civil year, month and day with a FormatDateTime pattern.
std::string FormatDay(const char* pattern, int32_t day) {
  DateTimeParts p;
  CivilOf(day, p.year, p.month, p.day);
  return FormatDateTime(pattern, p);
}

}  // namespace

// A line break wins over commas and splits at its first occurrence only: "開始\r\n予定日" gives two
// items; anything else is split as comma text.
std::vector<std::string> CaptionItems(const std::string& caption) {
  if (HasLineBreak(caption)) {
    const auto at = caption.find("\r\n");
    return {caption.substr(0, at), caption.substr(at + 2)};
  }
  return FromCommaText(caption);
}

// Starts with the one-day period 0..0, so the columns, days and cells exist before any period is
// set.
TSheetGeometry::TSheetGeometry() { SetPeriod(0, 0); }

// The widths add up to 875, so the job columns end at x 910. Each column's Left is one unit before
// the running x, so neighbours share an edge line. For 7 days, DayWidth is (1552 - 910) / 7 + 1 =
// 92 and each day advances 91: day 0 starts at 909 and the table ends at 1547. Days is keyed by
// day index, not by date.
void TSheetGeometry::SetPeriod(int32_t start, int32_t end) {
  PeriodStart = start;
  PeriodEnd = end;
  DayCount = end - start + 1;
  Columns.clear();
  Days.clear();
  int x = 35;
  for (int i = 0; i < kSheetColumns; ++i) {
    TColLayout& c = Columns[i];
    c.Caption = kColumns[i].caption;
    c.Align = kColumns[i].align;
    c.Left = x - 1;
    x += kColumns[i].width;
    c.Right = x;
  }
  // A period without days (end before start) keeps the sheet columns only.
  DayWidth = DayCount > 0 ? (kDayAreaEnd - x) / DayCount + 1 : 0;
  for (int d = 0; d < DayCount; ++d) {
    TColLayout& c = Columns[kSheetColumns + d];
    c.Caption = ToCommaText({FormatDay("m'/'d", start + d), FormatDay("aaa", start + d)});
    c.Align = 1;
    c.Left = x - 1;
    x += DayWidth - 1;
    c.Right = x;
    Days[d] = {start + d, c.Left};
  }
  // The closing entry sits at index DayCount, or 0 when there are no days; its X is the table's
  // right end, which DayX(DayCount) returns.
  Days[DayCount > 0 ? DayCount : 0] = {end + 1, x};
  HeaderTop = 130;
  TableLeft = 35;
  TableRight = x;
  ColumnCount = kSheetColumns + (DayCount > 0 ? DayCount : 0);
  ClearCells();
}

void TSheetGeometry::MarkHolidays(const std::function<std::optional<int>(int32_t day)>& midnightFrameLength,
                                  const std::function<bool(int32_t day)>& companyHoliday) {
  for (int d = 0; d < DayCount; ++d) {
    const int32_t day = PeriodStart + d;
    const std::optional<int> length = midnightFrameLength(day);
    // A frame at 00:00 of the day decides alone; only when there is none does the company calendar
    // decide.
    Columns[kSheetColumns + d].Holiday = length ? *length == 0 : companyHoliday(day);
  }
}

// An index outside 0 to DayCount, where DayCount is the closing entry, gives x 0.
int TSheetGeometry::DayX(int day) const {
  const auto it = Days.find(day);
  return it == Days.end() ? 0 : it->second.X;
}

bool TSheetGeometry::GetDay(int day, TDays& out) const {
  const auto it = Days.find(day);
  if (it == Days.end()) return false;
  out = it->second;
  return true;
}

bool TSheetGeometry::GetColumn(int index, TColLayout& out) const {
  const auto it = Columns.find(index);
  if (it == Columns.end()) return false;
  out = it->second;
  return true;
}

void TSheetGeometry::FirstRow() {
  RowLeft = 35;
  RowTop = 165;
  RowBottom = 196;
}

// Each row reuses the previous row's bottom line as its top: 165 to 196 becomes 195 to 227.
void TSheetGeometry::NextRow() {
  RowTop = RowBottom - 1;
  RowBottom += 31;
}

// Columns whose caption splits into two items, including the line-broken ones, start as a comma
// text of two spaces so each half has a placeholder; the rest start empty. Five empty data cells
// follow, making fourteen.
void TSheetGeometry::ClearCells() {
  cells_.clear();
  for (int i = 0; i < kSheetColumns; ++i)
    cells_.push_back(CaptionItems(kColumns[i].caption).size() > 1 ? ToCommaText({" ", " "}) : "");
  for (int i = 0; i < 5; ++i) cells_.emplace_back();
}

void TSheetGeometry::SetCell(const std::string& name, const std::string& value) {
  // An empty value is stored as a single space. Data cell names are checked first; a name matching
  // neither a data cell nor a caption changes nothing.
  const std::string v = value.empty() ? " " : value;
  for (int i = 0; i < 5; ++i) {
    if (name == kDataCells[i]) {
      cells_[kSheetColumns + i] = v;
      return;
    }
  }
  for (int i = 0; i < kSheetColumns; ++i) {
    const std::string caption = kColumns[i].caption;
    const auto items = FromCommaText(caption);
    // For an "a,b" caption, either half's name replaces only that half and keeps the other. For
    // example, "図面番号" turns the blank pair into " " and the drawing number. Line-broken captions
    // such as "開始\r\n予定日" match only as the whole caption.
    if (items.size() > 1 && !HasLineBreak(caption)) {
      for (size_t k = 0; k < 2; ++k) {
        if (name != items[k]) continue;
        auto cell = FromCommaText(cells_[i]);
        cell.resize(2);
        cell[k] = v;
        cells_[i] = ToCommaText(cell);
        return;
      }
    } else if (caption == name) {
      cells_[i] = v;
      return;
    }
  }
}

std::string TSheetGeometry::RowText() const { return ToCommaText(cells_); }

}  // namespace mirelo::instrrep
