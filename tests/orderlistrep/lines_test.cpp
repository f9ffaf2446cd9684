// The order list's layout as tables, and its rows over data files of their
// own through the real dbbridge.so: the entries BuildLines composes (kinds,
// page breaks, customer groups), the delay and plan marks over dates stored
// as "yyyymmdd" and as "yyyymmddhhnn", and the filters run as written.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

#include "core/commatext.h"
#include "core/database.h"
#include "core/query.h"
#include "datafile.h"
#include "listlayout.h"
#include "orderlines.h"
#include "recordingdevice.h"
#include "reportframe/reportpages.h"
#include "testsupport.h"

namespace mirelo {
namespace {

using namespace orderlistrep;

// ---- Layout

TEST(OrderListLayout, PageAndColumnsBeforeAndAfterBuildColumns) {
  // Before BuildColumns the layout holds its defaults: 1123 by 1587 with 58 rows.
  TListLayout layout;
  EXPECT_EQ(layout.SizeX, 1123);
  EXPECT_EQ(layout.SizeY, 1587);
  EXPECT_EQ(layout.RowsPerPage, 58);
  // BuildColumns changes the page to 1166 by 1647 and the rows to 57. Every caller here calls it
  // before reading the page size or paging.
  layout.BuildColumns();
  EXPECT_EQ(layout.SizeX, 1166);
  EXPECT_EQ(layout.SizeY, 1647);
  EXPECT_EQ(layout.FrameRight, 1126);
  EXPECT_EQ(layout.RowsPerPage, 57);
  // Column keys are not left-to-right positions: key 2 starts at 60, left of key 0 at 145.
  EXPECT_EQ(layout.OrderColumns.at(0).Left, 145);
  EXPECT_EQ(layout.OrderColumns.at(0).Right, 526);
  EXPECT_EQ(layout.OrderColumns.at(2).Left, 60);
  // The last line column ends at 1126, the same as FrameRight.
  EXPECT_EQ(layout.LineColumns.at(11).Left, 1095);
  EXPECT_EQ(layout.LineColumns.at(11).Right, 1126);
  // Neighbouring cells share their border.
  for (int j = 1; j < 12; ++j) EXPECT_EQ(layout.LineColumns.at(j).Left, layout.LineColumns.at(j - 1).Right - 1);
  // The first row spans 100 to 126. NextRow starts the next row at the old bottom less one (126 -
  // 1 = 125), so rows share a border as the columns do.
  layout.FirstRow();
  EXPECT_EQ(layout.RowTop, 100);
  EXPECT_EQ(layout.RowBottom, 126);
  layout.NextRow();
  EXPECT_EQ(layout.RowTop, 125);
  EXPECT_EQ(layout.RowBottom, 152);
}

// Kinds seen here: 1 for money, 2 for count, 3 for date, and 0 for raw text.
TEST(OrderListLayout, CellTexts) {
  struct Case {
    int kind;
    const char* text;
    const char* shown;
  };
  // Kind 1 groups digits and appends 円, but gives empty for "12.5" or "-5". Kind 2 gives empty for
  // zero. Kind 3 turns 8 or 12 digits into y/m/d without leading zeros, while slashed or 7-digit
  // text passes through unchanged.
  const Case cases[] = {
      {1, "1234567", "1,234,567円"}, {2, "3", "3個"},        {2, "0", ""},           {1, "12.5", ""},
      {1, "-5", ""},                 {1, " ", " "},         {3, "20060101", "2006/1/1"},
      // as the order screens store it
      {3, "200601010000", "2006/1/1"}, {3, "2006/01/01", "2006/01/01"}, {3, "2006010", "2006010"},
      {0, "20060101", "20060101"},
  };
  // Kind and text are streamed so a failing case names itself.
  for (const Case& c : cases) EXPECT_EQ(FormatCellText(c.kind, c.text), c.shown) << c.kind << " " << c.text;
}

// SetValue finds the slot by the column's caption name.
TEST(OrderListLayout, SetValueByName) {
  TListLayout layout;
  layout.BuildColumns();
  layout.ClearRow();
  // A cleared row has 22 value slots.
  ASSERT_EQ(layout.GetRowValues().size(), 22u);
  // An empty value is stored as a single blank, so slot 14 reads " ".
  layout.SetValue("完了期限", "");
  layout.SetValue("受注状態", "完了");
  layout.SetValue("受注数量", "7");   // the order's, not the line's "数量"
  EXPECT_EQ(layout.RowValues[14], " ");
  EXPECT_EQ(layout.RowValues[9], "完了");
  EXPECT_EQ(layout.RowValues[6], "7");
  const std::vector<std::string> before = layout.RowValues;
  // A bare "数量" matches no slot, the same as an unknown name, so the row stays as it was.
  layout.SetValue("数量", "9");
  layout.SetValue("存在しない", "9");
  EXPECT_EQ(layout.RowValues, before);
}

// ---- Rows over a data file

std::string Lines(const char* order, int count, const char* due) {
  // The recursive count inserts lines D001, D002 and so on up to count for one order, all with the
  // same due date and status 0. The trailing ";\n" lets the calls be joined onto the script.
  return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(count) +
         ") INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, PAY_DT, QTY_CT, STS_FG, IND_FG) SELECT '" + order +
         "', printf('D%03d', i), '部品', '" + due + "', 1, 0, 0 FROM n;\n";
}

// M1: M1-D01 without jobs; D02 with a job without end; D03 ending at 0:00
// on 11 January (deadline 10th); D04 at noon on its deadline day, stored
// with its time; D05 the same stored as a day; D06 the day after its
// deadline. L47/L46/L60: long orders. Customers: none, A社, A社東京, Ｂ工業.
const std::string kShop = std::string(R"(
INSERT INTO T_ORDER (ODR_ID, PR_NM, CST_NM, PAY_DT, BUD_CT, QTY_CT, STS_FG, CR_DT) VALUES
  ('M1', '製品', 'Ｂ工業', '200603310000', 1000, 1, 1, '2006/03/14 10:00:00'),
  ('M2', '製品２', NULL, '20060331', 0, 1, 0, '2006/03/15 09:00:00'),
  ('M3', '製品３', 'A社', '20060401', 0, 1, 0, '2006/03/15 18:30:00'),
  ('M4', '製品４', 'A社東京', '20060301', 0, 1, 2, '2006/03/16 08:00:00'),
  ('M5', '製品５', '', '20060228', 0, 1, 2, '2006/03/13 08:00:00');
INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, PAY_DT, QTY_CT, STS_FG, IND_FG) VALUES
  ('M1', 'D01', '部品', '20060110', 1, 0, 0), ('M1', 'D02', '部品', '20060110', 1, 0, 0),
  ('M1', 'D03', '部品', '20060110', 1, 0, 1), ('M1', 'D04', '部品', '200603100000', 1, 1, 1),
  ('M1', 'D05', '部品', '20060310', 1, 1, 1), ('M1', 'D06', '部品', '20060310', 1, 1, 1),
  ('M2', 'D01', '部品', '20060331', 1, 0, 0), ('M3', 'D01', '部品', '20060401', 1, 0, 0),
  ('M4', 'D01', '部品', '20060301', 1, 2, 1), ('M5', 'D01', '部品', '20060228', 1, 2, 1);
INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID, RES_ID,
                       ST_TM, ED_TM, DN_FG, STS_FG, RLT_FG) VALUES
  ('M1', 'D02', 1, 10, 0, 'J21', 'J21', 1, 60, NULL, 'M1', '200601090800', '200601090900', 0, 0, 0),
  ('M1', 'D02', 1, 20, 0, 'J22', 'J22', 1, 60, NULL, 'M1', NULL, NULL, 0, 0, 0),
  ('M1', 'D03', 1, 10, 0, 'J31', 'J31', 1, 60, NULL, 'M1', '200601102300', '200601110000', 0, 0, 0),
  ('M1', 'D04', 1, 10, 0, 'J41', 'J41', 1, 60, NULL, 'M1', '200603101100', '200603101200', 0, 0, 0),
  ('M1', 'D05', 1, 10, 0, 'J51', 'J51', 1, 60, NULL, 'M1', '200603101100', '200603101200', 0, 0, 0),
  ('M1', 'D06', 1, 10, 0, 'J61', 'J61', 1, 60, NULL, 'M1', '200603110700', '200603110800', 0, 0, 0);
INSERT INTO T_ORDER (ODR_ID, PR_NM, CST_NM, PAY_DT, BUD_CT, QTY_CT, STS_FG, CR_DT) VALUES
  ('L46', '長い', 'Ｃ', '20060501', 0, 1, 0, '2006/01/01 00:00:00'),
  ('L47', '長い', 'Ｃ', '20060501', 0, 1, 0, '2006/01/01 00:00:00'),
  ('L60', '長い', 'Ｃ', '20060501', 0, 1, 0, '2006/01/01 00:00:00'),
  ('LZ', '後', 'Ｃ', '20060501', 0, 1, 0, '2006/01/01 00:00:00');
)") + Lines("L46", 46, "20060501") + Lines("L47", 47, "20060501") + Lines("L60", 60, "20060501") +
                          Lines("LZ", 1, "20060501");

