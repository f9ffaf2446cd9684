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
  // A page uses a handful of fonts, one after the other.
  for (size_t i = fonts_.size(); i-- > 0;)
    if (fonts_[i] == font) return static_cast<int>(i);
  fonts_.push_back(font);
  return static_cast<int>(fonts_.size() - 1);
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
  Add(TKind::Polygon, mode, static_cast<int>(points_.size()), count);
  points_.insert(points_.end(), points, points + count);
}

void TPageList::DrawEllipse(const QRectF& rect) {
  Add(TKind::Ellipse, 0, static_cast<int>(rects_.size()), 1);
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

void TPageList::DrawGlyphs(const QGlyphRun& glyphs, const QRect& clip, const QColor& color, const QString& text,
                           const QFont& font, const QPointF& baseline, const QRectF& ink) {
  const QList<quint32> indexes = glyphs.glyphIndexes();
  const QList<QPointF> positions = glyphs.positions();
  const int first = static_cast<int>(glyphIndexes_.size());
  glyphIndexes_.insert(glyphIndexes_.end(), indexes.begin(), indexes.end());
  glyphPositions_.insert(glyphPositions_.end(), positions.begin(), positions.end());
  glyphs_.push_back(TGlyphsOp{RawFontIndex(glyphs.rawFont()), first, static_cast<int>(indexes.size()), clip, color,
                              text, FontIndex(font), baseline, ink});
  Add(TKind::Glyphs, 0, static_cast<int>(glyphs_.size() - 1));
}

namespace {

template <typename T>
int AppendTable(std::vector<T>& to, const std::vector<T>& from) {
  const int offset = static_cast<int>(to.size());
  to.insert(to.end(), from.begin(), from.end());
  return offset;
}

}  // namespace

void TPageList::Append(const TPageList& other) {
  const int pens = AppendTable(pens_, other.pens_);
  const int brushes = AppendTable(brushes_, other.brushes_);
  const int transforms = AppendTable(transforms_, other.transforms_);
  const int regions = AppendTable(regions_, other.regions_);
  const int paths = AppendTable(paths_, other.paths_);
  const int points = AppendTable(points_, other.points_);
  const int rects = AppendTable(rects_, other.rects_);
  const int reals = AppendTable(reals_, other.reals_);
  const int pixmaps = AppendTable(pixmaps_, other.pixmaps_);
  const int images = AppendTable(images_, other.images_);
  const int textItems = AppendTable(textItems_, other.textItems_);
  const int glyphs = AppendTable(glyphs_, other.glyphs_);
  const int glyphIndexes = AppendTable(glyphIndexes_, other.glyphIndexes_);
  AppendTable(glyphPositions_, other.glyphPositions_);
  std::vector<int> rawFonts;
  for (const QRawFont& font : other.rawFonts_) rawFonts.push_back(RawFontIndex(font));
  std::vector<int> fonts;
  for (const QFont& font : other.fonts_) fonts.push_back(FontIndex(font));
  for (size_t i = textItems; i < textItems_.size(); ++i) textItems_[i].font = fonts[textItems_[i].font];
  for (size_t i = glyphs; i < glyphs_.size(); ++i) {
    glyphs_[i].font = fonts[glyphs_[i].font];
    glyphs_[i].rawFont = rawFonts[glyphs_[i].rawFont];
    glyphs_[i].first += glyphIndexes;
  }
  Add(TKind::Reset, 0, 0);
  for (TOp op : other.ops_) {
    switch (op.kind) {
      case TKind::Pen: op.index += pens; break;
      case TKind::Brush:
      case TKind::Background: op.index += brushes; break;
      case TKind::Transform: op.index += transforms; break;
      case TKind::ClipRegion: op.index += regions; break;
      case TKind::ClipPath:
      case TKind::Path: op.index += paths; break;
      case TKind::BrushOrigin:
      case TKind::Polygon: op.index += points; break;
      case TKind::Ellipse: op.index += rects; break;
      case TKind::Opacity: op.index += reals; break;
      case TKind::Pixmap:
      case TKind::TiledPixmap: op.index += pixmaps; break;
      case TKind::Image: op.index += images; break;
      case TKind::TextItem: op.index += textItems; break;
      case TKind::Glyphs: op.index += glyphs; break;
      case TKind::BackgroundMode:
      case TKind::ClipEnabled:
      case TKind::Hints:
      case TKind::Composition:
      case TKind::Reset: break;
    }
    ops_.push_back(op);
  }
  Add(TKind::Reset, 0, 0);
}

size_t TPageList::Bytes() const {
  size_t bytes = ops_.size() * sizeof(TOp) + points_.size() * sizeof(QPointF) + rects_.size() * sizeof(QRectF) +
                 pens_.size() * sizeof(QPen) + brushes_.size() * sizeof(QBrush);
  bytes += glyphIndexes_.size() * sizeof(quint32) + glyphPositions_.size() * sizeof(QPointF);
  for (const TGlyphsOp& g : glyphs_) bytes += sizeof(TGlyphsOp) + g.text.size() * 2;
  for (const TTextItemOp& t : textItems_) bytes += sizeof(TTextItemOp) + t.text.size() * 2;
  return bytes;
}

std::vector<TPageList::TText> TPageList::Texts() const {
  std::vector<TText> texts;
  for (const TOp& op : ops_) {
    if (op.kind == TKind::TextItem) {
      const TTextItemOp& t = textItems_[op.index];
      texts.push_back(TText{t.text, fonts_[t.font], t.at});
    } else if (op.kind == TKind::Glyphs) {
      const TGlyphsOp& g = glyphs_[op.index];
      texts.push_back(TText{g.text, fonts_[g.font], g.baseline});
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
        if (pdf_ && op.count == 4 && op.arg != QPaintEngine::PolylineMode && DrawAsRect(points)) break;
        switch (QPaintEngine::PolygonDrawMode(op.arg)) {
          case QPaintEngine::OddEvenMode: painter_.drawPolygon(points, op.count, Qt::OddEvenFill); break;
          case QPaintEngine::WindingMode: painter_.drawPolygon(points, op.count, Qt::WindingFill); break;
          case QPaintEngine::ConvexMode: painter_.drawConvexPolygon(points, op.count); break;
          case QPaintEngine::PolylineMode: painter_.drawPolyline(points, op.count); break;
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
    if (clipOff_) return glyphClip_ == g.clip || (fewerCalls_ && Holds(glyphClip_, g.ink));
    return fewerCalls_ && Unclipped() && Holds(g.clip, g.ink);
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
    // Nothing to draw: no glyph, or none reaches into the clip.
    if (fewerCalls_ && (g.count == 0 || (!g.ink.isEmpty() && std::isfinite(inkMargin_) &&
                                         !g.ink.adjusted(-inkMargin_, -inkMargin_, inkMargin_, inkMargin_)
                                              .intersects(QRectF(g.clip)))))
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
    const bool same = penOff_ ? glyphColor_ == g.color
                              : pen_.style() != Qt::NoPen && pen_.brush().style() == Qt::SolidPattern &&
                                    pen_.color() == g.color;
    if (!same) {
      painter_.setPen(QPen(g.color));
      glyphColor_ = g.color;
      penOff_ = true;
    }
    if (!ClipServes(g)) {
      // A printer writes the brush again with every clip; texts need none.
      if (pdf_ && !brushOff_ && brush_.style() != Qt::NoBrush) {
        painter_.setBrush(Qt::NoBrush);
        brushOff_ = true;
      }
      SetGlyphClip(g.clip);
      glyphClip_ = g.clip;
      clipOff_ = true;
    }
    if (!glyphRuns_) {
      UseFont(g.font);
      painter_.drawText(g.baseline, g.text);
      return at;
    }
    // The texts after it in the pools' next places, same font and colour.
    size_t last = at;
    int count = g.count;
    while (fewerCalls_ && last + 1 < ops.size() && ops[last + 1].kind == TKind::Glyphs) {
      const TGlyphsOp& next = list_.glyphs_[ops[last + 1].index];
      if (next.rawFont != g.rawFont || next.first != g.first + count || next.color != g.color || !ClipServes(next))
        break;
      count += next.count;
      ++last;
    }
    const QPointF* positions = list_.glyphPositions_.data() + g.first;
    if (pdf_) {
      scaled_.resize(count);
      for (int i = 0; i < count; ++i) scaled_[i] = positions[i] * kTextScale;
      positions = scaled_.data();
    }
    run_.setRawFont(pdf_ ? TextFont(g.rawFont) : list_.rawFonts_[g.rawFont]);
    run_.setRawData(list_.glyphIndexes_.data() + g.first, positions, count);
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
  std::vector<QPointF> scaled_;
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
  std::shared_ptr<const TPageList> list = std::move(list_);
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
