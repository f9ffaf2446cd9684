// A recorded page as a list of painter calls kept as they were made: no
// stream, no checksum, no font written per text. The canvas's own texts are
// kept with their glyphs already placed, so that replaying a page lays out
// no text again. TPageDevice is the device a QPainter records on;
// TPageList::Play replays the list on any painter.
#pragma once
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>
#include <QRawFont>
#include <QRegion>
#include <QString>
#include <QTransform>
#include <cstdint>
#include <memory>
#include <vector>

namespace mirelo::report {

class TPageList {
 public:
  // Painter state, in the order QPainter hands it over.
  void SetPen(const QPen& pen);
  void SetBrush(const QBrush& brush);
  void SetBrushOrigin(const QPointF& origin);
  void SetBackground(const QBrush& brush);
  void SetBackgroundMode(Qt::BGMode mode);
  void SetTransform(const QTransform& transform);
  void SetClipEnabled(bool enabled);
  void SetClipRegion(const QRegion& region, Qt::ClipOperation op);
  void SetClipPath(const QPainterPath& path, Qt::ClipOperation op);
  void SetHints(QPainter::RenderHints hints);
  void SetComposition(QPainter::CompositionMode mode);
  void SetOpacity(qreal opacity);

  void DrawPath(const QPainterPath& path);
  void DrawPolygon(const QPointF* points, int count, int mode);
  void DrawEllipse(const QRectF& rect);
  void DrawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source);
  void DrawTiledPixmap(const QRectF& rect, const QPixmap& pixmap, const QPointF& offset);
  void DrawImage(const QRectF& rect, const QImage& image, const QRectF& source, Qt::ImageConversionFlags flags);
  // A text the painter laid out (its baseline starts at `at`): replayed by
  // drawText, laid out again.
  void DrawTextItem(const QPointF& at, const QString& text, const QFont& font);
  // A text placed here already: its glyphs at their places, in `color`,
  // clipped to `clip`, with the untransformed page as its coordinates
  // whatever the painter's state is. `ink` bounds what the glyphs cover
  // (empty when unknown): a text whose ink lies well inside its clip needs
  // none. The text and the font go with it for devices that take texts,
  // not glyphs.
  void DrawGlyphs(const QGlyphRun& glyphs, const QRect& clip, const QColor& color, const QString& text,
                  const QFont& font, const QPointF& baseline, const QRectF& ink = QRectF());

  // Another page's list, drawn onto this one from its start state; after
  // it, the state is the start state again.
  void Append(const TPageList& other);

  // Replays the list on the painter, in its present coordinates, as if
  // drawn there with a fresh painter's state; the painter's state is kept.
  // Placed texts go out with as few clips and calls as give the same
  // pixels; `textByText` draws each under its own clip in a call of its own
  // instead (the way to check that both look the same).
  void Play(QPainter& painter, bool textByText = false) const;

  // Approximate bytes the list holds (the pages' footprint).
  size_t Bytes() const;

  // The texts of the list, in drawing order: for reading pages back.
  struct TText {
    QString text;
    QFont font;
    QPointF baseline;
  };
  std::vector<TText> Texts() const;

 private:
  enum class TKind : uint8_t {
    Pen, Brush, BrushOrigin, Background, BackgroundMode, Transform, ClipEnabled, ClipRegion, ClipPath, Hints,
    Composition, Opacity, Reset, Path, Polygon, Ellipse, Pixmap, TiledPixmap, Image, TextItem, Glyphs
  };
  // What to do and where its data is: an index into the table of its kind,
  // or into points_ with a count; `arg` is a mode, an
  // operation or a flag.
  struct TOp {
    TKind kind;
    int arg = 0;
    int index = 0;
    int count = 0;
  };
  struct TPixmapOp {
    QRectF rect;
    QPixmap pixmap;
    QRectF source;  // the offset for tiles in its top left
  };
  struct TImageOp {
    QRectF rect;
    QImage image;
    QRectF source;
    Qt::ImageConversionFlags flags;
  };
  struct TTextItemOp {
    QPointF at;
    QString text;
    int font;
  };
  // The glyphs lie in the list's pools (first and count), so that a page
  // of thousands of texts holds a few arrays rather than one per text.
  struct TGlyphsOp {
    int rawFont;
    int first;
    int count;
    QRect clip;
    QColor color;
    QString text;
    int font;
    QPointF baseline;
    QRectF ink;
  };
  class TPlayer;

  int FontIndex(const QFont& font);
  int RawFontIndex(const QRawFont& font);
  void Add(TKind kind, int arg, int index, int count = 0) { ops_.push_back(TOp{kind, arg, index, count}); }

  std::vector<TOp> ops_;
  std::vector<QPen> pens_;
  std::vector<QBrush> brushes_;
  std::vector<QTransform> transforms_;
  std::vector<QRegion> regions_;
  std::vector<QPainterPath> paths_;
  std::vector<QPointF> points_;
  std::vector<QRectF> rects_;
  std::vector<qreal> reals_;
  std::vector<TPixmapOp> pixmaps_;
  std::vector<TImageOp> images_;
  std::vector<TTextItemOp> textItems_;
  std::vector<TGlyphsOp> glyphs_;
  std::vector<quint32> glyphIndexes_;
  std::vector<QPointF> glyphPositions_;
  std::vector<QRawFont> rawFonts_;
  std::vector<QFont> fonts_;
};

class TPageEngine;

// The device a page is recorded on: 96 dpi, one unit a device pixel.
class TPageDevice : public QPaintDevice {
 public:
  explicit TPageDevice(QSize size);
  ~TPageDevice() override;
  TPageDevice(const TPageDevice&) = delete;
  TPageDevice& operator=(const TPageDevice&) = delete;

  QPaintEngine* paintEngine() const override;
  TPageList& List() { return *list_; }
  // The list recorded; the device records into a new one from then.
  std::shared_ptr<const TPageList> Take();

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  QSize size_;
  std::shared_ptr<TPageList> list_;
  std::unique_ptr<TPageEngine> engine_;
};

}  // namespace mirelo::report
