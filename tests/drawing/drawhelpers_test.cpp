// The shared cell-drawing helpers painted on an image: where their pixels
// land, what colour they take, what they leave alone; and a small sheet of
// cells drawn with all of them, kept as a picture to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include "recordingdevice.h"
#include "testsupport.h"
#include "widgets/drawhelpers.h"
#include "widgets/imagelist.h"

using namespace mirelo;

namespace {

const QColor kPaper(Qt::white);

QImage Paper(int w = 240, int h = 160) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(kPaper);
  return image;
}

// The bounding box of every pixel that is not paper; empty when none.
QRect Ink(const QImage& image, const QRect& within = QRect()) {
  QRect area = within.isNull() ? image.rect() : within;
  QRect box;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixelColor(x, y) != kPaper) box |= QRect(x, y, 1, 1);
  return box;
}

// Text is smoothed: its most covered pixel comes close to the text's colour.
bool InkNear(const QImage& image, const QColor& color) {
  QColor deepest = kPaper;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y).lightness() < deepest.lightness()) deepest = image.pixelColor(x, y);
  return std::abs(deepest.red() - color.red()) <= 48 && std::abs(deepest.green() - color.green()) <= 48 &&
         std::abs(deepest.blue() - color.blue()) <= 48;
}

QFont Gothic() { return FormFont("ＭＳ ゴシック", 12); }

}  // namespace

TEST(DrawHelpers, StoredColoursAndFontNames) {
  struct Row {
    TColor stored;
    QColor painted;
  };
  const QPalette pal = QApplication::palette();
  for (const Row& row : {Row{clRed, QColor(255, 0, 0)}, Row{clNavy, QColor(0, 0, 128)},
                         Row{clTeal, QColor(0, 128, 128)}, Row{TColor(0x00336699), QColor(0x99, 0x66, 0x33)},
                         Row{clBtnFace, pal.color(QPalette::Button)}, Row{clInfoBk, pal.color(QPalette::ToolTipBase)},
                         Row{clWindow, pal.color(QPalette::Base)}}) {
    EXPECT_EQ(ColorOf(row.stored), row.painted) << std::hex << row.stored;
  }
  for (TColor plain : {clBlack, clWhite, clMaroon, clFuchsia, TColor(0x00336699), TColor(8421376)})
    EXPECT_EQ(TColorOf(ColorOf(plain)), plain) << std::hex << plain;

  struct Font {
    const char* name;
    const char* family;
  };
  for (const Font& f : {Font{"ＭＳ ゴシック", "IPAGothic"}, Font{"ＭＳ Ｐゴシック", "IPAPGothic"},
                        Font{"ＭＳ 明朝", "IPAMincho"}, Font{"ＭＳ Ｐ明朝", "IPAPMincho"}, Font{"Arial", "IPAGothic"},
                        // A family read back from a widget's font keeps it.
                        Font{"IPAMincho", "IPAMincho"}, Font{"IPAPMincho", "IPAPMincho"},
                        Font{"IPAPGothic", "IPAPGothic"}, Font{"IPAGothic", "IPAGothic"}}) {
    QFont font = FormFont(f.name, 12);
    EXPECT_EQ(font.family().toStdString(), f.family) << f.name;
    EXPECT_EQ(font.pixelSize(), 12);
    EXPECT_EQ(QFontInfo(font).family().toStdString(), f.family) << "installed: " << f.family;
  }
}

TEST(DrawHelpers, ImageTilesFromThePaintersOrigin) {
  QImage tile(4, 4, QImage::Format_ARGB32);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) tile.setPixelColor(x, y, (x + y) % 2 ? QColor(Qt::blue) : QColor(Qt::yellow));
  tile.setPixelColor(0, 0, Qt::red);
  QImage image = Paper(40, 40);
  {
    QPainter p(&image);
    FillRectWithImage(p, QRect(5, 6, 10, 9), QPixmap::fromImage(tile));
  }
  EXPECT_EQ(Ink(image), QRect(5, 6, 10, 9));
  for (int y = 6; y < 15; ++y)
    for (int x = 5; x < 15; ++x) ASSERT_EQ(image.pixelColor(x, y), tile.pixelColor(x % 4, y % 4)) << x << "," << y;
}

