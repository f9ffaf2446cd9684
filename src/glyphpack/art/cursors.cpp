// Cursors: 32 x 32, white shapes with a black outline so that they show on
// any ground, with a coloured accent where a mode needs telling apart. The
// planning board's modes (drag, fixing, moving, splitting, merging, planning
// direction) and the report preview's hands.
#include "glyphart.h"

namespace glyphart {

namespace {

constexpr int kSize = 32;
const QPointF kCentre(16, 16);

TGlyph Cursor(const char* name, QPoint hotSpot, std::function<void(QPainter&)> draw) {
  return {name, TKind::Cursor, QSize(kSize, kSize), std::move(draw), false, hotSpot};
}

void Outlined(QPainter& p, const QPainterPath& shape) {
  p.setPen(QPen(Qt::black, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::white);
  p.drawPath(shape);
}

// The usual arrow, its tip at (1, 1).
void Pointer(QPainter& p) {
  QPainterPath arrow;
  arrow.addPolygon(QPolygonF{{1, 1}, {1, 20}, {5.6, 15.8}, {9, 23}, {12, 21.6}, {8.8, 14.6}, {15, 14.6}, {1, 1}});
  Outlined(p, arrow);
}

// A line with a white halo, for the split and merge marks.
void HaloLine(QPainter& p, QPointF a, QPointF b) {
  p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(a, b);
  p.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(a, b);
}

void OutlinedHead(QPainter& p, QPointF tip, QPointF dir, const QColor& color) {
  qreal n = std::hypot(dir.x(), dir.y());
  QPointF d = dir / n, side(-d.y(), d.x());
  QPointF base = tip - d * 6.5;
  QPainterPath head;
  head.addPolygon(QPolygonF{tip, base + side * 4.5, base - side * 4.5, tip});
  p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(color);
  p.drawPath(head);
}

// An open hand (fingers spread) or a closed one (a fist, dragging).
QPainterPath Hand(bool open) {
  QPainterPath hand;
  hand.addRoundedRect(QRectF(8.5, 13, 15, 13.5), 4.5, 4.5);
  const qreal xs[] = {9, 12.8, 16.6, 20.4};
  const qreal tops[] = {7, 4.5, 5.5, 8.5};
  for (int i = 0; i < 4; ++i) {
    QPainterPath finger;
    qreal top = open ? tops[i] : 11.5;
    finger.addRoundedRect(QRectF(xs[i], top, 3.6, 17 - top), 1.8, 1.8);
    hand = hand.united(finger);
  }
  QPainterPath thumb;
  if (open) {
    QTransform t;
    t.translate(8.8, 19.5);
    t.rotate(-40);
    thumb.addRoundedRect(QRectF(-7.5, -1.8, 8.5, 3.8), 1.9, 1.9);
    thumb = t.map(thumb);
  } else {
    thumb.addRoundedRect(QRectF(5.5, 15, 6, 4), 2, 2);
  }
  return hand.united(thumb);
}

}  // namespace

void AddCursors(TGlyphs& out) {
  out.push_back(Cursor("INDRAG", QPoint(1, 1), [](QPainter& p) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Tint(kBlue, 0.25));
    p.drawRoundedRect(QRectF(14.5, 20.5, 15, 7), 1.5, 1.5);
    Pointer(p);
  }));
  out.push_back(Cursor("FIXEDR", QPoint(1, 1), [](QPainter& p) {
    Pointer(p);
    Pin(p, QPointF(24, 19), 4.6, QPointF(16.5, 29), kRed);
  }));
  out.push_back(Cursor("FIXEDB", QPoint(1, 1), [](QPainter& p) {
    Pointer(p);
    Pin(p, QPointF(24, 19), 4.6, QPointF(16.5, 29), kBlue);
  }));
  out.push_back(Cursor("HAND", QPoint(15, 6), [](QPainter& p) { Outlined(p, Hand(true)); }));
  out.push_back(Cursor("CUTH", QPoint(16, 16), [](QPainter& p) {
    HaloLine(p, QPointF(3, 16), QPointF(29, 16));
    OutlinedHead(p, QPointF(16, 5), QPointF(0, -1), kRed);
    OutlinedHead(p, QPointF(16, 27), QPointF(0, 1), kRed);
  }));
  out.push_back(Cursor("CUTV", QPoint(16, 16), [](QPainter& p) {
    HaloLine(p, QPointF(16, 3), QPointF(16, 29));
    OutlinedHead(p, QPointF(5, 16), QPointF(-1, 0), kRed);
    OutlinedHead(p, QPointF(27, 16), QPointF(1, 0), kRed);
  }));
  out.push_back(Cursor("MERGE", QPoint(16, 16), [](QPainter& p) {
    HaloLine(p, QPointF(16, 5), QPointF(16, 27));
    OutlinedHead(p, QPointF(13, 16), QPointF(1, 0), kTeal);
    OutlinedHead(p, QPointF(19, 16), QPointF(-1, 0), kTeal);
  }));
  out.push_back(Cursor("FB", QPoint(16, 16), [](QPainter& p) {
    HaloLine(p, QPointF(6, 12), QPointF(24, 12));
    OutlinedHead(p, QPointF(29, 12), QPointF(1, 0), kGreen);
    HaloLine(p, QPointF(8, 20), QPointF(26, 20));
    OutlinedHead(p, QPointF(3, 20), QPointF(-1, 0), kOrange);
  }));
  // The report preview: a hand at rest, a gripping hand while the page is
  // dragged (also over the preview, where nothing can be dropped).
  out.push_back(Cursor("DEFAULF_CURSOR", QPoint(15, 6), [](QPainter& p) { Outlined(p, Hand(true)); }));
  out.push_back(Cursor("DRAG_CURSOR", QPoint(15, 14), [](QPainter& p) { Outlined(p, Hand(false)); }));
  out.push_back(Cursor("NODROP_CURSOR", QPoint(15, 14), [](QPainter& p) { Outlined(p, Hand(false)); }));
}

}  // namespace glyphart
