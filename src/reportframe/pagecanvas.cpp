#include "reportframe/pagecanvas.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QRawFont>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <cstdlib>

#include "reportframe/pagelist.h"

namespace mirelo::report {

namespace {

// The centre of a unit: strokes run through it, so that a pen of width 1
// covers exactly that unit at actual size and stays centred when scaled.
QPointF Centre(int x, int y) { return QPointF(x + 0.5, y + 0.5); }
QPointF Centre(QPointF p) { return p + QPointF(0.5, 0.5); }

// Characters whose advances simply add up to the width of a text: no
// control or format characters, no combining marks (the fonts compose
// those), nothing right-to-left, and only the scripts of the reports.
bool PlainChar(QChar c) {
  if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.isSurrogate()) return false;
  switch (c.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned: return false;
    default: break;
  }
  switch (c.direction()) {
    case QChar::DirL:
    case QChar::DirEN:
    case QChar::DirES:
    case QChar::DirET:
    case QChar::DirCS:
    case QChar::DirWS:
    case QChar::DirON: break;
    default: return false;
  }
  switch (c.script()) {
    case QChar::Script_Common:
    case QChar::Script_Latin:
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana: return true;
    default: return false;
  }
}

// The text layout's fixed point (1/64 unit), a position cut toward zero as
// the layout cuts it.
double Fixed(double v) { return static_cast<int>(v * 64) / 64.0; }

}  // namespace

// A font's ascent and descent and its characters' advances, in 1/64 unit as
// the text layout adds them up; -1 for a character the canvas does not
// place itself (not plain, or not in the font, which a fallback font would
// draw). The fonts have no kerning, so a line is as wide as its characters.
// Kept in blocks of 256 characters, looked up without hashing: a page of a
// report asks for some thousands of them.
struct TPageCanvas::TFontAdvances {
  int ascent = 0;
  int descent = 0;
  static constexpr int kUnknown = -2;
  // A character: its advance, and once placed its glyph with what it
  // covers from its origin.
  struct TChar {
    int advance = kUnknown;
    bool hasGlyph = false;
    quint16 glyph = 0;
    QRectF ink;
  };
  std::array<std::unique_ptr<std::array<TChar, 256>>, 256> blocks;
  // The ascent in whole units, as a page replays its texts (see AddGlyphs).
  int roundAscent = 0;

  TChar& At(char16_t c) {
    auto& block = blocks[c >> 8];
    if (!block) block = std::make_unique<std::array<TChar, 256>>();
    return (*block)[c & 0xFF];
  }
};

TPageCanvas::TFontAdvances& TPageCanvas::Advances() {
  // The painter's font stays a copy of the one taken until it is set again.
  if (advances_ && (painter_.font().isCopyOf(advancesFont_) || painter_.font() == advancesFont_)) return *advances_;
  // A page goes back and forth between a few fonts: those met on it before.
  advancesFont_ = painter_.font();
  for (const auto& [font, advances] : pageFonts_)
    if (font == advancesFont_) return *(advances_ = advances);
  // Shared by every page of the program (pages are recorded on the GUI
  // thread); a handful of fonts. Keyed by the font's description, so that
  // no Qt font object outlives the application.
  static std::map<QString, TFontAdvances> fonts;
  const QString key = advancesFont_.key() + QLatin1Char('/') + QString::number(painter_.device()->logicalDpiY());
  auto [it, made] = fonts.try_emplace(key);
  if (made) {
    const QFontMetricsF metrics(advancesFont_, painter_.device());
    it->second.ascent = static_cast<int>(std::lround(metrics.ascent() * 64));
    it->second.descent = static_cast<int>(std::lround(metrics.descent() * 64));
    it->second.roundAscent = QFontMetrics(advancesFont_).ascent();
  }
  advances_ = &it->second;
  pageFonts_.emplace_back(advancesFont_, advances_);
  return *advances_;
}

std::optional<int> TPageCanvas::PlainWidth(const QString& line) {
  TFontAdvances& font = Advances();
  int width = 0;
  for (QChar c : line) {
    TFontAdvances::TChar& entry = font.At(c.unicode());
    if (entry.advance == TFontAdvances::kUnknown) {
      entry.advance = -1;
      if (PlainChar(c) && QRawFont::fromFont(advancesFont_).supportsCharacter(c))
        entry.advance = static_cast<int>(
            std::lround(QFontMetricsF(advancesFont_, painter_.device()).horizontalAdvance(QString(c)) * 64));
    }
    if (entry.advance < 0) return std::nullopt;
    width += entry.advance;
  }
  return width;
}

