// Textures: 8 x 8 tiles that the screens use as brush patterns for
// backgrounds, grid cells and the days of the Gantt chart. A brush tiles
// from the window's origin, not the cell's, so every tile is even all over:
// a flat colour with at most a faint diagonal grain that joins across tiles.
#include "glyphart.h"

namespace glyphart {

namespace {

constexpr int kTile = 8;

// A tile of `base` with the pixels on every fourth diagonal in `grain`.
TGlyph Tile(const char* name, QColor base, QColor grain) {
  return {name, TKind::Bitmap, QSize(kTile, kTile),
          [base, grain](QPainter& p) {
            p.fillRect(0, 0, kTile, kTile, base);
            if (grain == base) return;
            p.setPen(grain);
            for (int y = 0; y < kTile; ++y)
              for (int x = 0; x < kTile; ++x)
                if ((x + y) % 4 == 0) p.drawPoint(x, y);
          },
          true};
}

TGlyph Flat(const char* name, QColor base) { return Tile(name, base, base); }

}  // namespace

void AddTextures(TGlyphs& out) {
  // Backgrounds of forms, bars and panels.
  out.push_back(Tile("TOP_BACK", QColor(0xdc, 0xe3, 0xec), QColor(0xd2, 0xda, 0xe5)));
  // Grid cells: plain, the selected row, the fixed cells, a marked row.
  out.push_back(Flat("GRID_NORMAL", QColor(0xff, 0xff, 0xff)));
  out.push_back(Flat("GRID_SELECT", QColor(0xcd, 0xe1, 0xf9)));
  out.push_back(Tile("GRID_FIXED", QColor(0xe6, 0xe9, 0xee), QColor(0xdf, 0xe3, 0xe9)));
  out.push_back(Flat("GRID_GRAY", QColor(0xd3, 0xd6, 0xda)));
  // Days of the Gantt chart; GANTT_FUTURE also marks works of the actuals grid.
  out.push_back(Tile("GANTT_PAST", QColor(0xe4, 0xe4, 0xe4), QColor(0xd6, 0xd6, 0xd6)));
  out.push_back(Flat("GANTT_NOW", QColor(0xff, 0xf1, 0xb3)));
  out.push_back(Flat("GANTT_FUTURE", QColor(0xe4, 0xf4, 0xea)));
  out.push_back(Tile("GANTT_OUTRES", QColor(0xec, 0xe4, 0xf5), QColor(0xe3, 0xd9, 0xef)));
  out.push_back(Flat("GANTT_SUNDAY", QColor(0xfb, 0xe1, 0xe1)));
  out.push_back(Flat("GANTT_SATDAY", QColor(0xdf, 0xea, 0xfa)));
}

}  // namespace glyphart
