// The plain pieces of the planning board's form: panels painted with the
// board's background picture, splitters whose handles are painted the same
// way with two grey lines along their long edges, and the frame drawn
// around the mode buttons.
#pragma once
#include <QSplitter>
#include <QWidget>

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

// A splitter whose handle shows the background picture and two grey lines.
class TBackSplitter : public QSplitter {
 public:
  TBackSplitter(Qt::Orientation orientation, QWidget* parent, const QPixmap* background);

 protected:
  QSplitterHandle* createHandle() override;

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