// The data file is made once for the suite from kShop. Each test opens its own connection and
// builds the columns.
class OrderListRows : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    // MakeDataFile returns an empty path on failure and puts the reason in error.
    file_ = test::MakeDataFile("orderlistrep_lines", {kShop}, &error);
    ASSERT_FALSE(file_.empty()) << error;
  }
  void SetUp() override {
    // Each test checks the shared file again, so it stops early if the suite's file was not made.
    ASSERT_FALSE(file_.empty());
    ASSERT_EQ(db.OpenDatabase(file_), "");
    layout.BuildColumns();
  }
  // Force-closing the database after every test lets the next test open the same file afresh.
  void TearDown() override { db.ForceCloseDatabase(); }

  // BuildLines reports failure through its return value and error. EXPECT lets the test go on with
  // whatever was built.
  TOrderLines Build(const TOrderListFilter& filter) {
    TOrderLines lines;
    std::string error;
    EXPECT_TRUE(BuildLines(db, layout, filter, lines, error)) << error;
    return lines;
  }
  // The order ids form a range that includes both ends, so "M1" to "M2" lists both orders.
  TOrderLines Orders(const char* from, const char* to, bool byCustomer = false) {
    TOrderListFilter f;
    f.FltST_ODR_ID = from;
    f.FltED_ODR_ID = to;
    f.FltBreakCST_NM = byCustomer;
    return Build(f);
  }
  // The pages of a group, each a list of entries split into their items.
  static std::vector<std::vector<std::vector<std::string>>> Pages(const TOrderLines& lines, const std::string& key) {
    std::vector<std::vector<std::vector<std::string>>> pages;
    for (const std::string& page : FromCommaText(lines.GroupPages.at(key).second)) {
      pages.emplace_back();
      for (const std::string& entry : FromCommaText(page)) pages.back().push_back(FromCommaText(entry));
    }
    return pages;
  }
  // Kinds gives one letter per entry, and "?" marks an unknown kind so it stands out in the
  // compared string.
  static std::string Kinds(const std::vector<std::vector<std::string>>& page) {
    std::string kinds;
    for (const auto& e : page) {
      const std::string& k = e.at(0);
      kinds += k == kOrderTitleMark     ? "T"
               : k == kOrderCaptionMark ? "C"
               : k == kOrderValuesMark  ? "V"
               : k == kLineCaptionMark  ? "c"
               : k == kLineMark         ? "L"
               : k == kOrderEndMark     ? "E"
                                        : "?";
    }
    return kinds;
  }
  // Row value i of an entry (after its kind).
  static const std::string& Value(const std::vector<std::string>& entry, int i) { return entry.at(1 + i); }

  // The path is static, so the file is made once and shared by every test of the suite.
  static std::string file_;
  TDatabase db;
  TListLayout layout;
};
std::string OrderListRows::file_;

