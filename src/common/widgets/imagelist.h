// TImageList: a list of equally sized pictures drawn by index (status lamps,
// pins, arrows). A picture added masked loses one colour to transparency.
#pragma once
#include <QColor>
#include <QPixmap>
#include <vector>

class QPainter;

namespace mirelo {

class TImageList {
 public:
  // Size 0 x 0 takes the size of the first picture added.
  explicit TImageList(int width = 0, int height = 0) : width_(width), height_(height) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Count() const { return static_cast<int>(images_.size()); }

  // Adds the picture (cut or padded with transparency at the right and bottom
  // to the list's size); its index, or -1 for a null picture.
  int Add(const QPixmap& picture);
  // As Add, with every pixel of exactly the mask colour made transparent.
  int AddMasked(const QPixmap& picture, const QColor& mask);
  void Clear() { images_.clear(); }

  // The picture at the index; a null pixmap outside the list.
  QPixmap Image(int index) const;
  // Draws the picture at the index with its top-left corner at (x, y);
  // nothing outside the list.
  void Draw(QPainter& painter, int x, int y, int index) const;

 private:
  int Store(QImage image);

  int width_, height_;
  std::vector<QPixmap> images_;
};

}  // namespace mirelo
