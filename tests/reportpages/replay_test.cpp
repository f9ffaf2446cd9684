// A sample page of the amount table replayed: into images at actual size and
// at the preview's 738 pixels (kept in t/reportreplay/), onto a 600-dpi image (the dpi scaling of the
// picture undone), into any rectangle without keeping the proportions; the
// preview of the page state, and the page-number pass.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "amountsample.h"
#include "qtprint.h"
#include "recordingdevice.h"
#include "reportframe/reportpages.h"
#include "testsupport.h"

using namespace mirelo;
using namespace mirelo::report;

namespace {

std::vector<test::TSampleLine> Lines(int count) {
  std::vector<test::TSampleLine> lines;
  for (int i = 0; i < count; ++i)
    lines.push_back({"O-2026-" + std::to_string(1000 + i), "精密部品" + std::to_string(i), i % 4,
                     1234567.0 + i, 1000000.0, 0, 98000, 120000, 1500});
  return lines;
}

QImage Replay(const TReportPage& page, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  PlayPage(painter, page, QRectF(QPointF(0, 0), QSizeF(size)));
  return image;
}

// The bounding box of everything not white.
QRect Ink(const QImage& image) {
  int left = image.width(), right = -1, top = image.height(), bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if ((line[x] & 0xFFFFFF) == 0xFFFFFF) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The device pixel that holds the centre of unit u at this scale.
int At(int u, double scale) { return static_cast<int>(std::floor((u + 0.5) * scale)); }

}  // namespace

// At actual size and at the preview's fit-width size (738 x 1042): the
// shaded line is RGB(240, 240, 240) inside, the borders at x = 60 and 362
// are black, and nothing lies right of the frame at 1083.
TEST(ReportReplay, SamplePageAtActualSizeAndInThePreview) {
  TAmountLayout layout;
  const std::vector<TReportPage> pages = test::DrawSamplePages(layout, Lines(5), "印刷日 2026(令和8)年12月14日9時30分");
  ASSERT_EQ(pages.size(), 1u);
  const std::string dir = test::FreshFolder("reportreplay");
  for (const QSize size : {QSize(1123, 1587), QSize(738, 1042)}) {
    const QImage image = Replay(pages[0], size);
    // Kept to look at: the page as the preview shows it.
    image.save(QString::fromStdString(dir + "page-" + std::to_string(size.width()) + ".png"));
    const double sx = size.width() / 1123.0, sy = size.height() / 1587.0;
    // The first order line (shaded) spans 199..235; its amount cell's left
    // part holds no text.
    EXPECT_EQ(image.pixelColor(At(380, sx), At(210, sy)), QColor(240, 240, 240)) << size.width();
    EXPECT_EQ(image.pixelColor(At(380, sx), At(245, sy)), QColor(Qt::white)) << size.width() << ": the next line";
    for (int y : {180, 210, 245}) {  // the header row and two lines
      EXPECT_EQ(image.pixelColor(At(60, sx), At(y, sy)), QColor(Qt::black)) << size.width() << " x 60, y " << y;
      EXPECT_EQ(image.pixelColor(At(362, sx), At(y, sy)), QColor(Qt::black)) << size.width() << " x 362, y " << y;
    }
    const int right = static_cast<int>(std::ceil(1083 * sx));
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = right; x < image.width(); ++x) drawn += image.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_EQ(drawn, 0) << size.width() << ": right of 1083";
    EXPECT_EQ(image.pixelColor(At(1082, sx), At(210, sy)), QColor(Qt::black)) << size.width() << ": the last border";
  }
}

