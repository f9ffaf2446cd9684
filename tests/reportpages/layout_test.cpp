// The amount tables' layout: where its rows and cells lie, what its header
// cells draw where (read back from the page through the recording device),
// and its money and status texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <tuple>
#include <vector>

#include "amountsample.h"
#include "core/textformat.h"
#include "core/valstorecall.h"
#include "pluginhost.h"
#include "qtprint.h"
#include "recordingdevice.h"
#include "reportframe/amountlayout.h"
#include "reportframe/reportpages.h"

using namespace mirelo;
using namespace mirelo::report;
using mirelo::test::TRecordedText;
using mirelo::test::TRecordingDevice;
using mirelo::test::THorizontal;
using mirelo::test::TVertical;

namespace {

// Writes the rectangle as its four edges, in the order Left, Top, Right, Bottom.
void PrintTo(const TPageRect& r, std::ostream* os) {
  *os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

// The page replayed at actual size on a recording device.
std::unique_ptr<TRecordingDevice> Model(const TReportPage& page) {
  // The painter goes out of scope before the return, which ends painting. The device has therefore
  // recorded everything by the time callers read it.
  auto device = std::make_unique<TRecordingDevice>(page.size);
  QPainter painter(device.get());
  PlayPage(painter, page, QRectF(QPointF(0, 0), QSizeF(page.size)));
  return device;
}

// Where a text lies in its cell: its box and how it sits in it.
struct TPlaced {
  std::string text;
  THorizontal h;
  TVertical v;
};

void ExpectPlaced(const TRecordingDevice& model, const TPageRect& cell, const std::vector<TPlaced>& expected,
                  const std::string& what) {
  // Every expected text must sit in the cell shrunk by 3 units on each side, whatever its
  // alignment.
  const QRectF box(cell.Left + 3, cell.Top + 3, cell.Width() - 6, cell.Height() - 6);
  // The texts are matched by position, so `expected` must list them in the order TextsIn returns
  // them.
  const std::vector<TRecordedText> texts = model.TextsIn(QRectF(cell.ToQRect()));
  ASSERT_EQ(texts.size(), expected.size()) << what;
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(texts[i].text, expected[i].text) << what << " #" << i;
    EXPECT_EQ(texts[i].box, box) << what << " #" << i << ": inside the cell by 3 units";
    EXPECT_STREQ(Name(texts[i].horizontal), Name(expected[i].h)) << what << " " << texts[i].text;
    EXPECT_STREQ(Name(texts[i].vertical), Name(expected[i].v)) << what << " " << texts[i].text;
    EXPECT_EQ(texts[i].color, QColor(Qt::black)) << what;
  }
}

// The hairlines (lines of width 0) that keep the 1-unit borders black when
// the page is shrunk: where they run.
std::vector<QRectF> Hairlines(const TRecordingDevice& model) {
  // Only line shapes drawn with pen width 0 are kept. They are sorted by x, then y, then width,
  // then height, so the comparison does not depend on the order they were drawn in.
  std::vector<QRectF> lines;
  for (const test::TRecordedShape& s : model.ShapesOf(test::TRecordedShape::Line))
    if (s.penWidth == 0) lines.push_back(s.bounds);
  auto key = [](const QRectF& r) { return std::tuple(r.x(), r.y(), r.width(), r.height()); };
  std::sort(lines.begin(), lines.end(), [&](const QRectF& a, const QRectF& b) { return key(a) < key(b); });
  return lines;
}

}  // namespace

