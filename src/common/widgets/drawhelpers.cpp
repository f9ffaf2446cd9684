/*
 * Turns stored blue-green-red integers into palette or RGB colours and paints parts of cells with
 * a QPainter: tiled fills, edge lines, a focus frame, texts, captions and centred icons.
 * Single-line texts and captions go through DrawInBox, multi-line texts through DrawTextMultiLine.
 * Each saves the painter, sets the colour, a transparent background and an intersecting clip,
 * draws, then restores. TTextCache keeps the split, elided and prepared lines per text and width
 * for one font, for the cached overload.
 */
#include "widgets/drawhelpers.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPalette>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <utility>

#include "widgets/imagelist.h"
#include "widgets/paintbox.h"

namespace mirelo {

namespace {

// With the high bit set, the low byte is a system-colour index, not RGB.
constexpr uint32_t kSystemColor = 0x80000000u;

// Maps the indices of the header's system cl constants to palette roles; clBtnFace, for example,
// gives index 15, the active Button colour. The palette is read at each call.
QColor SystemColor(uint32_t index) {
  const QPalette pal = QApplication::palette();
  switch (index) {
    case 5: return pal.color(QPalette::Active, QPalette::Base);
    case 8: return pal.color(QPalette::Active, QPalette::Text);
    case 13: return pal.color(QPalette::Active, QPalette::Highlight);
    case 14: return pal.color(QPalette::Active, QPalette::HighlightedText);
    case 15: return pal.color(QPalette::Active, QPalette::Button);
    case 16: return pal.color(QPalette::Active, QPalette::Dark);
    case 17: return pal.color(QPalette::Disabled, QPalette::Text);
    case 18: return pal.color(QPalette::Active, QPalette::ButtonText);
    case 20: return pal.color(QPalette::Active, QPalette::Light);
    case 23: return pal.color(QPalette::Active, QPalette::ToolTipText);
    case 24: return pal.color(QPalette::Active, QPalette::ToolTipBase);
    default: return QColor(Qt::black);
  }
}

Qt::Alignment QtAlignment(unsigned align) {
  // Right beats centre and bottom beats vertical centre; 0 gives left and top.
  Qt::Alignment a = (align & kAlignRight) ? Qt::AlignRight : (align & kAlignCenter) ? Qt::AlignHCenter : Qt::AlignLeft;
  a |= (align & kAlignBottom) ? Qt::AlignBottom : (align & kAlignVCenter) ? Qt::AlignVCenter : Qt::AlignTop;
  return a;
}

// One line of text in `box`, cut with an ellipsis to its width; the caller
// has set colour and clipping.
void DrawLine(QPainter& painter, const QRect& box, Qt::Alignment align, const QString& line) {
  const QFontMetrics metrics = painter.fontMetrics();
  // No character is wider than the font's widest one: a text that fits even
  // so needs no measuring (report pages draw hundreds of texts a page).
  const bool fits = qint64(line.size()) * metrics.maxWidth() <= box.width();
  // Ten characters with a widest glyph of 12 need at most 120 pixels, so a 130-pixel box draws
  // them uncut. TextSingleLine shows line breaks as blanks.
  painter.drawText(box, int(align) | Qt::TextSingleLine,
                   fits ? line : metrics.elidedText(line, Qt::ElideRight, box.width()));
}

}  // namespace

QColor ColorOf(TColor color) {
  // Read as unsigned because TColor is signed; clNavy 0x800000 gives QColor(0, 0, 128).
  const auto bits = static_cast<uint32_t>(color);
  if (bits & kSystemColor) return SystemColor(bits & 0xFFu);
  return QColor(bits & 0xFF, (bits >> 8) & 0xFF, (bits >> 16) & 0xFF);
}

TColor TColorOf(const QColor& color) {
  // toRgb lets a colour in any spec yield RGB; the alpha is dropped and the high bit stays clear.
  QColor rgb = color.toRgb();
  return TColor(rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16));
}

QFont FormFont(const std::string& name, int pixelSize) {
  // A font read back from a widget already carries the family it was mapped
  // to; handed in again it keeps it.
  static const std::pair<const char*, const char*> kFamilies[] = {{"ＭＳ ゴシック", "IPAGothic"},
                                                                   {"ＭＳ Ｐゴシック", "IPAPGothic"},
                                                                   {"ＭＳ 明朝", "IPAMincho"},
                                                                   {"ＭＳ Ｐ明朝", "IPAPMincho"}};
  QString family = QStringLiteral("IPAGothic");
  // Either the form's name or the family's own name selects the family; the names are distinct, so
  // at most one entry matches.
  for (const auto& [original, mapped] : kFamilies)
    if (name == original || name == mapped) family = QString::fromLatin1(mapped);
  QFont font(family);
  font.setPixelSize(pixelSize);
  return font;
}

