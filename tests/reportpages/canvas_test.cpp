// The page canvas's drawing rules, painted at actual size: rectangles cover
// their left and top units but not their right and bottom ones, so that
// neighbours share one border; lines leave their end point out; pens of
// width 1 and 3, dotted and clear; fonts in layout units; texts inside their
// inset, captions cut instead of shortened.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPicture>

#include "qtprint.h"
#include "recordingdevice.h"
#include "reportframe/pagecanvas.h"
#include "reportframe/reportpages.h"

using namespace mirelo;
using namespace mirelo::report;

namespace {

// Paint fills each image with this colour before replaying, and InkAlongRow and InkAlongColumn
// count any pixel that differs from it as ink. A colour fill therefore shows up as ink just as
// black borders do.
const QColor kPaper(Qt::white);
const QColor kInk(Qt::black);

// A small page drawn by `draw` and replayed at actual size on white.
QImage Paint(const std::function<void(TPageCanvas&)>& draw, QSize size = QSize(80, 80)) {
  // The recorder and the replay target both use `size`, so one layout unit lands on one pixel.
  // This is what lets the tests compare exact pixel positions.
  TPageRecorder recorder(size);
  draw(recorder.Canvas());
  const TReportPage page = recorder.Finish("0001");
  // The image is filled before the painter opens it, so every pixel the page leaves untouched
  // compares exactly equal to kPaper.
  QImage image(size, QImage::Format_RGB32);
  image.fill(kPaper);
  QPainter painter(&image);
  PlayPage(painter, page, QRectF(QPointF(0, 0), QSizeF(size)));
  return image;
}

// The columns of row y (or rows of column x) that are not paper.
std::vector<int> InkAlongRow(const QImage& image, int y) {
  // The scan runs left to right, so the result is in ascending order and can be compared directly
  // with a Span or a literal vector.
  std::vector<int> xs;
  for (int x = 0; x < image.width(); ++x)
    if (image.pixelColor(x, y) != kPaper) xs.push_back(x);
  return xs;
}
std::vector<int> InkAlongColumn(const QImage& image, int x) {
  std::vector<int> ys;
  for (int y = 0; y < image.height(); ++y)
    if (image.pixelColor(x, y) != kPaper) ys.push_back(y);
  return ys;
}
// Both ends are included: Span(10, 29) holds the 20 values 10, 11, …, 29.
std::vector<int> Span(int from, int to) {
  std::vector<int> v;
  for (int i = from; i <= to; ++i) v.push_back(i);
  return v;
}

}  // namespace

// The yellow rectangle spans 10..20 and inks x 10..19. The aqua one spans 19..30 and inks 19..29.
// Column 19 is their single shared border, so row 15 runs unbroken from 10 to 29, with black at
// 10, 19 and 29.
TEST(PageCanvas, RectanglesCoverLeftAndTopButNotRightAndBottom) {
  const QImage image = Paint([](TPageCanvas& c) {
    c.SetBrushColor(clYellow);
    c.Rectangle({10, 10, 20, 20});
    c.SetBrushColor(clAqua);
    c.Rectangle({19, 10, 30, 20});  // shares the border at 19
  });
  EXPECT_EQ(InkAlongRow(image, 15), Span(10, 29));
  for (int x : {10, 19, 29}) EXPECT_EQ(image.pixelColor(x, 15), kInk) << x;
  EXPECT_EQ(image.pixelColor(15, 15), ColorOf(clYellow));
  EXPECT_EQ(image.pixelColor(25, 15), ColorOf(clAqua));
  // The bottom edge 20 is left out, so the column ends at 19, and that last unit is the bottom
  // border.
  EXPECT_EQ(InkAlongColumn(image, 15), Span(10, 19));
  EXPECT_EQ(image.pixelColor(15, 10), kInk);
  EXPECT_EQ(image.pixelColor(15, 19), kInk);
}

