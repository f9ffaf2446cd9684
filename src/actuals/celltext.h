// One line of text in an owner-drawn cell or list item, as the screen's
// grids and lists draw their lines: single, vertically centred, cut with
// an ellipsis where it is too wide, in a stored colour. Unlike the shared
// DrawTextInRect it keeps the full height of its band: five lines share a
// cell of 70 pixels, where a margin would cut the glyphs.
#pragma once
#include <QPainter>
#include <string>

#include "widgets/drawhelpers.h"

namespace mirelo::actuals {

void DrawCellLine(QPainter& p, const QRect& r, TColor color, const std::string& text,
                  Qt::Alignment align = Qt::AlignLeft);

}  // namespace mirelo::actuals