int TextCellWidth(const QFont& font, const std::string& text, TInset inset) {
  const qreal advance = QFontMetricsF(font).horizontalAdvance(QString::fromStdString(text));
  // An advance of 47.3 pixels with an inset of 2 gives 48 + 4 = 52.
  return static_cast<int>(std::ceil(advance)) + 2 * inset.x;
}

void FillRectWithImage(QPainter& painter, const QRect& rect, const QPixmap& image) {
  TileBitmap(painter, rect, image);
}

void DrawCellLines(QPainter& painter, const QRect& rect, Qt::PenStyle bottom, Qt::PenStyle right) {
  // Save and restore keep the caller's pen, render hints and background mode.
  if (rect.isEmpty()) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBackgroundMode(Qt::TransparentMode);
  // Width 0: one pixel whatever the transform; its square cap sets both ends.
  QPen pen(painter.pen().color(), 0, bottom);
  // In a cell one pixel wide the bottom line would end left of its start, so only the right line
  // is drawn.
  if (rect.width() > 1) {
    painter.setPen(pen);
    // Stops at right() - 1, so the corner pixel is drawn once, by the right line in its own style.
    painter.drawLine(rect.left(), rect.bottom(), rect.right() - 1, rect.bottom());
  }
  pen.setStyle(right);
  painter.setPen(pen);
  painter.drawLine(rect.right(), rect.bottom(), rect.right(), rect.top());
  painter.restore();
}

namespace {

// The text in the inset box with the caller's colour, transparent and
// clipped to the box; `elide` cuts a text too wide with an ellipsis.
void DrawInBox(QPainter& painter, const QRect& box, unsigned align, TColor color, const std::string& text,
               bool elide) {
  // A box no larger than twice the inset, or an empty text, leaves the painter untouched.
  if (box.isEmpty() || text.empty()) return;
  painter.save();
  painter.setPen(ColorOf(color));
  painter.setBackgroundMode(Qt::TransparentMode);
  // Narrows a clip the caller has set rather than replacing it.
  painter.setClipRect(box, Qt::IntersectClip);
  const QString line = QString::fromStdString(text);
  // Captions skip eliding and are cut only by the clip.
  if (elide)
    DrawLine(painter, box, QtAlignment(align), line);
  else
    painter.drawText(box, int(QtAlignment(align)) | Qt::TextSingleLine, line);
  painter.restore();
}

}  // namespace

void DrawTextInRect(QPainter& painter, const QRect& rect, unsigned align, TColor color, const std::string& text,
                    TInset inset) {
  // The alignment places the text in the inset box, not in the whole rectangle.
  DrawInBox(painter, inset.Inside(rect), align, color, text, true);
}

void DrawTextTopLeft(QPainter& p, const QRect& r, TColor c, const std::string& t, TInset i) {
  DrawTextInRect(p, r, 0, c, t, i);
}
void DrawTextTopCenter(QPainter& p, const QRect& r, TColor c, const std::string& t, TInset i) {
  DrawTextInRect(p, r, kAlignCenter, c, t, i);
}
void DrawTextTopRight(QPainter& p, const QRect& r, TColor c, const std::string& t, TInset i) {
  DrawTextInRect(p, r, kAlignRight, c, t, i);
}
void DrawTextMiddleLeft(QPainter& p, const QRect& r, TColor c, const std::string& t, TInset i) {
  DrawTextInRect(p, r, kAlignVCenter, c, t, i);
}
void DrawTextMiddleCenter(QPainter& p, const QRect& r, TColor c, const std::string& t, TInset i) {
  DrawTextInRect(p, r, kAlignVCenter | kAlignCenter, c, t, i);
}
void DrawTextMiddleRight(QPainter& p, const QRect& r, TColor c, const std::string& t, TInset i) {
  DrawTextInRect(p, r, kAlignVCenter | kAlignRight, c, t, i);
}
void DrawTextBottomLeft(QPainter& p, const QRect& r, TColor c, const std::string& t, TInset i) {
  DrawTextInRect(p, r, kAlignBottom, c, t, i);
}
void DrawTextBottomCenter(QPainter& p, const QRect& r, TColor c, const std::string& t, TInset i) {
  DrawTextInRect(p, r, kAlignBottom | kAlignCenter, c, t, i);
}
void DrawTextBottomRight(QPainter& p, const QRect& r, TColor c, const std::string& t, TInset i) {
  DrawTextInRect(p, r, kAlignBottom | kAlignRight, c, t, i);
}

void DrawCaptionInRect(QPainter& painter, const QRect& rect, unsigned align, TColor color, const std::string& text,
                       TInset inset) {
  DrawInBox(painter, inset.Inside(rect), align, color, text, false);
}
void DrawCaptionTopCenter(QPainter& p, const QRect& r, TColor c, const std::string& t, TInset i) {
  DrawCaptionInRect(p, r, kAlignCenter, c, t, i);
}
void DrawCaptionMiddleCenter(QPainter& p, const QRect& r, TColor c, const std::string& t, TInset i) {
  DrawCaptionInRect(p, r, kAlignVCenter | kAlignCenter, c, t, i);
}
void DrawCaptionBottomCenter(QPainter& p, const QRect& r, TColor c, const std::string& t, TInset i) {
  DrawCaptionInRect(p, r, kAlignBottom | kAlignCenter, c, t, i);
}