TEST_F(OrderListRows, TheEntriesOfEachOrderInOrder) {
  const TOrderLines lines = Orders("M1", "M2");
  ASSERT_EQ(lines.GroupKeys, std::vector<std::string>{kNoneMarker});
  // The pair's first item counts the group's orders: M1 and M2 give 2, though they fill only one
  // page.
  EXPECT_EQ(lines.GroupPages.at(kNoneMarker).first, 2);
  const auto pages = Pages(lines, kNoneMarker);
  ASSERT_EQ(pages.size(), 1u);
  // Each order gives a title, an order caption, its values, a line caption and its lines. An end
  // entry follows M1, but the last order of the list, M2, has none.
  EXPECT_EQ(Kinds(pages[0]), "TCVcLLLLLLETCVcL");
  // The order end carries the next order's row; line numbers restart.
  EXPECT_EQ(Value(pages[0][10], 0), "M2");
  // Item 11 is the line number: the sixth line of M1 reads 6, and the first line of M2 reads 1.
  EXPECT_EQ(Value(pages[0][9], 11), "6");
  EXPECT_EQ(Value(pages[0][15], 11), "1");
  // Entry 4 is M1's first line. Item 9 holds its status text and item 21 its mark.
  EXPECT_EQ(Value(pages[0][4], 9), "仕掛中");
  EXPECT_EQ(Value(pages[0][4], 21), "未");
}

