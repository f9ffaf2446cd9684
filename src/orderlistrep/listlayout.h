// The order list's page layout: two tables of named columns (the order's and
// its lines'), the row values a row is composed in, the cell texts and the
// five kinds of table row. A page entry is a comma text: its kind marker,
// then the 22 row values (order columns 0-9, line columns 0-11).
#pragma once
#include <map>
#include <string>
#include <vector>

#include "reportframe/listlayout.h"

namespace mirelo::orderlistrep {

inline constexpr const char* kOrderTitleMark = "{C91FF579-FAA7-47CE-B9BD-8E372E3D02D4}";
inline constexpr const char* kOrderCaptionMark = "{A9951937-7889-4ED3-9C1C-F4A929256D6D}";
inline constexpr const char* kOrderValuesMark = "{D559045A-3924-40FE-98AD-242CF6C44EBD}";
inline constexpr const char* kLineCaptionMark = "{4B1CA3F3-354E-4D9E-A45E-A809DD62013B}";
inline constexpr const char* kLineMark = "{601995E7-5F51-41EF-95A5-1801106ABCF2}";
inline constexpr const char* kOrderEndMark = "{4B77507C-DB06-492D-B10F-BC8CCCF09587}";

struct TColLayout {
  std::string Name;
  std::string Caption;  // a line break makes it two lines
  int Left = 0;
  int Right = 0;
  int Align = 0;  // 0 left, 1 centre, 2 right
  int Kind = 0;   // FormatCellText
};

// The cell text of a value: kind 1 money ("円"), 2 pieces ("個"), both
// blank for 0 or less or no whole number; 3 a date "yyyymmdd" (or a stored
// "yyyymmddhhnn", by its day) as "y/m/d"; others as they are.
std::string FormatCellText(int kind, const std::string& text);

class TListLayout : public report::TListLayoutBase {
 public:
  TListLayout();

  int FrameLeft = 60, FrameTop = 40, FrameRight = 1083, FrameBottom = 1547;
  // The entries one page takes.
  int RowsPerPage = 58;
  std::map<int, TColLayout> OrderColumns;  // 0-9
  std::map<int, TColLayout> LineColumns;   // 0-11
  std::vector<std::string> RowValues;

  // Both tables and the page they need (the form shows: 1166 x 1647).
  void BuildColumns();
  void ClearRow();
  // An empty value is stored as one blank; an unknown name changes nothing.
  void SetValue(const std::string& name, const std::string& value);
  // The row value a column name stands for, -1 for none; SetValue by it.
  int ValueIndex(const std::string& name) const;
  void SetValueAt(int index, const std::string& value);
  const std::vector<std::string>& GetRowValues() const { return RowValues; }

  report::TPageRect TitleRect() const { return {FrameLeft, FrameTop, FrameRight, 100}; }
  report::TPageRect RowRect() const { return {FrameLeft, RowTop, FrameRight, RowBottom}; }

  void DrawOrderCaptionRow(report::TPageCanvas& canvas) const;
  void DrawLineCaptionRow(report::TPageCanvas& canvas) const;
  // text: running number, order number, product name (a comma text).
  void DrawOrderTitleRow(report::TPageCanvas& canvas, const std::string& text) const;
  // values: the 22 row values.
  void DrawOrderValuesRow(report::TPageCanvas& canvas, const std::vector<std::string>& values) const;
  // latest: the order's latest planned completion day, marked "＊".
  void DrawLineRow(report::TPageCanvas& canvas, const std::vector<std::string>& values,
                   const std::string& latest) const;

 private:
  // The borders of the row's cells from `from` on.
  void DrawRowBorders(report::TPageCanvas& canvas, const std::map<int, TColLayout>& columns, int from) const;
  void DrawCaptions(report::TPageCanvas& canvas, const std::map<int, TColLayout>& columns, int from,
                    int points) const;
  void DrawValues(report::TPageCanvas& canvas, const std::map<int, TColLayout>& columns, int from, int offset,
                  const std::vector<std::string>& values, int points, const std::string& latest) const;
};

}  // namespace mirelo::orderlistrep
