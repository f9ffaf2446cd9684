#include "reportframe/pagelist.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QTextItem>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace mirelo::report {

int TPageList::FontIndex(const QFont& font) {
  // Texts come in runs of one font object (a painter's until it is set
  // again); a page uses a handful of fonts, one after the other.
  if (askedFont_ >= 0 && lastAsked_.isCopyOf(font)) return askedFont_;
  lastAsked_ = font;
  for (size_t i = fonts_.size(); i-- > 0;)
    if (fonts_[i] == font) return askedFont_ = static_cast<int>(i);
  fonts_.push_back(font);
  return askedFont_ = static_cast<int>(fonts_.size() - 1);
}

int TPageList::RawFontIndex(const QRawFont& font) {
  for (size_t i = rawFonts_.size(); i-- > 0;)
    if (rawFonts_[i] == font) return static_cast<int>(i);
  rawFonts_.push_back(font);
  return static_cast<int>(rawFonts_.size() - 1);
}

void TPageList::SetPen(const QPen& pen) {
  pens_.push_back(pen);
  Add(TKind::Pen, 0, static_cast<int>(pens_.size() - 1));
}

void TPageList::SetBrush(const QBrush& brush) {
  brushes_.push_back(brush);
  Add(TKind::Brush, 0, static_cast<int>(brushes_.size() - 1));
}

void TPageList::SetBrushOrigin(const QPointF& origin) {
  points_.push_back(origin);
  Add(TKind::BrushOrigin, 0, static_cast<int>(points_.size() - 1));
}

void TPageList::SetBackground(const QBrush& brush) {
  brushes_.push_back(brush);
  Add(TKind::Background, 0, static_cast<int>(brushes_.size() - 1));
}

void TPageList::SetBackgroundMode(Qt::BGMode mode) { Add(TKind::BackgroundMode, mode, 0); }

void TPageList::SetTransform(const QTransform& transform) {
  transforms_.push_back(transform);
  Add(TKind::Transform, 0, static_cast<int>(transforms_.size() - 1));
}

void TPageList::SetClipEnabled(bool enabled) { Add(TKind::ClipEnabled, enabled, 0); }

void TPageList::SetClipRegion(const QRegion& region, Qt::ClipOperation op) {
  regions_.push_back(region);
  Add(TKind::ClipRegion, op, static_cast<int>(regions_.size() - 1));
}

void TPageList::SetClipPath(const QPainterPath& path, Qt::ClipOperation op) {
  paths_.push_back(path);
  Add(TKind::ClipPath, op, static_cast<int>(paths_.size() - 1));
}

void TPageList::SetHints(QPainter::RenderHints hints) { Add(TKind::Hints, hints.toInt(), 0); }

void TPageList::SetComposition(QPainter::CompositionMode mode) { Add(TKind::Composition, mode, 0); }

void TPageList::SetOpacity(qreal opacity) {
  reals_.push_back(opacity);
  Add(TKind::Opacity, 0, static_cast<int>(reals_.size() - 1));
}

void TPageList::DrawPath(const QPainterPath& path) {
  paths_.push_back(path);
  Add(TKind::Path, 0, static_cast<int>(paths_.size() - 1));
}

void TPageList::DrawPolygon(const QPointF* points, int count, int mode) {
  Add(TKind::Polygon, count, static_cast<int>(points_.size()), static_cast<uint8_t>(mode));
  points_.insert(points_.end(), points, points + count);
}

void TPageList::DrawEllipse(const QRectF& rect) {
  Add(TKind::Ellipse, 0, static_cast<int>(rects_.size()));
  rects_.push_back(rect);
}

void TPageList::DrawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source) {
  pixmaps_.push_back(TPixmapOp{rect, pixmap, source});
  Add(TKind::Pixmap, 0, static_cast<int>(pixmaps_.size() - 1));
}