TEST_F(OrderListRows, ANewOrderGoesToANewPageAt51Entries) {
  // L46: 4 + 46 entries, then its end: 51 on the page.
  auto pages = Pages(Orders("L46", "L47"), kNoneMarker);
  ASSERT_GE(pages.size(), 2u);
  // The first page holds all 51 of L46's entries, and L47 opens page two with its own heading.
  EXPECT_EQ(pages[0].size(), 51u);
  EXPECT_EQ(Value(pages[1][0], 0), "L47");
  EXPECT_EQ(Kinds(pages[1]).substr(0, 4), "TCVc");
}

TEST_F(OrderListRows, AnOrderLongerThanAPageGoesOnUnderItsHeading) {
  const TOrderLines lines = Orders("L60", "LZ");
  const auto pages = Pages(lines, kNoneMarker);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].size(), 57u);
  EXPECT_EQ(Kinds(pages[1]), "TCVc" + std::string(7, 'L') + "ETCVcL");
  EXPECT_EQ(Value(pages[1][0], 0), "L60");
  EXPECT_EQ(Value(pages[1][4], 11), "54");
  EXPECT_EQ(Value(pages[1][10], 11), "60");
  // The count is still 2, for L60 and LZ, not one per page.
  EXPECT_EQ(lines.GroupPages.at(kNoneMarker).first, 2);
}

// Orders with NULL or empty customers share the none group, which comes first. After it, 'A社東京' is
// a group of its own, apart from 'A社'.
TEST_F(OrderListRows, ByCustomerOrdersWithoutCustomerComeFirst) {
  const TOrderLines lines = Orders("M1", "M5", true);
  const std::vector<std::string> keys = {kNoneMarker, "A社", "A社東京", "Ｂ工業"};
  ASSERT_EQ(lines.GroupKeys, keys);
  EXPECT_EQ(lines.GroupPages.at(kNoneMarker).first, 2);  // M2 (NULL) and M5 ('')
  EXPECT_EQ(lines.GroupPages.at("A社").first, 1);
  EXPECT_EQ(lines.GroupPages.at("Ｂ工業").first, 1);
  const auto none = Pages(lines, kNoneMarker);
  // M2 and M5 each give one line and an end entry within the none group.
  EXPECT_EQ(Kinds(none[0]), "TCVcLETCVcLE");
  EXPECT_EQ(Kinds(Pages(lines, "A社")[0]), "TCVcLE");
}

// Entries 4 to 9 are M1's lines D01 to D06. Item 12 is the delay mark and item 15 the latest end
// day of the line's jobs.
TEST_F(OrderListRows, DelayAndPlanMarks) {
  const TOrderLines lines = Orders("M1", "M1");
  const auto page = Pages(lines, kNoneMarker).at(0);
  struct Case {
    size_t entry;
    const char* why;
    const char* mark;
    const char* day;
  };
  // A job ending at '200601110000' counts as the 10th, so D03 is not late. D06 ends on the 11th,
  // one day after its deadline, and is marked. A line with no job or with an unfinished job gets
  // the other mark and a blank day.
  const Case cases[] = {
      {4, "no jobs", "※", " "},
      {5, "a job without end", "※", " "},
      {6, "ends at 0:00 on the 11th, deadline the 10th", " ", "20060110"},
      {7, "noon on the deadline day, stored with its time", " ", "20060310"},
      {8, "noon on the deadline day", " ", "20060310"},
      {9, "the day after", "●", "20060311"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Value(page.at(c.entry), 12), c.mark) << c.why;
    EXPECT_EQ(Value(page.at(c.entry), 15), c.day) << c.why;
  }
  // The order's latest is the latest of its lines' days: D06's 20060311.
  EXPECT_EQ(lines.OrderLatest.at("M1"), "20060311");
  // Kind 3 shows D03's stored day as 2006/1/10.
  EXPECT_EQ(FormatCellText(3, Value(page.at(6), 15)), "2006/1/10");
}