// FillRect paints the brush alone, with no border. A clear pen leaves only the fill. A clear brush
// leaves only the border, and a FillRect drawn with it paints nothing.
TEST(PageCanvas, FillsAndClearStyles) {
  const QImage image = Paint([](TPageCanvas& c) {
    c.SetBrushColor(clRed);
    c.FillRect({10, 10, 20, 14});
    c.SetPenStyle(TPenStyle::Clear);
    c.SetBrushColor(clLime);
    c.Rectangle({10, 30, 20, 34});
    c.SetPenStyle(TPenStyle::Solid);
    c.SetBrushStyle(TBrushStyle::Clear);
    c.Rectangle({10, 50, 20, 54});
    c.FillRect({30, 50, 40, 54});
  });
  EXPECT_EQ(InkAlongRow(image, 12), Span(10, 19));
  // Reading down column 12: red from FillRect 10..14 gives 10..13; lime with no pen gives 30..33;
  // the clear-brush rectangle gives only its borders at 50 and 53. The FillRect at x 30..40 never
  // reaches this column.
  EXPECT_EQ(InkAlongColumn(image, 12), (std::vector<int>{10, 11, 12, 13, 30, 31, 32, 33, 50, 53}));
  EXPECT_EQ(image.pixelColor(12, 12), ColorOf(clRed));
  EXPECT_EQ(image.pixelColor(10, 30), ColorOf(clLime)) << "no pen: the fill alone";
  EXPECT_EQ(image.pixelColor(12, 51), kPaper) << "clear brush: inside untouched";
  // The FillRect at 30..54 on row 52 would add ink at 30..39 if a clear brush still filled.
  EXPECT_EQ(InkAlongRow(image, 52), (std::vector<int>{10, 19})) << "clear brush fills nothing";
}

// LineTo continues from the previous end point and leaves its own end out. So (5,20)→(15,20) inks
// 5..14, and unit 15 comes from the start of the vertical line. A line of one unit inks only its
// start, and a line of zero length inks nothing.
TEST(PageCanvas, LinesLeaveTheirEndPointOut) {
  const QImage image = Paint([](TPageCanvas& c) {
    c.MoveTo(5, 20);
    c.LineTo(15, 20);
    c.LineTo(15, 30);
    c.MoveTo(40, 40);
    c.LineTo(30, 40);  // leftwards: 40 down to 31
    c.MoveTo(50, 50);
    c.LineTo(51, 50);  // one unit
    c.MoveTo(60, 60);
    c.LineTo(60, 60);  // none
  });
  EXPECT_EQ(InkAlongRow(image, 20), Span(5, 15)) << "15 belongs to the vertical line";
  EXPECT_EQ(InkAlongColumn(image, 15), Span(20, 29));
  EXPECT_EQ(InkAlongRow(image, 40), Span(31, 40));
  EXPECT_EQ(InkAlongRow(image, 50), std::vector<int>{50});
  EXPECT_EQ(InkAlongRow(image, 60), std::vector<int>{});
}

// A pen of width 3 is centred on the unit a width-1 border would use. The rectangle 20..40 has its
// borders at 20 and 39, so it inks 19..21 and 38..40. Column 30 also crosses the line at y 60 as
// 59..61.
TEST(PageCanvas, WidePensAreCentredOnTheBorder) {
  const QImage image = Paint([](TPageCanvas& c) {
    c.SetPenWidth(3);
    c.SetBrushStyle(TBrushStyle::Clear);
    c.Rectangle({20, 20, 40, 40});
    c.MoveTo(10, 60);
    c.LineTo(30, 60);
    c.SetPenWidth(0);
    c.MoveTo(10, 70);
    c.LineTo(30, 70);
  });
  EXPECT_EQ(InkAlongRow(image, 30), (std::vector<int>{19, 20, 21, 38, 39, 40}));
  EXPECT_EQ(InkAlongColumn(image, 30), (std::vector<int>{19, 20, 21, 38, 39, 40, 59, 60, 61}));
  // A pen width of 0 behaves like width 1, including leaving the end point x 30 out.
  EXPECT_EQ(InkAlongRow(image, 70), Span(10, 29)) << "width 0 draws as 1";
}

