// The flashing label: its colour cycle tick by tick, shown on screen.
#include <gtest/gtest.h>

#include <QTest>

#include "components/flashlabel.h"
#include "testsupport.h"

using mirelo::TFlashLabel;

namespace {

// Distinct colours, so that a picture tells which one is shown.
const QColor kColors[8] = {QColor(220, 0, 0),   QColor(0, 0, 220),   QColor(0, 160, 0),   QColor(200, 120, 0),
                           QColor(150, 0, 150), QColor(0, 150, 150), QColor(90, 90, 90),   QColor(200, 0, 120)};

// Colour numbers 1 to 8 take kColors[0] to kColors[7]. The large bold text leaves enough solid
// glyph pixels to count.
void Dress(TFlashLabel& label) {
  for (int n = 1; n <= 8; ++n) label.SetFlashColor(n, kColors[n - 1]);
  QFont font = label.font();
  font.setPixelSize(28);
  font.setBold(true);
  label.setFont(font);
  label.setText(QStringLiteral("必須"));
  label.resize(90, 40);
  label.show();
}

// Pixels of exactly the colour: the solid inside of the glyphs.
int Count(const QImage& image, const QColor& color) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == color;
  return n;
}

}  // namespace

TEST(FlashLabel, ColourCycleForwardOrForthAndBack) {
  struct {
    bool reverse;
    std::vector<int> indexes;  // after each tick
  } cases[] = {
      {false, {1, 2, 3, 4, 5, 6, 7, 0, 1, 2}},
      {true, {1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 4, 3, 2, 1, 0, 0, 1}},  // the ends stay two ticks
  };
  for (const auto& c : cases) {
    TFlashLabel label;
    Dress(label);
    label.SetFlash(false);  // ticks by hand only
    label.SetReverse(c.reverse);
    std::vector<int> seen;
    for (size_t i = 0; i < c.indexes.size(); ++i) {
      label.OnTimer();
      // Index() counts from 0, so index n shows colour number n + 1.
      seen.push_back(label.Index());
    }
    EXPECT_EQ(seen, c.indexes) << (c.reverse ? "reverse" : "round");
  }
}

TEST(FlashLabel, PicturesOverAFewTicks) {
  const std::string dir = mirelo::test::FreshFolder("flashlabel");
  TFlashLabel label;
  Dress(label);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
  label.SetFlash(false);
  for (int tick = 0; tick < 4; ++tick) {
    QImage shot = label.grab().toImage();
    shot.save(QString::fromStdString(dir + "tick" + std::to_string(tick) + ".png"));
    // Before tick t's advance, kColors[t] shows on more than 20 pixels and the next colour on
    // none.
    EXPECT_GT(Count(shot, kColors[tick]), 20) << "tick " << tick << " shows colour " << tick + 1;
    EXPECT_EQ(Count(shot, kColors[(tick + 1) % 8]), 0) << "tick " << tick;
    label.OnTimer();
  }
}

TEST(FlashLabel, StoppedHiddenOrDisabledLabels) {
  TFlashLabel label;
  Dress(label);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
  EXPECT_TRUE(label.Flash()) << "flashes from the start";
  // A new label flashes at once, every 300 ms.
  EXPECT_EQ(label.Interval(), 300);
  label.OnTimer();
  label.OnTimer();
  label.SetFlash(false);
  // Stopping after two ticks resets the index to 0.
  EXPECT_EQ(label.Index(), 0) << "a stopped label shows colour 1";
  EXPECT_GT(Count(label.grab().toImage(), kColors[0]), 20);

  label.OnTimer();
  // A new interval resets the index to 0 and the step to 1, after the tick moved the index
  // forward.
  label.SetInterval(120);
  EXPECT_EQ(label.Index(), 0) << "a new interval restarts the cycle";
  EXPECT_EQ(label.Step(), 1);

  label.setEnabled(false);
  // Ticks are ignored while the label is disabled or hidden.
  label.OnTimer();
  EXPECT_EQ(label.Index(), 0) << "a disabled label does not advance";
  label.setEnabled(true);
  label.hide();
  label.OnTimer();
  EXPECT_EQ(label.Index(), 0) << "nor a hidden one";
}

TEST(FlashLabel, TheTimerDrivesTheCycle) {
  TFlashLabel label;
  Dress(label);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
  // A 10 ms interval lets the label's own timer give two ticks well within the 5 s wait.
  label.SetInterval(10);
  QTRY_VERIFY_WITH_TIMEOUT(label.Index() >= 2, 5000);
}