TEST(DrawHelpers, CellLinesRunAlongTheLastRowAndColumn) {
  const QColor line(0xc0, 0x30, 0x30);
  QImage image = Paper(80, 60);
  QPainter p(&image);
  p.setPen(QPen(line, 3, Qt::DashLine));
  p.setBackgroundMode(Qt::OpaqueMode);
  DrawCellLines(p, QRect(20, 10, 30, 12), Qt::SolidLine, Qt::SolidLine);
  EXPECT_EQ(p.pen().width(), 3) << "the pen as it was";
  EXPECT_EQ(p.pen().style(), Qt::DashLine);
  EXPECT_EQ(p.backgroundMode(), Qt::OpaqueMode);
  DrawCellLines(p, QRect(20, 30, 30, 12), Qt::DotLine, Qt::NoPen);
  DrawCellLines(p, QRect(60, 30, 1, 12), Qt::SolidLine, Qt::SolidLine);
  p.end();

  // Solid: the bottom row from the left edge, the right column to the top.
  EXPECT_EQ(Ink(image, QRect(0, 0, 80, 25)), QRect(20, 10, 30, 12));
  for (int x = 20; x <= 49; ++x) EXPECT_EQ(image.pixelColor(x, 21), line) << x;
  for (int y = 10; y <= 21; ++y) EXPECT_EQ(image.pixelColor(49, y), line) << y;
  EXPECT_EQ(Ink(image, QRect(20, 10, 29, 11)), QRect()) << "inside stays untouched";
  // Dotted bottom with gaps left as they were, no right line.
  QRect dotted = Ink(image, QRect(0, 26, 58, 20));
  EXPECT_EQ(dotted.left(), 20);
  EXPECT_TRUE(QRect(20, 41, 29, 1).contains(dotted));
  int dots = 0;
  for (int x = 20; x <= 48; ++x) dots += image.pixelColor(x, 41) == line;
  EXPECT_GT(dots, 5);
  EXPECT_LT(dots, 29);
  // A cell one pixel wide has only its right line.
  EXPECT_EQ(Ink(image, QRect(58, 26, 22, 20)), QRect(60, 30, 1, 12));
}

TEST(DrawHelpers, TextsSitWhereTheirNamesSayInsideTheCell) {
  using Draw = void (*)(QPainter&, const QRect&, TColor, const std::string&, TInset);
  struct Row {
    const char* name;
    Draw draw;
    int h;  // -1 left, 0 centre, 1 right
    int v;  // -1 top, 0 middle, 1 bottom
  };
  const QRect cell(10, 10, 140, 50);
  const QRect inner = cell.adjusted(2, 2, -2, -2);
  for (const Row& row : {Row{"TopLeft", DrawTextTopLeft, -1, -1}, Row{"TopCenter", DrawTextTopCenter, 0, -1},
                         Row{"TopRight", DrawTextTopRight, 1, -1}, Row{"MiddleLeft", DrawTextMiddleLeft, -1, 0},
                         Row{"MiddleCenter", DrawTextMiddleCenter, 0, 0},
                         Row{"MiddleRight", DrawTextMiddleRight, 1, 0}, Row{"BottomLeft", DrawTextBottomLeft, -1, 1},
                         Row{"BottomCenter", DrawTextBottomCenter, 0, 1},
                         Row{"BottomRight", DrawTextBottomRight, 1, 1}}) {
    QImage image = Paper();
    QPainter p(&image);
    p.setFont(Gothic());
    p.setPen(Qt::green);
    row.draw(p, cell, clRed, "工程Ａ", kScreenInset);
    EXPECT_EQ(p.pen().color(), QColor(Qt::green)) << row.name << ": the pen as it was";
    p.end();
    QRect ink = Ink(image);
    ASSERT_FALSE(ink.isEmpty()) << row.name;
    EXPECT_TRUE(inner.contains(ink)) << row.name;
    EXPECT_TRUE(InkNear(image, QColor(255, 0, 0))) << row.name << ": in its colour";
    // How far the ink stands from where the name puts it.
    const int dx = row.h < 0   ? ink.left() - inner.left()
                   : row.h > 0 ? inner.right() - ink.right()
                               : std::abs(ink.center().x() - inner.center().x());
    const int dy = row.v < 0   ? ink.top() - inner.top()
                   : row.v > 0 ? inner.bottom() - ink.bottom()
                               : std::abs(ink.center().y() - inner.center().y());
    EXPECT_LE(dx, 4) << row.name;
    EXPECT_LE(dy, 4) << row.name;
  }
}

