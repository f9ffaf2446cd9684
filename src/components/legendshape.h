// TLegendShape: the small rectangle of a graph's legend (a shape control): a
// brush filled and outlined in black. The bars of a graph take its brush
// when they are drawn, so legend and bars always agree.
#pragma once
#include <QBrush>
#include <QWidget>

namespace mirelo {

class TLegendShape : public QWidget {
 public:
  TLegendShape(QWidget* parent, const QBrush& brush);

  const QBrush& Brush() const { return brush_; }
  void SetBrush(const QBrush& brush);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QBrush brush_;
};

}  // namespace mirelo
