// The logo of the version page: three bars of a Gantt chart and the name.
#include <QFont>

#include "glyphart.h"

namespace glyphart {

void AddLogo(TGlyphs& out) {
  // The logo is 184 x 52 and not opaque, so it is drawn antialiased on a transparent ground.
  out.push_back({"QUORN_LOGO", TKind::Bitmap, QSize(184, 52), [](QPainter& p) {
                   const QColor bars[] = {kBlue, kTeal, kOrange};
                   // Each bar starts 10 px further right and 13 px lower than the one before, a
                   // stair whose farthest right end is at 42.
                   const QRectF at[] = {{4, 8, 22, 9}, {14, 21, 24, 9}, {24, 34, 18, 9}};
                   for (int i = 0; i < 3; ++i) {
                     p.setPen(QPen(bars[i].darker(130), 1));
                     p.setBrush(bars[i]);
                     p.drawRoundedRect(at[i], 3, 3);
                   }
                   // Fonts are requested by family; where one is missing, Qt substitutes another.
                   QFont name(QStringLiteral("DejaVu Sans"));
                   name.setPixelSize(27);
                   name.setBold(true);
                   p.setFont(name);
                   p.setPen(kInk);
                   // The name's box starts at x 52, 10 px past the bars' right end.
                   p.drawText(QRectF(52, 2, 130, 32), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Mirelo"));
                   QFont sub(QStringLiteral("IPAGothic"));
                   sub.setPixelSize(11);
                   p.setFont(sub);
                   p.setPen(QColor(0x5f, 0x6b, 0x7a));
                   // The smaller grey subtitle starts 2 px right of the name's box.
                   p.drawText(QRectF(54, 33, 128, 16), Qt::AlignLeft | Qt::AlignVCenter,
                              QStringLiteral("生産スケジューラ"));
                 }});
}

}  // namespace glyphart