// Only counts and bounds are checked, never the dot pattern itself: more than 10 and fewer than 50
// dots on a 60-unit line, the first at 0, and none past the excluded end 60. Every dot must be
// exactly the gray that ColorOf gives.
TEST(PageCanvas, DottedPensLeaveGapsAndColoursComeFromTheStore) {
  const QImage image = Paint([](TPageCanvas& c) {
    c.SetPenStyle(TPenStyle::Dot);
    c.SetPenColor(clGray);
    c.MoveTo(0, 10);
    c.LineTo(60, 10);
  });
  const std::vector<int> dots = InkAlongRow(image, 10);
  EXPECT_GT(dots.size(), 10u);
  EXPECT_LT(dots.size(), 50u);
  EXPECT_EQ(dots.front(), 0);
  EXPECT_LE(dots.back(), 59);
  for (int x : dots) EXPECT_EQ(image.pixelColor(x, 10), ColorOf(clGray)) << x;
  EXPECT_EQ(InkAlongRow(image, 9), std::vector<int>{});
  EXPECT_EQ(InkAlongRow(image, 11), std::vector<int>{});
}

TEST(PageCanvas, FontsInLayoutUnits) {
  struct Size {
    int points;
    int units;
  };
  // The table matches points × 4/3 rounded to the nearest unit. For example, 11 gives 14.67, which
  // becomes 15, and 7 gives 9.33, which becomes 9.
  for (const Size& s : {Size{6, 8}, Size{7, 9}, Size{9, 12}, Size{10, 13}, Size{11, 15}, Size{14, 19},
                        Size{24, 32}, Size{28, 37}})
    EXPECT_EQ(PointsToUnits(s.points), s.units) << s.points;

  QPicture picture;
  QPainter painter(&picture);
  TPageCanvas canvas(painter);
  // A negative height is read as its magnitude in units, so -12 gives FontUnits 12. The requested
  // family is replaced by IPAMincho, and QFontInfo confirms that this font actually resolves on
  // the machine.
  canvas.SetFont("ＭＳ 明朝", -12);
  EXPECT_EQ(canvas.FontUnits(), 12);
  EXPECT_EQ(painter.font().family(), QStringLiteral("IPAMincho"));
  EXPECT_EQ(QFontInfo(painter.font()).family(), QStringLiteral("IPAMincho")) << "installed";
  canvas.SetFont("ＭＳ 明朝", -21, true);
  EXPECT_EQ(canvas.FontUnits(), 21);
  EXPECT_TRUE(painter.font().bold());
  // The size here is in points: 24 becomes 32 units, as in the table above. The bold setting and
  // the family are kept.
  canvas.SetFontSize(24);
  EXPECT_EQ(canvas.FontUnits(), 32);
  EXPECT_TRUE(painter.font().bold()) << "the size keeps the weight";
  EXPECT_EQ(painter.font().family(), QStringLiteral("IPAMincho"));
  canvas.SetFontBold(false);
  // The metrics are taken against the picture device, so they measure the same font the canvas
  // reports on.
  const QFontMetrics metrics(painter.font(), &picture);
  EXPECT_EQ(canvas.TextWidth("受注番号別金額表"), metrics.horizontalAdvance(QStringLiteral("受注番号別金額表")));
  // Eight full-width characters at 32 units each give 256.
  EXPECT_EQ(canvas.TextWidth("受注番号別金額表"), 8 * 32) << "full-width characters are one em";
  EXPECT_EQ(canvas.TextHeight("受注"), metrics.height());
  painter.end();
}