TEST(DrawHelpers, LongTextsEndInAnEllipsisAndStayInTheirCell) {
  const QRect cell(10, 10, 90, 16);
  QImage image = Paper();
  QPainter p(&image);
  p.setFont(Gothic());
  DrawTextMiddleLeft(p, cell, clBlack, "とても長い作業名は枠に収まりません");
  DrawTextMiddleLeft(p, QRect(10, 40, 90, 16), clBlack, "A&B\r\nC");
  DrawTextInRect(p, QRect(10, 70, 3, 3), kAlignLeft, clBlack, "見えない");
  p.end();
  EXPECT_TRUE(cell.adjusted(2, 2, -2, -2).contains(Ink(image, QRect(0, 0, 240, 30))));
  EXPECT_EQ(Ink(image, QRect(0, 66, 240, 20)), QRect()) << "a cell too small shows nothing";

  QImage expected = Paper();
  QPainter q(&expected);
  q.setFont(Gothic());
  q.setPen(Qt::black);
  QFontMetrics fm(Gothic());
  q.drawText(QRect(12, 12, 86, 12), Qt::AlignVCenter | Qt::TextSingleLine,
             fm.elidedText(QStringLiteral("とても長い作業名は枠に収まりません"), Qt::ElideRight, 86));
  q.drawText(QRect(12, 42, 86, 12), Qt::AlignVCenter | Qt::TextSingleLine, QStringLiteral("A&B  C"));
  q.end();
  EXPECT_EQ(image.copy(0, 0, 240, 30), expected.copy(0, 0, 240, 30)) << "the ellipsis at the end";
  EXPECT_EQ(image.copy(0, 30, 240, 30), expected.copy(0, 30, 240, 30)) << "'&' and the line break as they are";
}

// A cell as wide as TextCellWidth gives shows its text whole, a pixel less
// cuts it into an ellipsis: in the monospaced and in the proportional form
// font (whose advances are fractions), at the screens' inset and at the
// numbers'.
TEST(DrawHelpers, ACellOfTheTextsWidthShowsItWhole) {
  const QFont fonts[] = {Gothic(), FormFont("ＭＳ Ｐゴシック", 12)};
  const char* texts[] = {"¥99,999,999", "¥9,999,999", "24.00[H]", "9999", "集計グループ"};
  for (const QFont& font : fonts)
    for (const char* text : texts)
      for (const TInset inset : {kScreenInset, kNumberInset}) {
        const int width = TextCellWidth(font, text, inset);
        SCOPED_TRACE(font.family().toStdString() + " " + text + " " + std::to_string(inset.x));
        for (const int less : {0, 1}) {
          test::TRecordingDevice device(QSize(200, 30));
          QPainter p(&device);
          p.setFont(font);
          DrawTextMiddleRight(p, QRect(10, 5, width - less, 20), clBlack, text, inset);
          p.end();
          ASSERT_EQ(device.Texts().size(), 1u);
          EXPECT_EQ(device.Texts()[0].text == text, less == 0) << device.Texts()[0].text;
        }
      }
}