int PointsToUnits(int points) { return static_cast<int>(std::lround(points * 96.0 / 72.0)); }

TPageCanvas::TPageCanvas(QPainter& painter) : painter_(painter) {
  if (auto* device = dynamic_cast<TPageDevice*>(painter.device())) list_ = &device->List();
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setBackgroundMode(Qt::TransparentMode);
}

TPageCanvas::~TPageCanvas() {
  if (painter_.isActive()) FlushHairlines();
}

namespace {

QFont WithShaping(QFont font, bool shaping) {
  const int strategy = font.styleStrategy();
  font.setStyleStrategy(
      QFont::StyleStrategy(shaping ? strategy & ~QFont::PreferNoShaping : strategy | QFont::PreferNoShaping));
  return font;
}

}  // namespace

void TPageCanvas::SetFont(const QFont& font) {
  // Every font change is a record of the page: none when nothing changes.
  const QFont unshaped = WithShaping(font, false);
  if (!(painter_.font() == unshaped)) painter_.setFont(unshaped);
}

void TPageCanvas::UseShaping(bool shaping) {
  const bool shaped = !(painter_.font().styleStrategy() & QFont::PreferNoShaping);
  if (shaped != shaping) painter_.setFont(WithShaping(painter_.font(), shaping));
}

QPainter& TPageCanvas::Painter() {
  ClipClear();
  UseShaping(true);
  return painter_;
}

void TPageCanvas::SetFont(const std::string& name, int height, bool bold) {
  QFont font = FormFont(name, std::abs(height));
  font.setBold(bold);
  SetFont(font);
}

void TPageCanvas::SetFontSize(int points) {
  QFont font = painter_.font();
  font.setPixelSize(PointsToUnits(points));
  SetFont(font);
}

void TPageCanvas::SetFontBold(bool bold) {
  QFont font = painter_.font();
  font.setBold(bold);
  SetFont(font);
}

int TPageCanvas::FontUnits() const { return painter_.font().pixelSize(); }

