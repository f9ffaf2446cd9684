// The off-screen buffer: translated drawing, copies to a target, edges and
// one-line texts.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "widgets/doublebuffer.h"
#include "testsupport.h"

using mirelo::TDoubleBuffer;

namespace {

// Blt2 is given a rectangle the size of the whole bitmap at the origin, so the pixel read is in
// bitmap coordinates, after any translation the buffer applies, not in the coordinates the drawing
// calls used.
QColor At(TDoubleBuffer& buffer, int x, int y) {
  // Reading the picture pauses nothing: Blt2 into an image of our own.
  QImage copy(buffer.Bitmap().size(), QImage::Format_RGB32);
  QPainter p(&copy);
  buffer.Blt2(p, QRect(QPoint(0, 0), copy.size()));
  p.end();
  return copy.pixelColor(x, y);
}

// Columns with any pixel darker than the background, within a row band.
int InkRight(const QImage& image, int top, int bottom) {
  // Returns -1 when no pixel in rows top up to, but not including, bottom has a lightness under
  // 128; otherwise the rightmost such column.
  int right = -1;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y).lightness() < 128) right = std::max(right, x);
  return right;
}

}  // namespace

// A fresh buffer is 1600 wide and as tall as the primary screen's available area, with an empty
// draw rect, Translate off and an opaque background mode.
TEST(DoubleBuffer, SizeAndStartingState) {
  TDoubleBuffer buffer;
  EXPECT_EQ(buffer.Bitmap().width(), 1600);
  EXPECT_EQ(buffer.Bitmap().height(), QGuiApplication::primaryScreen()->availableGeometry().height());
  EXPECT_EQ(buffer.GetDrawRect(), QRect());
  EXPECT_FALSE(buffer.Translate);
  EXPECT_EQ(buffer.Canvas().backgroundMode(), Qt::OpaqueMode);
}

TEST(DoubleBuffer, TranslatedFillAndCopyToTheTarget) {
  TDoubleBuffer buffer;
  // With Translate on, the draw rect's origin becomes bitmap (0, 0): SetDrawRect(100, 50, ...)
  // reports (0, 0, 200, 100), and the red fill at (100, 50) lands on bitmap pixels 0..9.
  buffer.Translate = true;
  buffer.SetDrawRect(QRect(100, 50, 200, 100));
  EXPECT_EQ(buffer.GetDrawRect(), QRect(0, 0, 200, 100));
  buffer.Fill(Qt::white);
  buffer.Fill(QRect(100, 50, 10, 10), Qt::red);
  EXPECT_EQ(At(buffer, 0, 0), QColor(Qt::red));
  EXPECT_EQ(At(buffer, 9, 9), QColor(Qt::red));
  EXPECT_EQ(At(buffer, 10, 10), QColor(Qt::white));

  QPixmap pattern(4, 4);
  pattern.fill(Qt::blue);
  // The pattern at (120, 60) stays at bitmap (120, 60); the translated spot (20, 10) is left
  // white.
  buffer.Fill(QRect(120, 60, 4, 4), pattern);
  EXPECT_EQ(At(buffer, 121, 61), QColor(Qt::blue)) << "a pattern fill is never translated";
  EXPECT_EQ(At(buffer, 21, 11), QColor(Qt::white));

  QImage target(400, 300, QImage::Format_RGB32);
  target.fill(Qt::green);
  QPainter p(&target);
  // A one-pixel rect at (100, 50) still copies the whole 200 x 100 draw rect, to target columns
  // 100..299 and rows 50..149, so (300, 149) and (299, 150) keep the green.
  buffer.Blt(p, QRect(100, 50, 1, 1));
  p.end();
  EXPECT_EQ(target.pixelColor(100, 50), QColor(Qt::red));
  EXPECT_EQ(target.pixelColor(299, 149), QColor(Qt::white)) << "200 x 100 copied";
  EXPECT_EQ(target.pixelColor(300, 149), QColor(Qt::green));
  EXPECT_EQ(target.pixelColor(299, 150), QColor(Qt::green));

  // (110, 60) translates to (10, 10), so the 5 x 5 fill covers bitmap 10..14.
  buffer.Fill(QRect(110, 60, 5, 5), Qt::black);  // drawing goes on after a copy
  EXPECT_EQ(At(buffer, 12, 12), QColor(Qt::black));
}

