// A page kept as a list of painter calls paints what the same page recorded
// in a QPicture painted: the canvas drawn once on each, both replayed at
// actual size, in the preview and at 600 dpi, compared pixel for pixel. The
// page carries every kind of content the reports draw (texts in two fonts
// and bold, clipped and cut texts, Japanese, cells, wide and dotted pens,
// lines, fills, an image, the helpers' own texts, a page number drawn over
// the page), and printed to PDF it still carries its texts and prints the
// pixels it prints with each text under its own clip.
#include <gtest/gtest.h>

#include <QImage>
#include <QPicture>
#include <QPrinter>
#include <cstdio>
#include <functional>
#include <regex>

#include "printedpages.h"
#include "qtprint.h"
#include "recordingdevice.h"
#include "reportframe/printpages.h"
#include "reportframe/reportpages.h"
#include "testsupport.h"

using namespace mirelo;
using namespace mirelo::report;

namespace {

using test::Shell;

const QSize kPage(800, 560);

QPixmap Tile() {
  QImage image(6, 6, QImage::Format_RGB32);
  image.fill(Qt::white);
  for (int i = 0; i < 6; ++i) image.setPixel(i, i, qRgb(0, 0, 128));
  return QPixmap::fromImage(image);
}

// Everything the reports draw on a page, drawn by the canvas.
void DrawContent(TPageCanvas& c) {
  c.SetFont("ＭＳ 明朝", -24, true);
  c.DrawText({20, 10, 780, 44}, kAlignCenter | kAlignVCenter, clBlack, "工程別作業予定表", TInset(2), true);
  c.SetFont("ＭＳ ゴシック", -12);
  const char* const texts[] = {"受注番号", "O-2026-1000", "精密部品シャフト3", "1,234,567円 ", "(▲1,500円)",
                               "ｶﾀｶﾅとカタカナ"};
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 6; ++col) {
      const TPageRect cell{20 + col * 120, 60 + row * 30, 20 + col * 120 + 121, 60 + row * 30 + 31};
      c.SetBrushColor(row % 2 ? clWhite : TColor(0xE0F0E0));
      c.SetPenWidth(1);
      c.SetPenStyle(TPenStyle::Solid);
      c.Rectangle(cell);
      const unsigned align = col % 3 == 0 ? kAlignLeft : col % 3 == 1 ? kAlignCenter : kAlignRight;
      c.DrawText(cell, align | kAlignVCenter, row == 3 ? clRed : clBlack, texts[(row + col) % 6], TInset(3),
                 row % 2 == 0);
    }
  }
  // Texts wider than their box: cut by the clip, or ending in an ellipsis.
  c.SetFont("ＭＳ 明朝", -15);
  c.DrawText({20, 310, 140, 340}, kAlignLeft | kAlignVCenter, clBlack,
             "※ 「入力値」は、受注情報の予算に基づいて算出した金額です。", TInset(2), false);
  c.DrawText({150, 310, 270, 340}, kAlignLeft | kAlignVCenter, clBlack,
             "※ 「入力値」は、受注情報の予算に基づいて算出した金額です。", TInset(2), true);
  // Texts the canvas leaves to the helpers.
  c.DrawText({280, 310, 420, 340}, kAlignLeft | kAlignVCenter, clBlue, "一行\n二行", TInset(2), true);
  c.DrawText({430, 310, 560, 340}, kAlignLeft | kAlignVCenter, clBlack, "Cafe\xCC\x81 x", TInset(2), false);
  DrawCaptionInRect(c.Painter(), QRect(570, 310, 200, 30), kAlignRight | kAlignVCenter, clBlack, "期間 2026/12",
                    TInset(2));
  // Bars, wide and dotted pens, lines and a slanted one, an image.
  c.SetPenWidth(3);
  c.SetBrushColor(TColor(0x80C0FF));
  c.Rectangle({20, 360, 300, 390});
  c.SetPenWidth(1);
  c.SetPenStyle(TPenStyle::Dot);
  c.SetBrushStyle(TBrushStyle::Clear);
  c.Rectangle({320, 360, 500, 390});
  c.SetPenStyle(TPenStyle::Solid);
  c.SetBrushStyle(TBrushStyle::Solid);
  c.SetPenColor(clGray);
  c.MoveTo(20, 400);
  c.LineTo(780, 400);
  c.LineTo(780, 450);
  c.MoveTo(20, 410);
  c.LineTo(300, 450);
  c.MoveTo(600, 420);
  c.LineTo(601, 420);
  c.SetPenColor(clBlack);
  c.SetPenStyle(TPenStyle::Clear);
  c.SetBrushColor(clYellow);
  c.Rectangle({520, 360, 600, 390});
  c.FillWithImage({620, 360, 780, 390}, Tile());
  c.SetPenStyle(TPenStyle::Solid);
  c.SetFont("ＭＳ 明朝", -13);
  c.DrawText({20, 460, 300, 490}, kAlignLeft | kAlignBottom, clBlack, "印刷日 2026(令和8)年12月14日", TInset(2),
             true);
}

