/*
 * Implements an off-screen picture 1600 wide and as tall as the primary screen's work area, with a
 * painter kept active on it from construction to destruction. SetDrawRect sets the target
 * rectangle, and with Translate set, rectangles and line ends are moved by minus its origin so
 * that target coordinates land at the picture's top left. Lines use flat caps, so ends and edges
 * sit just inside a rectangle. Blt and Blt2 copy from the picture to another painter, pausing the
 * picture's own painter meanwhile.
 */
#include "widgets/doublebuffer.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>

namespace mirelo {

namespace {

constexpr int kBufferWidth = 1600;

// Edges as the drawing calls count them: right and bottom lie just past the
// rectangle.
int Right(const QRect& r) { return r.x() + r.width(); }
int Bottom(const QRect& r) { return r.y() + r.height(); }

int WorkAreaHeight() {
  QScreen* screen = QGuiApplication::primaryScreen();
  // Falls back to a fixed height when there is no primary screen.
  return screen ? screen->availableGeometry().height() : 768;
}

// A line that leaves its end point out, so that lines joined end to start
// draw no pixel twice; a flat-capped line already does.
void DrawUpTo(QPainter& p, QPoint a, QPoint b) {
  // A zero-length line draws nothing at all.
  if (a == b) return;
  QPen pen = p.pen();
  // Once changed, the cap style stays flat on the painter's pen for later drawing too.
  if (pen.capStyle() != Qt::FlatCap) {
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
  }
  p.drawLine(a, b);
}

}  // namespace

TDoubleBuffer::TDoubleBuffer() : bitmap_(kBufferWidth, WorkAreaHeight()) {
  bitmap_.fill(Qt::white);
  canvas_.begin(&bitmap_);
  // Opaque mode fills behind text and dashed pens with the background colour.
  canvas_.setBackgroundMode(Qt::OpaqueMode);
  QPen pen = canvas_.pen();
  pen.setCapStyle(Qt::FlatCap);
  canvas_.setPen(pen);
}

TDoubleBuffer::~TDoubleBuffer() { canvas_.end(); }

// drawRect_ starts at 0,0 with the target's size; origin_ is the shift used when Translate is set.
void TDoubleBuffer::SetDrawRect(const QRect& target) {
  origin_ = target.topLeft();
  drawRect_ = QRect(0, 0, target.width(), target.height());
}

void TDoubleBuffer::ConvertRect(QRect& rect) const {
  if (Translate) rect.translate(-origin_);
}

void TDoubleBuffer::BeginTransParent() {
  savedMode_ = canvas_.backgroundMode();
  canvas_.setBackgroundMode(Qt::TransparentMode);
}

void TDoubleBuffer::EndTransParent() { canvas_.setBackgroundMode(savedMode_); }

void TDoubleBuffer::Fill(const QColor& color) { canvas_.fillRect(drawRect_, color); }

void TDoubleBuffer::Fill(QRect rect, const QColor& color) {
  ConvertRect(rect);
  canvas_.fillRect(rect, color);
}

void TDoubleBuffer::Fill(const QPixmap& pattern) { canvas_.fillRect(drawRect_, QBrush(pattern)); }

void TDoubleBuffer::Fill(const QRect& rect, const QPixmap& pattern) { canvas_.fillRect(rect, QBrush(pattern)); }

// Only the pen colour is changed, so width and style stay as the last call left them. With origin
// (100,50), the point (110,60) lands at (10,10).
void TDoubleBuffer::Line(int x1, int y1, int x2, int y2, const QColor& color) {
  QPoint a(x1, y1), b(x2, y2);
  if (Translate) {
    a -= origin_;
    b -= origin_;
  }
  QPen pen = canvas_.pen();
  pen.setColor(color);
  canvas_.setPen(pen);
  DrawUpTo(canvas_, a, b);
}

void TDoubleBuffer::Line(const QRect& rect, const QColor& color) {
  Line(rect.x(), rect.y(), Right(rect), Bottom(rect), color);
}

// Draws the given points as they are; callers have already converted them.
void TDoubleBuffer::DrawEdge(int x1, int y1, int x2, int y2, Qt::PenStyle style) {
  QPen pen = canvas_.pen();
  pen.setStyle(style);
  canvas_.setPen(pen);
  DrawUpTo(canvas_, QPoint(x1, y1), QPoint(x2, y2));
}

// The right edge runs on the last column inside the rectangle and the bottom on the last row. For
// (0,0,10,5), the right edge is x 9 from y 0 up to 5 and the bottom is y 4 from x 0 up to 10, each
// end excluded.
void TDoubleBuffer::LineRB(QRect rect, int width, const QColor& color, Qt::PenStyle right, Qt::PenStyle bottom) {
  ConvertRect(rect);
  QPen pen(color, width);
  pen.setCapStyle(Qt::FlatCap);
  canvas_.setPen(pen);
  DrawEdge(Right(rect) - 1, rect.y(), Right(rect) - 1, Bottom(rect), right);
  DrawEdge(rect.x(), Bottom(rect) - 1, Right(rect), Bottom(rect) - 1, bottom);
}

void TDoubleBuffer::LineLB(QRect rect, int width, const QColor& color, Qt::PenStyle left, Qt::PenStyle bottom) {
  ConvertRect(rect);
  QPen pen(color, width);
  pen.setCapStyle(Qt::FlatCap);
  canvas_.setPen(pen);
  DrawEdge(rect.x(), rect.y(), rect.x(), Bottom(rect), left);
  DrawEdge(rect.x(), Bottom(rect) - 1, Right(rect), Bottom(rect) - 1, bottom);
}

// Left and top lie on the first column and row, right and bottom on the last ones; the pen keeps
// the bottom edge's style afterwards.
void TDoubleBuffer::LineBox(QRect rect, int width, const QColor& color, Qt::PenStyle left, Qt::PenStyle top,
                            Qt::PenStyle right, Qt::PenStyle bottom) {
  ConvertRect(rect);
  QPen pen(color, width);
  pen.setCapStyle(Qt::FlatCap);
  canvas_.setPen(pen);
  DrawEdge(rect.x(), rect.y(), rect.x(), Bottom(rect), left);
  DrawEdge(rect.x(), rect.y(), Right(rect), rect.y(), top);
  DrawEdge(Right(rect) - 1, rect.y(), Right(rect) - 1, Bottom(rect), right);
  DrawEdge(rect.x(), Bottom(rect) - 1, Right(rect), Bottom(rect) - 1, bottom);
}

void TDoubleBuffer::Button(QRect rect, bool pushed) {
  ConvertRect(rect);
  QStyleOptionButton option;
  option.rect = rect;
  // A pushed button is drawn sunken, any other raised.
  option.state = QStyle::State_Enabled | (pushed ? QStyle::State_Sunken : QStyle::State_Raised);
  QApplication::style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &canvas_);
}