// The report pages' insets: the same on every side (3 in the amount tables)
// or one for left and right and another for top and bottom (5 and 3 in the
// load table); texts and multi-line texts stay inside them.
TEST(DrawHelpers, InsetsOtherThanTheScreens) {
  const QRect cell(10, 10, 140, 50);
  struct Row {
    TInset inset;
    QRect inner;
  };
  for (const Row& row : {Row{TInset(3), cell.adjusted(3, 3, -3, -3)}, Row{TInset(5, 3), cell.adjusted(5, 3, -5, -3)},
                         Row{TInset(1), cell.adjusted(1, 1, -1, -1)}}) {
    QImage image = Paper();
    QPainter p(&image);
    p.setFont(Gothic());
    DrawTextTopLeft(p, cell, clBlack, "工程", row.inset);
    DrawTextBottomRight(p, cell, clBlack, "検査", row.inset);
    p.end();
    const QRect ink = Ink(image);
    EXPECT_TRUE(row.inner.contains(ink)) << row.inset.x << "," << row.inset.y;
    EXPECT_LE(ink.left() - row.inner.left(), 2) << row.inset.x;
    EXPECT_LE(row.inner.right() - ink.right(), 2) << row.inset.x;
    EXPECT_LE(ink.top() - row.inner.top(), 3) << row.inset.y;
    EXPECT_LE(row.inner.bottom() - ink.bottom(), 4) << row.inset.y;

    QImage lines = Paper();
    QPainter q(&lines);
    q.setFont(Gothic());
    DrawTextMultiLine(q, cell, clBlack, "一行目\r\n二行目の説明はとても長くて切れます", row.inset);
    q.end();
    EXPECT_TRUE(row.inner.contains(Ink(lines))) << "multi-line " << row.inset.x;
  }
}

// A caption is cut at its box, not shortened: a centred caption wider than
// the box reaches both of its edges; the same text as a plain cell text ends
// in an ellipsis inside them.
TEST(DrawHelpers, CaptionsAreCutAtTheirBox) {
  const QRect cell(10, 10, 100, 24);
  const QRect inner = cell.adjusted(3, 3, -3, -3);
  const std::string wide = "予定外作業の金額（チャージ）合計";
  QImage caption = Paper(), text = Paper();
  {
    QPainter p(&caption);
    p.setFont(Gothic());
    DrawCaptionMiddleCenter(p, cell, clBlack, wide, 3);
  }
  {
    QPainter p(&text);
    p.setFont(Gothic());
    DrawTextMiddleCenter(p, cell, clBlack, wide, 3);
  }
  const QRect cut = Ink(caption);
  EXPECT_TRUE(inner.contains(cut));
  EXPECT_EQ(cut.left(), inner.left()) << "cut on the left";
  EXPECT_EQ(cut.right(), inner.right()) << "and on the right";
  EXPECT_NE(caption, text);
  EXPECT_TRUE(inner.contains(Ink(text)));

  // A caption that fits sits where its name says, as the texts do.
  struct Row {
    const char* name;
    void (*draw)(QPainter&, const QRect&, TColor, const std::string&, TInset);
    int v;  // -1 top, 0 middle, 1 bottom
  };
  for (const Row& row : {Row{"Top", DrawCaptionTopCenter, -1}, Row{"Middle", DrawCaptionMiddleCenter, 0},
                         Row{"Bottom", DrawCaptionBottomCenter, 1}}) {
    QImage image = Paper();
    QPainter p(&image);
    p.setFont(Gothic());
    const QRect tall(10, 10, 100, 60);
    row.draw(p, tall, clBlack, "予算", 3);
    p.end();
    const QRect box = tall.adjusted(3, 3, -3, -3);
    const QRect ink = Ink(image);
    EXPECT_TRUE(box.contains(ink)) << row.name;
    EXPECT_LE(std::abs(ink.center().x() - box.center().x()), 2) << row.name;
    const int dy = row.v < 0 ? ink.top() - box.top()
                   : row.v > 0 ? box.bottom() - ink.bottom()
                               : std::abs(ink.center().y() - box.center().y());
    EXPECT_LE(dy, 4) << row.name;
  }
}

