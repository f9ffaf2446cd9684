// A recorded page as a list of painter calls kept as they were made: no
// stream, no checksum, no font written per text. The canvas's own texts are
// kept with their glyphs already placed, so that replaying a page lays out
// no text again; compactly, since a report holds thousands of pages: a
// glyph is its 16-bit index, its x on the text's baseline and its
// character, in pools shared by the page's texts. TPageDevice is the device
// a QPainter records on; TPageList::Play replays the list on any painter.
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
#include <QStringView>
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
  // A text placed here already: one glyph of the raw font a character of
  // `text`, glyph i at (x[i], baseline's y), in `color`, clipped to `clip`,
  // with the untransformed page as its coordinates whatever the painter's
  // state is. `ink` bounds what the glyphs cover (empty when unknown): a
  // text whose ink lies well inside its clip needs none. The text and the
  // font go with it for devices that take texts, not glyphs, drawn from
  // `baseline`.
  struct TPlacedText {
    const QRawFont& rawFont;
    const QFont& font;
    QStringView text;
    const quint16* glyphs;
    const float* x;
    QPointF baseline;
    QRect clip;
    QColor color;
    QRectF ink;
  };
  void DrawGlyphs(const TPlacedText& text);

  // Another page's list, drawn onto this one from its start state; after
  // it, the state is the start state again. The list is kept, not copied.
  void Append(std::shared_ptr<const TPageList> other);

  // Replays the list on the painter, in its present coordinates, as if
  // drawn there with a fresh painter's state; the painter's state is kept.
  // Placed texts go out with as few clips and calls as give the same
  // pixels; `textByText` draws each under its own clip in a call of its own
  // instead (the way to check that both look the same).
  void Play(QPainter& painter, bool textByText = false) const;

  // The heap the list holds with the pages it draws (the pages' footprint).
  size_t Bytes() const;
  // Gives back the room its tables were grown by: a list is not added to
  // once recorded.
  void Shrink();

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
    Composition, Opacity, Reset, Path, Polygon, Ellipse, Pixmap, TiledPixmap, Image, TextItem, Glyphs, Page
  };
  // What to do and where its data is: an index into the table of its kind,
  // or into points_ with the count in `arg`; `mode` is a polygon's mode,
  // `arg` a mode, an operation or a flag.
  struct TOp {
    TKind kind;
    uint8_t mode = 0;
    int arg = 0;
    int index = 0;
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
  // A placed text: its glyphs, their x and its characters at [first,
  // first + count) of the pools. Every number of a page is exact in these
  // types (positions in 1/64 unit, a page's units in 16 bits); the ink is
  // rounded outwards, which only keeps a clip that could have gone.
  struct TGlyphsOp {
    uint32_t first;
    uint32_t count;
    uint16_t rawFont;
    uint16_t font;
    QRgb color;
    int16_t clip[4];  // left, top, width, height
    float baseline[2];
    float ink[4];  // left, top, right, bottom; all 0 when unknown
  };
  class TPlayer;

  int FontIndex(const QFont& font);
  int RawFontIndex(const QRawFont& font);
  void Add(TKind kind, int arg, int index, uint8_t mode = 0) { ops_.push_back(TOp{kind, mode, arg, index}); }
  static QRect ClipOf(const TGlyphsOp& g) { return QRect(g.clip[0], g.clip[1], g.clip[2], g.clip[3]); }
  static QRectF InkOf(const TGlyphsOp& g) { return QRectF(QPointF(g.ink[0], g.ink[1]), QPointF(g.ink[2], g.ink[3])); }
  QString TextOf(const TGlyphsOp& g) const {
    return QString(reinterpret_cast<const QChar*>(chars_.data() + g.first), static_cast<qsizetype>(g.count));
  }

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
  std::vector<quint16> glyphIndexes_;
  std::vector<float> glyphX_;
  std::vector<char16_t> chars_;
  std::vector<QRawFont> rawFonts_;
  std::vector<QFont> fonts_;
  std::vector<std::shared_ptr<const TPageList>> pages_;
  // The font last asked for and its index (FontIndex).
  QFont lastAsked_;
  int askedFont_ = -1;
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