void TDoubleBuffer::CheckBox(QRect rect, bool checked, bool enabled) {
  ConvertRect(rect);
  QStyleOptionButton option;
  option.rect = rect;
  option.state = (checked ? QStyle::State_On : QStyle::State_Off) | (enabled ? QStyle::State_Enabled : QStyle::State_None);
  // The disabled colour group makes the style draw a disabled box.
  if (!enabled) option.palette.setCurrentColorGroup(QPalette::Disabled);
  QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &canvas_);
}

void TDoubleBuffer::DrawText(QRect rect, const std::string& text, Qt::Alignment align) {
  ConvertRect(rect);
  // A text wider than the rectangle is cut with an ellipsis at its right end.
  QString shown = QFontMetrics(canvas_.font()).elidedText(QString::fromStdString(text), Qt::ElideRight, rect.width());
  // An opaque background mode fills behind the text with the brush colour.
  canvas_.setBackground(canvas_.brush().color());
  canvas_.drawText(rect, static_cast<int>(align) | Qt::TextSingleLine, shown);
}

void TDoubleBuffer::CopyTo(QPainter& target, const QPoint& to, const QRect& from) {
  // The picture cannot be read while its own painter is active, so the
  // painter pauses and comes back with the same state.
  TPropBackup props;
  props.Backup(canvas_);
  // The background mode is saved and set again here on its own, apart from the other saved
  // properties.
  Qt::BGMode mode = canvas_.backgroundMode();
  canvas_.end();
  target.drawPixmap(to, bitmap_, from);
  canvas_.begin(&bitmap_);
  props.Recover(canvas_);
  canvas_.setBackgroundMode(mode);
}

// Copies the whole target-sized area from the picture's top left to the rectangle's top-left
// corner.
void TDoubleBuffer::Blt(QPainter& target, const QRect& rect) { CopyTo(target, rect.topLeft(), drawRect_); }

// The same rectangle names both the source in the picture and the destination corner:
// (20,30,100,40) copies the picture's area at 20,30 to 20,30.
void TDoubleBuffer::Blt2(QPainter& target, const QRect& rect) { CopyTo(target, rect.topLeft(), rect); }

}  // namespace mirelo