TEST(DrawHelpers, MultiLineTextKeepsItsLinesAndIsCutBelow) {
  QFontMetrics fm(Gothic());
  const int line = fm.height();
  const QRect cell(10, 10, 120, 2 * line + 4 + line / 2);
  QImage image = Paper();
  QPainter p(&image);
  p.setFont(Gothic());
  DrawTextMultiLine(p, cell, clNavy, "一行目の説明\r\n二行目\n三行目は切れる");
  p.end();
  const QRect inner = cell.adjusted(2, 2, -2, -2);
  EXPECT_TRUE(inner.contains(Ink(image)));
  EXPECT_FALSE(Ink(image, QRect(inner.left(), inner.top(), inner.width(), line)).isEmpty());
  EXPECT_FALSE(Ink(image, QRect(inner.left(), inner.top() + line, inner.width(), line)).isEmpty());
  EXPECT_TRUE(InkNear(image, QColor(0, 0, 128)));
  // The third line starts below the second and only its top shows.
  QRect third = Ink(image, QRect(inner.left(), inner.top() + 2 * line, inner.width(), line));
  EXPECT_FALSE(third.isEmpty());
  EXPECT_EQ(third.bottom(), inner.bottom());
}

// The cached layout draws the very pixels of the plain one, at any width and
// offset, also for a line that needs its ellipsis; a second font starts the
// cache afresh.
TEST(DrawHelpers, CachedMultiLineTextDrawsThePlainPixels) {
  TTextCache cache;
  const std::string texts[] = {"[O-2026-0001]D-01(至急)\r\n部品Ａ１(仕上げ & 検査)", "一行", "", "a\rb\nc\r\nd"};
  for (const std::string& text : texts) {
    for (const QRect& cell : {QRect(3, 5, 200, 60), QRect(17, 9, 41, 30), QRect(0, 0, 5, 5), QRect(31, 2, 96, 17)}) {
      QImage plain = Paper(), cached = Paper();
      for (auto [image, useCache] : {std::pair{&plain, false}, std::pair{&cached, true}}) {
        QPainter p(image);
        p.setFont(Gothic());
        if (useCache)
          DrawTextMultiLine(p, cell, clNavy, text, cache);
        else
          DrawTextMultiLine(p, cell, clNavy, text);
      }
      EXPECT_EQ(cached, plain) << text << " in " << cell.width() << "x" << cell.height();
    }
  }
  const size_t kept = cache.Count();
  EXPECT_GT(kept, 0u);
  QImage again = Paper();
  {
    QPainter p(&again);
    p.setFont(Gothic());
    DrawTextMultiLine(p, QRect(3, 5, 200, 60), clNavy, texts[0], cache);
  }
  EXPECT_EQ(cache.Count(), kept) << "drawn again from the cache";
  {
    QPainter p(&again);
    QFont bigger = Gothic();
    bigger.setPixelSize(20);
    p.setFont(bigger);
    DrawTextMultiLine(p, QRect(3, 5, 200, 60), clNavy, texts[0], cache);
  }
  EXPECT_EQ(cache.Count(), 1u) << "another font";
}

TEST(DrawHelpers, FlagIconIsCentredWithHalvesRoundedDown) {
  TImageList lamps(20, 20);
  QPixmap lamp(20, 20);
  lamp.fill(Qt::darkGreen);
  lamps.Add(lamp);
  struct Row {
    QRect cell;
    QPoint corner;
  };
  for (const Row& row : {Row{QRect(100, 100, 31, 25), QPoint(105, 102)}, Row{QRect(40, 40, 20, 20), QPoint(40, 40)},
                         Row{QRect(40, 90, 15, 15), QPoint(37, 87)}}) {
    QImage image = Paper();
    QPainter p(&image);
    DrawFlagIcon(p, row.cell, lamps, 0);
    DrawFlagIcon(p, row.cell, lamps, 1);
    DrawFlagIcon(p, row.cell, lamps, -1);
    p.end();
    EXPECT_EQ(Ink(image), QRect(row.corner, QSize(20, 20))) << row.cell.x() << "," << row.cell.y();
  }
}