TEST(AmountLayout, RowsAndCellsShareTheirBorders) {
  TAmountLayout layout;
  EXPECT_EQ(layout.PageWidth(), 1123);
  EXPECT_EQ(layout.PageHeight(), 1587);
  EXPECT_EQ(layout.RowsPerPage, 39);
  EXPECT_EQ((TPageRect{60, 40, 1083, 98}), layout.TitleRect());
  EXPECT_EQ((TPageRect{60, 98, 1083, 130}), layout.SubTitleRect());

  struct Row {
    int index;
    int top, bottom;
  };
  // Row 0 spans 130..165, and each following row starts one unit above the previous bottom (164,
  // 199, …). Neighbouring rows therefore share one border unit, which matches the canvas rule that
  // bottoms are left out.
  layout.FirstRow();
  int at = 0;
  for (const Row& row : {Row{0, 130, 165}, Row{1, 164, 200}, Row{2, 199, 235}, Row{39, 1494, 1530}}) {
    // `at` counts the NextRow steps taken so far, so the loop can jump from row 2 to row 39
    // without starting over.
    for (; at < row.index; ++at) layout.NextRow();
    EXPECT_EQ(layout.RowLeft, 60) << "row " << row.index + 1;
    EXPECT_EQ(layout.RowTop, row.top) << "row " << row.index + 1;
    EXPECT_EQ(layout.RowBottom, row.bottom) << "row " << row.index + 1;
    EXPECT_EQ((TPageRect{60, row.top, 1083, row.bottom}), layout.RowRect());
  }
  EXPECT_LT(layout.RowBottom, layout.FrameBottom) << "row 40 inside the frame";

  layout.FirstRow();
  // The first cell spans 60..363, and the others are 180 units apart. Each starts one unit before
  // the previous Right, so neighbouring cells share their border column.
  const TPageRect cells[] = {{60, 130, 363, 165}, {362, 130, 543, 165}, {542, 130, 723, 165},
                             {722, 130, 903, 165}, {902, 130, 1083, 165}};
  TPageRect cell = layout.FirstCellRect();
  for (int c = 0; c < 5; ++c) {
    EXPECT_EQ(cell, cells[c]) << "cell " << c + 1;
    EXPECT_EQ(layout.CellIndex, c);
    cell = layout.NextCellRect(cell);
  }
  // The column walk steps once past the table (the header loop does): that
  // cell has no width instead of reading past the width table.
  EXPECT_EQ(layout.CellIndex, 5);
  // The extra cell starts one unit before the last Right and ends at the same Right, 1083.
  EXPECT_EQ((TPageRect{1082, 130, 1083, 165}), cell);
}

