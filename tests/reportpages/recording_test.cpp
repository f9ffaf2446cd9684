// What the page canvas records in fewer bytes must paint what the painter's
// own drawing painted: its texts (placed by the canvas from cached advances,
// one clip per box) against the helpers of drawhelpers.h, and its cell
// outlines (polygons) against rectangle paths. Both pages are replayed at
// actual size, in the preview, and in part at 600 dpi, and compared pixel
// for pixel; the texts also as the recording device reads them back.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>

#include "qtprint.h"
#include "recordingdevice.h"
#include "reportframe/pagecanvas.h"
#include "reportframe/reportpages.h"

using namespace mirelo;
using namespace mirelo::report;

namespace {

TReportPage Record(QSize size, const std::function<void(TPageCanvas&)>& draw) {
  TPageRecorder recorder(size);
  draw(recorder.Canvas());
  return recorder.Finish("0001");
}

// The page stretched over `target` (which may reach past the image: only
// the image's part is painted).
QImage Replay(const TReportPage& page, QSize image, const QRectF& target, int dpi = 96) {
  QImage out(image, QImage::Format_RGB32);
  out.setDotsPerMeterX(qRound(dpi / 0.0254));
  out.setDotsPerMeterY(qRound(dpi / 0.0254));
  out.fill(Qt::white);
  QPainter painter(&out);
  PlayPage(painter, page, target);
  return out;
}

// The number of pixels that differ, and where the first one is.
struct TDiff {
  int count = 0;
  QPoint first;
};
TDiff Compare(const QImage& a, const QImage& b) {
  TDiff diff;
  for (int y = 0; y < a.height(); ++y) {
    const auto* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* lb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      if (la[x] == lb[x]) continue;
      if (diff.count++ == 0) diff.first = QPoint(x, y);
    }
  }
  return diff;
}

int Ink(const QImage& image) {
  int ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ink += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
  return ink;
}

// Both pages at actual size, in the fit-width preview, and a 600-dpi
// printer's view of the region around `detail` (in units).
void ExpectSamePixels(const TReportPage& mine, const TReportPage& theirs, const QPoint& detail,
                      const std::string& what) {
  const QSize page = mine.size;
  struct View {
    const char* name;
    QSize image;
    QRectF target;
    int dpi;
  };
  const double s600 = 600.0 / 96;
  const View views[] = {
      {"actual size", page, QRectF(QPointF(0, 0), QSizeF(page)), 96},
      {"preview", QSize(738, qRound(738.0 * page.height() / page.width())),
       QRectF(0, 0, 738, qRound(738.0 * page.height() / page.width())), 96},
      {"600 dpi", QSize(1500, 1200),
       QRectF(-detail.x() * s600, -detail.y() * s600, page.width() * s600, page.height() * s600), 600},
  };
  for (const View& v : views) {
    const QImage a = Replay(mine, v.image, v.target, v.dpi);
    const QImage b = Replay(theirs, v.image, v.target, v.dpi);
    const TDiff diff = Compare(a, b);
    EXPECT_EQ(diff.count, 0) << what << ", " << v.name << ": first at " << diff.first.x() << ", "
                             << diff.first.y();
    EXPECT_GT(Ink(b), 0) << what << ", " << v.name << ": something drawn";
  }
}

std::unique_ptr<test::TRecordingDevice> Model(const TReportPage& page) {
  auto device = std::make_unique<test::TRecordingDevice>(page.size);
  QPainter painter(device.get());
  PlayPage(painter, page, QRectF(QPointF(0, 0), QSizeF(page.size)));
  return device;
}

struct TFontCase {
  const char* name;
  int units;
  bool bold;
};

// The texts of the reports and the kinds the canvas leaves to the helpers:
// blanks before and after (which count in the alignment), full-width and
// half-width characters, a text too wide for its cell, an ampersand, a line
// break, a tab, a combining mark, right-to-left script, a character outside
// the fonts.
const char* const kTexts[] = {
    "受注番号",
    "　　精密部品シャフト3",
    "状態  ",
    " 【完了】 ",
    "1,234,567円 ",
    "(▲1,500円)",
    "O-2026-1000",
    "Page  2 / 12",
    "※ 「入力値」は、受注情報の予算に基づいて算出した金額です。",
    "ｶﾀｶﾅとカタカナ",
    "A&B",
    "一行\n二行",
    "税\t込",
    "Cafe\xCC\x81",
    "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 1",
    "\xF0\x9F\x98\x80 x",
};

const TFontCase kFonts[] = {{"ＭＳ 明朝", 12, false}, {"ＭＳ 明朝", 15, false}, {"ＭＳ 明朝", 21, true},
                            {"ＭＳ 明朝", 32, false}, {"ＭＳ ゴシック", 13, false}, {"ＭＳ Ｐゴシック", 15, false},
                            {"ＭＳ Ｐ明朝", 13, true}};

const unsigned kAligns[] = {kAlignLeft | kAlignTop,       kAlignCenter | kAlignTop,       kAlignRight | kAlignTop,
                            kAlignLeft | kAlignVCenter,   kAlignCenter | kAlignVCenter,   kAlignRight | kAlignVCenter,
                            kAlignLeft | kAlignBottom,    kAlignCenter | kAlignBottom,    kAlignRight | kAlignBottom};