void TPageList::DrawTiledPixmap(const QRectF& rect, const QPixmap& pixmap, const QPointF& offset) {
  pixmaps_.push_back(TPixmapOp{rect, pixmap, QRectF(offset, QSizeF())});
  Add(TKind::TiledPixmap, 0, static_cast<int>(pixmaps_.size() - 1));
}

void TPageList::DrawImage(const QRectF& rect, const QImage& image, const QRectF& source,
                          Qt::ImageConversionFlags flags) {
  images_.push_back(TImageOp{rect, image, source, flags});
  Add(TKind::Image, 0, static_cast<int>(images_.size() - 1));
}

void TPageList::DrawTextItem(const QPointF& at, const QString& text, const QFont& font) {
  textItems_.push_back(TTextItemOp{at, text, FontIndex(font)});
  Add(TKind::TextItem, 0, static_cast<int>(textItems_.size() - 1));
}

namespace {

int16_t Clamp16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

// The float at or below (`down`) or at or above the value.
float Outward(double v, bool down) {
  const float f = static_cast<float>(v);
  if (down ? f > v : f < v) return std::nextafter(f, down ? -std::numeric_limits<float>::infinity()
                                                           : std::numeric_limits<float>::infinity());
  return f;
}

}  // namespace

void TPageList::DrawGlyphs(const TPlacedText& t) {
  const size_t count = static_cast<size_t>(t.text.size());
  TGlyphsOp g{};
  g.first = static_cast<uint32_t>(glyphIndexes_.size());
  g.count = static_cast<uint32_t>(count);
  g.rawFont = static_cast<uint16_t>(RawFontIndex(t.rawFont));
  g.font = static_cast<uint16_t>(FontIndex(t.font));
  g.color = t.color.rgba();
  // Beyond 16 bits a clip only reaches further off the page.
  const QRect clip = t.clip.intersected(QRect(-32768, -32768, 65535, 65535));
  g.clip[0] = Clamp16(clip.x());
  g.clip[1] = Clamp16(clip.y());
  g.clip[2] = Clamp16(clip.width());
  g.clip[3] = Clamp16(clip.height());
  g.baseline[0] = static_cast<float>(t.baseline.x());
  g.baseline[1] = static_cast<float>(t.baseline.y());
  if (!t.ink.isEmpty()) {
    g.ink[0] = Outward(t.ink.left(), true);
    g.ink[1] = Outward(t.ink.top(), true);
    g.ink[2] = Outward(t.ink.right(), false);
    g.ink[3] = Outward(t.ink.bottom(), false);
  }
  glyphIndexes_.insert(glyphIndexes_.end(), t.glyphs, t.glyphs + count);
  glyphX_.insert(glyphX_.end(), t.x, t.x + count);
  const auto* chars = reinterpret_cast<const char16_t*>(t.text.utf16());
  chars_.insert(chars_.end(), chars, chars + count);
  glyphs_.push_back(g);
  Add(TKind::Glyphs, 0, static_cast<int>(glyphs_.size() - 1));
}

void TPageList::Append(std::shared_ptr<const TPageList> other) {
  if (!other) return;
  pages_.push_back(std::move(other));
  Add(TKind::Page, 0, static_cast<int>(pages_.size() - 1));
}

namespace {

template <typename T>
size_t HeapOf(const std::vector<T>& v) {
  return v.capacity() * sizeof(T);
}

template <typename T>
void ShrinkTable(std::vector<T>& v) {
  v.shrink_to_fit();
}

}  // namespace

