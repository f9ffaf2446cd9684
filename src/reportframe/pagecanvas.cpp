#include "reportframe/pagecanvas.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace mirelo::report {

namespace {

// The centre of a unit: strokes run through it, so that a pen of width 1
// covers exactly that unit at actual size and stays centred when scaled.
QPointF Centre(int x, int y) { return QPointF(x + 0.5, y + 0.5); }
QPointF Centre(QPointF p) { return p + QPointF(0.5, 0.5); }

}  // namespace

int PointsToUnits(int points) { return static_cast<int>(std::lround(points * 96.0 / 72.0)); }

TPageCanvas::TPageCanvas(QPainter& painter) : painter_(painter) {
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setBackgroundMode(Qt::TransparentMode);
}

TPageCanvas::~TPageCanvas() {
  if (painter_.isActive()) FlushHairlines();
}

void TPageCanvas::SetFont(const QFont& font) {
  // Every font change is a record of the page: none when nothing changes.
  if (!(painter_.font() == font)) painter_.setFont(font);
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

void TPageCanvas::FlushHairlines() {
  if (hairlines_.empty() && slantHairlines_.empty()) return;
  const QPen pen = painter_.pen();
  for (auto& [key, runs] : hairlines_) {
    const auto& [color, horizontal, at] = key;
    std::sort(runs.begin(), runs.end());
    std::vector<QLineF> lines;
    for (size_t i = 0; i < runs.size();) {
      auto [from, to] = runs[i];
      for (++i; i < runs.size() && runs[i].first <= to + 1; ++i) to = std::max(to, runs[i].second);
      lines.push_back(horizontal ? QLineF(Centre(from, at), Centre(to, at)) : QLineF(Centre(at, from), Centre(at, to)));
    }
    painter_.setPen(QPen(ColorOf(color), 0));
    painter_.drawLines(lines.data(), static_cast<int>(lines.size()));
  }
  for (const auto& [line, color] : slantHairlines_) {
    painter_.setPen(QPen(ColorOf(color), 0));
    painter_.drawLine(line);
  }
  hairlines_.clear();
  slantHairlines_.clear();
  painter_.setPen(pen);
}

void TPageCanvas::Rectangle(const TPageRect& rect) {
  if (rect.Width() <= 0 || rect.Height() <= 0) return;
  if (penStyle_ == TPenStyle::Clear) {
    FillRect(rect);
    return;
  }
  painter_.setPen(Pen());
  painter_.setBrush(brushStyle_ == TBrushStyle::Clear ? QBrush(Qt::NoBrush) : QBrush(ColorOf(brushColor_)));
  // The fill inside the border path, the border's units under the pen.
  painter_.drawRect(QRectF(Centre(rect.Left, rect.Top), Centre(rect.Right - 1, rect.Bottom - 1)));
  AddHairline(true, rect.Top, rect.Left, rect.Right - 1);
  AddHairline(true, rect.Bottom - 1, rect.Left, rect.Right - 1);
  AddHairline(false, rect.Left, rect.Top, rect.Bottom - 1);
  AddHairline(false, rect.Right - 1, rect.Top, rect.Bottom - 1);
}

void TPageCanvas::FillRect(const TPageRect& rect) {
  if (brushStyle_ == TBrushStyle::Clear || rect.Width() <= 0 || rect.Height() <= 0) return;
  FlushHairlines();
  painter_.setPen(Qt::NoPen);
  painter_.setBrush(ColorOf(brushColor_));
  painter_.drawRect(rect.ToQRect());
}

void TPageCanvas::MoveTo(int x, int y) { penPos_ = QPoint(x, y); }

void TPageCanvas::LineTo(int x, int y) {
  const QPoint from = penPos_;
  penPos_ = QPoint(x, y);
  if (penStyle_ == TPenStyle::Clear || from == penPos_) return;
  // The last unit drawn is one step short of the end point along the longer
  // axis: a line leaves its end point to the line that starts there.
  const int dx = x - from.x(), dy = y - from.y();
  const double steps = std::max(std::abs(dx), std::abs(dy));
  const QPointF last(x - dx / steps, y - dy / steps);
  painter_.setPen(Pen());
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

int TPageCanvas::TextWidth(const std::string& text) const {
  return QFontMetrics(painter_.font(), painter_.device()).horizontalAdvance(QString::fromStdString(text));
}

int TPageCanvas::TextHeight(const std::string& /*text*/) const {
  return QFontMetrics(painter_.font(), painter_.device()).height();
}

void TPageCanvas::FillWithImage(const TPageRect& rect, const QPixmap& image) {
  FlushHairlines();
  FillRectWithImage(painter_, rect.ToQRect(), image);
}

void TPageCanvas::DrawPage(const QPicture& page) {
  FlushHairlines();
  painter_.drawPicture(0, 0, page);
}

}  // namespace mirelo::report