// Where the helpers put texts on a page: inside the rectangle by the
// layout's inset, either the same on all sides or its own left/right and
// top/bottom; a long text shortened with an ellipsis, a caption cut at its
// box with all its characters.
TEST(PageCanvas, TextsKeepTheirInsetAndCaptionsAreCutNotShortened) {
  // Each helper draws into a copy of the cell moved down by 40 units, so no two texts share a box.
  // The recorded order follows the call order, and the two-line text adds two entries, which gives
  // 7 in all.
  const QRect cell(100, 100, 200, 30);
  const std::string longText = "とても長い見出しの文字列はセルに収まりません";
  TPageRecorder recorder(kPortraitPage);
  TPageCanvas& canvas = recorder.Canvas();
  canvas.SetFont("ＭＳ 明朝", -12);
  // A single number is the same inset on all sides. TInset(5, 3) sets 5 on the left and right and
  // 3 on the top and bottom. With no inset, the helper uses 2, as checked further down.
  DrawTextTopLeft(canvas.Painter(), cell, clBlack, "三", 3);
  DrawTextBottomRight(canvas.Painter(), cell.translated(0, 40), clBlue, "五三", TInset(5, 3));
  DrawTextBottomCenter(canvas.Painter(), cell.translated(0, 80), clBlack, "四");
  DrawTextMiddleLeft(canvas.Painter(), cell.translated(0, 120), clBlack, longText, 3);
  DrawCaptionTopCenter(canvas.Painter(), cell.translated(0, 160), clBlack, longText, 3);
  DrawTextMultiLine(canvas.Painter(), cell.translated(0, 200), clRed, "一行目\r\n二行目", 4);
  const TReportPage page = recorder.Finish("0001");

  // The recording device keeps each drawn text with its box, alignment, colour and the rectangle
  // its glyphs cover.
  test::TRecordingDevice model(page.size);
  {
    QPainter painter(&model);
    PlayPage(painter, page, QRectF(0, 0, 1123, 1587));
  }
  const auto& texts = model.Texts();
  ASSERT_EQ(texts.size(), 7u);
  EXPECT_EQ(texts[0].box, QRectF(cell.adjusted(3, 3, -3, -3)));
  EXPECT_STREQ(Name(texts[0].horizontal), "left");
  EXPECT_STREQ(Name(texts[0].vertical), "top");
  EXPECT_EQ(texts[1].box, QRectF(cell.translated(0, 40).adjusted(5, 3, -5, -3)));
  EXPECT_STREQ(Name(texts[1].horizontal), "right");
  EXPECT_STREQ(Name(texts[1].vertical), "bottom");
  EXPECT_EQ(texts[1].color, ColorOf(clBlue));
  EXPECT_EQ(texts[2].box, QRectF(cell.translated(0, 80).adjusted(2, 2, -2, -2))) << "the screens' inset by default";
  EXPECT_STREQ(Name(texts[2].horizontal), "centre");
  EXPECT_STREQ(Name(texts[2].vertical), "bottom");

  const QString shown = QString::fromStdString(texts[3].text);
  EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << texts[3].text;
  // 194 is the cell width of 200 less 3 on each side. The shortened text fits within it, and the
  // caption goes past it.
  EXPECT_LE(texts[3].ink.width(), 194);
  EXPECT_EQ(texts[4].text, longText) << "a caption keeps every character";
  EXPECT_GT(texts[4].ink.width(), 194);
  EXPECT_EQ(texts[4].box, QRectF(cell.translated(0, 160).adjusted(3, 3, -3, -3)));
  // The caption's glyphs are centred on the box to within 1.5 units, so it overflows by about the
  // same amount on each side.
  EXPECT_NEAR(texts[4].ink.center().x(), texts[4].box.center().x(), 1.5) << "centred, cut on both sides";

  EXPECT_EQ(texts[5].text, "一行目");
  EXPECT_EQ(texts[6].text, "二行目");
  EXPECT_EQ(texts[5].box, QRectF(cell.translated(0, 200).adjusted(4, 4, -4, -4)));
  // The cell moved down 200 has its top at 300, and with inset 4 the first line starts at (104,
  // 304).
  EXPECT_EQ(texts[5].ink.left(), 104);
  EXPECT_NEAR(texts[5].ink.top(), 304, 1);
  EXPECT_GT(texts[6].ink.top(), texts[5].ink.top());
}