void DrawTextMultiLine(QPainter& painter, const QRect& rect, TColor color, const std::string& text, TInset inset) {
  QRect box = inset.Inside(rect);
  if (box.isEmpty() || text.empty()) return;
  // \r\n is tried first, so CR LF ends one line, not two.
  static const QRegularExpression kLineEnd(QStringLiteral("\r\n|\n|\r"));
  const QStringList lines = QString::fromStdString(text).split(kLineEnd);
  painter.save();
  painter.setPen(ColorOf(color));
  painter.setBackgroundMode(Qt::TransparentMode);
  painter.setClipRect(box, Qt::IntersectClip);
  const int height = painter.fontMetrics().height();
  int y = box.top();
  for (const QString& line : lines) {
    // Stops at the first line whose top is below the box; a line that straddles the bottom is
    // still drawn and clipped.
    if (y > box.bottom()) break;
    DrawLine(painter, QRect(box.left(), y, box.width(), height), Qt::AlignLeft | Qt::AlignTop, line);
    y += height;
  }
  painter.restore();
}

const std::vector<QStaticText>& TTextCache::Lines(const QPainter& painter, int width, const std::string& text) {
  // A height of 0 means the cache was never filled; a different font drops every layout, because
  // eliding depends on the font.
  if (lineHeight_ == 0 || !(painter.font() == font_)) {
    lines_.clear();
    font_ = painter.font();
    lineHeight_ = QFontMetrics(font_).height();
  }
  // The view key copies no text when the lookup hits.
  auto found = lines_.find(TKeyView{text, width});
  if (found != lines_.end()) return found->second;
  // At 16384 entries everything is dropped, which also invalidates references returned earlier.
  if (lines_.size() >= 16384) lines_.clear();
  static const QRegularExpression kLineEnd(QStringLiteral("\r\n|\n|\r"));
  const QFontMetrics metrics(font_);
  std::vector<QStaticText> lines;
  for (const QString& line : QString::fromStdString(text).split(kLineEnd)) {
    // Each line is elided on its own, as DrawLine does.
    QStaticText shown(metrics.elidedText(line, Qt::ElideRight, width));
    shown.setTextFormat(Qt::PlainText);
    shown.setPerformanceHint(QStaticText::AggressiveCaching);
    // Prepared for the cache's font with no transform, so later draws need no new layout.
    shown.prepare(QTransform(), font_);
    lines.push_back(std::move(shown));
  }
  // The text is copied into the key only on a miss.
  return lines_.emplace(TKey{text, width}, std::move(lines)).first->second;
}

void DrawTextMultiLine(QPainter& painter, const QRect& rect, TColor color, const std::string& text,
                       TTextCache& cache, TInset inset) {
  QRect box = inset.Inside(rect);
  if (box.isEmpty() || text.empty()) return;
  const std::vector<QStaticText>& lines = cache.Lines(painter, box.width(), text);
  painter.save();
  painter.setPen(ColorOf(color));
  painter.setBackgroundMode(Qt::TransparentMode);
  painter.setClipRect(box, Qt::IntersectClip);
  // The height of the font that Lines has just laid out in.
  const int height = cache.lineHeight_;
  int y = box.top();
  for (const QStaticText& line : lines) {
    if (y > box.bottom()) break;
    // The point is the text's top-left corner, matching the uncached overload's top alignment.
    painter.drawStaticText(QPoint(box.left(), y), line);
    y += height;
  }
  painter.restore();
}

void DrawFocusFrame(QPainter& painter, const QRect& rect) {
  painter.save();
  QPen dots(Qt::black, 0);
  // One pixel on, one off; a pen width of 0 keeps it one device pixel wide.
  dots.setDashPattern({1.0, 1.0});
  painter.setPen(dots);
  painter.setBrush(Qt::NoBrush);
  // drawRect with a thin pen covers width + 1 pixels, so shrinking by one keeps the frame on the
  // rectangle's last column and row.
  painter.drawRect(rect.adjusted(0, 0, -1, -1));
  painter.restore();
}

void DrawFlagIcon(QPainter& painter, const QRect& rect, const TImageList& list, int index) {
  if (index < 0 || index >= list.Count()) return;
  const QPixmap image = list.Image(index);
  // Uses floor, not integer division: a picture 3 pixels wider than the rectangle starts 2 pixels
  // left of it, where -3 / 2 would give -1.
  auto half = [](int n) { return static_cast<int>(std::floor(n / 2.0)); };
  list.Draw(painter, rect.left() + half(rect.width() - image.width()), rect.top() + half(rect.height() - image.height()),
            index);
}

}  // namespace mirelo