TEST_F(OrderListRows, FiltersAsWritten) {
  // Only M orders are kept, since the L orders share the file. OrderLatest is a map, so the orders
  // come out sorted by id.
  auto orders = [&](const TOrderListFilter& f) {
    std::vector<std::string> found;
    const TOrderLines lines = Build(f);
    for (const auto& [order, latest] : lines.OrderLatest)
      if (order[0] == 'M') found.push_back(order);
    return found;
  };
  using V = std::vector<std::string>;
  TOrderListFilter f;
  // An empty filter adds only the sort. The customer break puts CST_NM ahead of the order id.
  EXPECT_EQ(MakeFilterSql(f), " ORDER BY M.ODR_ID, D.DRW_ID");
  f.FltBreakCST_NM = true;
  EXPECT_EQ(MakeFilterSql(f), " ORDER BY M.CST_NM, M.ODR_ID, D.DRW_ID");

  TOrderListFilter customer;
  customer.FltCST_NM = "A社";
  // The customer filter matches any name containing the text, so "A社" also finds M4's 'A社東京'.
  EXPECT_EQ(MakeFilterSql(customer), " WHERE M.CST_NM LIKE '%A社%' ORDER BY M.ODR_ID, D.DRW_ID");
  EXPECT_EQ(orders(customer), (V{"M3", "M4"}));

  // M1 due "200603310000", M2 "20060331", M4 "20060301": all in March.
  TOrderListFilter due;
  due.FltPAY_ST_DT = "2006/03/01";
  due.FltPAY_ED_DT = "2006/03/31";
  // M5, due '20060228', falls outside. M1 still matches with its 12-digit day.
  EXPECT_EQ(orders(due), (V{"M1", "M2", "M4"}));
  due.FltPAY_ST_DT = "";
  due.FltPAY_ED_DT = "2006/03/01";
  // With only an end day, the end is inclusive: M4 on the 1st and the earlier M5.
  EXPECT_EQ(orders(due), (V{"M4", "M5"}));

  TOrderListFilter entered;
  entered.FltCR_ST_DT = "2006/03/15";
  // The start day is compared from 00:00:00. This keeps M2, M3 and M4 and drops M1 and M5, which
  // were entered before the day.
  EXPECT_EQ(MakeFilterSql(entered),
            " WHERE M.CR_DT >= CDate('2006/03/15 00:00:00') ORDER BY M.ODR_ID, D.DRW_ID");
  EXPECT_EQ(orders(entered), (V{"M2", "M3", "M4"}));
  entered.FltCR_ED_DT = "2006/03/15";
  // An end day on the same date still keeps M3, entered at 18:30, so the end covers the whole day.
  // M4, entered on the 16th, is dropped.
  EXPECT_EQ(orders(entered), (V{"M2", "M3"}));

  TOrderListFilter word;
  word.FltPR_NM = "製品";
  word.FltST_ODR_ID = "M2";
  word.FltED_ODR_ID = "M3";
  // The product word and the id range both apply: M2 and M3 each hold the word.
  EXPECT_EQ(orders(word), (V{"M2", "M3"}));
}

// ---- Rows drawn: the same pixels as a rectangle and a text per cell

using report::TPageCanvas;
using report::TPageRect;