// Every text in every font, each in its own cell of the grid, its
// alignment, inset and cell width turning with its place; drawn either by
// the canvas or by the helpers on its painter.
TReportPage TextPage(bool elide, bool canvasDraws) {
  return Record(kPortraitPage, [&](TPageCanvas& canvas) {
    int index = 0;
    for (const TFontCase& font : kFonts) {
      canvas.SetFont(font.name, -font.units, font.bold);
      for (const char* text : kTexts) {
        const int column = index % 5, row = index / 5;
        const int width = 180 + (index % 3) * 61;  // 180, 241, 302 wide
        const TPageRect cell{10 + column * 220, 10 + row * 40, 10 + column * 220 + std::min(width, 215),
                             10 + row * 40 + (font.units > 21 ? 39 : 35)};
        const unsigned align = kAligns[(index * 4) % 9];
        const TInset inset = index % 4 == 0 ? TInset(5, 3) : TInset(index % 2 ? 3 : 2);
        const TColor color = index % 7 == 0 ? clBlue : clBlack;
        if (canvasDraws)
          canvas.DrawText(cell, align, color, text, inset, elide);
        else if (elide)
          DrawTextInRect(canvas.Painter(), cell.ToQRect(), align, color, text, inset);
        else
          DrawCaptionInRect(canvas.Painter(), cell.ToQRect(), align, color, text, inset);
        ++index;
      }
    }
  });
}

}  // namespace

TEST(PageRecording, CanvasTextsPaintAsTheHelpers) {
  for (bool elide : {true, false}) {
    const std::string what = elide ? "texts" : "captions";
    const TReportPage mine = TextPage(elide, true);
    const TReportPage theirs = TextPage(elide, false);
    // The 600-dpi view covers the first rows: the long note cut, blanks,
    // both kinds of width.
    ExpectSamePixels(mine, theirs, QPoint(10, 10), what);
    ExpectSamePixels(mine, theirs, QPoint(450, 300), what);

    auto a = Model(mine);
    auto b = Model(theirs);
    ASSERT_EQ(a->Texts().size(), b->Texts().size()) << what;
    for (size_t i = 0; i < a->Texts().size(); ++i) {
      const test::TRecordedText& x = a->Texts()[i];
      const test::TRecordedText& y = b->Texts()[i];
      EXPECT_EQ(x.text, y.text) << what << " #" << i;
      EXPECT_EQ(x.box, y.box) << what << " " << y.text;
      EXPECT_EQ(x.ink, y.ink) << what << " " << y.text << ": the very place";
      EXPECT_EQ(x.color, y.color) << what << " " << y.text;
      EXPECT_EQ(x.fontUnits, y.fontUnits) << what << " " << y.text;
      EXPECT_EQ(x.bold, y.bold) << what << " " << y.text;
    }
  }
}

// The outline of a cell through its border units' centres, as a polygon and
// as a rectangle path, with the canvas's pens (1 and 3 units, solid and
// dotted, or none) and brushes (solid or none).
TEST(PageRecording, CellPolygonsPaintAsRectangles) {
  struct Style {
    int width;
    Qt::PenStyle pen;
    bool fill;
  };
  const Style styles[] = {{1, Qt::SolidLine, true},  {1, Qt::SolidLine, false}, {3, Qt::SolidLine, true},
                          {1, Qt::DotLine, true},    {3, Qt::DotLine, false},   {1, Qt::NoPen, true}};
  auto page = [&](bool polygon) {
    TReportPage p;
    p.size = QSize(600, 400);
    TPageDevice device(p.size);
    QPainter painter(&device);
    painter.setRenderHint(QPainter::Antialiasing, false);
    int i = 0;
    for (const Style& s : styles) {
      for (const QRect cell : {QRect(20, 20, 303, 35), QRect(322, 20, 181, 35), QRect(20, 54, 2, 2)}) {
        const QRect r = cell.translated(0, i * 60);
        QPen pen(QColor(Qt::black), s.width, s.pen);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(s.width == 1 && s.pen == Qt::SolidLine ? QPen(QColor(Qt::black)) : pen);
        painter.setBrush(s.fill ? QBrush(QColor(240, 240, 240)) : QBrush(Qt::NoBrush));
        const QPointF tl(r.left() + 0.5, r.top() + 0.5), br(r.right() + 0.5, r.bottom() + 0.5);
        if (polygon) {
          const QPointF corners[4] = {tl, QPointF(br.x(), tl.y()), br, QPointF(tl.x(), br.y())};
          painter.drawPolygon(corners, 4);
        } else {
          painter.drawRect(QRectF(tl, br));
        }
      }
      ++i;
    }
    painter.end();
    p.list = device.Take();
    return p;
  };
  const TReportPage mine = page(true), theirs = page(false);
  ExpectSamePixels(mine, theirs, QPoint(10, 10), "cells");
  ExpectSamePixels(mine, theirs, QPoint(300, 180), "cells");
}