TEST(DoubleBuffer, LinesStopBeforeTheirEndAndEdgesSitInside) {
  TDoubleBuffer buffer;
  buffer.SetDrawRect(QRect(0, 0, 100, 100));
  buffer.Fill(Qt::white);
  // The line from x 0 to x 10 covers pixels 0..9.
  buffer.Line(0, 5, 10, 5, Qt::black);
  EXPECT_EQ(At(buffer, 9, 5), QColor(Qt::black));
  EXPECT_EQ(At(buffer, 10, 5), QColor(Qt::white)) << "the end point is not drawn";

  // BeginTrans saves the painter's pen, which LineBox changes and Rollback brings back.
  buffer.BeginTrans();
  QPen before = buffer.Canvas().pen();
  // A 10 x 10 box at (20, 20) has its edges on rows and columns 20 and 29, so every corner is blue
  // and column 30 and the inside stay white.
  buffer.LineBox(QRect(20, 20, 10, 10), 1, Qt::blue, Qt::SolidLine, Qt::SolidLine, Qt::SolidLine, Qt::SolidLine);
  for (QPoint corner : {QPoint(20, 20), QPoint(29, 20), QPoint(20, 29), QPoint(29, 29)})
    EXPECT_EQ(At(buffer, corner.x(), corner.y()), QColor(Qt::blue)) << corner.x() << "," << corner.y();
  EXPECT_EQ(At(buffer, 30, 25), QColor(Qt::white)) << "right edge at right - 1";
  EXPECT_EQ(At(buffer, 25, 25), QColor(Qt::white));
  EXPECT_EQ(buffer.Canvas().pen().color(), QColor(Qt::blue)) << "the pen keeps the last colour";
  buffer.Rollback();
  EXPECT_EQ(buffer.Canvas().pen(), before);

  // LineRB draws only the right edge (column 49) and the bottom edge (row 49).
  buffer.LineRB(QRect(40, 40, 10, 10), 1, Qt::red, Qt::SolidLine, Qt::SolidLine);
  EXPECT_EQ(At(buffer, 49, 40), QColor(Qt::red));
  EXPECT_EQ(At(buffer, 40, 49), QColor(Qt::red));
  EXPECT_EQ(At(buffer, 40, 40), QColor(Qt::white)) << "no left or top edge";
}

TEST(DoubleBuffer, TextsOnOneLineWithEllipsisAndPlainAmpersands) {
  const std::string dir = mirelo::test::FreshFolder("doublebuffer");
  TDoubleBuffer buffer;
  buffer.SetDrawRect(QRect(0, 0, 400, 120));
  buffer.Fill(Qt::white);
  QFont font = buffer.Canvas().font();
  font.setPixelSize(14);
  buffer.Canvas().setFont(font);
  buffer.Canvas().setPen(Qt::black);
  buffer.Canvas().setBrush(Qt::white);

  buffer.BeginTransParent();
  buffer.DrawLT(QRect(10, 10, 300, 20), "&");
  buffer.DrawLT(QRect(10, 35, 300, 20), "&&");
  // The box spans columns 10..89, so ink ending right of 60 and left of 90 means the text was
  // shortened to fit rather than run on.
  buffer.DrawLC(QRect(10, 60, 80, 20), "a text far too long for its narrow box");
  buffer.EndTransParent();
  buffer.Button(QRect(10, 90, 70, 24), false);
  buffer.CheckBox(QRect(100, 94, 16, 16), true, true);
  buffer.DrawCC(QRect(10, 90, 70, 24), "OK");

  QImage copy(400, 120, QImage::Format_RGB32);
  QPainter p(&copy);
  // As in the copy test, the one-pixel rect at the origin still copies the whole 400 x 120 draw
  // rect.
  buffer.Blt(p, QRect(0, 0, 1, 1));
  p.end();
  copy.save(QString::fromStdString(dir + "buffer.png"));
  // The second row's ink reaches further right than the first row's, which is only possible if
  // both characters of "&&" were drawn.
  EXPECT_GT(InkRight(copy, 35, 55), InkRight(copy, 10, 30)) << "both ampersands drawn, none taken as a mnemonic";
  int right = InkRight(copy, 60, 80);
  EXPECT_GT(right, 60) << "the text runs up to its box";
  EXPECT_LT(right, 90) << "and ends there, with an ellipsis";
}