void DrawNumber(TPageCanvas& c) {
  c.SetFont("ＭＳ 明朝", -13);
  c.DrawText({600, 500, 780, 530}, kAlignRight | kAlignVCenter, clBlack, "Page  1 / 1", TInset(2), true);
}

// The page as pages were kept before: the canvas on a picture, replayed
// with the picture's resolution undone. Numbered in the same recording: a
// page drawn over keeps its pixels.
struct TPicturePage {
  QPicture picture;
  QSize size;
};

TPicturePage PicturePage(bool numbered) {
  TPicturePage page{QPicture(), kPage};
  page.picture.setBoundingRect(QRect(QPoint(0, 0), kPage));
  {
    QPainter painter(&page.picture);
    TPageCanvas canvas(painter);
    DrawContent(canvas);
    canvas.FlushHairlines();
    if (numbered) DrawNumber(canvas);
  }
  page.picture.setBoundingRect(QRect(QPoint(0, 0), kPage));
  return page;
}

TReportPage ListPage(bool numbered) {
  TPageRecorder recorder(kPage);
  DrawContent(recorder.Canvas());
  TReportPage page = recorder.Finish("0001");
  return numbered ? RecordOver(page, DrawNumber) : page;
}

QImage Blank(QSize size, int dpi) {
  QImage out(size, QImage::Format_RGB32);
  out.setDotsPerMeterX(qRound(dpi / 0.0254));
  out.setDotsPerMeterY(qRound(dpi / 0.0254));
  out.fill(Qt::white);
  return out;
}

QImage Play(const TPicturePage& page, QSize size, const QRectF& target, int dpi) {
  QImage out = Blank(size, dpi);
  QPainter painter(&out);
  const double dpiX = double(page.picture.logicalDpiX()) / out.logicalDpiX();
  const double dpiY = double(page.picture.logicalDpiY()) / out.logicalDpiY();
  painter.translate(target.topLeft());
  painter.scale(target.width() / page.size.width() * dpiX, target.height() / page.size.height() * dpiY);
  painter.drawPicture(0, 0, page.picture);
  return out;
}

QImage Play(const TReportPage& page, QSize size, const QRectF& target, int dpi) {
  QImage out = Blank(size, dpi);
  QPainter painter(&out);
  PlayPage(painter, page, target);
  return out;
}

struct TView {
  const char* name;
  QSize image;
  QRectF target;
  int dpi;
};

std::vector<TView> Views(QPoint detail) {
  const double s600 = 600.0 / 96;
  const int preview = qRound(738.0 * kPage.height() / kPage.width());
  return {{"actual size", kPage, QRectF(QPointF(0, 0), QSizeF(kPage)), 96},
          {"preview", QSize(738, preview), QRectF(0, 0, 738, preview), 96},
          {"600 dpi", QSize(1600, 1200),
           QRectF(-detail.x() * s600, -detail.y() * s600, kPage.width() * s600, kPage.height() * s600), 600}};
}

int Differences(const QImage& a, const QImage& b, QPoint* first) {
  int count = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y) && count++ == 0) *first = QPoint(x, y);
  return count;
}

}  // namespace

TEST(PageList, PaintsWhatThePicturePainted) {
  for (bool numbered : {false, true}) {
    const TPicturePage before = PicturePage(numbered);
    const TReportPage after = ListPage(numbered);
    for (QPoint detail : {QPoint(0, 0), QPoint(400, 300)}) {
      for (const TView& v : Views(detail)) {
        const QImage a = Play(before, v.image, v.target, v.dpi);
        const QImage b = Play(after, v.image, v.target, v.dpi);
        QPoint first;
        EXPECT_EQ(Differences(a, b, &first), 0)
            << v.name << (numbered ? ", numbered" : "") << ": first at " << first.x() << ", " << first.y();
        if (detail.isNull() && numbered && v.dpi == 96 && v.image == kPage)
          b.save(QString::fromStdString(test::FreshFolder("pagelist") + "page.png"));
      }
    }
  }
}

