// The amount graph's cells painted alone, into images that are probed pixel
// by pixel and onto the recording device that reads the texts back; and its
// sums over a hand-made model.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>

#include "graphcells.h"
#include "logic/graphtotals.h"
#include "recordingdevice.h"

namespace mirelo::resamtgraph {
namespace {

// Amounts in yen, stored as the model does (60 x yen).
TPriceData Record(double budget, double planned, double unplanned) {
  // Only the in-period budget, the planned actual and the unplanned actual are set, each scaled by
  // 60, so Record(200, 300, 100) stores 12000, 18000 and 6000.
  TPriceData r;
  r.InputBudget.InPeriod = budget * 60;
  r.InputResult.InPeriod = planned * 60;
  r.InputResult.UnplannedInPeriod = unplanned * 60;
  // The charge pair copies the input pair, so TBasis::All, Charge and Budget all see the same
  // amounts and only the basis changes what a test draws.
  r.ChargeBudget = r.InputBudget;
  r.ChargeResult = r.InputResult;
  return r;
}

// The tests read band 0 and band 2 as budget bands, each followed 15 pixels lower by its actual
// band; the Charge and Budget tests read the cell as two halves of 30 instead.
const QRect kCell(0, 0, 500, 60);  // four bands of 15

// One draw call's output is kept twice: as pixels in an image, and as texts and shapes on the
// recording device. A test can then probe the colours and read back the texts of the same cell.
// Both targets are 520 by 80, larger than the cell, so anything drawn past the cell's right or
// bottom edge would still show.
struct TPainted {
  QImage image{520, 80, QImage::Format_RGB32};
  test::TRecordingDevice device{QSize(520, 80)};
  TPainted(const TPriceData& record, TBasis basis, double axis, QRect cell = kCell) {
    image.fill(Qt::white);
    // Each target gets its own painter with the same font and pen. The painter is destroyed at the
    // end of each pass, which finishes that target before the next one starts.
    for (QPaintDevice* target : {static_cast<QPaintDevice*>(&image), static_cast<QPaintDevice*>(&device)}) {
      QPainter p(target);
      p.setFont(FormFont("ＭＳ Ｐゴシック", 12));
      p.setPen(Qt::black);
      DrawBarCell(p, cell, record, basis, axis, TCellLook{});
    }
  }
  // Pixel probes read the image only; texts must be looked up on device.
  QColor At(int x, int y) const { return image.pixelColor(x, y); }
};

// Aqua marks a budget bar, lime the planned actual, yellow the unplanned actual and red the
// overrun, as the probes below expect.
const QColor kAqua(0, 255, 255), kLime(0, 255, 0), kYellow(255, 255, 0), kRed(255, 0, 0);

TEST(AmountCells, BarsEndTruncatedAndUnplannedWorkContinuesTheActual) {
  // Axis 1000 (from 800): 0.5 pixel per yen.
  const TPainted cell(Record(333, 201, 150), TBasis::All, 800);
  // Worked: 333 x 0.5 = 166.5 truncates to 166, and 201 x 0.5 = 100.5 truncates to 100. The
  // unplanned 150 adds 75 from where the planned bar stops.
  const int budgetEnd = 166, plannedEnd = 100, unplannedEnd = 100 + 75;  // trunc(500 / 1000 x v)
  // Probing 2 pixels inside and 1 or 2 pixels past each end keeps the check clear of the truncated
  // edge pixel.
  for (int band : {0, 2}) {
    const int top = band * 15, actual = top + 15;
    EXPECT_EQ(cell.At(budgetEnd - 2, top + 3), kAqua) << band;
    EXPECT_NE(cell.At(budgetEnd + 1, top + 3), kAqua) << band;
    EXPECT_EQ(cell.At(plannedEnd - 2, actual + 3), kLime) << band;
    EXPECT_EQ(cell.At(plannedEnd + 2, actual + 3), kYellow) << band;
    EXPECT_EQ(cell.At(unplannedEnd - 2, actual + 3), kYellow) << band;
    EXPECT_NE(cell.At(unplannedEnd + 1, actual + 3), kYellow) << band;
  }
  // Comparing whole vectors makes the order in which the device recorded the texts part of the
  // check.
  std::vector<std::string> budgetBand;
  for (const test::TRecordedText& t : cell.device.TextsIn(QRectF(0, 0, 500, 15))) budgetBand.push_back(t.text);
  EXPECT_EQ(budgetBand, (std::vector<std::string>{"18", "333"})) << "the overrun's box, then the texts over the bars";
  EXPECT_NE(cell.device.FindText("201"), nullptr);
  ASSERT_NE(cell.device.FindText("150"), nullptr);
  // The unplanned value's text begins about 2 pixels right of x 100, where its bar begins, within
  // 1 pixel.
  EXPECT_NEAR(cell.device.FindText("150")->box.left(), plannedEnd + 2, 1) << "from the unplanned bar's start";
  ASSERT_NE(cell.device.FindText("18"), nullptr) << "351 against 333: an overrun of 18";
  EXPECT_EQ(cell.device.FindText("18")->color, kRed);
  // Red 2 pixels past the budget bar's end shows that the overrun bar starts where the budget
  // stops.
  EXPECT_EQ(cell.At(budgetEnd + 2, 3), kRed);
}

TEST(AmountCells, OverrunRunsFromTheBudgetToTheActualsWithItsBoxWhenThereIsRoom) {
  // Worked in yen: actuals of 300 + 100 = 400 against a budget of 200 give an overrun of 200,
  // hence a second "200" text.
  const TPainted cell(Record(200, 300, 100), TBasis::All, 800);
  // Budget ends at 100, actuals at 150 + 50 = 200: red from 100 to 200.
  EXPECT_EQ(cell.At(102, 5), kRed);
  EXPECT_EQ(cell.At(198, 5), kRed);
  EXPECT_NE(cell.At(202, 5), kRed);
  EXPECT_EQ(cell.At(98, 5), kAqua);
  // FindText here only proves that some "200" exists. Which of the two it returns is not relied
  // on, so the loop below picks the red one.
  const test::TRecordedText* text = cell.device.FindText("200");
  ASSERT_NE(text, nullptr);
  // Two "200"s: the budget value and the overrun; the overrun's is red in
  // its box right of the bar.
  const test::TRecordedText* overrun = nullptr;
  for (const test::TRecordedText& t : cell.device.Texts())
    if (t.text == "200" && t.color == kRed) overrun = &t;
  ASSERT_NE(overrun, nullptr);
  // The overrun's box starts past x 200, right of the actuals' end, since there is room before the
  // cell's edge.
  EXPECT_GE(overrun->box.left(), 201);
  EXPECT_EQ(overrun->horizontal, test::THorizontal::Center);
  // The pale box and its grey shadow 2 pixels right and down.
  const int boxRight = 200 + QFontMetrics(FormFont("ＭＳ Ｐゴシック", 12)).horizontalAdvance("20000") - 1;
  EXPECT_EQ(cell.At(boxRight, 13), QColor(128, 128, 128)) << "shadow";
  EXPECT_EQ(cell.At(boxRight - 3, 1), QColor(Qt::black)) << "box outline";
  bool pale = false;
  // Any pale pixel along y 3 inside the box is enough, since the centred text may cover some of
  // them.
  for (int x = 203; x < boxRight - 2; ++x) pale |= cell.At(x, 3) == ColorOf(clInfoBk);
  EXPECT_TRUE(pale);
}

TEST(AmountCells, OverrunWithoutRoomIsBlackTextFromItsStart) {
  // Actuals reach the axis end: no room right of them.
  const TPainted cell(Record(100, 900, 100), TBasis::Charge, 800);
  const test::TRecordedText* overrun = nullptr;
  // Charge splits the cell into halves of 30. A top below 30 picks the overrun text in the budget
  // half, not the planned 900 in the actual half.
  for (const test::TRecordedText& t : cell.device.Texts())
    if (t.text == "900" && t.box.top() < 30) overrun = &t;
  ASSERT_NE(overrun, nullptr);
  EXPECT_EQ(overrun->color, QColor(Qt::black));
  EXPECT_NEAR(overrun->box.left(), 50 + 2, 1) << "from the budget bar's end";
  // x 300 lies between the budget's end at 50 and the edge at 500, inside the overrun bar.
  EXPECT_EQ(cell.At(300, 5), kRed);
  // The planned 900 ends at 450, and the unplanned 100 adds 50 more to reach 500.
  EXPECT_EQ(cell.At(498, 45), kYellow) << "the unplanned bar ends at the right edge";
}

// Narrow parts: a planned part of 2 pixels whose value would run into the
// unplanned part's, and a budget whose value would run into the overrun's
// box. Each second text starts right of the first one instead.
TEST(AmountCells, ValueTextsOfOneBandNeverOverlap) {
  // Worked: the budget of 30000 gives 15 pixels, the planned 4000 gives 2, and the unplanned 36000
  // gives 18, ending at 20. The overrun is 40000 - 30000 = 10000.
  const TPainted cell(Record(30000, 4000, 36000), TBasis::Budget, 800000);  // 0.0005 pixel per yen
  // The top half holds the budget value and the overrun; the lower half holds the planned and
  // unplanned values. Once sorted by ink, the second text must start more than 3 pixels past the
  // first.
  for (int top : {0, 30}) {
    std::vector<test::TRecordedText> texts = cell.device.TextsIn(QRectF(0, top, 500, 30));
    ASSERT_EQ(texts.size(), 2u) << top;
    std::sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) { return a.ink.left() < b.ink.left(); });
    EXPECT_GT(texts[1].ink.left() - texts[0].ink.right(), 3) << texts[0].text << " " << texts[1].text;
  }
  const test::TRecordedText* overrun = nullptr;
  for (const test::TRecordedText& t : cell.device.Texts())
    if (t.text == "10,000" && t.color == kRed) overrun = &t;
  ASSERT_NE(overrun, nullptr) << "still in its box";
  // The overrun text sits right of the budget value's ink rather than at its usual place.
  EXPECT_GT(overrun->box.left(), cell.device.FindText("30,000")->ink.right());
  // One pixel inside the box's left edge is the pale fill, so the box moved with its text.
  EXPECT_EQ(cell.At(static_cast<int>(overrun->box.left()) + 1, 3), ColorOf(clInfoBk));
  EXPECT_GT(cell.device.FindText("36,000")->ink.left(), cell.device.FindText("4,000")->ink.right() + 3);
  // The planned part's text runs over the unplanned bar (2 to 20) and is
  // drawn after it: dark glyph pixels inside the yellow.
  int glyphs = 0;
  // Dark pixels are counted in x 5 to 17, y 35 to 54, which lies inside the yellow bar of the
  // lower half.
  for (int y = 35; y < 55; ++y)
    for (int x = 5; x < 18; ++x) glyphs += qGray(cell.At(x, y).rgb()) < 100;
  EXPECT_GT(glyphs, 10);
}

