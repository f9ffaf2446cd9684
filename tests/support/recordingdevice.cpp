/*
 * Records painting as data: TRecordingDevice hands Qt its TRecordingEngine, which maps each
 * primitive through the current transform into device coordinates and keeps texts and shapes in
 * drawing order. Consecutive text runs on one baseline in one clip are joined into one text, whose
 * alignment in the clip is read from where its ink lies. A shape or image ends the joining.
 */
#include "recordingdevice.h"

#include <QPaintEngine>
#include <QPainterPath>
#include <QTextItem>
#include <cmath>
#include <optional>

namespace mirelo::test {

namespace {

constexpr double kNear = 1.5;

THorizontal ReadHorizontal(const QRectF& box, const QRectF& ink) {
  const bool left = std::abs(ink.left() - box.left()) <= kNear;
  const bool right = std::abs(ink.right() - box.right()) <= kNear;
  // One touching edge decides; with both or neither the centre is checked. E.g. box 0..100: ink
  // 0.5..40 is Left, 10..90 is Center, 0..100 also Center, 5..80 Unknown.
  if (left != right) return left ? THorizontal::Left : THorizontal::Right;
  if (std::abs(ink.center().x() - box.center().x()) <= kNear) return THorizontal::Center;
  return THorizontal::Unknown;
}

TVertical ReadVertical(const QRectF& box, const QRectF& ink) {
  const bool top = std::abs(ink.top() - box.top()) <= kNear;
  const bool bottom = std::abs(ink.bottom() - box.bottom()) <= kNear;
  if (top != bottom) return top ? TVertical::Top : TVertical::Bottom;
  if (std::abs(ink.center().y() - box.center().y()) <= kNear) return TVertical::Middle;
  return TVertical::Unknown;
}

}  // namespace

class TRecordingEngine : public QPaintEngine {
 public:
  TRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

  // Each painting starts with no transform, no clip and no text open for joining.
  bool begin(QPaintDevice*) override {
    transform_ = QTransform();
    clip_.reset();
    open_ = false;
    return true;
  }
  bool end() override {
    Close();
    return true;
  }
  Type type() const override { return User; }

  void updateState(const QPaintEngineState& state) override {
    const auto dirty = state.state();
    if (dirty & DirtyTransform) transform_ = state.transform();
    if (dirty & DirtyPen) pen_ = state.pen();
    if (dirty & DirtyBrush) brush_ = state.brush();
    // Clips are mapped through the transform as it stands after this update and kept only as a
    // device rectangle, the bounding box of a region or path.
    if (dirty & DirtyClipRegion) SetClip(state.clipOperation(), QRectF(state.clipRegion().boundingRect()));
    if (dirty & DirtyClipPath) SetClip(state.clipOperation(), state.clipPath().boundingRect());
    if ((dirty & DirtyClipEnabled) && !state.isClipEnabled()) clip_.reset();
  }

  void drawPath(const QPainterPath& path) override { AddShape(path.boundingRect(), false); }
  void drawRects(const QRectF* rects, int count) override {
    for (int i = 0; i < count; ++i) AddShape(rects[i], false);
  }
  void drawRects(const QRect* rects, int count) override {
    for (int i = 0; i < count; ++i) AddShape(QRectF(rects[i]), false);
  }
  void drawLines(const QLineF* lines, int count) override {
    // A line is recorded as the normalised rectangle of its ends, zero high when horizontal; a
    // point as a rectangle of no size.
    for (int i = 0; i < count; ++i) AddShape(QRectF(lines[i].p1(), lines[i].p2()).normalized(), true);
  }
  void drawLines(const QLine* lines, int count) override {
    for (int i = 0; i < count; ++i) AddShape(QRectF(QPointF(lines[i].p1()), QPointF(lines[i].p2())).normalized(), true);
  }
  void drawPoints(const QPointF* points, int count) override {
    for (int i = 0; i < count; ++i) AddShape(QRectF(points[i], points[i]), true);
  }
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
    QPolygonF polygon(count);
    for (int i = 0; i < count; ++i) polygon[i] = points[i];
    AddShape(polygon.boundingRect(), mode == PolylineMode);
  }
  void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override { AddImage(r); }
  void drawTiledPixmap(const QRectF& r, const QPixmap&, const QPointF&) override { AddImage(r); }
  void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { AddImage(r); }
  void drawTextItem(const QPointF& p, const QTextItem& item) override;

  std::vector<TRecordedText> texts;
  std::vector<TRecordedShape> shapes;

 private:
  void SetClip(Qt::ClipOperation op, const QRectF& logical) {
    const QRectF rect = transform_.mapRect(logical);
    // NoClip clears, IntersectClip narrows an existing clip, and any other operation, or an
    // intersection with no clip yet, replaces it.
    if (op == Qt::NoClip) clip_.reset();
    else if (op == Qt::IntersectClip && clip_) clip_ = clip_->intersected(rect);
    else clip_ = rect;
  }
  void AddShape(const QRectF& logical, bool line);
  void AddImage(const QRectF& logical) {
    Close();
    shapes.push_back({TRecordedShape::Image, transform_.mapRect(logical), QColor(), 0, Qt::NoPen});
  }
  // Ends the text being joined from runs.
  void Close();

  QTransform transform_;
  QPen pen_;
  QBrush brush_;
  std::optional<QRectF> clip_;
  bool open_ = false;
};