// A frame around the whole page lands on the edges of every target: a
// 600-dpi image (QPicture would scale it by 600 / 96 on its own), a
// rectangle inside a larger image, another proportion.
TEST(ReportReplay, StretchedOverAnyTargetWhateverTheDevicesResolution) {
  TPageRecorder recorder(kPortraitPage);
  recorder.Canvas().SetBrushStyle(TBrushStyle::Clear);
  recorder.Canvas().Rectangle({0, 0, 1123, 1587});
  const TReportPage page = recorder.Finish("0001");

  struct Case {
    QSize image;
    int dpi;
    QRect target;
  };
  for (const Case& c : {Case{QSize(4961, 7016), 600, QRect(0, 0, 4961, 7016)},
                        Case{QSize(400, 300), 96, QRect(50, 20, 300, 200)},
                        Case{QSize(400, 300), 300, QRect(10, 10, 380, 100)}}) {
    QImage image(c.image, QImage::Format_RGB32);
    image.setDotsPerMeterX(static_cast<int>(std::lround(c.dpi / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(c.dpi / 0.0254)));
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      PlayPage(painter, page, c.target);
    }
    const QRect ink = Ink(image);
    EXPECT_LE(std::abs(ink.left() - c.target.left()), 1) << c.dpi;
    EXPECT_LE(std::abs(ink.top() - c.target.top()), 1) << c.dpi;
    EXPECT_LE(std::abs(ink.right() - c.target.right()), 1) << c.dpi;
    EXPECT_LE(std::abs(ink.bottom() - c.target.bottom()), 1) << c.dpi;
  }
}

TEST(ReportReplay, PreviewShowsThePageOrTheButtonFace) {
  TAmountLayout layout;
  TReportPages state;
  const QRect client(0, 0, 200, 282);
  auto paint = [&] {
    QImage image(client.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    state.PaintPreview(painter, client);
    return image;
  };
  EXPECT_EQ(state.PageIndex, -1);
  EXPECT_EQ(paint().pixelColor(100, 100), ColorOf(clBtnFace)) << "no page";

  for (TReportPage& page : test::DrawSamplePages(layout, Lines(80), "印刷日")) state.AddPage(std::move(page));
  state.PageCount = static_cast<int>(state.PageList().size());
  state.ShowFirstPage();
  EXPECT_EQ(state.PageCount, 3);
  EXPECT_EQ(state.PageIndex, 0);
  EXPECT_EQ(paint().pixelColor(199, 281), ColorOf(clWindow)) << "the page's paper";

  // A rebuild clears the list while PageIndex still names the old page.
  state.PageIndex = 2;
  state.ClearPages();
  EXPECT_EQ(state.PageCount, 0);
  EXPECT_EQ(state.Current(), nullptr);
  EXPECT_EQ(paint().pixelColor(100, 100), ColorOf(clBtnFace)) << "an index past the list paints no page";
  state.ShowFirstPage();
  EXPECT_EQ(state.PageIndex, -1);

  TReportPages keepsCount(false);
  keepsCount.PageCount = 4;
  keepsCount.ClearPages();
  EXPECT_EQ(keepsCount.PageCount, 4) << "a report whose ClearPages leaves the count";
}

// The page-number pass draws the finished page onto a new one: everything
// stays, the number comes on top, the key and size are kept.
TEST(ReportReplay, NumberingKeepsThePage) {
  TAmountLayout layout;
  std::vector<TReportPage> pages;
  for (size_t first : {size_t(0), size_t(37)})
    pages.push_back(test::DrawSamplePage(layout, Lines(50), first, "印刷日", first ? "0002" : "0001"));
  auto model = [](const TReportPage& page) {
    auto device = std::make_unique<test::TRecordingDevice>(page.size);
    QPainter painter(device.get());
    PlayPage(painter, page, QRectF(0, 0, page.size.width(), page.size.height()));
    return device;
  };
  const size_t before = model(pages[1])->Texts().size();
  test::NumberSamplePages(layout, pages);
  auto second = model(pages[1]);
  EXPECT_EQ(second->Texts().size(), before + 1);
  EXPECT_EQ(pages[1].key, "0002");
  EXPECT_EQ(pages[1].size, kPortraitPage);
  const test::TRecordedText* number = second->FindText("Page  2 / 2");
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->box, QRectF(63, 43, 1017, 52));
  EXPECT_STREQ(Name(number->horizontal), "right");
  EXPECT_STREQ(Name(number->vertical), "bottom");
  EXPECT_EQ(number->fontUnits, 13) << "size 10";
  EXPECT_NE(second->FindText("O-2026-1037"), nullptr) << "the page's own lines";
  EXPECT_EQ(second->FindText("O-2026-1036"), nullptr) << "page 1's last line";
  EXPECT_NE(second->FindText("受注番号別金額表"), nullptr);
  const auto fills = second->ShapesOf(test::TRecordedShape::Fill);
  ASSERT_FALSE(fills.empty());
  EXPECT_EQ(fills.front().bounds, QRectF(0, 0, 1123, 1587)) << "the paper first";
}
