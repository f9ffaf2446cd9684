// The load graph's cells painted alone, into images that are probed pixel
// by pixel and onto the recording device that reads the texts back.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "components/graphscale.h"
#include "graphcells.h"
#include "recordingdevice.h"

namespace mirelo::loadgraph {
namespace {

// kCell's width of 600 pixels is used for the bar scale in the tests below.
const QRect kCell(0, 0, 600, 60);  // capacity band 0-29, load band 30-59
// The bands are coloured aqua for capacity, lime for load and yellow for the remaining bar.
const QColor kAqua(0, 255, 255), kLime(0, 255, 0), kYellow(255, 255, 0);

// Paints one draw call into an image for pixel checks and into a recording device for text and
// shape checks. The canvas is 40 by 20 pixels larger than kCell, so the box shadow drawn past the
// cell can be seen.
struct TPainted {
  QImage image{640, 80, QImage::Format_RGB32};
  test::TRecordingDevice device{QSize(640, 80)};
  template <class Draw>
  explicit TPainted(Draw draw) {
    image.fill(Qt::white);
    // Each QPainter ends at the close of its pass, so the image is finished before the device is
    // painted.
    for (QPaintDevice* target : {static_cast<QPaintDevice*>(&image), static_cast<QPaintDevice*>(&device)}) {
      QPainter p(target);
      p.setFont(FormFont("ＭＳ Ｐゴシック", 12));
      p.setPen(Qt::black);
      draw(p);
    }
  }
  QColor At(int x, int y) const { return image.pixelColor(x, y); }
  // The width of the bar whose outline starts at (left, top); 0: none.
  int BarWidth(int left, int top) const {
    for (const test::TRecordedShape& s : device.ShapesOf(test::TRecordedShape::Outline))
      if (s.bounds.left() == left && s.bounds.top() == top) return static_cast<int>(s.bounds.width()) + 1;
    return 0;
  }
};

TPainted Bars(int capacity, int load, double axis, const TCellLook& look = {}) {
  return TPainted([&](QPainter& p) { DrawLoadBarCell(p, kCell, capacity, load, axis, look); });
}

// Axis 10 hours rounds to 25: 24 pixels an hour.
TEST(LoadCells, LoadOverCapacityRunsPastItWithANegativeRemainAndARatioAbove100) {
  // At 24 pixels an hour, a capacity of 600 minutes is 10 hours, or 240 pixels, and a load of 900
  // minutes is 15 hours, or 360 pixels. The remaining bar is −5 hours, which is the 120 pixels
  // from 240 to 360, and the ratio is 900 / 600 = 150%.
  const TPainted cell = Bars(600, 900, 10);
  EXPECT_EQ(cell.BarWidth(0, 8), 240);
  EXPECT_EQ(cell.BarWidth(0, 38), 360);
  EXPECT_EQ(cell.BarWidth(240, 38), 120);
  EXPECT_EQ(cell.At(230, 15), kAqua);
  EXPECT_NE(cell.At(250, 15), kAqua);
  EXPECT_EQ(cell.At(8, 9), kAqua) << "8 pixels inside the band";
  EXPECT_EQ(cell.At(8, 6), QColor(Qt::white));
  EXPECT_EQ(cell.At(100, 45), kLime);
  // The remaining bar lies between the two ends the other way round.
  EXPECT_EQ(cell.At(300, 40), kYellow);
  EXPECT_NE(cell.At(370, 40), kYellow);
  ASSERT_NE(cell.device.FindText("-5"), nullptr);
  EXPECT_NE(cell.device.FindText("10"), nullptr);
  EXPECT_NE(cell.device.FindText("15"), nullptr);
  const test::TRecordedText* ratio = cell.device.FindText("負荷率 150.00 [%]");
  ASSERT_NE(ratio, nullptr);
  EXPECT_EQ(ratio->horizontal, test::THorizontal::Center) << "whole, not cut short";
  // The box with its grey shadow two pixels right and down.
  EXPECT_EQ(cell.At(600 - 21, 60 - 21), QColor(128, 128, 128));
  EXPECT_EQ(cell.At(600 - 24, 25), ColorOf(clInfoBk));
}

TEST(LoadCells, CapacityWithoutLoadPutsTheRemainAtTheLoadBarsHeight) {
  const TPainted cell = Bars(600, 0, 10);
  // With no load, the remaining bar takes the load band's top of 38 and is 240 pixels wide.
  EXPECT_EQ(cell.BarWidth(0, 38), 240) << "the remaining bar, no load bar";
  EXPECT_EQ(cell.device.ShapesOf(test::TRecordedShape::Outline).size(), 4u) << "capacity, remain, ratio box";
  EXPECT_EQ(cell.At(5, 40), kYellow);
  EXPECT_EQ(cell.At(230, 40), kYellow);
  EXPECT_NE(cell.At(250, 40), kYellow);
  EXPECT_NE(cell.device.FindText("負荷率 0.00 [%]"), nullptr);
}

TEST(LoadCells, CapacityTotalZeroLeavesOnlyTheRowLabels) {
  // With a capacity total of 0, nothing but the black line on the cell's right edge is drawn.
  const TPainted bars = Bars(0, 0, 0);
  EXPECT_TRUE(bars.device.Texts().empty());
  EXPECT_TRUE(bars.device.ShapesOf(test::TRecordedShape::Fill).empty()) << "no bar, no ratio box";
  EXPECT_EQ(bars.At(599, 10), QColor(Qt::black)) << "right line";
  const TPainted header([](QPainter& p) { DrawScaleHeaderCell(p, kCell, 0, TCellLook{}); });
  EXPECT_TRUE(header.device.Texts().empty()) << "no unit, no axis labels";
  // When the cell is given a name of its own, the two row labels are drawn before it.
  const TPainted names([](QPainter& p) { DrawLoadNameCell(p, kCell, {"全リソース", "", "", clBlack}, TCellLook{}); });
  std::vector<std::string> texts;
  for (const test::TRecordedText& t : names.device.Texts()) texts.push_back(t.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"能力", "負荷", "全リソース"}));
}

