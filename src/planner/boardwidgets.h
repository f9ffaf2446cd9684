// The plain pieces of the planning board's form: panels painted with the
// board's background picture (its splitters are the shared TBackSplitter),
// and the frame drawn around the mode buttons.
#pragma once
#include <QWidget>

#include "widgets/backsplitter.h"

namespace mirelo {

// A panel filled with the picture as a pattern (the form's background).
class TBackPanel : public QWidget {
 public:
  TBackPanel(QWidget* parent, const QPixmap* background);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const QPixmap* background_;
};

// An outline without fill (a shape control): the pen's colour and width.
class TShapeFrame : public QWidget {
 public:
  TShapeFrame(QWidget* parent, const QColor& color, int width);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_;
  int width_;
};

}  // namespace mirelo
