/*
 * Store brings every added picture to the list's cell size and keeps it as a pixmap, indexed in
 * the order it was added. The cell size comes from the constructor or from the first non-null
 * picture. Masked pictures have their key colour cleared before they reach Store.
 */
#include "widgets/imagelist.h"

#include <QImage>
#include <QPainter>

namespace mirelo {

int TImageList::Store(QImage image) {
  if (image.isNull()) return -1;
  if (width_ <= 0 || height_ <= 0) {
    width_ = image.width();
    height_ = image.height();
  }
  // For example, a 16x16 list given a 20x10 picture paints it at the corner of a transparent 16x16
  // canvas: the right 4 columns are cut and the bottom 6 rows stay transparent.
  if (image.size() != QSize(width_, height_)) {
    QImage fitted(width_, height_, QImage::Format_ARGB32_Premultiplied);
    fitted.fill(Qt::transparent);
    QPainter p(&fitted);
    p.drawImage(0, 0, image);
    p.end();
    image = fitted;
  }
  images_.push_back(QPixmap::fromImage(image));
  return Count() - 1;
}

int TImageList::Add(const QPixmap& picture) { return Store(picture.toImage()); }

int TImageList::AddMasked(const QPixmap& picture, const QColor& mask) {
  // Non-premultiplied ARGB32 lets each pixel be compared directly with the mask's rgba value; a
  // matching pixel becomes 0, fully transparent.
  QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
  const QRgb key = mask.rgba();
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (line[x] == key) line[x] = 0;
  }
  return Store(image);
}

QPixmap TImageList::Image(int index) const {
  return index >= 0 && index < Count() ? images_[static_cast<size_t>(index)] : QPixmap();
}

void TImageList::Draw(QPainter& painter, int x, int y, int index) const {
  if (index >= 0 && index < Count()) painter.drawPixmap(x, y, images_[static_cast<size_t>(index)]);
}

}  // namespace mirelo
