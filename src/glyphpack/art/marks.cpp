// Marks: the 10 x 10 pins and direction marks drawn on Gantt bars and on the
// small buttons of the fixing and planning settings. R fixed in time and
// resource, B fixed to its resource, S not fixed; FWD planned forward, BWD
// backward; CHECK the attention mark.
#include "glyphart.h"

namespace glyphart {

namespace {

constexpr int kSize = 10;

TGlyph PinMark(const char* name, QColor color) {
  return {name, TKind::Bitmap, QSize(kSize, kSize),
          [color](QPainter& p) { Pin(p, QPointF(6.2, 3.6), 2.7, QPointF(2.2, 8.0), color); }};
}

TGlyph Direction(const char* name, QColor color, bool forward) {
  return {name, TKind::Bitmap, QSize(kSize, kSize), [color, forward](QPainter& p) {
            QPolygonF tri = forward ? QPolygonF{{2, 1}, {9, 5}, {2, 9}} : QPolygonF{{8, 1}, {1, 5}, {8, 9}};
            p.setPen(QPen(color.darker(150), 0.8));
            p.setBrush(color);
            p.drawPolygon(tri);
          }};
}

}  // namespace

void AddMarks(TGlyphs& out) {
  out.push_back(PinMark("GANTT_PINR", kRed));
  out.push_back(PinMark("GANTT_PINB", kBlue));
  out.push_back(PinMark("GANTT_PINS", QColor(0xb8, 0xbf, 0xc7)));
  out.push_back(Direction("GANTT_FWD", kGreen, true));
  out.push_back(Direction("GANTT_BWD", kOrange, false));
  out.push_back({"GANTT_CHECK", TKind::Bitmap, QSize(kSize, kSize), [](QPainter& p) {
                   QPen pen(kViolet, 2);
                   pen.setCapStyle(Qt::RoundCap);
                   pen.setJoinStyle(Qt::RoundJoin);
                   p.setPen(pen);
                   p.drawPolyline(QPolygonF{{1.5, 5.2}, {4, 7.8}, {8.6, 2}});
                 }});
}

}  // namespace glyphart
