/*
 * Draws one text line into a cell: nothing for an empty rectangle, else cut with a trailing
 * ellipsis to the rectangle's width, vertically centred.
 */
#include "celltext.h"

namespace mirelo::actuals {

void DrawCellLine(QPainter& p, const QRect& r, TColor color, const std::string& text, Qt::Alignment align) {
  if (r.width() <= 0 || r.height() <= 0) return;
  const QString elided = p.fontMetrics().elidedText(QString::fromStdString(text), Qt::ElideRight, r.width());
  p.setPen(ColorOf(color));
  p.drawText(r, int(align | Qt::AlignVCenter) | Qt::TextSingleLine | Qt::TextDontClip, elided);
}

}  // namespace mirelo::actuals
