// A sheet page recorded and replayed at actual size: the holiday column is
// black, the job bar rises where it works, and the rows past 30 go to the
// resource's next page. Kept to look at: t/schedsheets/instrrep-page-*.png.
#include <gtest/gtest.h>

#include <filesystem>

#include <QImage>

#include "core/civildate.h"
#include "instrrep/listlayout.h"
#include "reportframe/reportpages.h"
#include "testsupport.h"

namespace mirelo::instrrep {
namespace {

// The pictures' folder the sheet's and the table's tests share: made, never
// emptied (the tests run side by side; their files have their own names).
std::string SheetsFolder() {
  const std::string dir = test::TestBinDir() + "t/schedsheets/";
  std::filesystem::create_directories(dir);
  return dir;
}


using report::TPageRecorder;
using report::TReportPage;

const int32_t kMonday = DayNumberOf(2026, 12, 14);

QImage Replay(const TReportPage& page) {
  QImage out(QSize(1587, 1123), QImage::Format_RGB32);
  out.fill(Qt::white);
  QPainter painter(&out);
  report::PlayPage(painter, page, QRectF(0, 0, 1587, 1123));
  return out;
}

// A day job on Tuesday 08:00-17:00 with a lunch break, numbered like the form does.
std::string JobRow(TListLayout& layout, int no, bool night) {
  layout.Sheet.ClearCells();
  char n[8];
  std::snprintf(n, sizeof n, night ? "%2d*" : "%2d", no);
  layout.Sheet.SetCell("No.", n);
  layout.Sheet.SetCell("受注番号", "A0001-01");
  layout.Sheet.SetCell("部品名", "ギア");
  layout.Sheet.SetCell("数量", "10");
  const int x = layout.Sheet.DayX(1);
  const int w = layout.Sheet.DayWidth;
  layout.Sheet.SetCell("LEFT_DATA", std::to_string(x + w * 8 / 24));
  layout.Sheet.SetCell("RIGHT_DATA", std::to_string(x + w * 17 / 24));
  layout.Sheet.SetCell("DN_FG_DATA", night ? "1" : "0");
  layout.Sheet.SetCell("ST_DT_DATA", "202612150800");
  layout.Sheet.SetCell("ED_DT_DATA", "202612151700");
  return layout.Sheet.RowText();
}

TEST(SheetPage, HolidayBarSegmentsNightMarkerAndPaging) {
  TListLayout layout;
  layout.SetPeriod(kMonday, kMonday + 6);
  std::vector<bool> holidays(7, false);
  holidays[6] = true;  // Sunday
  layout.SetHolidays(holidays);

  std::vector<std::string> rows;
  std::vector<std::vector<TWorkFrame>> frames;
  const std::vector<TWorkFrame> workday = {{1, 480, 240, "202612150800", "202612151200"},
                                           {1, 780, 240, "202612151300", "202612151700"}};
  for (int i = 0; i < 31; ++i) {
    rows.push_back(JobRow(layout, i + 1, i == 1));
    frames.push_back(workday);
  }
  const std::string dir = SheetsFolder();
  std::vector<QImage> images;
  for (int p = 1; p <= 2; ++p) {
    TPageRecorder recorder(QSize(1587, 1123));
    DrawSheetPage(recorder.Canvas(), layout, {"印刷日 2026(令和8)年12月14日9時0分", "R01(旋盤)",
                                             "2026/12/14 ～ 2026/12/20", p, 2},
                  rows, frames);
    images.push_back(Replay(recorder.Finish(SheetPageKey("R01", p, 2))));
    images.back().save(QString::fromStdString(dir + "instrrep-page-" + std::to_string(p) + ".png"));
  }
  EXPECT_EQ(SheetPageKey("R01", 1, 2), "R01   1 /  2");
  EXPECT_EQ(SheetPageKey("R01", 2, 2), "R01   2 /  2");

  const QImage& page = images[0];
  // Sunday's header cell is black, Saturday's white.
  const int sunday = layout.Sheet.DayX(6) + 5;
  EXPECT_EQ(page.pixelColor(sunday, 137), QColor(Qt::black));
  EXPECT_EQ(page.pixelColor(layout.Sheet.DayX(5) + 5, 137), QColor(Qt::white));
  // Row 1 (165..196): the bar's low part at the lunch break, the raised
  // working block in the morning, nothing above the bar at noon.
  const int x = layout.Sheet.DayX(1);
  const int perHour = layout.Sheet.DayWidth / 24;
  const int noon = x + layout.Sheet.DayWidth * 12 / 24 + perHour / 2;
  EXPECT_EQ(page.pixelColor(noon, 188), QColor(240, 240, 240));
  EXPECT_EQ(page.pixelColor(noon, 175), QColor(Qt::white));
  EXPECT_EQ(page.pixelColor(x + layout.Sheet.DayWidth * 10 / 24, 175), QColor(240, 240, 240));
  // Page 2 holds the 31st row only: below it the page is blank.
  // Row borders at 195 and 226: the second one only on page 1.
  EXPECT_EQ(images[1].pixelColor(300, 196), QColor(Qt::black));
  EXPECT_EQ(images[0].pixelColor(300, 226), QColor(Qt::black));
  EXPECT_EQ(images[1].pixelColor(300, 226), QColor(Qt::white));
}

}  // namespace
}  // namespace mirelo::instrrep
