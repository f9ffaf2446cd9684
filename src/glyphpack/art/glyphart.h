// The pictures of glyphpack, drawn by code in one style: line icons in one
// ink colour with a single accent, lamps with a soft glow, flat 8 x 8
// textures, and cursors in white with a black outline. Each group of pictures
// lives in a file of its own and adds itself to the list here.
#pragma once
#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPoint>
#include <QSize>
#include <functional>
#include <string>
#include <vector>

namespace glyphart {

enum class TKind { Bitmap, Cursor };

struct TGlyph {
  TGlyph(std::string name, TKind kind, QSize size, std::function<void(QPainter&)> draw, bool opaque = false,
         QPoint hotSpot = QPoint())
      : name(std::move(name)), kind(kind), size(size), draw(std::move(draw)), opaque(opaque), hotSpot(hotSpot) {}

  std::string name;
  TKind kind;
  QSize size;
  std::function<void(QPainter&)> draw;
  bool opaque;     // a texture: every pixel set, no transparency
  QPoint hotSpot;  // cursors only
};

using TGlyphs = std::vector<TGlyph>;

// The shared palette.
extern const QColor kInk;       // outlines and strokes of the icons
extern const QColor kBlue;
extern const QColor kGreen;
extern const QColor kOrange;
extern const QColor kRed;
extern const QColor kTeal;
extern const QColor kYellow;
extern const QColor kViolet;
extern const QColor kPaper;     // white surfaces of the icons

// A lighter tint of a colour, for fills behind strokes.
QColor Tint(const QColor& color, qreal amount = 0.75);
// The ink pen of the icons.
QPen InkPen(qreal width = 1.5);
// A solid arrow head with its tip at `tip`, pointing along (dx, dy).
void ArrowHead(QPainter& p, QPointF tip, QPointF direction, qreal length, qreal width, const QColor& color);
// A push pin: round head at `head`, needle down to the lower left.
void Pin(QPainter& p, QPointF head, qreal radius, QPointF needleEnd, const QColor& color);

void AddTextures(TGlyphs& out);
void AddLamps(TGlyphs& out);
void AddMarks(TGlyphs& out);
void AddButtons(TGlyphs& out);
void AddCursors(TGlyphs& out);
void AddLogo(TGlyphs& out);

}  // namespace glyphart
