#include "waitwindow.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>

namespace holdon {

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 86;
constexpr int kBlocks = 12;
constexpr int kTickMs = 90;
const QColor kFrame(0x3b, 0x5b, 0x85);
const QColor kFace(0xf4, 0xf7, 0xfb);
const QColor kBlock(0x3d, 0x7e, 0xd8);
const QColor kBlockDim(0xd3, 0xdf, 0xee);

}  // namespace

TWaitWindow::TWaitWindow()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setWindowTitle(QStringLiteral("処理中"));
  setFixedSize(kWidth, kHeight);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect area = screen->availableGeometry();
    move(area.center() - rect().center());
  }
  connect(&timer_, &QTimer::timeout, this, [this] {
    phase_ = (phase_ + 1) % (kBlocks + 4);
    update();
  });
}

void TWaitWindow::Prepare() {
  winId();
  QImage image(size(), QImage::Format_ARGB32_Premultiplied);
  render(&image);
}

// The bar runs only while the window shows: hidden between waits, the
// program sleeps.
void TWaitWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  phase_ = 0;
  paintPending_ = true;
  timer_.start(kTickMs);
}

void TWaitWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  timer_.stop();
  paintPending_ = false;
}

void TWaitWindow::paintEvent(QPaintEvent*) {
  if (paintPending_) {
    paintPending_ = false;
    // After the event loop has put the painted window on screen.
    QTimer::singleShot(0, this, &TWaitWindow::Painted);
  }
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Square corners: without a compositing window manager, transparent
  // corners would show black.
  p.fillRect(rect(), kFace);
  p.setPen(QPen(kFrame, 2));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));

  QFont font = p.font();
  font.setPixelSize(14);
  p.setFont(font);
  p.setPen(QColor(0x22, 0x2b, 0x36));
  p.drawText(QRect(0, 14, width(), 24), Qt::AlignCenter, QStringLiteral("処理中です。しばらくお待ちください。"));

  // A row of blocks with a lit group of three running along it.
  const int blockW = 16, gap = 4;
  int x = (width() - (kBlocks * blockW + (kBlocks - 1) * gap)) / 2;
  p.setPen(Qt::NoPen);
  for (int i = 0; i < kBlocks; ++i, x += blockW + gap) {
    int d = phase_ - 2 - i;
    p.setBrush(d >= 0 && d < 3 ? kBlock : kBlockDim);
    p.drawRoundedRect(QRectF(x, 52, blockW, 14), 3, 3);
  }
}

}  // namespace holdon