// The cases cover each item count: 1 item is centred in the middle; 2 go top and bottom; 3 add one
// in the middle; 4 go to the four corners; 5 draw only the first two; an empty string draws no
// text. In every case the cell still gets one outline and four hairlines.
TEST(AmountLayout, HeaderCellsPlaceTheirItemsByCount) {
  TAmountLayout layout;
  struct Case {
    const char* comma;
    std::vector<TPlaced> placed;
  };
  const Case cases[] = {
      {"リソース", {{"リソース", THorizontal::Center, TVertical::Middle}}},
      {"予算,実績", {{"予算", THorizontal::Center, TVertical::Top}, {"実績", THorizontal::Center, TVertical::Bottom}}},
      {"予算,実績,（入力値）",
       {{"予算", THorizontal::Center, TVertical::Top},
        {"実績", THorizontal::Center, TVertical::Bottom},
        {"（入力値）", THorizontal::Center, TVertical::Middle}}},
      {"受注番号,製品名,状態,済",
       {{"受注番号", THorizontal::Left, TVertical::Top},
        {"製品名", THorizontal::Left, TVertical::Bottom},
        {"状態", THorizontal::Right, TVertical::Top},
        {"済", THorizontal::Right, TVertical::Bottom}}},
      {"上,下,三,四,五", {{"上", THorizontal::Center, TVertical::Top}, {"下", THorizontal::Center, TVertical::Bottom}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    TPageRecorder recorder(kPortraitPage);
    recorder.Canvas().SetFont("ＭＳ 明朝", -12);
    recorder.Canvas().SetFontSize(11);
    layout.FirstRow();
    // This uses the second cell, 362..543 by 130..165, so the check does not rest on the first
    // column's width.
    const TPageRect cell = layout.NextCellRect(layout.FirstCellRect());
    layout.DrawHeaderCell(recorder.Canvas(), c.comma, cell);
    auto model = Model(recorder.Finish("0001"));
    ExpectPlaced(*model, cell, c.placed, c.comma);
    const auto outlines = model->ShapesOf(test::TRecordedShape::Outline);
    ASSERT_EQ(outlines.size(), 1u) << c.comma << ": the cell itself";
    // The outline runs through the centres of the border units, 362 and 542 across, 130 and 164
    // down. That gives a width of 542.5 − 362.5 = 180 and a height of 164.5 − 130.5 = 34.
    EXPECT_EQ(outlines[0].bounds, QRectF(362.5, 130.5, 180, 34)) << c.comma << ": through the border units' centres";
    EXPECT_EQ(outlines[0].penWidth, 1) << c.comma;
    EXPECT_EQ(outlines[0].color, QColor(Qt::black)) << c.comma;
    EXPECT_EQ(Hairlines(*model), (std::vector<QRectF>{QRectF(362.5, 130.5, 0, 34), QRectF(362.5, 130.5, 180, 0),
                                                       QRectF(362.5, 164.5, 180, 0), QRectF(542.5, 130.5, 0, 34)}))
        << c.comma << ": and its hairlines";
  }
}

// The header row of the order list (set 0) with the captions the report
// stores: the first cell's four corners, the others' three captions, each
// through the inset of 3.
TEST(AmountLayout, ColumnHeadersOfTheOrderList) {
  TAmountLayout layout;
  TPageRecorder recorder(kPortraitPage);
  recorder.Canvas().SetFont("ＭＳ 明朝", -12);
  layout.FirstRow();
  // The captions are drawn as stored, padding spaces included (for example "状態  " and " "). The
  // font size becomes 11 points, which is 15 units.
  layout.DrawColumnHeaders(recorder.Canvas(), test::kSampleHeaders, 0);
  EXPECT_EQ(recorder.Canvas().FontUnits(), 15) << "size 11";
  auto model = Model(recorder.Finish("0001"));
  ExpectPlaced(*model, {60, 130, 363, 165},
               {{"受注番号", THorizontal::Left, TVertical::Top},
                {"　　製品名", THorizontal::Left, TVertical::Bottom},
                {"状態  ", THorizontal::Right, TVertical::Top},
                {" ", THorizontal::Right, TVertical::Bottom}},
               "column 1");
  ExpectPlaced(*model, {362, 130, 543, 165},
               {{"予算　　　　　", THorizontal::Center, TVertical::Top},
                {"実績　　　　　", THorizontal::Center, TVertical::Bottom},
                {"　　（入力値）", THorizontal::Center, TVertical::Middle}},
               "column 2");
  // One outline is drawn for each of the five cells.
  EXPECT_EQ(model->ShapesOf(test::TRecordedShape::Outline).size(), 5u);
  // Shared borders make one hairline each: two across the row, six down it.
  std::vector<QRectF> hairlines = Hairlines(*model);
  // One hairline runs down the left edge at 60.5. Two run the full row, 60.5 to 1082.5, which is
  // 1022 long. Each cell then adds one down its right border.
  std::vector<QRectF> expected{QRectF(60.5, 130.5, 0, 34), QRectF(60.5, 130.5, 1022, 0), QRectF(60.5, 164.5, 1022, 0)};
  for (int x : {362, 542, 722, 902, 1082}) expected.push_back(QRectF(x + 0.5, 130.5, 0, 34));
  EXPECT_EQ(hairlines, expected);
}

// The value is divided by the divisor, grouped by thousands and followed by 円. A negative amount
// is written as ▲ and its size. A zero amount gives an empty string unless forced. For example,
// 540000 / 60 gives "9,000円".
TEST(AmountLayout, MoneyTexts) {
  struct Case {
    bool force;
    double value;
    double divisor;
    const char* text;
  };
  for (const Case& c : {Case{true, 0, 1, "0円"}, Case{false, 0, 1, ""}, Case{true, 1234567, 1, "1,234,567円"},
                        Case{false, 1234567, 1, "1,234,567円"}, Case{true, -1500, 1, "▲1,500円"},
                        Case{true, 540000, 60, "9,000円"}, Case{true, -600, 60, "▲10円"}, Case{true, 0, 60, "0円"},
                        // Between -1 and 0 the value keeps the plain form and
                        // Format rounds it: -0.4 to "0", -0.6 to "-1".
                        Case{true, -0.4, 1, "0円"}, Case{true, -0.6, 1, "-1円"}, Case{false, -0.6, 1, "-1円"},
                        Case{true, 0.5, 1, "1円"}}) {
    EXPECT_EQ(TAmountLayout::MoneyText(c.force, c.value, c.divisor), c.text)
        << c.value << " / " << c.divisor << (c.force ? " forced" : "");
  }
  // An instance uses the divisor it was built with: 60 here, and 1 by default.
  EXPECT_EQ(TAmountLayout(60).MoneyText(true, 540000), "9,000円");
  EXPECT_EQ(TAmountLayout().MoneyText(true, 540000), "540,000円");

  // Amounts are written without Format: every kind of amount still reads as
  // Format writes it (grouping at each length, halves and what lies next to
  // them, minutes over 60, the largest amounts, fractions of every size).
  std::vector<double> values = {0.0, -0.0, 1.0, 12.0, 999.0, 1000.0, 99999.0, 100000.0, 1234567.0, 12345678.5,
                                0.49, 2.5, -2.5, 59.0, 90.0, 119.0, 7.0e11, 999999999999999.0, 999999999999999.5,
                                1.0e15, 3.0e18, -1.0e16, 1.0e300, std::nextafter(0.5, 0.0), std::nextafter(2.5, 3.0),
                                std::nextafter(1e15, 0.0), 0.1 + 0.2, 1234.4999999999998};
  // The fixed seed gives the same values on every run. Shifting right by 11 leaves 53 bits, which
  // a double holds exactly, and scaling by 2^0 down to 2^-59 spreads these values across fractions
  // of many sizes.
  std::mt19937_64 random(125);
  for (int i = 0; i < 2000; ++i)
    values.push_back(std::ldexp(static_cast<double>(random() >> 11), -static_cast<int>(random() % 60)));
  for (double divisor : {1.0, 60.0}) {
    for (double value : values) {
      for (double v : {value, -value}) {
        // The sign is chosen by trunc(v). Values between -1 and 0 truncate to -0.0, which counts
        // as ≥ 0, so they take the plain branch, as MoneyText does.
        const std::string expected =
            std::trunc(v) >= 0 ? Format("%.0n円", {v / divisor}) : Format("▲%.0n円", {-v / divisor});
        EXPECT_EQ(TAmountLayout::MoneyText(true, v, divisor), expected) << v << " / " << divisor;
      }
    }
  }
}

TEST(AmountLayout, StatusCaptionsWithAndWithoutTerms) {
  TValStoreCall store;
  // The stored value is cleared before the test and again at its end, so REPLACE_STRINGS is always
  // absent outside this test.
  test::DeleteValues(store, {"REPLACE_STRINGS"});
  TAmountLayout plain;
  TAmountLayout termed;
  // Each quoted pair is a text and its replacement. The value must be stored before
  // CreateReplaceStrings reads it. Passing nullptr leaves ReplaceMap null, and Replace then
  // returns its text unchanged.
  store.SetValue("REPLACE_STRINGS", "\"仕掛中,作業中\",\"受注,注文\"");
  termed.CreateReplaceStrings(&store);
  plain.CreateReplaceStrings(nullptr);
  EXPECT_EQ(plain.ReplaceMap, nullptr);
  ASSERT_NE(termed.ReplaceMap, nullptr);
  struct Case {
    int status;
    const char* plain;
    const char* termed;
  };
  // Statuses 0 to 2 have captions, and any other status, 3 or -1 here, gives an empty string. Only
  // the termed layout turns 仕掛中 into 作業中.
  for (const Case& c : {Case{0, "【未着手】", "【未着手】"}, Case{1, "【仕掛中】", "【作業中】"},
                        Case{2, " 【完了】 ", " 【完了】 "}, Case{3, "", ""}, Case{-1, "", ""}}) {
    EXPECT_EQ(plain.StatusCaption(c.status), c.plain) << c.status;
    EXPECT_EQ(termed.StatusCaption(c.status), c.termed) << c.status;
  }
  EXPECT_EQ(termed.Replace("受注番号別金額表"), "注文番号別金額表");
  EXPECT_EQ(plain.Replace("受注番号別金額表"), "受注番号別金額表");

  // Header items are replaced one by one.
  TPageRecorder recorder(kPortraitPage);
  recorder.Canvas().SetFont("ＭＳ 明朝", -12);
  termed.FirstRow();
  // Each comma item is replaced on its own: 受注番号 becomes 注文番号 through the 受注 pair, and 仕掛中 becomes
  // 作業中.
  termed.DrawHeaderCell(recorder.Canvas(), "受注番号,製品名,状態,仕掛中", termed.FirstCellRect());
  auto model = Model(recorder.Finish("0001"));
  EXPECT_NE(model->FindText("注文番号"), nullptr);
  EXPECT_NE(model->FindText("作業中"), nullptr);
  test::DeleteValues(store, {"REPLACE_STRINGS"});
}

namespace {
// Counts how many times the constructor runs. `made` starts at 0, so the test below needs
// ModuleLayout<TCounted> not to have been called before it.
struct TCounted : TAmountLayout {
  TCounted() { ++made; }
  static inline int made = 0;
};
}  // namespace

// The first call to ModuleLayout<T>() constructs the layout. Later calls return the same object
// without constructing another.
TEST(AmountLayout, TheModulesLayoutIsMadeAtItsFirstUse) {
  EXPECT_EQ(TCounted::made, 0);
  TCounted& first = ModuleLayout<TCounted>();
  EXPECT_EQ(TCounted::made, 1);
  EXPECT_EQ(&ModuleLayout<TCounted>(), &first);
  EXPECT_EQ(TCounted::made, 1);
}
