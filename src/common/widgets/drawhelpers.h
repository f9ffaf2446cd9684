// The cell-drawing helpers that every owner-drawn screen shares (the board
// and its panels, routing, actual results, reports): a tiled background, the
// bottom and right lines of a cell, a text placed in a cell, several lines of
// text, a lamp centred in a cell. Colours arrive as the system stores them
// (settings, M_RESOURCE.DISP_CL): integers in blue-green-red order, turned
// into QColor only here, when painting. Fonts are named as the forms name
// them and mapped to the installed IPA families.
#pragma once
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QStaticText>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mirelo {

class TImageList;

// A stored colour: 0x00BBGGRR, or a system colour (0x80000000 | the index
// of the platform's colour table), which takes the application palette's
// colour for that role.
using TColor = int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clWindow = TColor(0x80000005);
inline constexpr TColor clWindowText = TColor(0x80000008);
inline constexpr TColor clHighlight = TColor(0x8000000D);
inline constexpr TColor clHighlightText = TColor(0x8000000E);
inline constexpr TColor clBtnFace = TColor(0x8000000F);
inline constexpr TColor clBtnShadow = TColor(0x80000010);
inline constexpr TColor clGrayText = TColor(0x80000011);
inline constexpr TColor clBtnText = TColor(0x80000012);
inline constexpr TColor clBtnHighlight = TColor(0x80000014);
inline constexpr TColor clInfoText = TColor(0x80000017);
inline constexpr TColor clInfoBk = TColor(0x80000018);

// The colour to paint with. A system colour without a palette role here
// paints black.
QColor ColorOf(TColor color);
// The stored form of a plain colour (its alpha is dropped).
TColor TColorOf(const QColor& color);

// A form's font by the original's name: "ＭＳ ゴシック" IPAGothic, "ＭＳ Ｐゴシック"
// IPAPGothic, "ＭＳ 明朝" IPAMincho, "ＭＳ Ｐ明朝" IPAPMincho; each of the four
// families by its own name too (a font read back from a widget); any other
// name IPAGothic. Sized in pixels, as the forms give their fonts.
QFont FormFont(const std::string& name, int pixelSize);

// Alignment flags of the text helpers, the platform's values; left and top
// are 0, horizontal and vertical flags are or-ed.
enum TTextAlign : unsigned {
  kAlignLeft = 0,
  kAlignTop = 0,
  kAlignCenter = 1,
  kAlignRight = 2,
  kAlignVCenter = 4,
  kAlignBottom = 8,
};

// Rectangles are the widgets' own (a cell of width w covers w pixels). Every
// helper leaves the painter's pen, brush, font colour and background mode
// as it found them.

// Fills the rectangle with the picture repeated from the painter's origin,
// as a pattern brush does; nothing for a null picture.
void FillRectWithImage(QPainter& painter, const QRect& rect, const QPixmap& image);

// The cell's bottom line (its last pixel row, from the left edge to the
// pixel before the last column) in the first style, then its right line (its
// last pixel column, from the bottom row up to the top row) in the second;
// one pixel wide in the painter's pen colour, gaps of broken styles left
// transparent. Qt::NoPen draws nothing for that line.
void DrawCellLines(QPainter& painter, const QRect& rect, Qt::PenStyle bottom, Qt::PenStyle right);

// The platform's focus rectangle along the rectangle's edge: a black line
// of one pixel on, one off; inside it nothing is painted.
void DrawFocusFrame(QPainter& painter, const QRect& rect);

// How far a text keeps off each side of its rectangle: x from the left and
// right edges, y from the top and bottom. The screens keep 2 pixels; the
// report pages keep what their layouts give (3 in the amount tables, 5 and 3
// in the load table, ...).
struct TInset {
  int x = 2;
  int y = 2;
  constexpr TInset(int both = 2) : x(both), y(both) {}  // NOLINT: an inset is often just a number
  constexpr TInset(int horizontal, int vertical) : x(horizontal), y(vertical) {}
  QRect Inside(const QRect& rect) const { return rect.adjusted(x, y, -x, -y); }
};
inline constexpr TInset kScreenInset{2};
// Numbers that the screens' grids right-align (amounts, charges,
// quantities, hours) keep 4 pixels from the cell's sides: at 2 the digits of
// the 12-pixel IPA fonts touch the column line.
inline constexpr TInset kNumberInset{4, 2};

// The width of a cell that shows the text whole on one line in the font,
// the inset kept free on both sides. The advance is rounded up: the
// proportional fonts advance by fractions of a pixel, and a width rounded
// down cut the text's last characters into an ellipsis.
int TextCellWidth(const QFont& font, const std::string& text, TInset inset = kScreenInset);

// The text on one line inside the rectangle shrunk by the inset on every
// side, in the colour, with a transparent background and the painter's font;
// a text too wide ends in an ellipsis, and nothing leaves the rectangle.
// Ampersands are shown as they are; line breaks show as blanks.
void DrawTextInRect(QPainter& painter, const QRect& rect, unsigned align, TColor color, const std::string& text,
                    TInset inset = kScreenInset);

void DrawTextTopLeft(QPainter& painter, const QRect& rect, TColor color, const std::string& text,
                     TInset inset = kScreenInset);
void DrawTextTopCenter(QPainter& painter, const QRect& rect, TColor color, const std::string& text,
                       TInset inset = kScreenInset);
void DrawTextTopRight(QPainter& painter, const QRect& rect, TColor color, const std::string& text,
                      TInset inset = kScreenInset);
void DrawTextMiddleLeft(QPainter& painter, const QRect& rect, TColor color, const std::string& text,
                        TInset inset = kScreenInset);
void DrawTextMiddleCenter(QPainter& painter, const QRect& rect, TColor color, const std::string& text,
                          TInset inset = kScreenInset);
void DrawTextMiddleRight(QPainter& painter, const QRect& rect, TColor color, const std::string& text,
                         TInset inset = kScreenInset);
void DrawTextBottomLeft(QPainter& painter, const QRect& rect, TColor color, const std::string& text,
                        TInset inset = kScreenInset);
void DrawTextBottomCenter(QPainter& painter, const QRect& rect, TColor color, const std::string& text,
                          TInset inset = kScreenInset);
void DrawTextBottomRight(QPainter& painter, const QRect& rect, TColor color, const std::string& text,
                         TInset inset = kScreenInset);

// A caption (the column headers of the report pages): as DrawTextInRect, but
// without the ellipsis: a caption wider than the inset rectangle is cut off
// at its edges, where the alignment put it.
void DrawCaptionInRect(QPainter& painter, const QRect& rect, unsigned align, TColor color, const std::string& text,
                       TInset inset = kScreenInset);
void DrawCaptionTopCenter(QPainter& painter, const QRect& rect, TColor color, const std::string& text,
                          TInset inset = kScreenInset);
void DrawCaptionMiddleCenter(QPainter& painter, const QRect& rect, TColor color, const std::string& text,
                             TInset inset = kScreenInset);
void DrawCaptionBottomCenter(QPainter& painter, const QRect& rect, TColor color, const std::string& text,
                             TInset inset = kScreenInset);

// As DrawTextInRect, but one line per line of the text (CR LF, LF or CR end
// a line; long lines are not wrapped), from the top left; each line too wide
// ends in an ellipsis, lines below the rectangle are cut off.
void DrawTextMultiLine(QPainter& painter, const QRect& rect, TColor color, const std::string& text,
                       TInset inset = kScreenInset);

// Texts laid out once and drawn again as they are: a screen that paints the
// same texts at every paint (the planning board's bar labels, thousands on
// one screen) keeps one, so that splitting, eliding and shaping each text
// happen only the first time. Owned by the form that paints; it keeps the
// layouts of one font (another font empties it) and of a bounded number of
// texts.
class TTextCache {
 public:
  TTextCache() = default;
  TTextCache(const TTextCache&) = delete;
  TTextCache& operator=(const TTextCache&) = delete;

  void Clear() { lines_.clear(); }
  size_t Count() const { return lines_.size(); }

  // The lines of the text as DrawTextMultiLine shows them at that width in
  // the painter's font.
  const std::vector<QStaticText>& Lines(const QPainter& painter, int width, const std::string& text);

 private:
  friend void DrawTextMultiLine(QPainter&, const QRect&, TColor, const std::string&, TTextCache&, TInset);

  // Keyed by the text and the width; looked up by a view of the text, so
  // that a lookup copies nothing.
  struct TKey {
    std::string text;
    int width;
  };
  struct TKeyView {
    std::string_view text;
    int width;
  };
  struct THash {
    using is_transparent = void;
    size_t operator()(const TKeyView& key) const {
      return std::hash<std::string_view>()(key.text) * 31 + static_cast<size_t>(key.width);
    }
    size_t operator()(const TKey& key) const { return (*this)(TKeyView{key.text, key.width}); }
  };
  struct TEqual {
    using is_transparent = void;
    static TKeyView View(const TKey& k) { return {k.text, k.width}; }
    static TKeyView View(const TKeyView& k) { return k; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return View(a).width == View(b).width && View(a).text == View(b).text;
    }
  };
  std::unordered_map<TKey, std::vector<QStaticText>, THash, TEqual> lines_;
  QFont font_;
  int lineHeight_ = 0;  // of font_
};

// DrawTextMultiLine with the lines laid out through the cache: the same
// pixels.
void DrawTextMultiLine(QPainter& painter, const QRect& rect, TColor color, const std::string& text,
                       TTextCache& cache, TInset inset = kScreenInset);

// Format flags of DrawTextVCentered, the platform's values for the ones the
// screens use; any other bit is ignored.
enum TDrawTextFormat : unsigned {
  DT_LEFT = 0x0,
  DT_TOP = 0x0,
  DT_CENTER = 0x1,
  DT_RIGHT = 0x2,
  DT_VCENTER = 0x4,
  DT_BOTTOM = 0x8,
  DT_WORDBREAK = 0x10,         // wrap lines wider than the rectangle (after a blank, else between characters)
  DT_SINGLELINE = 0x20,        // one line: line breaks show as blanks
  DT_NOCLIP = 0x100,           // draw beyond the rectangle
  DT_CALCRECT = 0x400,         // measure only
  DT_NOPREFIX = 0x800,         // "&" is a character; without it "&&" shows "&" and a single "&" is dropped
  DT_WORD_ELLIPSIS = 0x40000,  // a line too wide ends in "..."
};

// The drawing record that comes with the format: the margins are kept free
// left and right inside the rectangle; the others are carried for the
// callers and not used.
struct TDrawTextParams {
  int TabLength = 0;
  int LeftMargin = 0;
  int RightMargin = 0;
  unsigned LengthDrawn = 0;
};

// The height of the text laid out in the rectangle's width (less the
// margins) with the format: its number of lines times the font's height.
int DrawTextHeight(const QFontMetrics& metrics, const QRect& rect, const std::string& text,
                   const TDrawTextParams& params, unsigned format);

// Where DrawTextVCentered draws a text of that height: the rectangle with
// its top moved by half of (rectangle height - text height), the half
// rounded toward minus infinity; a text taller than the rectangle moves the
// top up, above the rectangle. The bottom stays.
QRect VCenteredRect(const QRect& rect, int textHeight);

// Draws the text, one or more lines, centred vertically in the rectangle:
// measured with DrawTextHeight, drawn from the top of VCenteredRect in the
// painter's font and pen colour on a transparent background, each line
// placed left, centred or right by the format. The drawing is clipped to
// VCenteredRect unless the format has DT_NOCLIP. DT_VCENTER and DT_BOTTOM
// are already served by the centring and do not move the text a second
// time. The painter's pen, brush and background mode are left as found.
void DrawTextVCentered(QPainter& painter, const QRect& rect, const std::string& text,
                       const TDrawTextParams& params, unsigned format);

// The text shortened to fit the width in the font: while it is wider, one
// code page 932 byte is cut off its end (CutTextBytes, so never half a
// double-byte character); when any cut was needed, three more bytes go and
// "..." is added (the result is not measured again).
std::string FitTextToWidth(const std::string& text, const QFontMetrics& metrics, int width);
// The same in the painter's font.
std::string FitTextToWidth(const std::string& text, const QPainter& painter, int width);

// The picture at the index of the list, centred in the rectangle: x = left
// + (width - picture width) / 2, y likewise, halves rounded down; nothing
// for an index outside the list.
void DrawFlagIcon(QPainter& painter, const QRect& rect, const TImageList& list, int index);

}  // namespace mirelo