size_t TPageList::Bytes() const {
  size_t bytes = HeapOf(ops_) + HeapOf(pens_) + HeapOf(brushes_) + HeapOf(transforms_) + HeapOf(regions_) +
                 HeapOf(paths_) + HeapOf(points_) + HeapOf(rects_) + HeapOf(reals_) + HeapOf(pixmaps_) +
                 HeapOf(images_) + HeapOf(textItems_) + HeapOf(glyphs_) + HeapOf(glyphIndexes_) +
                 HeapOf(glyphX_) + HeapOf(chars_) + HeapOf(rawFonts_) + HeapOf(fonts_) + HeapOf(pages_);
  for (const TTextItemOp& t : textItems_) bytes += static_cast<size_t>(t.text.capacity()) * sizeof(QChar);
  for (const QPainterPath& p : paths_) bytes += static_cast<size_t>(p.elementCount()) * sizeof(QPainterPath::Element);
  for (const auto& page : pages_) bytes += page->Bytes();
  return bytes;
}

void TPageList::Shrink() {
  ShrinkTable(ops_);
  ShrinkTable(pens_);
  ShrinkTable(brushes_);
  ShrinkTable(transforms_);
  ShrinkTable(regions_);
  ShrinkTable(paths_);
  ShrinkTable(points_);
  ShrinkTable(rects_);
  ShrinkTable(reals_);
  ShrinkTable(pixmaps_);
  ShrinkTable(images_);
  ShrinkTable(textItems_);
  ShrinkTable(glyphs_);
  ShrinkTable(glyphIndexes_);
  ShrinkTable(glyphX_);
  ShrinkTable(chars_);
  ShrinkTable(rawFonts_);
  ShrinkTable(fonts_);
  ShrinkTable(pages_);
}

