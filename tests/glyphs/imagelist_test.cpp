// The image list: pictures fitted to its size, one colour masked away.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "widgets/imagelist.h"

using mirelo::TImageList;

namespace {

// Magenta ground with a magenta dot inside a blue square, and a red pixel.
QPixmap Picture(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(QColor(Qt::magenta));
  QPainter p(&image);
  p.fillRect(2, 2, 6, 6, Qt::blue);
  p.end();
  image.setPixel(4, 4, QColor(Qt::magenta).rgba());
  image.setPixel(w - 1, 0, QColor(Qt::red).rgba());
  return QPixmap::fromImage(image);
}

}  // namespace

TEST(ImageList, MaskedColourBecomesTransparentEverywhere) {
  TImageList list(10, 10);
  EXPECT_EQ(list.AddMasked(Picture(10, 10), Qt::magenta), 0);
  QImage image = list.Image(0).toImage();
  EXPECT_EQ(qAlpha(image.pixel(0, 9)), 0);
  EXPECT_EQ(qAlpha(image.pixel(4, 4)), 0) << "also inside the picture";
  EXPECT_EQ(image.pixel(3, 3), QColor(Qt::blue).rgba());
  EXPECT_EQ(image.pixel(9, 0), QColor(Qt::red).rgba());
}

TEST(ImageList, PicturesAreFittedToTheListSize) {
  TImageList list;  // takes the first picture's size
  EXPECT_EQ(list.Add(Picture(10, 10)), 0);
  EXPECT_EQ(list.Width(), 10);
  EXPECT_EQ(list.Add(Picture(6, 12)), 1);   // padded right, cut at the bottom
  EXPECT_EQ(list.Add(QPixmap()), -1);       // nothing to add
  EXPECT_EQ(list.Count(), 2);
  QImage fitted = list.Image(1).toImage();
  EXPECT_EQ(fitted.size(), QSize(10, 10));
  EXPECT_EQ(qAlpha(fitted.pixel(8, 5)), 0) << "padding is transparent";
  EXPECT_TRUE(list.Image(2).isNull());
  EXPECT_TRUE(list.Image(-1).isNull());
}