// Played on a device that takes texts (not glyphs), the page hands over
// every text with its clip box, in drawing order, as the picture did.
TEST(PageList, DevicesOfTextsGetTheTexts) {
  auto read = [](const std::function<void(QPainter&)>& play) {
    auto device = std::make_unique<test::TRecordingDevice>(kPage);
    QPainter painter(device.get());
    play(painter);
    return device;
  };
  const TPicturePage before = PicturePage(true);
  const TReportPage after = ListPage(true);
  auto a = read([&](QPainter& p) { p.drawPicture(0, 0, before.picture); });
  auto b = read([&](QPainter& p) { PlayPage(p, after, QRectF(QPointF(0, 0), QSizeF(kPage))); });
  ASSERT_EQ(a->Texts().size(), b->Texts().size());
  ASSERT_FALSE(b->Texts().empty());
  for (size_t i = 0; i < a->Texts().size(); ++i) {
    const test::TRecordedText& x = a->Texts()[i];
    const test::TRecordedText& y = b->Texts()[i];
    EXPECT_EQ(y.text, x.text) << "#" << i;
    EXPECT_EQ(y.box, x.box) << x.text;
    EXPECT_EQ(y.ink, x.ink) << x.text;
    EXPECT_EQ(y.color, x.color) << x.text;
    EXPECT_EQ(y.fontUnits, x.fontUnits) << x.text;
    EXPECT_EQ(y.bold, x.bold) << x.text;
  }
  EXPECT_EQ(a->Shapes().size(), b->Shapes().size());
  ASSERT_NE(b->FindText("受注番号"), nullptr);
  ASSERT_NE(b->FindText("Page  1 / 1"), nullptr) << "drawn over the page";

  std::vector<std::string> listed;
  for (const TPageList::TText& t : after.list->Texts()) listed.push_back(t.text.toStdString());
  std::vector<std::string> read_back;
  for (const test::TRecordedText& t : b->Texts()) read_back.push_back(t.text);
  EXPECT_EQ(listed.front(), "工程別作業予定表");
  EXPECT_EQ(listed.back(), "Page  1 / 1");
  EXPECT_EQ(listed, read_back) << "the list's texts are the ones a device reads";
}

// Printed to PDF, the placed glyphs still read as the texts.
TEST(PageList, PdfCarriesTheTexts) {
  const std::string pdf = test::FreshFolder("pagelist-pdf") + "page.pdf";
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf));
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Landscape);
  ASSERT_TRUE(PrintPages(printer, {ListPage(true), ListPage(false)}, {}, 1, false));
  const std::string text = Shell("pdftotext -layout '" + pdf + "' -");
  for (const char* expected : {"工程別作業予定表", "受注番号", "O-2026-1000", "精密部品シャフト3", "1,234,567円",
                               "(▲1,500円)", "ｶﾀｶﾅとカタカナ", "印刷日 2026(令和8)年12月14日", "期間 2026/12",
                               "1 / 1"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
  EXPECT_TRUE(std::regex_search(text, std::regex("Page +1 / 1"))) << text;
  EXPECT_TRUE(std::regex_search(Shell("pdfinfo '" + pdf + "'"), std::regex("Pages: +2\n")));
}

// The printer gets the placed texts with fewer clips and calls than the
// list holds: the PDF shows the pixels of each text drawn under its own clip
// in a call of its own, at the preview's resolution, a printer's and below
// (a page looked at from afar).
TEST(PageList, PrintsWhatEachTextOnItsOwnPrints) {
  const std::string dir = test::FreshFolder("pagelist-pdf-texts");
  const std::vector<TReportPage> pages{ListPage(true), ListPage(false)};
  test::ExpectBothWaysPrintAlike(pages, dir);
}

// A page laid out to be drawn on demand is drawn when it is first played
// and kept for the preview, drawn again each time for the printer, and
// shows the pixels of the page recorded at once; drawn over for its number
// it is drawn first.
TEST(PageList, APageDrawnOnDemandIsThePageRecordedAtOnce) {
  int drawn = 0;
  const TReportPage deferred = DeferredPage("0001", kPage, [&drawn](TPageCanvas& canvas) {
    ++drawn;
    DrawContent(canvas);
  });
  EXPECT_EQ(deferred.list, nullptr);
  EXPECT_EQ(drawn, 0) << "laid out, not drawn";
  const TReportPage recorded = ListPage(false);
  for (const TView& v : Views(QPoint(0, 0))) {
    QPoint first;
    EXPECT_EQ(Differences(Play(recorded, v.image, v.target, v.dpi), Play(deferred, v.image, v.target, v.dpi), &first),
              0)
        << v.name << ": first at " << first.x() << ", " << first.y();
  }
  EXPECT_EQ(drawn, 1) << "kept after the first play";
  ASSERT_NE(PageListOf(deferred, false), nullptr);
  EXPECT_EQ(drawn, 1) << "a kept page is not drawn again";

  int printed = 0;
  const TReportPage forPrinter = DeferredPage("0002", kPage, [&printed](TPageCanvas& canvas) {
    ++printed;
    DrawContent(canvas);
  });
  PageListOf(forPrinter, false);
  PageListOf(forPrinter, false);
  EXPECT_EQ(printed, 2) << "not kept for the printer";

  const TReportPage numbered = RecordOver(forPrinter, DrawNumber);
  ASSERT_NE(numbered.list, nullptr);
  const TReportPage numberedAtOnce = ListPage(true);
  QPoint first;
  EXPECT_EQ(Differences(Play(numberedAtOnce, kPage, QRectF(QPointF(0, 0), QSizeF(kPage)), 96),
                        Play(numbered, kPage, QRectF(QPointF(0, 0), QSizeF(kPage)), 96), &first),
            0);
}