std::vector<TPageList::TText> TPageList::Texts() const {
  std::vector<TText> texts;
  for (const TOp& op : ops_) {
    if (op.kind == TKind::TextItem) {
      const TTextItemOp& t = textItems_[op.index];
      texts.push_back(TText{t.text, fonts_[t.font], t.at});
    } else if (op.kind == TKind::Glyphs) {
      const TGlyphsOp& g = glyphs_[op.index];
      texts.push_back(TText{TextOf(g), fonts_[g.font], QPointF(g.baseline[0], g.baseline[1])});
    } else if (op.kind == TKind::Page) {
      std::vector<TText> more = pages_[op.index]->Texts();
      texts.insert(texts.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
  }
  return texts;
}

// Replays the ops. The placed texts set pen, clip and transform of their
// own; what they leave differs from the list's state and is put back before
// the next op that depends on it.
//
// A printer writes every clip, pen and text call out (a clip rewrites the
// whole graphics state), so placed texts are drawn with fewer of them where
// the pixels stay the same: a text whose ink lies inside its box by a
// margin is drawn under no clip or under the clip already set when that
// holds its ink as well, and texts that follow each other in one font and
// colour under such a clip go out as one glyph run.
class TPageList::TPlayer {
 public:
  TPlayer(const TPageList& list, QPainter& painter, bool textByText)
      : list_(list),
        painter_(painter),
        base_(painter.worldTransform()),
        startPen_(painter.pen()),
        startBrush_(painter.brush()),
        startBrushOrigin_(painter.brushOrigin()),
        startBackground_(painter.background()),
        startBackgroundMode_(painter.backgroundMode()),
        startHints_(painter.renderHints()),
        startComposition_(painter.compositionMode()),
        startOpacity_(painter.opacity()),
        startClipping_(painter.hasClipping()),
        textByText_(textByText),
        pen_(startPen_),
        brush_(startBrush_) {
    // Engines that draw glyphs; the others (a picture, an engine of one's
    // own) would get a text without its characters.
    const QPaintEngine::Type type = painter.paintEngine() ? painter.paintEngine()->type() : QPaintEngine::User;
    glyphRuns_ = type == QPaintEngine::Raster || type == QPaintEngine::Pdf || type == QPaintEngine::OpenGL2;
    // Devices of texts get each text with its clip, as recorded.
    fewerCalls_ = glyphRuns_ && !textByText;
    pdf_ = fewerCalls_ && type == QPaintEngine::Pdf;
    textTransform_ = QTransform::fromScale(1 / kTextScale, 1 / kTextScale) * base_;
    // Two device pixels and at least a unit: room for hinting and the
    // antialiased edge of a glyph. Turned pages keep every clip.
    if (base_.type() <= QTransform::TxScale) {
      const double scale = std::min(std::abs(base_.m11()), std::abs(base_.m22()));
      if (scale > 0) inkMargin_ = std::max(1.0, 2.0 / scale);
    }
  }

  void Play() {
    const std::vector<TOp>& ops = list_.ops_;
    for (size_t i = 0; i < ops.size(); ++i) {
      if (ops[i].kind == TKind::Glyphs)
        i = Glyphs(i);
      else
        Do(ops[i]);
    }
  }

 private:
  struct TClip {
    TKind kind;
    int op;
    int index;
    std::optional<QTransform> transform;
  };

  void SetTransform(const std::optional<QTransform>& transform) {
    painter_.setWorldTransform(transform ? *transform * base_ : base_);
  }

  // Back to the list's state after placed texts. A clip reaches the
  // engine at once, with whatever else changed: it goes last, so that a
  // printer writes pen and brush once.
  void Restore() {
    if (transformOff_) {
      SetTransform(transform_);
      transformOff_ = false;
    }
    if (penOff_) {
      painter_.setPen(pen_);
      penOff_ = false;
    }
    if (brushOff_) {
      painter_.setBrush(brush_);
      brushOff_ = false;
    }
    if (clipOff_) {
      RestoreClip();
      clipOff_ = false;
    }
  }

  void ApplyClip(const TClip& clip) {
    const auto op = Qt::ClipOperation(clip.op);
    if (clip.kind == TKind::ClipRegion)
      painter_.setClipRegion(list_.regions_[clip.index], op);
    else
      painter_.setClipPath(list_.paths_[clip.index], op);
  }

  void RestoreClip() {
    if (clips_.empty()) {
      painter_.setClipping(startClipping_ && clipEnabled_);
      return;
    }
    for (const TClip& clip : clips_) {
      SetTransform(clip.transform);
      ApplyClip(clip);
    }
    SetTransform(transform_);
    if (!clipEnabled_) painter_.setClipping(false);
  }

  void Reset() {
    Restore();
    painter_.setPen(pen_ = startPen_);
    painter_.setBrush(brush_ = startBrush_);
    painter_.setBrushOrigin(startBrushOrigin_);
    painter_.setBackground(startBackground_);
    painter_.setBackgroundMode(startBackgroundMode_);
    transform_.reset();
    SetTransform(transform_);
    clips_.clear();
    clipEnabled_ = true;
    painter_.setClipping(startClipping_);
    painter_.setRenderHints(painter_.renderHints(), false);
    painter_.setRenderHints(startHints_);
    painter_.setCompositionMode(startComposition_);
    painter_.setOpacity(startOpacity_);
  }

  void Do(const TOp& op) {
    switch (op.kind) {
      case TKind::Pen:
        pen_ = list_.pens_[op.index];
        painter_.setPen(pen_);
        penOff_ = false;
        return;
      case TKind::Brush:
        brush_ = list_.brushes_[op.index];
        painter_.setBrush(brush_);
        brushOff_ = false;
        return;
      case TKind::BrushOrigin: painter_.setBrushOrigin(list_.points_[op.index]); return;
      case TKind::Background: painter_.setBackground(list_.brushes_[op.index]); return;
      case TKind::BackgroundMode: painter_.setBackgroundMode(Qt::BGMode(op.arg)); return;
      case TKind::Transform:
        transform_ = list_.transforms_[op.index];
        SetTransform(transform_);
        transformOff_ = false;
        return;
      case TKind::ClipEnabled:
        Restore();
        clipEnabled_ = op.arg != 0;
        painter_.setClipping(clipEnabled_);
        return;
      case TKind::ClipRegion:
      case TKind::ClipPath: {
        Restore();
        const TClip clip{op.kind, op.arg, op.index, transform_};
        if (op.arg == Qt::NoClip || op.arg == Qt::ReplaceClip) clips_.clear();
        if (op.arg != Qt::NoClip) clips_.push_back(clip);
        clipEnabled_ = op.arg != Qt::NoClip;
        ApplyClip(clip);
        return;
      }
      case TKind::Hints:
        painter_.setRenderHints(painter_.renderHints(), false);
        painter_.setRenderHints(QPainter::RenderHints::fromInt(op.arg));
        return;
      case TKind::Composition: painter_.setCompositionMode(QPainter::CompositionMode(op.arg)); return;
      case TKind::Opacity: painter_.setOpacity(list_.reals_[op.index]); return;
      case TKind::Reset: Reset(); return;
      case TKind::Page:
        // From the start state, which the page leaves as it found it.
        Reset();
        font_ = -1;
        list_.pages_[op.index]->Play(painter_, textByText_);
        return;
      default: break;
    }
    Restore();
    switch (op.kind) {
      case TKind::Path: {
        const QPainterPath& path = list_.paths_[op.index];
        if (pdf_ && path.elementCount() == 5 && path.elementAt(0).isMoveTo() &&
            QPointF(path.elementAt(4)) == QPointF(path.elementAt(0))) {
          const QPointF corners[4] = {path.elementAt(0), path.elementAt(1), path.elementAt(2), path.elementAt(3)};
          if (path.elementAt(1).isLineTo() && path.elementAt(2).isLineTo() && path.elementAt(3).isLineTo() &&
              path.elementAt(4).isLineTo() && DrawAsRect(corners))
            break;
        }
        painter_.drawPath(path);
        break;
      }
      case TKind::Polygon: {
        const QPointF* points = list_.points_.data() + op.index;
        const int count = op.arg;
        if (pdf_ && count == 4 && op.mode != QPaintEngine::PolylineMode && DrawAsRect(points)) break;
        switch (QPaintEngine::PolygonDrawMode(op.mode)) {
          case QPaintEngine::OddEvenMode: painter_.drawPolygon(points, count, Qt::OddEvenFill); break;
          case QPaintEngine::WindingMode: painter_.drawPolygon(points, count, Qt::WindingFill); break;
          case QPaintEngine::ConvexMode: painter_.drawConvexPolygon(points, count); break;
          case QPaintEngine::PolylineMode: painter_.drawPolyline(points, count); break;
        }
        break;
      }
      case TKind::Ellipse: painter_.drawEllipse(list_.rects_[op.index]); break;
      case TKind::Pixmap: {
        const TPixmapOp& p = list_.pixmaps_[op.index];
        painter_.drawPixmap(p.rect, p.pixmap, p.source);
        break;
      }
      case TKind::TiledPixmap: {
        const TPixmapOp& p = list_.pixmaps_[op.index];
        painter_.drawTiledPixmap(p.rect, p.pixmap, p.source.topLeft());
        break;
      }
      case TKind::Image: {
        const TImageOp& i = list_.images_[op.index];
        painter_.drawImage(i.rect, i.image, i.source, i.flags);
        break;
      }
      case TKind::TextItem: {
        const TTextItemOp& t = list_.textItems_[op.index];
        UseFont(t.font);
        // From its top, the baseline less the ascent in whole units, as
        // pages have always replayed a text laid out by the painter.
        const QPointF top(t.at.x(), t.at.y() - QFontMetrics(list_.fonts_[t.font]).ascent());
        painter_.drawText(QRectF(top, QSizeF(1, 1)), Qt::TextSingleLine | Qt::TextDontClip | Qt::TextForceLeftToRight,
                          t.text);
        break;
      }
      default: break;
    }
  }

  // A printer writes a rectangle as its corner and size, a polygon or a
  // path point by point: an outline that is a rectangle (with some area: a
  // flat one strokes its ends as the path's own) goes out as one.
  bool DrawAsRect(const QPointF* p) {
    const bool across = p[0].y() == p[1].y() && p[1].x() == p[2].x() && p[2].y() == p[3].y() && p[3].x() == p[0].x();
    const bool down = p[0].x() == p[1].x() && p[1].y() == p[2].y() && p[2].x() == p[3].x() && p[3].y() == p[0].y();
    if (!across && !down) return false;
    const QRectF rect = QRectF(p[0], p[2]).normalized();
    if (rect.width() <= 0 || rect.height() <= 0) return false;
    painter_.drawRect(rect);
    return true;
  }

  void UseFont(int font) {
    if (font == font_) return;
    painter_.setFont(list_.fonts_[font]);
    font_ = font;
  }

  // The clip holds the ink with the margin to spare.
  bool Holds(const QRect& clip, const QRectF& ink) const {
    if (ink.isEmpty() || !std::isfinite(inkMargin_)) return false;
    return QRectF(clip).adjusted(inkMargin_, inkMargin_, -inkMargin_, -inkMargin_).contains(ink);
  }

  // The list's own state clips nothing.
  bool Unclipped() const { return !clipEnabled_ || (clips_.empty() && !startClipping_); }

  // The text draws under the present clip what its own clip would draw.
  bool ClipServes(const TGlyphsOp& g) const {
    const QRect clip = ClipOf(g);
    if (clipOff_) return glyphClip_ == clip || (fewerCalls_ && Holds(glyphClip_, InkOf(g)));
    return fewerCalls_ && Unclipped() && Holds(clip, InkOf(g));
  }

  // A printer writes a rectangle's clip as the region's path, five
  // corners; the outline with four does the same.
  void SetGlyphClip(const QRect& clip) {
    if (!pdf_) {
      painter_.setClipRect(clip, Qt::ReplaceClip);
      return;
    }
    const QRectF r(clip.x() * kTextScale, clip.y() * kTextScale, clip.width() * kTextScale,
                   clip.height() * kTextScale);
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.topRight());
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    painter_.setClipPath(path, Qt::ReplaceClip);
  }

  // Draws the placed text of ops_[at] and those after it that can go in
  // the same call; the index of the last one drawn.
  size_t Glyphs(size_t at) {
    const std::vector<TOp>& ops = list_.ops_;
    const TGlyphsOp& g = list_.glyphs_[ops[at].index];
    const QRect clip = ClipOf(g);
    const QRectF ink = InkOf(g);
    // Nothing to draw: no glyph, or none reaches into the clip.
    if (fewerCalls_ && (g.count == 0 || (!ink.isEmpty() && std::isfinite(inkMargin_) &&
                                         !ink.adjusted(-inkMargin_, -inkMargin_, inkMargin_, inkMargin_)
                                              .intersects(QRectF(clip)))))
      return at;
    if (pdf_) {
      if (!transformOff_) painter_.setWorldTransform(textTransform_);
      transformOff_ = true;
    } else if (transform_ || transformOff_) {
      // Placed texts are in page units whatever the list's transform is.
      if (!transformOff_) painter_.setWorldTransform(base_);
      transformOff_ = transform_.has_value();
    }
    // A text takes only the pen's colour.
    const QColor color = QColor::fromRgba(g.color);
    const bool same = penOff_ ? glyphColor_ == color
                              : pen_.style() != Qt::NoPen && pen_.brush().style() == Qt::SolidPattern &&
                                    pen_.color() == color;
    if (!same) {
      painter_.setPen(QPen(color));
      glyphColor_ = color;
      penOff_ = true;
    }
    if (!ClipServes(g)) {
      // A printer writes the brush again with every clip; texts need none.
      if (pdf_ && !brushOff_ && brush_.style() != Qt::NoBrush) {
        painter_.setBrush(Qt::NoBrush);
        brushOff_ = true;
      }
      SetGlyphClip(clip);
      glyphClip_ = clip;
      clipOff_ = true;
    }
    if (!glyphRuns_) {
      UseFont(g.font);
      painter_.drawText(QPointF(g.baseline[0], g.baseline[1]), list_.TextOf(g));
      return at;
    }
    // The texts after it in the pools' next places, same font and colour.
    size_t last = at;
    uint32_t count = g.count;
    while (fewerCalls_ && last + 1 < ops.size() && ops[last + 1].kind == TKind::Glyphs) {
      const TGlyphsOp& next = list_.glyphs_[ops[last + 1].index];
      if (next.rawFont != g.rawFont || next.first != g.first + count || next.color != g.color || !ClipServes(next))
        break;
      count += next.count;
      ++last;
    }
    // Each text's glyphs on its own baseline; twice the size on a printer.
    const double scale = pdf_ ? kTextScale : 1;
    indexes_.resize(count);
    positions_.resize(count);
    for (size_t k = at; k <= last; ++k) {
      const TGlyphsOp& t = list_.glyphs_[ops[k].index];
      const double y = t.baseline[1] * scale;
      for (uint32_t i = 0; i < t.count; ++i) {
        const uint32_t from = t.first + i, to = t.first - g.first + i;
        indexes_[to] = list_.glyphIndexes_[from];
        positions_[to] = QPointF(list_.glyphX_[from] * scale, y);
      }
    }
    run_.setRawFont(pdf_ ? TextFont(g.rawFont) : list_.rawFonts_[g.rawFont]);
    run_.setRawData(indexes_.data(), positions_.data(), static_cast<int>(count));
    painter_.drawGlyphRun(QPointF(0, 0), run_);
    return last;
  }

  const QRawFont& TextFont(int index) {
    if (textFonts_.size() < list_.rawFonts_.size()) textFonts_.resize(list_.rawFonts_.size());
    QRawFont& font = textFonts_[index];
    if (!font.isValid()) {
      font = list_.rawFonts_[index];
      font.setPixelSize(font.pixelSize() * kTextScale);
    }
    return font;
  }

  const TPageList& list_;
  QPainter& painter_;
  const QTransform base_;
  const QPen startPen_;
  const QBrush startBrush_;
  const QPointF startBrushOrigin_;
  const QBrush startBackground_;
  const Qt::BGMode startBackgroundMode_;
  const QPainter::RenderHints startHints_;
  const QPainter::CompositionMode startComposition_;
  const qreal startOpacity_;
  const bool startClipping_;
  const bool textByText_;
  bool glyphRuns_ = true;
  bool fewerCalls_ = true;
  bool pdf_ = false;
  // A printer writes each glyph's place as a number, and a half unit (the
  // advance of a half-width character in the table's fonts) with nine
  // digits: there texts are drawn in half units, twice the size, so that
  // their advances are whole numbers. The same outlines at the same places.
  static constexpr double kTextScale = 2;
  QTransform textTransform_;
  std::vector<QRawFont> textFonts_;
  std::vector<quint32> indexes_;
  std::vector<QPointF> positions_;
  // How far inside its clip a text's ink must lie to go without it.
  double inkMargin_ = std::numeric_limits<double>::infinity();
  QGlyphRun run_;  // points into the list's pools while it is drawn

  // The list's state.
  QPen pen_;
  QBrush brush_;
  std::optional<QTransform> transform_;
  std::vector<TClip> clips_;
  bool clipEnabled_ = true;
  int font_ = -1;
  // What placed texts changed.
  bool penOff_ = false;
  bool brushOff_ = false;
  bool transformOff_ = false;
  bool clipOff_ = false;
  QRect glyphClip_;
  QColor glyphColor_;
};

void TPageList::Play(QPainter& painter, bool textByText) const {
  painter.save();
  TPlayer(*this, painter, textByText).Play();
  painter.restore();
}

// Records what a QPainter hands over into the device's list: QPainter sends
// only what changed, in this order, before the drawing that needs it.
class TPageEngine : public QPaintEngine {
 public:
  explicit TPageEngine(TPageDevice& device) : QPaintEngine(QPaintEngine::AllFeatures), device_(device) {}

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  Type type() const override { return User; }

  void updateState(const QPaintEngineState& state) override {
    TPageList& list = device_.List();
    const DirtyFlags dirty = state.state();
    if (dirty & DirtyPen) list.SetPen(state.pen());
    if (dirty & DirtyBrush) list.SetBrush(state.brush());
    if (dirty & DirtyBrushOrigin) list.SetBrushOrigin(state.brushOrigin());
    if (dirty & DirtyBackground) list.SetBackground(state.backgroundBrush());
    if (dirty & DirtyBackgroundMode) list.SetBackgroundMode(state.backgroundMode());
    if (dirty & DirtyTransform) list.SetTransform(state.transform());
    if (dirty & DirtyClipEnabled) list.SetClipEnabled(state.isClipEnabled());
    if (dirty & DirtyClipRegion) list.SetClipRegion(state.clipRegion(), state.clipOperation());
    if (dirty & DirtyClipPath) list.SetClipPath(state.clipPath(), state.clipOperation());
    if (dirty & DirtyHints) list.SetHints(state.renderHints());
    if (dirty & DirtyCompositionMode) list.SetComposition(state.compositionMode());
    if (dirty & DirtyOpacity) list.SetOpacity(state.opacity());
  }

  void drawPath(const QPainterPath& path) override { device_.List().DrawPath(path); }
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
    device_.List().DrawPolygon(points, count, mode);
  }
  void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override {
    std::vector<QPointF> f(points, points + count);
    device_.List().DrawPolygon(f.data(), count, mode);
  }
  // Rectangles, lines and points are left to the base class, which hands
  // them on as paths, polylines and squares the size of the pen: at every
  // scale the pixels pages have always had (a line of no length is one
  // square pixel, not a dot of the line rasteriser).
  void drawEllipse(const QRectF& rect) override { device_.List().DrawEllipse(rect); }
  void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& source) override {
    device_.List().DrawPixmap(r, pixmap, source);
  }
  void drawTiledPixmap(const QRectF& r, const QPixmap& pixmap, const QPointF& offset) override {
    device_.List().DrawTiledPixmap(r, pixmap, offset);
  }
  void drawImage(const QRectF& r, const QImage& image, const QRectF& source,
                 Qt::ImageConversionFlags flags) override {
    device_.List().DrawImage(r, image, source, flags);
  }
  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    device_.List().DrawTextItem(p, item.text(), item.font());
  }

 private:
  TPageDevice& device_;
};

TPageDevice::TPageDevice(QSize size)
    : size_(size), list_(std::make_shared<TPageList>()), engine_(std::make_unique<TPageEngine>(*this)) {}

TPageDevice::~TPageDevice() = default;

QPaintEngine* TPageDevice::paintEngine() const { return engine_.get(); }

std::shared_ptr<const TPageList> TPageDevice::Take() {
  std::shared_ptr<TPageList> list = std::move(list_);
  list->Shrink();
  list_ = std::make_shared<TPageList>();
  return list;
}

int TPageDevice::metric(PaintDeviceMetric metric) const {
  switch (metric) {
    case PdmWidth: return size_.width();
    case PdmHeight: return size_.height();
    case PdmWidthMM: return qRound(size_.width() * 25.4 / 96);
    case PdmHeightMM: return qRound(size_.height() * 25.4 / 96);
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return 96;
    case PdmDepth: return 32;
    case PdmNumColors: return 16777216;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
    default: return QPaintDevice::metric(metric);
  }
}

}  // namespace mirelo::report
