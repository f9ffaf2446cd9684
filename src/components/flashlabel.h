// TFlashLabel: a label whose text colour cycles through eight colours on a
// timer; forms make the label of a required field flash while the field is
// empty. Forth and back (Reverse) or round; the end colours of a forth-and-
// back cycle stay for two ticks.
#pragma once
#include <QColor>
#include <QLabel>
#include <QTimer>
#include <array>

namespace mirelo {

class TFlashLabel : public QLabel {
  Q_OBJECT
  // For readers in other modules, where the class is not the same type.
  Q_PROPERTY(bool flash READ Flash WRITE SetFlash)
  Q_PROPERTY(int interval READ Interval WRITE SetInterval)
  Q_PROPERTY(bool reverse READ Reverse WRITE SetReverse)
 public:
  static constexpr int kColorCount = 8;
  static constexpr int kDefaultInterval = 300;

  // Colours 1, 3, 5, 7 black and 2, 4, 6, 8 white, interval 300 ms, flashing,
  // not reversing, at colour 1. The label paints no background of its own.
  explicit TFlashLabel(QWidget* parent = nullptr);

  // n from 1 to 8 (others: an invalid colour, nothing stored). Colour 1
  // repaints at once; the others show at the next repaint.
  QColor FlashColor(int n) const;
  void SetFlashColor(int n, const QColor& color);
  // Every change of these three restarts the cycle at colour 1 going forward.
  bool Flash() const { return timer_.isActive(); }
  void SetFlash(bool on);  // a label that stops shows colour 1
  int Interval() const { return timer_.interval(); }
  void SetInterval(int ms);
  bool Reverse() const { return reverse_; }
  void SetReverse(bool on);

  // The colour shown now (0-based) and the direction of the cycle.
  int Index() const { return index_; }
  int Step() const { return step_; }
  QColor CurrentColor() const { return colors_[static_cast<size_t>(index_)]; }

 public slots:
  // One tick: the next colour and a repaint; nothing while the label is
  // hidden or disabled.
  void OnTimer();

 protected:
  void paintEvent(QPaintEvent* event) override;
  virtual void DoFirst();
  virtual void CreateColorTables();

 private:
  QTimer timer_;
  int index_ = 0;
  int step_ = 1;
  bool reverse_ = false;
  std::array<QColor, kColorCount> colors_;
};

}  // namespace mirelo