// The rows as they were drawn cell by cell: each cell's rectangle, then its
// text.
void CellByCell(const TListLayout& layout, TPageCanvas& canvas, const std::map<int, TColLayout>& columns, int from,
                int points, const std::vector<std::string>* values, int offset, const std::string& latest) {
  // The reference draws columns in key order, skipping keys below from. It draws each cell's
  // rectangle before its text.
  canvas.SetFontSize(points);
  canvas.SetPenColor(clBlack);
  canvas.SetPenWidth(1);
  for (const auto& [i, column] : columns) {
    if (i < from) continue;
    const TPageRect rect{column.Left, layout.RowTop, column.Right, layout.RowBottom};
    canvas.Rectangle(rect);
    if (!values) {
      // A caption that holds "\r\n" is drawn as two lines at 7 points, then the row's size is
      // restored.
      const size_t cut = column.Caption.find("\r\n");
      if (cut == std::string::npos) {
        layout.DrawTextMiddleCenter(canvas, rect, clBlack, column.Caption);
      } else {
        // The two lines of "工順作成" at 7 points, where both fit the row.
        canvas.SetFontSize(7);
        layout.DrawCaptionTopCenter(canvas, rect, clBlack, column.Caption.substr(0, cut));
        layout.DrawCaptionBottomCenter(canvas, rect, clBlack, column.Caption.substr(cut + 2));
        canvas.SetFontSize(points);
      }
      continue;
    }
    // Line values start at offset 10, so line column i reads value 10 + i. A value missing from
    // the row is drawn as empty text.
    const size_t at = static_cast<size_t>(offset + i);
    const std::string value = at < values->size() ? (*values)[at] : std::string();
    std::string text = FormatCellText(column.Kind, value);
    // The plan mark is added only when this day equals the order's latest, and never for an empty
    // latest or "00000000".
    if (column.Name == "完了予定日" && !latest.empty() && value == latest && latest != "00000000") text += "＊";
    if (column.Align == 1)
      layout.DrawTextMiddleCenter(canvas, rect, clBlack, text);
    else if (column.Align == 2)
      layout.DrawTextMiddleRight(canvas, rect, clBlack, text);
    else
      layout.DrawTextMiddleLeft(canvas, rect, clBlack, text);
  }
}

// A page of the entries' table rows, drawn by the layout or cell by cell.
report::TReportPage RowsPage(TListLayout& layout, const TOrderLines& lines,
                             const std::vector<std::vector<std::string>>& entries, bool cellByCell) {
  // The background is filled at the layout's page size, then the brush is set to white for the
  // cells.
  report::TPageRecorder recorder(QSize(layout.PageWidth(), layout.PageHeight()));
  TPageCanvas& canvas = recorder.Canvas();
  canvas.SetFont("ＭＳ 明朝", -12);
  canvas.SetBrushColor(clWindow);
  canvas.FillRect({0, 0, layout.PageWidth(), layout.PageHeight()});
  canvas.SetBrushColor(clWhite);
  layout.FirstRow();
  for (const auto& entry : entries) {
    std::vector<std::string> values(entry.begin() + 1, entry.end());
    const std::string& kind = entry.at(0);
    // The latest is looked up by the entry's first value, the order id, and is empty when that id
    // is not in the map.
    const std::string latest = lines.OrderLatest.count(values.at(0)) ? lines.OrderLatest.at(values.at(0)) : "";
    if (kind == kOrderCaptionMark) {
      if (cellByCell)
        CellByCell(layout, canvas, layout.OrderColumns, 2, 10, nullptr, 0, "");
      else
        layout.DrawOrderCaptionRow(canvas);
    } else if (kind == kLineCaptionMark) {
      if (cellByCell)
        CellByCell(layout, canvas, layout.LineColumns, 1, 9, nullptr, 0, "");
      else
        layout.DrawLineCaptionRow(canvas);
    } else if (kind == kOrderValuesMark) {
      if (cellByCell)
        CellByCell(layout, canvas, layout.OrderColumns, 2, 10, &values, 0, "");
      else
        layout.DrawOrderValuesRow(canvas, values);
    } else if (kind == kLineMark) {
      if (cellByCell)
        CellByCell(layout, canvas, layout.LineColumns, 1, 9, &values, 10, latest);
      else
        layout.DrawLineRow(canvas, values, latest);
    }
    // NextRow runs after every entry, including titles and ends that draw nothing here, so both
    // ways keep the same row positions.
    layout.NextRow();
  }
  return recorder.Finish("rows");
}

// The recorded page is played scaled into an image of the given size, on white.
QImage Played(const report::TReportPage& page, QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  report::PlayPage(painter, page, QRectF(QPointF(0, 0), QSizeF(size)));
  return image;
}