TEST(AmountCells, WithoutAMaximumOnlyBandLinesAndWithChargeTwoHalves) {
  {
    // An axis of 0 draws neither texts nor filled bars, only the band lines.
    const TPainted cell(Record(200, 300, 100), TBasis::All, 0);
    EXPECT_TRUE(cell.device.Texts().empty());
    for (const test::TRecordedShape& s : cell.device.Shapes()) EXPECT_NE(s.kind, test::TRecordedShape::Fill);
    EXPECT_EQ(cell.At(499, 30), QColor(Qt::black)) << "right line";
    EXPECT_EQ(cell.At(10, 29), QColor(Qt::black)) << "solid under the input-value actual";
    EXPECT_EQ(cell.At(50, 50), QColor(Qt::white));
  }
  // A height of 61 splits into two halves of 30; the last pixel row belongs to neither.
  const std::vector<TBand> bands = Bands(QRect(0, 0, 500, 61), TBasis::Charge);
  ASSERT_EQ(bands.size(), 2u);
  EXPECT_EQ(bands[0].number, 3);
  EXPECT_EQ(bands[0].rect, QRect(0, 0, 500, 30));
  EXPECT_EQ(bands[1].rect, QRect(0, 30, 500, 30));
  // Worked: a budget of 200 gives 100 pixels and an actual of 100 gives 50, so x 50 and x 20 lie
  // inside each bar.
  const TPainted cell(Record(200, 100, 0), TBasis::Charge, 800);
  EXPECT_EQ(cell.At(50, 20), kAqua) << "budget over the upper half";
  EXPECT_EQ(cell.At(20, 45), kLime) << "actual over the lower half";
  // Only the budget and actual values are expected, as there is no unplanned work and the actual
  // stays under the budget.
  EXPECT_EQ(cell.device.TextsIn(QRectF(0, 0, 500, 61)).size(), 2u);
}

