// TPaintBox: a plain widget whose painting is handed to a handler, as the
// screens' paint boxes are; and TileBitmap, the background every page of
// the system paints: a picture repeated over a rectangle.
#pragma once
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <functional>

namespace mirelo {

class TPaintBox : public QWidget {
 public:
  // Gets the painter of the box and the rectangle to paint.
  using PaintHandler = std::function<void(QPainter& painter, const QRect& clip)>;

  explicit TPaintBox(QWidget* parent = nullptr) : QWidget(parent) {}
  void SetOnPaint(PaintHandler handler) { onPaint_ = std::move(handler); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PaintHandler onPaint_;
};

// Fills the rectangle with the picture repeated from the painter's origin;
// nothing for a null picture.
void TileBitmap(QPainter& painter, const QRect& rect, const QPixmap& picture);

}  // namespace mirelo
