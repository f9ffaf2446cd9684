// Button glyphs: 20 x 20 line icons of the tool buttons (planning board,
// side panels, the host's close button, the routing arrow), one ink colour
// with one accent each, on a transparent ground.
#include "glyphart.h"

namespace glyphart {

namespace {

constexpr int kSize = 20;

// Every button is a transparent 20 x 20 bitmap; opaque stays false, so it is drawn antialiased.
TGlyph Button(const char* name, std::function<void(QPainter&)> draw) {
  return {name, TKind::Bitmap, QSize(kSize, kSize), std::move(draw)};
}

// A filled bar edged in a darker shade of its own fill.
void Bar(QPainter& p, QRectF r, const QColor& color) {
  p.setPen(QPen(color.darker(140), 1));
  p.setBrush(color);
  p.drawRoundedRect(r, 1.2, 1.2);
}

// Uses round caps and joins, as InkPen does, so accent strokes end the same way as ink strokes.
QPen AccentPen(const QColor& color, qreal width) {
  QPen pen(color, width);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

// A curved arrow over the top, its head at the left (undo) or right (redo).
void CurvedArrow(QPainter& p, bool left) {
  QPainterPath path;
  if (left) {
    path.moveTo(16, 15);
    path.cubicTo(17, 8, 11, 4.5, 6.5, 7.8);
  } else {
    path.moveTo(4, 15);
    path.cubicTo(3, 8, 9, 4.5, 13.5, 7.8);
  }
  p.setPen(AccentPen(kBlue, 2.2));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
  // The head's base lands near the curve's end: for undo, the tip (3, 10.5) minus 6 along the
  // normalised (-1, 0.8) gives about (7.7, 6.8), beside the end point (6.5, 7.8).
  ArrowHead(p, left ? QPointF(3, 10.5) : QPointF(17, 10.5), left ? QPointF(-1, 0.8) : QPointF(1, 0.8), 6, 6.5, kBlue);
}

void SplitBars(QPainter& p, bool byTime) {
  if (byTime) {
    // Bars side by side leave a gap from 8.5 to 11.5, so the cut at x = 10 runs through its
    // middle; stacked bars leave the same gap in y.
    Bar(p, QRectF(1.5, 6, 7, 8), Tint(kBlue, 0.35));
    Bar(p, QRectF(11.5, 6, 7, 8), Tint(kBlue, 0.35));
  } else {
    Bar(p, QRectF(2.5, 3.5, 15, 5), Tint(kBlue, 0.35));
    Bar(p, QRectF(2.5, 11.5, 15, 5), Tint(kBlue, 0.35));
  }
  QPen cut = AccentPen(kRed, 1.4);
  // Qt dash lengths are measured in pen widths, so each dash and each space is 1.5 x 1.4 = 2.1 px.
  cut.setDashPattern({1.5, 1.5});
  p.setPen(cut);
  if (byTime)
    p.drawLine(QPointF(10, 2), QPointF(10, 18));
  else
    p.drawLine(QPointF(1, 10), QPointF(19, 10));
}

}  // namespace

void AddButtons(TGlyphs& out) {
  out.push_back(Button("BTN_RELOAD", [](QPainter& p) {
    p.setPen(AccentPen(kGreen, 2.2));
    p.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree, counter-clockwise from three o'clock: a start
    // of 70 and a span of 290 leave the gap at the upper right, where the head sits.
    p.drawArc(QRectF(3.5, 3.5, 13, 13), 70 * 16, 290 * 16);
    ArrowHead(p, QPointF(15.8, 5.4), QPointF(0.94, 0.34), 5.5, 6.5, kGreen);
  }));
  out.push_back(Button("BTN_SAVE", [](QPainter& p) {
    p.setPen(InkPen(1.2));
    // The body is drawn first, then the paper panels over it, then thinner lines on the panels.
    p.setBrush(Tint(kBlue, 0.55));
    p.drawRoundedRect(QRectF(2.5, 2.5, 15, 15), 1.8, 1.8);
    p.setBrush(kPaper);
    p.drawRect(QRectF(5.5, 2.5, 8, 5));
    p.drawRect(QRectF(4.5, 10.5, 11, 7));
    p.setPen(InkPen(1));
    p.drawLine(QPointF(11, 3.5), QPointF(11, 6.5));
    p.drawLine(QPointF(6.5, 13), QPointF(13.5, 13));
    p.drawLine(QPointF(6.5, 15.2), QPointF(13.5, 15.2));
  }));
  out.push_back(Button("BTN_AUTO", [](QPainter& p) {
    Bar(p, QRectF(1.5, 3.5, 8, 3.5), Tint(kBlue, 0.2));
    Bar(p, QRectF(5.5, 9, 8, 3.5), Tint(kTeal, 0.2));
    Bar(p, QRectF(9.5, 14.5, 9, 3.5), Tint(kBlue, 0.2));
    // Drawn after the bars, the bolt lies over them at the upper right.
    QPolygonF bolt{{15.5, 0.8}, {11.6, 6.4}, {14.4, 6.4}, {12.8, 10.6}, {18.4, 4.6}, {15.4, 4.6}, {17.2, 0.8}};
    p.setPen(QPen(kOrange.darker(140), 0.8));
    p.setBrush(kOrange);
    p.drawPolygon(bolt);
  }));
  // Both buttons use the same pin; only the colour differs, red here and blue for BTN_RESFIX, as
  // the Gantt marks use.
  out.push_back(Button("BTN_FIX", [](QPainter& p) { Pin(p, QPointF(12.5, 7), 4.3, QPointF(3.5, 17), kRed); }));
  out.push_back(Button("BTN_RESFIX", [](QPainter& p) { Pin(p, QPointF(12.5, 7), 4.3, QPointF(3.5, 17), kBlue); }));
  out.push_back(Button("BTN_DRAGDROP", [](QPainter& p) {
    p.setPen(InkPen(1.6));
    p.drawLine(QPointF(10, 4), QPointF(10, 16));
    p.drawLine(QPointF(4, 10), QPointF(16, 10));
    // Each head's tip is at 1 or 19 with length 4.5, so its base at 5.5 or 14.5 covers the line
    // ends at 4 and 16.
    ArrowHead(p, QPointF(10, 1), QPointF(0, -1), 4.5, 6, kInk);
    ArrowHead(p, QPointF(10, 19), QPointF(0, 1), 4.5, 6, kInk);
    ArrowHead(p, QPointF(1, 10), QPointF(-1, 0), 4.5, 6, kInk);
    ArrowHead(p, QPointF(19, 10), QPointF(1, 0), 4.5, 6, kInk);
    p.setPen(QPen(kBlue.darker(140), 1));
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(10, 10), 2.6, 2.6);
  }));
  out.push_back(Button("BTN_COUNTDIV", [](QPainter& p) { SplitBars(p, false); }));
  out.push_back(Button("BTN_LENGTHDIV", [](QPainter& p) { SplitBars(p, true); }));
  out.push_back(Button("BTN_MERGE", [](QPainter& p) {
    Bar(p, QRectF(1.5, 6.5, 5.5, 7), Tint(kTeal, 0.3));
    Bar(p, QRectF(13, 6.5, 5.5, 7), Tint(kTeal, 0.3));
    // The two heads, each 3.2 long, overlap between 9.4 and 10.6 and fill the gap between the bars
    // at 7 and 13.
    ArrowHead(p, QPointF(10.6, 10), QPointF(1, 0), 3.2, 5.5, kTeal.darker(120));
    ArrowHead(p, QPointF(9.4, 10), QPointF(-1, 0), 3.2, 5.5, kTeal.darker(120));
  }));
  out.push_back(Button("BTN_FB", [](QPainter& p) {
    p.setPen(AccentPen(kGreen, 2));
    p.drawLine(QPointF(2.5, 6.5), QPointF(13, 6.5));
    // Each line stops where its head begins: tip 18.5 minus length 6 puts the base at 12.5, under
    // the line end at 13.
    ArrowHead(p, QPointF(18.5, 6.5), QPointF(1, 0), 6, 7, kGreen);
    p.setPen(AccentPen(kOrange, 2));
    p.drawLine(QPointF(7, 13.5), QPointF(17.5, 13.5));
    ArrowHead(p, QPointF(1.5, 13.5), QPointF(-1, 0), 6, 7, kOrange);
  }));
  out.push_back(Button("BTN_TOOLTIP", [](QPainter& p) {
    QPainterPath balloon;
    balloon.addRoundedRect(QRectF(1.5, 2.5, 17, 11.5), 3, 3);
    QPainterPath tail;
    tail.moveTo(4.5, 13);
    tail.lineTo(3.5, 18.5);
    tail.lineTo(9.5, 13);
    p.setPen(InkPen(1.2));
    p.setBrush(Tint(kYellow, 0.55));
    // Uniting the balloon and the tail gives one outline with no seam where they meet.
    p.drawPath(balloon.united(tail));
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(10, 5.6), 1.3, 1.3);
    p.drawRoundedRect(QRectF(8.9, 7.8, 2.2, 4.6), 0.8, 0.8);
  }));
  out.push_back(Button("BTN_DAYJUMP", [](QPainter& p) {
    p.setPen(InkPen(1.2));
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(2.5, 3.5, 15, 14), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    // The band is inset 0.6 from the page so that it does not cover the page's outline.
    p.drawRect(QRectF(3.1, 4.1, 13.8, 3.6));
    p.setBrush(kInk);
    for (int col = 0; col < 4; ++col)
      for (int row = 0; row < 2; ++row) p.drawRect(QRectF(4.8 + col * 3, 10 + row * 3.3, 1.6, 1.6));
    p.setPen(QPen(kBlue.darker(130), 1));
    p.setBrush(kBlue);
    // Drawn after the dot grid, this block covers the lower row's third dot and most of its
    // fourth.
    p.drawRoundedRect(QRectF(10.3, 12.6, 4.6, 4), 1, 1);
    p.setPen(InkPen(1.4));
    // The two rings stand over the top edge and are drawn last, so they stay on top.
    p.drawLine(QPointF(6.5, 2), QPointF(6.5, 5));
    p.drawLine(QPointF(13.5, 2), QPointF(13.5, 5));
  }));
  out.push_back(Button("BTN_UNDO", [](QPainter& p) { CurvedArrow(p, true); }));
  out.push_back(Button("BTN_REDO", [](QPainter& p) { CurvedArrow(p, false); }));
  out.push_back(Button("BTN_FIND", [](QPainter& p) {
    // The handle goes first so the lens, drawn over it, hides its inner end.
    p.setPen(InkPen(3));
    p.drawLine(QPointF(12.5, 12.5), QPointF(17.5, 17.5));
    p.setPen(InkPen(1.6));
    p.setBrush(Tint(kBlue, 0.7));
    p.drawEllipse(QPointF(8.5, 8.5), 5.6, 5.6);
    p.setPen(QPen(QColor(255, 255, 255, 220), 1.3, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(5.4, 5.4, 6.2, 6.2), 100 * 16, 70 * 16);
  }));
  out.push_back(Button("BTN_EDIT", [](QPainter& p) {
    p.save();
    // Drawing in axes turned -45 degrees about the centre moves the local tip at (-9.5, 0) to
    // about (3.3, 16.7), the lower left; restore returns the painter to its prior state.
    p.translate(10, 10);
    p.rotate(-45);
    p.setPen(InkPen(1));
    p.setBrush(kYellow);
    p.drawRect(QRectF(-5.5, -2.2, 11, 4.4));
    p.setBrush(QColor(0xf2, 0x9c, 0xb0));
    p.drawRoundedRect(QRectF(5.5, -2.2, 3, 4.4), 1, 1);
    p.setBrush(QColor(0xf3, 0xd9, 0xb1));
    p.drawPolygon(QPolygonF{{-5.5, -2.2}, {-9.5, 0}, {-5.5, 2.2}});
    p.setBrush(kInk);
    p.drawPolygon(QPolygonF{{-8.2, -0.7}, {-9.5, 0}, {-8.2, 0.7}});
    p.restore();
  }));
  out.push_back(Button("BTN_ODRDTL", [](QPainter& p) {
    QPolygonF page{{4.5, 1.5}, {12.5, 1.5}, {16.5, 5.5}, {16.5, 18.5}, {4.5, 18.5}};
    p.setPen(InkPen(1.2));
    p.setBrush(kPaper);
    p.drawPolygon(page);
    p.setBrush(Tint(kBlue, 0.6));
    p.drawPolygon(QPolygonF{{12.5, 1.5}, {12.5, 5.5}, {16.5, 5.5}});
    p.setPen(AccentPen(kBlue, 1.3));
    for (qreal y : {8.5, 11.5, 14.5}) p.drawLine(QPointF(7, y), QPointF(14, y));
  }));
  out.push_back(Button("BTN_COLOR", [](QPainter& p) {
    QPainterPath palette;
    palette.addEllipse(QRectF(1.5, 3, 17, 14));
    QPainterPath hole;
    hole.addEllipse(QRectF(10.8, 11, 3.6, 3.2));
    p.setPen(InkPen(1.2));
    p.setBrush(QColor(0xf5, 0xe6, 0xcc));
    // Subtracting the hole leaves it transparent rather than painted over.
    p.drawPath(palette.subtracted(hole));
    const QColor dots[] = {kRed, kYellow, kGreen, kBlue};
    const QPointF at[] = {{5.6, 10.6}, {7.2, 6.6}, {11.4, 5.8}, {15, 8.4}};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
      p.setBrush(dots[i]);
      p.drawEllipse(at[i], 1.8, 1.8);
    }
  }));
  out.push_back(Button("BTN_EXIT", [](QPainter& p) {
    p.setPen(InkPen(1.2));
    p.setBrush(QColor(0xb0, 0x83, 0x5a));
    p.drawRect(QRectF(2.5, 1.5, 9, 17));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(9.6, 10.5), 0.9, 0.9);
    p.setPen(AccentPen(kRed, 2.2));
    // The arrow starts inside the door, whose right edge is at 11.5, and ends past it at the
    // head's tip at 19.
    p.drawLine(QPointF(8.5, 10), QPointF(14.5, 10));
    ArrowHead(p, QPointF(19, 10), QPointF(1, 0), 5.5, 7, kRed);
  }));
  out.push_back(Button("BTN_RIGHT", [](QPainter& p) {
    // A single polygon, with a shaft from y 7.5 to 12.5 and a head from x 10.5 to the tip at 18.
    QPolygonF arrow{{2, 7.5}, {10.5, 7.5}, {10.5, 3}, {18, 10}, {10.5, 17}, {10.5, 12.5}, {2, 12.5}};
    p.setPen(QPen(kBlue.darker(140), 1));
    p.setBrush(kBlue);
    p.drawPolygon(arrow);
  }));
}

}  // namespace glyphart
