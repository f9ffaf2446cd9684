// The graphs' scale: the rounded axis as a table, the pixel rules, and the
// header and step lines painted into images (pixels) and onto the recording
// device (the labels drawn, where).
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "components/graphscale.h"
#include "recordingdevice.h"
#include "widgets/drawhelpers.h"

namespace mirelo {
namespace {

TEST(GraphScale, RoundsTheAxisEndAndStep) {
  struct Case {
    double value, end, step;
    int steps;
  };
  const Case cases[] = {
      {0.3, 2.5, 0.5, 5},    {7, 10, 1, 10},     {9.6, 25, 5, 5},           {37, 50, 5, 10},
      {240, 250, 50, 5},     {250, 500, 50, 10}, {500, 1000, 100, 10},      {999.6, 2500, 500, 5},
      {123456, 250000, 50000, 5},
  };
  for (const Case& c : cases) {
    double maximum = c.value, step = 0;
    RoundScale(maximum, step);
    EXPECT_DOUBLE_EQ(maximum, c.end) << c.value;
    EXPECT_DOUBLE_EQ(step, c.step) << c.value;
    const TGraphScale scale = ScaleOf(c.value);
    EXPECT_EQ(StepCount(scale), c.steps) << c.value;
    EXPECT_GE(scale.Max, c.value);
  }
  EXPECT_FALSE(ScaleOf(0).Shown());
  EXPECT_FALSE(ScaleOf(-5).Shown());
}

TEST(GraphScale, PixelsAreTruncatedAndTheEndIsTheRightEdge) {
  const TGraphScale scale = ScaleOf(37);  // 50 in steps of 5
  const int left = 240, width = 333;
  EXPECT_EQ(StepWidth(scale, width), 33);  // 333 / 50 x 5 = 33.3
  EXPECT_EQ(StepX(scale, left, width, 1), 240 + 33);
  EXPECT_EQ(StepX(scale, left, width, 3), 240 + 99);  // 99.9
  EXPECT_EQ(StepX(scale, left, width, 10), left + width);
  EXPECT_EQ(BarWidth(scale, width, 50), width) << "the axis end fills the cell";
  EXPECT_EQ(BarWidth(scale, width, 37), 246);  // 246.42
  EXPECT_EQ(BarWidth(scale, width, 0.1), 0);
  EXPECT_EQ(BarWidth(TGraphScale{}, width, 10), 0);
  EXPECT_EQ(ScaleText(1234567.5), "1,234,568");
}

QImage Blank(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

bool Dark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

// Whether a dark pixel lies in the column over the rows.
bool DarkIn(const QImage& image, int x, int top, int bottom) {
  for (int y = top; y <= bottom; ++y)
    if (Dark(image, x, y)) return true;
  return false;
}

TEST(GraphScale, HeaderTicksEveryStepAndThinsLabelsInANarrowColumn) {
  const TGraphScale scale = ScaleOf(123456);  // 250,000 in steps of 50,000
  const TScaleHeader header{"単位 : [\u00a5]", true, 4};
  for (int width : {800, 200}) {
    test::TRecordingDevice device(QSize(1000, 40));
    QImage image = Blank(1000, 40);
    const QRect cell(100, 0, width, 32);
    for (QPaintDevice* target : {static_cast<QPaintDevice*>(&device), static_cast<QPaintDevice*>(&image)}) {
      QPainter p(target);
      p.setFont(FormFont("ＭＳ Ｐゴシック", 12));
      p.setPen(Qt::black);
      DrawScaleHeader(p, cell, scale, header);
    }
    ASSERT_NE(device.FindText("単位 : [¥]"), nullptr);
    const bool narrow = width == 200;
    for (int i = 1; i <= 5; ++i) {
      const std::string label = ScaleText(i * 50000.0);
      const bool shown = !narrow || i % 2 == 0;
      const test::TRecordedText* text = device.FindText(label);
      EXPECT_EQ(text != nullptr, shown) << width << " " << label;
      const int x = StepX(scale, cell.left(), cell.width(), i);
      // Labels are centred on their tick; the last one, whose tick is the
      // cell's right edge, is moved left to show whole.
      if (text != nullptr) {
        EXPECT_EQ(text->horizontal, test::THorizontal::Center) << label;
        EXPECT_EQ(text->vertical, test::TVertical::Bottom) << label;
        if (i < 5) EXPECT_NEAR(text->box.center().x(), x, 1.5) << label;
        else EXPECT_LE(text->box.right(), cell.left() + cell.width()) << label;
        EXPECT_LE(text->box.bottom(), 32 - 4 - 2 + 1) << label;
      }
      if (i < 5) {
        EXPECT_TRUE(DarkIn(image, x, 28, 31)) << "tick " << i << " at " << width;
        EXPECT_FALSE(DarkIn(image, x, 20, 27) && !shown) << "no label over tick " << i;
      }
    }
    // The cell's solid bottom and right lines.
    EXPECT_TRUE(Dark(image, cell.right(), 10));
    EXPECT_TRUE(Dark(image, cell.left() + 3, 31));
  }
}

// The labels drawn in a header, by step, with the ink of their texts.
std::vector<std::pair<int, QRectF>> DrawnLabels(const TGraphScale& scale, const QRect& cell, bool thin) {
  test::TRecordingDevice device(QSize(cell.right() + 20, 40));
  QPainter p(&device);
  p.setFont(FormFont("ＭＳ Ｐゴシック", 12));
  DrawScaleHeader(p, cell, scale, {"単位 : [\u00a5]", thin, 4});
  p.end();
  std::vector<std::pair<int, QRectF>> labels;
  for (int i = 1; i <= StepCount(scale); ++i)
    if (const test::TRecordedText* text = device.FindText(ScaleText(i * scale.Step))) labels.emplace_back(i, text->ink);
  return labels;
}

// The collisions of a fixed rule per label: the axis end pushed left into
// the cell ran into its neighbour ("40,00050,000"), and a label narrower
// than the others stayed beside an even one ("900,0001,000,000"). Now the
// thinning is decided once, from the boxes drawn, over every width.
TEST(GraphScale, NoTwoLabelsTouchAndTheThinningIsOneForTheAxis) {
  for (double maximum : {41000.0, 600000.0, 123456.0, 7.0}) {
    const TGraphScale scale = ScaleOf(maximum);
    for (int width = 100; width <= 900; width += 3) {
      SCOPED_TRACE(std::to_string(maximum) + " in " + std::to_string(width));
      const auto labels = DrawnLabels(scale, QRect(100, 0, width, 32), true);
      bool odd = false;
      for (size_t i = 0; i < labels.size(); ++i) {
        odd = odd || labels[i].first % 2 != 0;
        if (i > 0) {
          EXPECT_GT(labels[i].second.left() - labels[i - 1].second.right(), 4) << labels[i].first;
        }
        EXPECT_LE(labels[i].second.right(), 100 + width) << labels[i].first;
      }
      if (odd) {
        EXPECT_EQ(static_cast<int>(labels.size()), StepCount(scale)) << "odd labels only with every label";
      }
    }
  }
  // Wide enough, every label; the axis end kept where it still fits beside
  // the label before it.
  EXPECT_EQ(DrawnLabels(ScaleOf(41000), QRect(100, 0, 900, 32), true).size(), 10u);
  const auto crowded = DrawnLabels(ScaleOf(600000), QRect(100, 0, 420, 32), true);
  ASSERT_FALSE(crowded.empty());
  EXPECT_EQ(crowded.back().first, 10) << "the axis end stays, its neighbour gives way";
}

// Boxes as ScaleLabels gives them, in a font of one width per character.
TEST(GraphScale, LabelBoxesAreCentredOnTheirTicksAndWholeInTheCell) {
  const auto tenEach = [](const std::string& text) { return static_cast<int>(text.size()) * 10; };
  const TGraphScale scale = ScaleOf(41000);  // 50,000 in steps of 5,000
  const auto all = ScaleLabels(scale, 0, 1000, true, tenEach);
  ASSERT_EQ(all.size(), 10u);
  EXPECT_EQ(all[0].text, "5,000");
  EXPECT_EQ(all[0].left, 100 - 28);  // 56 wide, centred on 100
  EXPECT_EQ(all[0].right, 100 + 28);
  EXPECT_EQ(all[9].right, 1000) << "the axis end inside the cell";
  EXPECT_EQ(all[9].left, 1000 - 66);
  // 400 wide: a step of 40 is narrower than a label, so even steps only;
  // 40,000 (centred on 320: 287..353) runs into 50,000 (334..400).
  std::vector<int> steps;
  for (const TScaleLabel& l : ScaleLabels(scale, 0, 400, true, tenEach)) steps.push_back(l.step);
  EXPECT_EQ(steps, (std::vector<int>{2, 4, 6, 10}));
  steps.clear();
  for (const TScaleLabel& l : ScaleLabels(scale, 0, 400, false, tenEach)) steps.push_back(l.step);
  EXPECT_EQ(steps.size(), 10u) << "the load graph keeps every label";
}

TEST(GraphScale, LoadGraphKeepsEveryLabelAndItsOwnLabelBottom) {
  const TGraphScale scale = ScaleOf(123456);
  test::TRecordingDevice device(QSize(400, 40));
  QPainter p(&device);
  p.setFont(FormFont("ＭＳ Ｐゴシック", 12));
  DrawScaleHeader(p, QRect(0, 0, 200, 32), scale, {"単位 : [H]", false, 3});
  p.end();
  for (int i = 1; i <= 5; ++i) EXPECT_NE(device.FindText(ScaleText(i * 50000.0)), nullptr) << i;
}

TEST(GraphScale, NoScaleWithoutAMaximum) {
  test::TRecordingDevice device(QSize(400, 40));
  QImage image = Blank(400, 40);
  for (QPaintDevice* target : {static_cast<QPaintDevice*>(&device), static_cast<QPaintDevice*>(&image)}) {
    QPainter p(target);
    DrawScaleHeader(p, QRect(0, 0, 300, 32), TGraphScale{}, {"単位 : [H]"});
    DrawScaleLines(p, QRect(0, 32, 300, 60), TGraphScale{});
  }
  EXPECT_TRUE(device.Texts().empty());
  int dark = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 400; ++x) dark += Dark(image, x, y);
  EXPECT_EQ(dark, 300 - 1 + 32) << "only the header's bottom and right lines";
}

TEST(GraphScale, DottedStepLinesOverTheCellAndBarsEndTruncated) {
  const TGraphScale scale = ScaleOf(7);  // 10 in steps of 1
  QImage image = Blank(320, 80);
  const QRect cell(10, 10, 300, 60);
  QPainter p(&image);
  p.setPen(Qt::black);
  DrawScaleLines(p, cell, scale);
  p.setBrush(QColor(Qt::cyan));
  const int bar = BarWidth(scale, cell.width(), 6.5);  // 195, between two steps
  DrawBar(p, cell.left(), 20, cell.left() + bar, 30);
  p.end();
  for (int i = 1; i < 10; ++i) {
    const int x = StepX(scale, cell.left(), cell.width(), i);
    EXPECT_TRUE(Dark(image, x, 10) || Dark(image, x, 11)) << i;
    EXPECT_TRUE(Dark(image, x, 60) || Dark(image, x, 61) || Dark(image, x, 62)) << i;
    EXPECT_FALSE(Dark(image, x - 1, 40)) << "one pixel wide";
  }
  EXPECT_EQ(image.pixelColor(cell.left() + bar - 2, 25), QColor(Qt::cyan));
  EXPECT_TRUE(Dark(image, cell.left() + bar - 1, 25)) << "its outline is its last pixel";
  EXPECT_FALSE(Dark(image, cell.left() + bar, 25));
  EXPECT_TRUE(Dark(image, cell.left(), 25));
}

}  // namespace
}  // namespace mirelo
