// A paint device that keeps what is painted on it instead of pixels: texts
// with the rectangle they were placed in and how they sit there, fills,
// outlines and lines, all in the device's coordinates. A report page
// replayed on it is read back as a page model, so that tests assert where
// things are without depending on the fonts' pixels.
#pragma once
#include <QColor>
#include <QPaintDevice>
#include <QRectF>
#include <memory>
#include <string>
#include <vector>

namespace mirelo::test {

// How a text sits in its box, read from where its glyphs ended up: which
// edges it touches (within a unit and a half) or whether it is centred.
enum class THorizontal { Left, Center, Right, Unknown };
enum class TVertical { Top, Middle, Bottom, Unknown };

struct TRecordedText {
  std::string text;  // the runs of one drawn text joined
  QRectF box;        // the clip it was drawn in (the inset rectangle); empty without one
  QRectF ink;        // from its first run's start to its last run's end, ascent to descent
  QColor color;
  int fontUnits = 0;  // pixel size of its font
  bool bold = false;
  THorizontal horizontal = THorizontal::Unknown;
  TVertical vertical = TVertical::Unknown;
};

struct TRecordedShape {
  enum Kind { Fill, Outline, Line, Image };
  Kind kind;
  QRectF bounds;  // of the path, before the pen's width
  QColor color;   // the brush's for fills, the pen's otherwise
  double penWidth = 0;
  Qt::PenStyle penStyle = Qt::NoPen;
};

class TRecordingEngine;

class TRecordingDevice : public QPaintDevice {
 public:
  explicit TRecordingDevice(QSize size, int dpi = 96);
  ~TRecordingDevice() override;

  QPaintEngine* paintEngine() const override;

  const std::vector<TRecordedText>& Texts() const;
  const std::vector<TRecordedShape>& Shapes() const;
  // The first text that reads exactly so; null when there is none.
  const TRecordedText* FindText(const std::string& text) const;
  // Every text whose ink lies inside the rectangle, in drawing order.
  std::vector<TRecordedText> TextsIn(const QRectF& area) const;
  std::vector<TRecordedShape> ShapesOf(TRecordedShape::Kind kind) const;

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  QSize size_;
  int dpi_;
  std::unique_ptr<TRecordingEngine> engine_;
};

const char* Name(THorizontal h);
const char* Name(TVertical v);

}  // namespace mirelo::test
