// Lamps: the 20 x 20 status icons of the grids and legends (image lists
// masked by their bottom-left pixel, which stays transparent). S not started,
// Y in progress, B finished or done, R missing, A attention (outside work,
// set apart), G any other value, F a disabled grid: an unlit lamp.
#include "glyphart.h"

namespace glyphart {

namespace {

constexpr int kSize = 20;

TGlyph Lamp(const char* name, QColor color, bool lit = true) {
  return {name, TKind::Bitmap, QSize(kSize, kSize), [color, lit](QPainter& p) {
            const QPointF c(10, 10);
            const qreal r = 7.2;
            if (lit) {
              // A faint halo, then the glass with its light from the upper left.
              QRadialGradient halo(c, r + 2.6);
              halo.setColorAt(0.7, QColor(color.red(), color.green(), color.blue(), 90));
              halo.setColorAt(1, QColor(color.red(), color.green(), color.blue(), 0));
              p.setPen(Qt::NoPen);
              p.setBrush(halo);
              p.drawEllipse(c, r + 2.6, r + 2.6);
            }
            QRadialGradient glass(c - QPointF(2.4, 2.6), r * 1.5);
            glass.setColorAt(0, lit ? Tint(color, 0.85) : color.lighter(125));
            glass.setColorAt(0.45, color);
            glass.setColorAt(1, color.darker(lit ? 135 : 115));
            // A white lamp would vanish on a white cell without a grey rim.
            p.setPen(QPen(color.lightness() > 230 ? QColor(0x8c, 0x96, 0xa2) : color.darker(170), 1));
            p.setBrush(glass);
            p.drawEllipse(c, r, r);
            p.setPen(Qt::NoPen);
            if (!lit) return;
            p.setBrush(QColor(255, 255, 255, 200));
            p.drawEllipse(QPointF(7.6, 7.2), 2.1, 1.5);
          }};
}

}  // namespace

void AddLamps(TGlyphs& out) {
  out.push_back(Lamp("ICON_SBULB", QColor(0xf4, 0xf6, 0xf8)));
  out.push_back(Lamp("ICON_YBULB", kYellow));
  out.push_back(Lamp("ICON_BBULB", kBlue));
  out.push_back(Lamp("ICON_RBULB", kRed));
  out.push_back(Lamp("ICON_ABULB", kOrange));
  out.push_back(Lamp("ICON_GBULB", kGreen));
  out.push_back(Lamp("ICON_FBULB", QColor(0x9e, 0x9e, 0x9e), false));
}

}  // namespace glyphart
