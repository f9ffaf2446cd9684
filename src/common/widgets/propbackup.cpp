/*
 * Backup copies a painter's font, brush and pen into the fields; Recover sets those three back and
 * leaves the painter's other state alone.
 */
#include "widgets/propbackup.h"

#include <QPainter>

namespace mirelo {

void TPropBackup::Backup(const QPainter& canvas) {
  font_ = canvas.font();
  brush_ = canvas.brush();
  pen_ = canvas.pen();
}

void TPropBackup::Recover(QPainter& canvas) const {
  canvas.setFont(font_);
  canvas.setBrush(brush_);
  canvas.setPen(pen_);
}

}  // namespace mirelo
