// TPropBackup: the font, brush and pen of a painter saved around temporary
// changes and put back afterwards.
#pragma once
#include <QBrush>
#include <QFont>
#include <QPen>

class QPainter;

namespace mirelo {

class TPropBackup {
 public:
  void Backup(const QPainter& canvas);
  void Recover(QPainter& canvas) const;

  const QFont& Font() const { return font_; }
  const QBrush& Brush() const { return brush_; }
  const QPen& Pen() const { return pen_; }

 private:
  QFont font_;
  QBrush brush_;
  QPen pen_;
};

}  // namespace mirelo
