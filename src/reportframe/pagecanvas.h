// The canvas a report page is drawn on: a QPainter on the page's picture
// with the drawing rules the report layouts are written in. Those rules
// matter because neighbouring cells share their border ("cells overlap by one
// unit"): a rectangle covers its left and top edge but not its right and
// bottom one, a line stops before its end point. Coordinates are layout
// units (1 unit = 1/96 inch = one preview pixel at actual size); the replay
// scales them to the preview or the printer.
#pragma once
#include <QPainter>
#include <QPixmap>
#include <QRawFont>
#include <QRect>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "widgets/drawhelpers.h"

namespace mirelo::report {

class TPageList;

// A rectangle as the layouts give it: left and top inside, right and bottom
// just outside, so a cell (60, 130, 363, 165) covers units 60..362 and
// 130..164, and the next cell starts at 362 on the shared border.
struct TPageRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  // The same area as the widgets' rectangle (a width of w covers w units).
  QRect ToQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
  friend bool operator==(const TPageRect&, const TPageRect&) = default;
};

// The font size of a layout in points, as layout units: n x 96 / 72,
// rounded (9 -> 12, 10 -> 13, 11 -> 15, 24 -> 32).
int PointsToUnits(int points);

enum class TPenStyle { Solid, Dot, Clear };
enum class TBrushStyle { Solid, Clear };

// Pen, brush and font as the layouts set them; painted with these rules:
// - a pen of width w (1 or 3) is centred on the border units, so width 1
//   covers exactly them and width 3 one unit more on each side; a dotted
//   pen leaves its gaps transparent;
// - Rectangle fills the area with the brush (unless clear) and draws its
//   border with the pen (unless clear); FillRect fills with the brush only;
// - LineTo draws from the pen position up to the unit before the end point
//   and moves the pen position there.
// Texts take the painter's font (SetFont, SetFontSize). DrawText draws them
// as the helpers of drawhelpers.h do, with the caller's inset; the painter
// stays usable for those helpers directly (Painter()).
//
// Qt fades a stroke thinner than a device pixel (the preview shrinks a page
// to about two thirds), where a page's lines must stay one black pixel. So
// every solid 1-unit border and line also goes into a set of hairlines (one
// device pixel at any scale), joined where they meet and drawn in one go
// before anything could cover them (a fill, an image, another page) and when
// the page ends; at larger scales the stroke covers its hairline wholly.
class TPageCanvas {
 public:
  explicit TPageCanvas(QPainter& painter);
  ~TPageCanvas();
  TPageCanvas(const TPageCanvas&) = delete;
  TPageCanvas& operator=(const TPageCanvas&) = delete;

  // The painter for drawing of one's own: no clip, the font shaped as the
  // helpers expect it.
  QPainter& Painter();

  TColor PenColor() const { return penColor_; }
  void SetPenColor(TColor color) { penColor_ = color; }
  int PenWidth() const { return penWidth_; }
  // A width below 1 draws as 1.
  void SetPenWidth(int width) { penWidth_ = width < 1 ? 1 : width; }
  TPenStyle PenStyle() const { return penStyle_; }
  void SetPenStyle(TPenStyle style) { penStyle_ = style; }

  TColor BrushColor() const { return brushColor_; }
  void SetBrushColor(TColor color) { brushColor_ = color; }
  TBrushStyle BrushStyle() const { return brushStyle_; }
  void SetBrushStyle(TBrushStyle style) { brushStyle_ = style; }

  // The form's font by its name (FormFont) and height: a negative height is
  // the character height in units (-12 -> 12 units), as the forms give it.
  void SetFont(const std::string& name, int height, bool bold = false);
  // The size of the current font in points (PointsToUnits), name and
  // weight kept.
  void SetFontSize(int points);
  void SetFontBold(bool bold);
  int FontUnits() const;

  void Rectangle(const TPageRect& rect);
  void FillRect(const TPageRect& rect);
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  QPoint PenPos() const { return penPos_; }

  // One line of text inside the rectangle shrunk by the inset, in the
  // colour and the current font: with `elide` as DrawTextInRect of
  // drawhelpers.h draws it (a text too wide ends in an ellipsis), without as
  // DrawCaptionInRect (cut at the box). The same pixels as those helpers;
  // the page records less (see DrawText in the source).
  void DrawText(const TPageRect& rect, unsigned align, TColor color, const std::string& text, TInset inset,
                bool elide);

  // Width and height of the text in the current font, in units.
  int TextWidth(const std::string& text) const;
  int TextHeight(const std::string& text) const;

  // The picture repeated from the page's origin over the rectangle
  // (FillRectWithImage).
  void FillWithImage(const TPageRect& rect, const QPixmap& image);
  // A page already drawn, at (0, 0) in its own units: the page-number pass
  // draws the finished page onto a new one and adds the number. A page
  // being recorded (a TPageDevice's painter) keeps the page drawn, not a
  // copy of it.
  void DrawPage(const std::shared_ptr<const TPageList>& page);

  // Draws the pending hairlines (the recorder does at the page's end).
  void FlushHairlines();

 private:
  QPen Pen() const;
  void SetFont(const QFont& font);
  // Pen and brush reach the page only when they change: each change is a
  // record of the page (a brush record is 86 bytes).
  void UsePen(const QPen& pen);
  void UseBrush(const QBrush& brush);
  // Texts are clipped to their box; boxes follow each other, so the clip is
  // set once per box and taken off before anything else is drawn.
  void ClipTo(const QRect& box);
  void ClipOff();
  // ClipOff only disables the clip (the shortest record); before others draw
  // it is cleared, or their clips would be cut to the last box.
  void ClipClear();
  // The canvas's own texts need no shaping (see DrawText); others may.
  void UseShaping(bool shaping);
  // The advances of the current font's characters (see DrawText).
  struct TFontAdvances;
  TFontAdvances& Advances();
  // The width of a line in 1/64 unit, or none when a character of it is not
  // one the canvas places itself.
  std::optional<int> PlainWidth(const QString& line);
  // The glyphs of a plain line placed from `origin`, straight into the
  // page's list.
  void AddGlyphs(const QString& line, QPointF origin, const QRect& box, TColor color);
  // A run of units [from, to] on one row (horizontal) or column.
  void AddHairline(bool horizontal, int at, int from, int to);

  QPainter& painter_;
  // The list of the page being recorded; null on any other device.
  TPageList* list_ = nullptr;
  TColor penColor_ = clBlack;
  int penWidth_ = 1;
  TPenStyle penStyle_ = TPenStyle::Solid;
  TColor brushColor_ = clWhite;
  TBrushStyle brushStyle_ = TBrushStyle::Solid;
  QPoint penPos_;
  std::optional<QRect> clip_;
  bool staleClip_ = false;
  QFont advancesFont_;
  TFontAdvances* advances_ = nullptr;
  std::vector<std::pair<QFont, TFontAdvances*>> pageFonts_;
  // The glyphs of the page's fonts, kept by the page only (no Qt font
  // object in the shared advances, which outlive the application).
  std::vector<std::pair<const TFontAdvances*, QRawFont>> rawFonts_;
  // AddGlyphs' scratch, kept for its room.
  std::vector<quint16> glyphScratch_;
  std::vector<float> xScratch_;
  // Keyed by colour, direction and row or column: the runs on it.
  std::map<std::tuple<TColor, bool, int>, std::vector<std::pair<int, int>>> hairlines_;
  std::vector<std::pair<QLineF, TColor>> slantHairlines_;
};

}  // namespace mirelo::report