void TRecordingEngine::AddShape(const QRectF& logical, bool line) {
  Close();
  const QRectF bounds = transform_.mapRect(logical);
  // The pen width is scaled by the transform: for a uniform scale s the determinant is s squared,
  // so a 0.5 pen under scale 2 records 0.5 * sqrt(4) = 1. No pen records width 0.
  const double width = pen_.style() == Qt::NoPen ? 0 : pen_.widthF() * std::sqrt(std::abs(transform_.determinant()));
  if (line) {
    shapes.push_back({TRecordedShape::Line, bounds, pen_.color(), width, pen_.style()});
    return;
  }
  // A brush without a pen is a fill; any pen makes an outline in the pen's colour, even over a
  // brush; a shape with neither is not recorded.
  if (brush_.style() != Qt::NoBrush && pen_.style() == Qt::NoPen)
    shapes.push_back({TRecordedShape::Fill, bounds, brush_.color(), 0, Qt::NoPen});
  else if (pen_.style() != Qt::NoPen)
    shapes.push_back({TRecordedShape::Outline, bounds, pen_.color(), width, pen_.style()});
}

void TRecordingEngine::drawTextItem(const QPointF& p, const QTextItem& item) {
  // The ink runs from the baseline point up by the ascent and down by the descent, as wide as the
  // run's advance.
  const QRectF ink = transform_.mapRect(QRectF(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent()));
  const QRectF box = clip_.value_or(QRectF());
  // Runs of one text (a change of script makes a new run) follow each other
  // on the same baseline in the same clip.
  if (open_ && !texts.empty()) {
    TRecordedText& last = texts.back();
    // Joined when in the same clip, on the same baseline (bottoms within 0.01) and starting where
    // the last ended (within 0.5), e.g. a run ending at 40 and the next starting at 40.3.
    if (last.box == box && std::abs(last.ink.bottom() - ink.bottom()) < 0.01 &&
        std::abs(last.ink.right() - ink.left()) < 0.5) {
      last.text += item.text().toStdString();
      last.ink = last.ink.united(ink);
      // Alignment is read again from the joined ink, since the joined text is wider than its first
      // run.
      last.horizontal = ReadHorizontal(box, last.ink);
      last.vertical = ReadVertical(box, last.ink);
      return;
    }
  }
  TRecordedText text{item.text().toStdString(), box, ink, pen_.color(), item.font().pixelSize(), item.font().bold(),
                     THorizontal::Unknown, TVertical::Unknown};
  // Without a clip there is no box to sit in, so alignment stays Unknown.
  if (!box.isEmpty()) {
    text.horizontal = ReadHorizontal(box, ink);
    text.vertical = ReadVertical(box, ink);
  }
  texts.push_back(std::move(text));
  open_ = true;
}

void TRecordingEngine::Close() { open_ = false; }

TRecordingDevice::TRecordingDevice(QSize size, int dpi)
    : size_(size), dpi_(dpi), engine_(std::make_unique<TRecordingEngine>()) {}

TRecordingDevice::~TRecordingDevice() = default;

QPaintEngine* TRecordingDevice::paintEngine() const { return engine_.get(); }

int TRecordingDevice::metric(PaintDeviceMetric metric) const {
  switch (metric) {
    case PdmWidth: return size_.width();
    case PdmHeight: return size_.height();
    // Millimetres from pixels at the device's dpi, truncated: 1123 pixels at 96 dpi give 1123 *
    // 25.4 / 96 = 297.1, so 297.
    case PdmWidthMM: return static_cast<int>(size_.width() * 25.4 / dpi_);
    case PdmHeightMM: return static_cast<int>(size_.height() * 25.4 / dpi_);
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return dpi_;
    case PdmDepth: return 32;
    case PdmNumColors: return 16777216;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
    default: return QPaintDevice::metric(metric);
  }
}

const std::vector<TRecordedText>& TRecordingDevice::Texts() const { return engine_->texts; }
const std::vector<TRecordedShape>& TRecordingDevice::Shapes() const { return engine_->shapes; }

const TRecordedText* TRecordingDevice::FindText(const std::string& text) const {
  // The first match in drawing order; the pointer is into the engine's list and stays valid only
  // until another text is recorded.
  for (const TRecordedText& t : engine_->texts)
    if (t.text == text) return &t;
  return nullptr;
}

std::vector<TRecordedText> TRecordingDevice::TextsIn(const QRectF& area) const {
  std::vector<TRecordedText> found;
  for (const TRecordedText& t : engine_->texts)
    if (area.contains(t.ink)) found.push_back(t);
  return found;
}

std::vector<TRecordedShape> TRecordingDevice::ShapesOf(TRecordedShape::Kind kind) const {
  std::vector<TRecordedShape> found;
  for (const TRecordedShape& s : engine_->shapes)
    if (s.kind == kind) found.push_back(s);
  return found;
}

const char* Name(THorizontal h) {
  switch (h) {
    case THorizontal::Left: return "left";
    case THorizontal::Center: return "centre";
    case THorizontal::Right: return "right";
    default: return "?";
  }
}

const char* Name(TVertical v) {
  switch (v) {
    case TVertical::Top: return "top";
    case TVertical::Middle: return "middle";
    case TVertical::Bottom: return "bottom";
    default: return "?";
  }
}

}  // namespace mirelo::test
