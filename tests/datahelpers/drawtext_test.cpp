// Text in owner-drawn cells: where DrawTextVCentered puts a text of one or
// more lines (its geometry as a table, then the ink on an image), and how
// FitTextToWidth shortens a label's text.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "core/cp932.h"
#include "widgets/drawhelpers.h"

namespace mirelo {
namespace {

// Ink counts any pixel not exactly this colour, so antialiased grey counts too.
const QColor kPaper(Qt::white);

// ARGB32 keeps the colours exact, so the comparison with kPaper is not thrown off by conversion.
QImage Paper(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(kPaper);
  return image;
}

// Unites a 1-by-1 rect for each inked pixel. Nothing drawn gives an empty QRect, which the tests
// assert against.
QRect Ink(const QImage& image) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) != kPaper) box |= QRect(x, y, 1, 1);
  return box;
}

// One font for measuring and for drawing, so the measured heights and widths match the ink.
QFont Gothic() { return FormFont("ＭＳ ゴシック", 12); }

// The cell's top is 20 and its bottom 39. Text of 11 leaves 9 free, and half of that, 4, gives top
// 24. Text taller than the cell gives a negative free height that rounds toward minus infinity: 31
// gives -11, then -6, so 14, not 15. The bottom, left and right always stay the cell's.
TEST(DrawTextVCentered, TheTopMovesByHalfTheFreeHeightRoundedDown) {
  const QRect cell(10, 20, 100, 20);
  const struct {
    int textHeight, top;
  } cases[] = {{20, 20}, {10, 25}, {11, 24}, {0, 30}, {30, 15}, {31, 14}, {33, 13}};
  for (const auto& c : cases) {
    const QRect moved = VCenteredRect(cell, c.textHeight);
    EXPECT_EQ(moved.top(), c.top) << c.textHeight;
    EXPECT_EQ(moved.bottom(), cell.bottom()) << c.textHeight;
    EXPECT_EQ(moved.left(), cell.left());
    EXPECT_EQ(moved.right(), cell.right());
  }
}