// Every label of the scale is drawn, however narrow the steps.
TEST(LoadCells, ScaleHeaderDrawsEveryLabel) {
  // A 200-pixel header with an axis of 9000 still draws each label, with thousands separators.
  const TPainted header([](QPainter& p) { DrawScaleHeaderCell(p, QRect(0, 0, 200, 32), 9000, TCellLook{}); });
  EXPECT_NE(header.device.FindText("単位 : [H]"), nullptr);
  for (const char* label : {"1,000", "2,000", "5,000", "9,000"})
    EXPECT_NE(header.device.FindText(label), nullptr) << label;
}

TEST(LoadCells, NamesInTheirColourAndTheDetailInHours) {
  const TPainted names(
      [](QPainter& p) { DrawLoadNameCell(p, kCell, {"", "R01", "旋盤", clRed}, TCellLook{}); });
  const test::TRecordedText* key = names.device.FindText("R01");
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->color, QColor(255, 0, 0));
  EXPECT_EQ(key->horizontal, test::THorizontal::Left);
  ASSERT_NE(names.device.FindText("旋盤"), nullptr);
  EXPECT_EQ(names.device.FindText("旋盤")->vertical, test::TVertical::Bottom);
  // With the flag set, "90" minutes is shown as 1.50 hours to two decimals, right-aligned. Without
  // the flag, the texts are drawn as given.
  const TPainted hours([](QPainter& p) { DrawDetailCell(p, QRect(0, 0, 64, 32), 2, true, "90", ""); });
  ASSERT_NE(hours.device.FindText("1.50"), nullptr);
  EXPECT_EQ(hours.device.FindText("1.50")->horizontal, test::THorizontal::Right);
  const TPainted order([](QPainter& p) { DrawDetailCell(p, QRect(0, 0, 200, 32), 0, false, "O1", "製品Ａ"); });
  EXPECT_NE(order.device.FindText("O1"), nullptr);
  EXPECT_NE(order.device.FindText("製品Ａ"), nullptr);
}

TEST(LoadCells, RatioCaptionThatIsNoFormatFallsBack) {
  const struct {
    const char* caption;
    const char* text;
  } cases[] = {
      {"負荷率 %.2n", "負荷率 12.50 [%]"},
      {"稼働率 %.1n", "稼働率 12.5 [%]"},
      {"負荷率 %s", "負荷率 12.50 [%]"},
      {"負荷率 %.2n %d", "負荷率 12.50 [%]"},
      {"負荷率 %", "負荷率 12.50 [%]"},
  };
  // A caption with a single "%.Nn" shows the ratio to N decimals and adds " [%]". Each other
  // caption here falls back to the same two-decimal text.
  for (const auto& c : cases) EXPECT_EQ(RatioText(c.caption, 12.5), c.text) << c.caption;
}

}  // namespace
}  // namespace mirelo::loadgraph