TEST_F(OrderListRows, TableRowsShowTheSamePixelsAsCellByCell) {
  // An empty filter lists every order, giving at least two pages in the none group.
  const TOrderLines lines = Build({});
  const auto pages = Pages(lines, kNoneMarker);
  ASSERT_GE(pages.size(), 2u);
  const std::string folder = test::TestBinDir() + "t/orderlistrep/";
  // Actual size, the preview's fit width, twice the size.
  const QSize sizes[] = {{1166, 1647}, {738, 1042}, {2332, 3294}};
  // The first two pages are drawn both ways and compared pixel by pixel at each size. On any
  // difference both images are saved into the test folder.
  for (size_t p = 0; p < 2; ++p) {
    const report::TReportPage drawn = RowsPage(layout, lines, pages[p], false);
    const report::TReportPage reference = RowsPage(layout, lines, pages[p], true);
    for (const QSize& size : sizes) {
      const QImage a = Played(drawn, size), b = Played(reference, size);
      int differ = 0;
      for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) differ += a.pixel(x, y) != b.pixel(x, y);
      EXPECT_EQ(differ, 0) << "page " << p + 1 << " at " << size.width() << " x " << size.height();
      if (differ > 0) {
        a.save(QString::fromStdString(folder + "rows-drawn.png"));
        b.save(QString::fromStdString(folder + "rows-cellbycell.png"));
      }
    }
  }
  // The pages hold what the rows draw: numbers, dates, marks and blanks.
  EXPECT_NE(pages[0].size(), 0u);
}

// The two lines of the last line column's caption, "工順" over "作成", lie
// apart inside the row's borders and the column's.
TEST(OrderListLayout, TheTwoLineCaptionFitsItsCell) {
  TListLayout layout;
  layout.BuildColumns();
  report::TPageRecorder recorder(QSize(layout.PageWidth(), layout.PageHeight()));
  recorder.Canvas().SetFont("ＭＳ 明朝", -12);
  layout.FirstRow();
  layout.DrawLineCaptionRow(recorder.Canvas());
  const report::TReportPage page = recorder.Finish("caption");
  // The device records each drawn text with its ink rectangle, alignment and font units.
  test::TRecordingDevice device(page.size);
  {
    QPainter painter(&device);
    report::PlayPage(painter, page, QRectF(QPointF(0, 0), QSizeF(page.size)));
  }
  // Line column 11 carries the two-line caption.
  const TColLayout& column = layout.LineColumns.at(11);
  const test::TRecordedText* upper = device.FindText("工順");
  const test::TRecordedText* lower = device.FindText("作成");
  ASSERT_NE(upper, nullptr);
  ASSERT_NE(lower, nullptr);
  for (const test::TRecordedText* line : {upper, lower}) {
    SCOPED_TRACE(line->text);
    // Each line's ink must lie more than one unit inside the row's and the column's borders.
    EXPECT_GT(line->ink.top(), layout.RowTop + 1);
    EXPECT_LT(line->ink.bottom(), layout.RowBottom - 1);
    EXPECT_GT(line->ink.left(), column.Left + 1);
    EXPECT_LT(line->ink.right(), column.Right - 1);
    EXPECT_EQ(line->horizontal, test::THorizontal::Center);
  }
  EXPECT_LE(upper->ink.bottom(), lower->ink.top()) << "one above the other";
  // The one-line captions keep the row's size.
  ASSERT_NE(device.FindText("部品名"), nullptr);
  // A one-line caption keeps the line rows' 9 points.
  EXPECT_EQ(device.FindText("部品名")->fontUnits, report::PointsToUnits(9));
}

TEST(OrderListQuery, AFailingQueryGivesItsError) {
  std::string error;
  // With no script the file holds only its tables, with no rows.
  const std::string file = test::MakeDataFile("orderlistrep_nojobs", {}, &error);
  ASSERT_FALSE(file.empty()) << error;
  TDatabase db;
  ASSERT_EQ(db.OpenDatabase(file), "");
  // A data file the check at opening would refuse: the table goes after it.
  ASSERT_TRUE(TQuery(&db).ExecuteSQL("DROP TABLE T_MNFINFO"));
  TListLayout layout;
  layout.BuildColumns();
  TOrderLines lines;
  lines.GroupKeys = {"old"};
  // BuildLines returns false, and its error names the missing table.
  EXPECT_FALSE(BuildLines(db, layout, {}, lines, error));
  EXPECT_NE(error.find("T_MNFINFO"), std::string::npos) << error;
  db.ForceCloseDatabase();
}

}  // namespace
}  // namespace mirelo