TEST(AmountCells, NameCellLegendFollowsTheBasis) {
  test::TRecordingDevice device(QSize(240, 60));
  QPainter p(&device);
  // Under TBasis::Budget the legend names the input-value budget only; the charge legend must be
  // absent.
  DrawNameCell(p, QRect(0, 0, 240, 60), {"", "M1", "マシニング１", 128}, TBasis::Budget, TCellLook{});
  // Painting is ended before the device's texts are read.
  p.end();
  ASSERT_NE(device.FindText("予算(入力値)"), nullptr);
  EXPECT_EQ(device.FindText("予算(入力値)")->color, QColor(Qt::blue));
  EXPECT_EQ(device.FindText("予算(チャージ)"), nullptr);
  ASSERT_NE(device.FindText("M1"), nullptr);
  EXPECT_EQ(device.FindText("M1")->color, QColor(128, 0, 0));
  EXPECT_EQ(device.FindText("マシニング１")->horizontal, test::THorizontal::Right);
}

// Only the charge in-period values are set, so the input-value basis sums to 0 and nothing is
// unplanned.
TPriceData Cell(double budget, double actual) {
  TPriceData r;
  r.ChargeBudget.InPeriod = budget;
  r.ChargeResult.InPeriod = actual;
  return r;
}

// Worked: T1 holds A9 (600 / 300) and A10 (600 / 900) on M1, T2 holds A10 on M1 with an actual of
// 120 and no budget, and T3 holds only a budget. TotalRows keeps T1 and T2 and drops T3, which has
// no actual.
TEST(AmountTotals, LevelsRowsAndMaxima) {
  TPrice price;
  price.Groups["T1"]["M1"]["A9"] = Cell(600, 300);
  price.Groups["T1"]["M1"]["A10"] = Cell(600, 900);
  price.Groups["T2"]["M1"]["A10"] = Cell(0, 120);
  price.Groups["T3"]["M3"]["A9"] = Cell(600, 0);  // planned only
  TGraphTotals totals;
  totals.SumGroups(price, {"T1", "T2", "T3"});
  EXPECT_EQ(totals.TotalRows({"T1", "T2", "T3"}), (std::vector<std::string>{"T1", "T2"}));
  const TPriceData& g = totals.GrandTotal;
  // The charge maximum is the grand total's larger of budget and actual, each with its unplanned
  // part, widened by 5 percent.
  EXPECT_DOUBLE_EQ(totals.Maxima[kTotalGrid].Charge,
                   1.05 * std::max(g.ChargeBudget.InPeriod + g.ChargeBudget.UnplannedInPeriod,
                                   g.ChargeResult.InPeriod + g.ChargeResult.UnplannedInPeriod));
  EXPECT_DOUBLE_EQ(totals.Maxima[kTotalGrid].Budget, 0) << "no input values in this model";
  // Summing resources over T1 and T2 only leaves M3, which belongs to T3, without a row.
  totals.SumResources(price, {"T1", "T2"});
  EXPECT_EQ(totals.ResourceRows({"M3", "M1"}), std::vector<std::string>{"M1"});
  const TPriceData& m1 = TGraphTotals::Entry(totals.ResourceTotals, "M1");
  // Worked: 300 + 900 + 120 = 1320.
  EXPECT_DOUBLE_EQ(m1.ChargeResult.InPeriod + m1.ChargeResult.UnplannedInPeriod, 1320) << "both groups";
  totals.SumOrders(price, {"T1", "T2"}, "M1");
  // A10 sorts before A9 because the rows are in text order and '1' comes before '9'.
  EXPECT_EQ(totals.OrderRows(), (std::vector<std::string>{"A10", "A9"}));
  TAxisMaxima zero;
  // Widening an all-zero set keeps All at 0, the axis that the zero case of the bar cells draws
  // with band lines only.
  zero.Widen();
  EXPECT_EQ(zero.All, 0);
}

}  // namespace
}  // namespace mirelo::resamtgraph