// Heights are counted in whole font lines: lines times m.height().
TEST(DrawTextVCentered, LinesAsTheFormatLaysThemOut) {
  const QFontMetrics m(Gothic());
  const int h = m.height();
  // Narrow is exactly three full-width characters wide, so ten of them wrap 3+3+3+1 into four
  // lines.
  const QRect wide(0, 0, 400, 40), narrow(0, 0, m.horizontalAdvance("あいう"), 40);
  const TDrawTextParams none;
  const struct {
    const char* what;
    const char* text;
    QRect rect;
    unsigned format;
    int lines;
  } cases[] = {
      {"one line", "受注番号", wide, DT_SINGLELINE | DT_VCENTER, 1},
      {"two lines", "製品名\r\n　部品名", wide, DT_NOPREFIX, 2},
      {"LF and CR break too", "a\nb\rc", wide, 0, 3},
      {"single line joins them", "製品名\r\n　部品名", wide, DT_SINGLELINE, 1},
      {"no wrapping without word break", "あいうえおかきくけこ", narrow, 0, 1},
      {"wrapped between characters", "あいうえおかきくけこ", narrow, DT_WORDBREAK, 4},
      {"wrapped after a blank", "abc def", QRect(0, 0, m.horizontalAdvance("abc de"), 40), DT_WORDBREAK, 2},
      {"empty text", "", wide, 0, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(DrawTextHeight(m, c.rect, c.text, none, c.format), c.lines * h) << c.what;
  // The margins narrow the width the text wraps in.
  TDrawTextParams margins;
  // A left margin of one character leaves room for two per line, so the ten characters take five
  // lines.
  margins.LeftMargin = m.horizontalAdvance("あ");
  EXPECT_EQ(DrawTextHeight(m, narrow, "あいうえおかきくけこ", margins, DT_WORDBREAK), 5 * h);
}

TEST(DrawTextVCentered, TwoLinesAreCentredInTheCell) {
  QImage image = Paper(160, 60);
  const QRect cell(20, 10, 120, 40);
  {
    QPainter p(&image);
    p.setFont(Gothic());
    p.setPen(Qt::black);
    p.setBrush(Qt::red);
    // Pen, brush and background mode are set beforehand and checked afterwards, so the call must
    // leave the painter's state as it found it.
    p.setBackgroundMode(Qt::OpaqueMode);
    DrawTextVCentered(p, cell, "製品名\r\n部品", {}, DT_CENTER | DT_NOPREFIX | DT_VCENTER);
    EXPECT_EQ(p.pen().color(), QColor(Qt::black));
    EXPECT_EQ(p.brush().color(), QColor(Qt::red));
    EXPECT_EQ(p.backgroundMode(), Qt::OpaqueMode);
  }
  const QRect ink = Ink(image);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_TRUE(cell.contains(ink));
  // Centred both ways, within what the glyphs' own bearings leave.
  EXPECT_LE(std::abs((ink.top() - cell.top()) - (cell.bottom() - ink.bottom())), 4) << ink.top() << " " << ink.bottom();
  EXPECT_LE(std::abs((ink.left() - cell.left()) - (cell.right() - ink.right())), 3);
  // Two lines: a blank band between them.
  const QFontMetrics m(Gothic());
  // Ink taller than one line means the CRLF made two lines.
  EXPECT_GT(ink.height(), m.height());
}

TEST(DrawTextVCentered, MarginsAndRightAlignment) {
  QImage image = Paper(160, 30);
  TDrawTextParams params;
  params.RightMargin = 15;
  {
    QPainter p(&image);
    p.setFont(Gothic());
    DrawTextVCentered(p, QRect(0, 0, 160, 30), "9,999", params, DT_RIGHT | DT_SINGLELINE);
  }
  const QRect ink = Ink(image);
  // The right edge of the ink must stay inside the 15-pixel margin and come no more than 3 pixels
  // short of it.
  EXPECT_LE(ink.right(), 159 - 15);
  EXPECT_GE(ink.right(), 159 - 15 - 3);
}

TEST(DrawTextVCentered, ATallerTextStartsAboveTheCellAndIsClippedUnlessAsked) {
  const QFontMetrics m(Gothic());
  // Three lines are 3h tall, so the free height is -2h and the top moves up by h, which the two
  // checks below bound.
  const QRect cell(10, 30, 100, m.height());  // three lines in the height of one
  for (unsigned clip : {0u, unsigned(DT_NOCLIP)}) {
    SCOPED_TRACE(clip ? "no clip" : "clip");
    QImage image = Paper(120, 100);
    {
      QPainter p(&image);
      p.setFont(Gothic());
      DrawTextVCentered(p, cell, "上\n中\n下", {}, DT_NOPREFIX | clip);
    }
    const QRect ink = Ink(image);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_LT(ink.top(), cell.top());                   // moved up by half the excess
    EXPECT_GE(ink.top(), cell.top() - m.height() - 1);  // not more
    // A nonzero clip here is DT_NOCLIP, so the lower lines show below the cell; otherwise the ink
    // is cut at the cell's bottom.
    if (clip) {
      EXPECT_GT(ink.bottom(), cell.bottom());
    } else {
      EXPECT_LE(ink.bottom(), cell.bottom());
    }
  }
}

TEST(DrawTextVCentered, PrefixesAndMeasuringOnly) {
  QImage image = Paper(100, 30);
  {
    QPainter p(&image);
    p.setFont(Gothic());
    // DT_CALCRECT only measures, so the image must stay blank.
    DrawTextVCentered(p, QRect(0, 0, 100, 30), "abc", {}, DT_SINGLELINE | DT_CALCRECT);
  }
  EXPECT_TRUE(Ink(image).isEmpty());
  // "&&" is one "&", a single "&" is not shown; with DT_NOPREFIX both stay.
  const QFontMetrics m(Gothic());
  QImage a = Paper(100, 30), b = Paper(100, 30);
  {
    QPainter p(&a);
    p.setFont(Gothic());
    DrawTextVCentered(p, QRect(0, 0, 100, 30), "R&&D &x", {}, DT_SINGLELINE);
  }
  {
    QPainter p(&b);
    p.setFont(Gothic());
    DrawTextVCentered(p, QRect(0, 0, 100, 30), "R&D x", {}, DT_SINGLELINE | DT_NOPREFIX);
  }
  // Identical images mean "&&" drew as "&" and the lone "&" vanished, matching the text drawn with
  // DT_NOPREFIX.
  EXPECT_EQ(a, b);
}

// For "abcdef", "abcd" fits; three bytes more go for "...", leaving "a...". Empty text stays empty
// even at width 0, and a width of 0 leaves only the dots.
TEST(FitTextToWidth, CutsWholeCharactersAndEndsInDots) {
  const QFontMetrics m(Gothic());
  const struct {
    std::string text;
    int width;
    std::string fitted;
  } cases[] = {
      {"abc", 400, "abc"},
      {"", 0, ""},
      {"あいうえお", m.horizontalAdvance("あいう"), "あ..."},  // cut to あいう, then 3 bytes more
      {"abcdef", m.horizontalAdvance("abcd"), "a..."},
      {"aあいう", m.horizontalAdvance("aあい"), "a..."},  // 2 bytes left: no room for あ
      {"abc", 0, "..."},
  };
  for (const auto& c : cases) EXPECT_EQ(FitTextToWidth(c.text, m, c.width), c.fitted) << c.text << " " << c.width;

  // A part name of 40 double-byte characters in a label's width.
  std::string name;
  for (int i = 0; i < 40; ++i) name += "部";
  // A long name, where the cut position depends on the font, so only the ending, the prefix and
  // the width are checked.
  const std::string fitted = FitTextToWidth("D-1 (" + name + ")", m, 200);
  ASSERT_GE(fitted.size(), 3u);
  EXPECT_EQ(fitted.substr(fitted.size() - 3), "...");
  const std::string kept = fitted.substr(0, fitted.size() - 3);
  EXPECT_EQ(("D-1 (" + name).rfind(kept, 0), 0u) << kept;
  EXPECT_LE(m.horizontalAdvance(QString::fromStdString(kept)), 200);
  QImage image = Paper(10, 10);
  QPainter p(&image);
  p.setFont(Gothic());
  // The painter overload must cut exactly as the metrics overload does with the same font.
  EXPECT_EQ(FitTextToWidth("abcdef", p, m.horizontalAdvance("abcd")), "a...");
}

}  // namespace
}  // namespace mirelo