QPen TPageCanvas::Pen() const {
  if (penStyle_ == TPenStyle::Clear) return QPen(Qt::NoPen);
  // A solid 1-unit pen is the very pen the text helpers paint with, so that
  // switching between borders and texts of one colour records nothing.
  if (penWidth_ == 1 && penStyle_ == TPenStyle::Solid) return QPen(ColorOf(penColor_));
  QPen pen(ColorOf(penColor_), penWidth_, penStyle_ == TPenStyle::Dot ? Qt::DotLine : Qt::SolidLine);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

void TPageCanvas::AddHairline(bool horizontal, int at, int from, int to) {
  if (penWidth_ != 1 || penStyle_ != TPenStyle::Solid) return;
  hairlines_[{penColor_, horizontal, at}].emplace_back(std::min(from, to), std::max(from, to));
}

void TPageCanvas::UsePen(const QPen& pen) {
  if (!(painter_.pen() == pen)) painter_.setPen(pen);
}

void TPageCanvas::UseBrush(const QBrush& brush) {
  if (!(painter_.brush() == brush)) painter_.setBrush(brush);
}

void TPageCanvas::ClipTo(const QRect& box) {
  if (clip_ == box) return;
  painter_.setClipRect(box, Qt::ReplaceClip);
  clip_ = box;
}

void TPageCanvas::ClipOff() {
  if (!clip_) return;
  painter_.setClipping(false);
  clip_.reset();
  staleClip_ = true;
}

void TPageCanvas::ClipClear() {
  ClipOff();
  if (!staleClip_) return;
  painter_.setClipRect(QRect(), Qt::NoClip);
  staleClip_ = false;
}

void TPageCanvas::FlushHairlines() {
  ClipOff();
  if (hairlines_.empty() && slantHairlines_.empty()) return;
  for (auto& [key, runs] : hairlines_) {
    const auto& [color, horizontal, at] = key;
    std::sort(runs.begin(), runs.end());
    std::vector<QLineF> lines;
    for (size_t i = 0; i < runs.size();) {
      auto [from, to] = runs[i];
      for (++i; i < runs.size() && runs[i].first <= to + 1; ++i) to = std::max(to, runs[i].second);
      lines.push_back(horizontal ? QLineF(Centre(from, at), Centre(to, at)) : QLineF(Centre(at, from), Centre(at, to)));
    }
    UsePen(QPen(ColorOf(color), 0));
    painter_.drawLines(lines.data(), static_cast<int>(lines.size()));
  }
  for (const auto& [line, color] : slantHairlines_) {
    UsePen(QPen(ColorOf(color), 0));
    painter_.drawLine(line);
  }
  hairlines_.clear();
  slantHairlines_.clear();
}

void TPageCanvas::Rectangle(const TPageRect& rect) {
  if (rect.Width() <= 0 || rect.Height() <= 0) return;
  if (penStyle_ == TPenStyle::Clear) {
    FillRect(rect);
    return;
  }
  ClipOff();
  UsePen(Pen());
  UseBrush(brushStyle_ == TBrushStyle::Clear ? QBrush(Qt::NoBrush) : QBrush(ColorOf(brushColor_)));
  // The fill inside the border path, the border's units under the pen. As
  // a polygon: the same outline as a rectangle path in two thirds of the
  // bytes of the page.
  const QPointF corners[4] = {Centre(rect.Left, rect.Top), Centre(rect.Right - 1, rect.Top),
                              Centre(rect.Right - 1, rect.Bottom - 1), Centre(rect.Left, rect.Bottom - 1)};
  painter_.drawPolygon(corners, 4);
  AddHairline(true, rect.Top, rect.Left, rect.Right - 1);
  AddHairline(true, rect.Bottom - 1, rect.Left, rect.Right - 1);
  AddHairline(false, rect.Left, rect.Top, rect.Bottom - 1);
  AddHairline(false, rect.Right - 1, rect.Top, rect.Bottom - 1);
}

void TPageCanvas::FillRect(const TPageRect& rect) {
  if (brushStyle_ == TBrushStyle::Clear || rect.Width() <= 0 || rect.Height() <= 0) return;
  FlushHairlines();
  UsePen(QPen(Qt::NoPen));
  UseBrush(ColorOf(brushColor_));
  painter_.drawRect(rect.ToQRect());
}

void TPageCanvas::MoveTo(int x, int y) { penPos_ = QPoint(x, y); }

void TPageCanvas::LineTo(int x, int y) {
  const QPoint from = penPos_;
  penPos_ = QPoint(x, y);
  if (penStyle_ == TPenStyle::Clear || from == penPos_) return;
  ClipOff();
  // The last unit drawn is one step short of the end point along the longer
  // axis: a line leaves its end point to the line that starts there.
  const int dx = x - from.x(), dy = y - from.y();
  const double steps = std::max(std::abs(dx), std::abs(dy));
  const QPointF last(x - dx / steps, y - dy / steps);
  UsePen(Pen());
  if (steps == 1)
    painter_.drawPoint(Centre(from.x(), from.y()));
  else
    painter_.drawLine(Centre(from.x(), from.y()), Centre(last));
  if (dy == 0)
    AddHairline(true, y, from.x(), static_cast<int>(last.x()));
  else if (dx == 0)
    AddHairline(false, x, from.y(), static_cast<int>(last.y()));
  else if (penWidth_ == 1 && penStyle_ == TPenStyle::Solid)
    slantHairlines_.emplace_back(QLineF(Centre(from.x(), from.y()), Centre(last)), penColor_);
}

// The helpers lay each text out in its box (a text layout, line breaking,
// shaping) and clip it on its own. Here the text is placed as that layout
// places it, from the characters' cached advances, and drawn from that
// point; the texts of one box share its clip. The fonts of the reports need
// no shaping for these characters (no kerning, no composition), so the
// canvas's fonts ask for none, which replaying the page keeps too: the same
// glyphs at the same places, the helpers' pixels. A text with any other
// character goes through the helpers, shaped.
void TPageCanvas::DrawText(const TPageRect& rect, unsigned align, TColor color, const std::string& text,
                           TInset inset, bool elide) {
  const QRect box = inset.Inside(rect.ToQRect());
  if (box.isEmpty() || text.empty()) return;
  UseShaping(false);
  QString line = QString::fromStdString(text);
  std::optional<int> width = PlainWidth(line);
  if (width && elide && *width > box.width() * 64) {
    line = QFontMetrics(painter_.font(), painter_.device()).elidedText(line, Qt::ElideRight, box.width());
    width = PlainWidth(line);
  }
  if (!width) {
    ClipClear();
    UseShaping(true);
    if (elide)
      DrawTextInRect(painter_, rect.ToQRect(), align, color, text, inset);
    else
      DrawCaptionInRect(painter_, rect.ToQRect(), align, color, text, inset);
    return;
  }
  const TFontAdvances& font = Advances();
  const double w = *width / 64.0, h = (font.ascent + font.descent) / 64.0;
  double x = box.x(), y = box.y();
  if (align & kAlignRight)
    x += box.width() - w;
  else if (align & kAlignCenter)
    x += (box.width() - w) / 2;
  if (align & kAlignBottom)
    y += box.height() - h;
  else if (align & kAlignVCenter)
    y += (box.height() - h) / 2;
  const QPointF origin(Fixed(x), Fixed(y) + font.ascent / 64.0);
  // Straight into the list unless someone else's clip or transform is on
  // the painter, which the text would have to go through.
  if (list_ && !painter_.hasClipping() && painter_.worldTransform().isIdentity()) {
    AddGlyphs(line, origin, box, color);
    return;
  }
  ClipTo(box);
  UsePen(QPen(ColorOf(color)));
  painter_.drawText(origin, line);
}

// The glyphs at the places the text layout gives them: from the origin on,
// each one its advance after the one before. Pages have always replayed a
// text from its top, the baseline less the ascent in whole units, laid out
// again there: the baseline moves by the ascent's fraction, which the
// glyphs take here once.
void TPageCanvas::AddGlyphs(const QString& line, QPointF origin, const QRect& box, TColor color) {
  TFontAdvances& font = Advances();
  origin.ry() += font.ascent / 64.0 - font.roundAscent;
  auto raw = std::find_if(rawFonts_.begin(), rawFonts_.end(), [&](const auto& r) { return r.first == &font; });
  if (raw == rawFonts_.end()) raw = rawFonts_.emplace(rawFonts_.end(), &font, QRawFont::fromFont(advancesFont_));
  const QRawFont& rawFont = raw->second;
  glyphScratch_.clear();
  xScratch_.clear();
  int advance = 0;
  // The union of the glyphs' boxes as QRectF's | makes it: a box of no
  // size adds nothing.
  double left = 0, top = 0, right = 0, bottom = 0;
  bool inked = false;
  for (QChar c : line) {
    TFontAdvances::TChar& glyph = font.At(c.unicode());
    if (!glyph.hasGlyph) {
      const QList<quint32> found = rawFont.glyphIndexesForString(QString(c));
      // A font has at most 65,535 glyphs.
      glyph.glyph = static_cast<quint16>(found.isEmpty() || found.front() > 0xFFFF ? 0 : found.front());
      glyph.ink = rawFont.boundingRect(glyph.glyph);
      glyph.hasGlyph = true;
    }
    const double x = origin.x() + advance / 64.0;
    glyphScratch_.push_back(glyph.glyph);
    xScratch_.push_back(static_cast<float>(x));
    if (!glyph.ink.isNull()) {
      const QRectF ink = glyph.ink.translated(x, origin.y()).normalized();
      const double l = ink.left(), t = ink.top(), r = ink.right(), b = ink.bottom();
      if (!inked) {
        left = l, top = t, right = r, bottom = b;
        inked = true;
      } else {
        left = std::min(left, l), top = std::min(top, t), right = std::max(right, r), bottom = std::max(bottom, b);
      }
    }
    advance += glyph.advance;
  }
  const QRectF ink = inked ? QRectF(QPointF(left, top), QPointF(right, bottom)) : QRectF();
  list_->DrawGlyphs(TPageList::TPlacedText{rawFont, painter_.font(), line, glyphScratch_.data(), xScratch_.data(),
                                           origin, box, ColorOf(color), ink});
}

int TPageCanvas::TextWidth(const std::string& text) const {
  return QFontMetrics(painter_.font(), painter_.device()).horizontalAdvance(QString::fromStdString(text));
}

int TPageCanvas::TextHeight(const std::string& /*text*/) const {
  return QFontMetrics(painter_.font(), painter_.device()).height();
}

void TPageCanvas::FillWithImage(const TPageRect& rect, const QPixmap& image) {
  FlushHairlines();
  ClipClear();
  FillRectWithImage(painter_, rect.ToQRect(), image);
}

void TPageCanvas::DrawPage(const std::shared_ptr<const TPageList>& page) {
  if (!page) return;
  FlushHairlines();
  ClipClear();
  if (!list_) {
    page->Play(painter_);
    return;
  }
  list_->Append(page);
  // The list is back at the start state; the painter sends its own again.
  if (QPaintEngine* engine = painter_.paintEngine()) engine->setDirty(QPaintEngine::AllDirty);
}

}  // namespace mirelo::report