// A few cells of a job grid drawn with every helper, on the screens'
// background, kept to look at: texts verbatim, Japanese readable, nothing
// outside its cell.
TEST(DrawHelpers, SheetOfCells) {
  const std::string dir = test::FreshFolder("drawhelpers");
  QImage tile(8, 8, QImage::Format_ARGB32);
  tile.fill(QColor(0xe4, 0xec, 0xf4));
  for (int i = 0; i < 8; ++i) tile.setPixelColor(i, i, QColor(0xd4, 0xe0, 0xee));
  TImageList lamps(20, 20);
  for (QColor c : {QColor(0x40, 0xa0, 0x40), QColor(0xe0, 0xc0, 0x20), QColor(0xd0, 0x30, 0x30)}) {
    QImage lamp(20, 20, QImage::Format_ARGB32);
    lamp.fill(Qt::transparent);
    QPainter lp(&lamp);
    lp.setRenderHint(QPainter::Antialiasing);
    lp.setBrush(c);
    lp.setPen(c.darker());
    lp.drawEllipse(QRectF(3.5, 3.5, 13, 13));
    lp.end();
    lamps.Add(QPixmap::fromImage(lamp));
  }
  QImage sheet(480, 160, QImage::Format_ARGB32);
  sheet.fill(Qt::white);
  QPainter p(&sheet);
  p.setFont(Gothic());
  p.setPen(ColorOf(clGray));
  const char* const heads[] = {"作業番号", "工程", "予定", "状態"};
  for (int c = 0; c < 4; ++c) {
    QRect cell(c * 120, 0, 120, 28);
    FillRectWithImage(p, cell, QPixmap::fromImage(tile));
    DrawCellLines(p, cell, Qt::SolidLine, Qt::SolidLine);
    DrawTextMiddleCenter(p, cell, clBlack, heads[c]);
  }
  const char* const rows[][3] = {{"26-AB", "旋盤加工（第一工程）", "12/14 08:30"},
                                 {"26-AC", "フライス盤での溝加工と面取り仕上げ", "12/14 13:00"},
                                 {"26-AD", "検査", "12/15 09:15"}};
  for (int r = 0; r < 3; ++r) {
    const int y = 28 + r * 28;
    DrawCellLines(p, QRect(0, y, 120, 28), Qt::DotLine, Qt::SolidLine);
    DrawTextMiddleLeft(p, QRect(0, y, 120, 28), clNavy, rows[r][0]);
    DrawCellLines(p, QRect(120, y, 120, 28), Qt::DotLine, Qt::SolidLine);
    DrawTextMiddleLeft(p, QRect(120, y, 120, 28), clBlack, rows[r][1]);
    DrawCellLines(p, QRect(240, y, 120, 28), Qt::DotLine, Qt::SolidLine);
    DrawTextMiddleRight(p, QRect(240, y, 120, 28), clMaroon, rows[r][2]);
    DrawCellLines(p, QRect(360, y, 120, 28), Qt::DotLine, Qt::SolidLine);
    DrawFlagIcon(p, QRect(360, y, 120, 28), lamps, r);
  }
  DrawTextMultiLine(p, QRect(0, 112, 480, 48), clBlack, "備考：材料は前日までに手配すること。\r\n納期厳守");
  p.end();
  ASSERT_TRUE(sheet.save(QString::fromStdString(dir + "cells.png")));
  EXPECT_EQ(sheet.pixelColor(119, 27), ColorOf(clGray)) << "the header's corner";
}
