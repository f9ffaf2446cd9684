// The process table's pages from the report shop read through the real
// dbbridge.so, replayed on the recording device: eleven resources on two
// pages with the 3-unit line under each page's last row, company holidays
// black, the night job in the night band, the labels' texts and hours, the
// band line and the mark where a label runs past the grid; printed to PDF,
// the pixels of each text printed under its own clip.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <filesystem>
#include <cmath>

#include "dbtest.h"
#include "model/databasedata.h"
#include "printedpages.h"
#include "procrep/tablepages.h"
#include "recordingdevice.h"
#include "reportshop.h"
#include "testsupport.h"

namespace mirelo::procrep {
namespace {

using test::TRecordedShape;
using test::TRecordingDevice;

// Nine more in-house resources (R09 with an OUT_FG of 2); on M1 a job of
// 90 minutes, on R01 one of 59 minutes and one late on the last day.
const char kMore[] = R"(
INSERT INTO M_RESOURCE (RES_ID, OUT_FG, DISP_ID, DISP_CL, REMARK) VALUES
  ('R01', 0, 11, 0, '旋盤１'), ('R02', 0, 12, 0, '旋盤２'), ('R03', 0, 13, 0, '旋盤３'), ('R04', 0, 14, 0, '研削'),
  ('R05', 0, 15, 0, '検査'), ('R06', 0, 16, 0, '組立'), ('R07', 0, 17, 0, '塗装'), ('R08', 0, 18, 0, '梱包'),
  ('R09', 2, 19, 0, '倉庫');
INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID, RES_ID,
                       ST_TM, ED_TM, DN_FG, STS_FG, RLT_FG) VALUES
  ('O1', 'D1', 3, 10, 0, '26-H90', '26-H90', 1, 90, 'G1', 'M1', '202612160800', '202612160930', 0, 0, 0),
  ('O2', 'D1', 2, 10, 0, '26-H59', '26-H59', 1, 59, 'G1', 'R01', '202612171000', '202612171059', 0, 0, 0),
  ('O2', 'D1', 3, 10, 0, '26-LATE', '26-LATE', 1, 120, 'G1', 'R01', '202612212000', '202612212200', 0, 0, 0);
)";

std::unique_ptr<TRecordingDevice> Model(const report::TReportPage& page) {
  auto device = std::make_unique<TRecordingDevice>(page.size);
  QPainter painter(device.get());
  report::PlayPage(painter, page, QRectF(QPointF(0, 0), QSizeF(page.size)));
  return device;
}

// A line of the width at y (within a unit) that covers x.
bool LineAt(const TRecordingDevice& page, double width, int y, int x, Qt::PenStyle style = Qt::SolidLine) {
  for (const auto& s : page.ShapesOf(TRecordedShape::Line))
    if (std::abs(s.penWidth - width) < 0.01 && s.penStyle == style && std::abs(s.bounds.top() - y) <= 1 &&
        std::abs(s.bounds.bottom() - y) <= 1 && s.bounds.left() <= x && s.bounds.right() >= x)
      return true;
  return false;
}

class TableShop : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    std::vector<std::string> sql = {test::kReportShop, kMore};
    sql.insert(sql.end(), extraSql.begin(), extraSql.end());
    OpenOwnFile(sql);
    const TDateTimeEx start = TDateTimeEx::Parse("2026/12/15");
    layout.Grid.SetPeriod(start, start.AddDays(6));
    LoadTableData(db, data, start, start.AddDays(6));
  }
  TListLayout layout;
  TDatabaseData data;
  std::vector<std::string> extraSql;
};

TEST_F(TableShop, ElevenResourcesOnTwoPagesWithLabelledBars) {
  const std::vector<std::string> ids = TableResourceIds(data);
  ASSERT_EQ(ids.size(), 11u) << "S1 (OUT_FG 1) left out, R09 (OUT_FG 2) kept";
  EXPECT_EQ(ids.front(), "M1");
  EXPECT_EQ(ids.back(), "R09");

  report::TReportPages pages(true);
  const int bars = BuildTablePages(layout, data, ids, {"印刷日 2026(令和8)年12月14日9時0分", "期間：..."}, pages);
  ASSERT_EQ(pages.PageCount, 2);
  EXPECT_EQ(bars, 7) << "26-R03, 26-H90, 26-R07 on M1; 26-R04, 26-R05 on M2; 26-H59, 26-LATE on R01";
  EXPECT_EQ(pages.PageList()[0].key, "1");
  EXPECT_EQ(pages.PageList()[1].key, "2");
  // Kept to look at.
  {
    const std::string dir = test::TestBinDir() + "t/schedsheets/";
    std::filesystem::create_directories(dir);
    for (int p = 0; p < 2; ++p) {
      QImage out(pages.PageList()[p].size, QImage::Format_RGB32);
      out.fill(Qt::white);
      QPainter painter(&out);
      report::PlayPage(painter, pages.PageList()[p], QRectF(QPointF(0, 0), QSizeF(out.size())));
      painter.end();
      out.save(QString::fromStdString(dir + "procrep-page-" + std::to_string(p + 1) + ".png"));
    }
  }
  const auto p1 = Model(pages.PageList()[0]);
  const auto p2 = Model(pages.PageList()[1]);
  EXPECT_NE(p1->FindText("工程表"), nullptr);
  EXPECT_NE(p1->FindText("Page  1 / 2"), nullptr);
  EXPECT_NE(p2->FindText("Page  2 / 2"), nullptr);
  EXPECT_NE(p2->FindText("R09"), nullptr);

  // The 3-unit line under page 1's 10th row and under page 2's only row;
  // 1 unit under page 1's first row.
  const int x = layout.Grid.Columns.at(0).Left + 20;
  EXPECT_TRUE(LineAt(*p1, 3, 225 + 9 * 95 - 1, x));
  EXPECT_TRUE(LineAt(*p2, 3, 224, x));
  EXPECT_FALSE(LineAt(*p1, 3, 224, x));
  // The dotted grey line between the bands of the first row.
  EXPECT_TRUE(LineAt(*p1, 1, 130 + 63, x, Qt::DotLine));

  // Labels: order and line; job, quantity and whole hours.
  EXPECT_NE(p1->FindText("O1 D1"), nullptr);
  EXPECT_NE(p1->FindText("26-R03 5/10個 2H"), nullptr);
  EXPECT_NE(p1->FindText("26-H90 1/10個 1H"), nullptr);
  EXPECT_NE(p1->FindText("26-H59 1/4個 0H"), nullptr);
  // M2's night job in the night band of the second row.
  const test::TRecordedText* night = p1->FindText("26-R04 5/10個 3H");
  ASSERT_NE(night, nullptr);
  EXPECT_GT(night->ink.top(), 224 + 63);

  // The company holidays of the 19th and 20th: white on black.
  EXPECT_EQ(p1->FindText("12/19")->color, QColor(Qt::white));
  EXPECT_EQ(p1->FindText("12/18")->color, QColor(Qt::black));
  // The late job's label runs past the grid: the grey mark at its right edge.
  bool mark = false;
  for (const auto& s : p1->ShapesOf(TRecordedShape::Line))
    mark |= std::abs(s.penWidth - 3) < 0.01 && s.color == QColor(0xC0, 0xC0, 0xC0) &&
            std::abs(s.bounds.left() - layout.Grid.TableRight) <= 1;
  EXPECT_TRUE(mark);
}

// The labels' texts run into their neighbours' and are cut by their boxes:
// printed with fewer clips and calls, the pages show the same pixels and
// still carry the texts.
TEST_F(TableShop, PrintsWhatEachTextOnItsOwnPrints) {
  report::TReportPages pages(true);
  BuildTablePages(layout, data, TableResourceIds(data), {"印刷日 2026(令和8)年12月14日9時0分", "期間：..."}, pages);
  ASSERT_EQ(pages.PageCount, 2);
  const std::string dir = test::FreshFolder("procrep-pdf");
  test::ExpectBothWaysPrintAlike(pages.PageList(), dir);
  const std::string text = test::Shell("pdftotext '" + dir + "fewer.pdf' -");
  for (const char* expected : {"工程表", "1 / 2", "O1 D1", "26-R03 5/10個 2H", "26-H90 1/10個 1H", "R09"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
}

TEST_F(TableShop, BarsOfADay) {
  layout.Grid.BuildColumns([](TDateTimeEx) { return false; });
  std::vector<std::string> bars;
  int count = 0;
  // S1's plating ran from the 14th: on the first day, from the grid's edge.
  ASSERT_TRUE(CollectDayBars(data, layout.Grid, 0, "S1", bars, count));
  ASSERT_EQ(bars.size(), 1u);
  const TBar plating = ParseBarRecord(bars[0]);
  EXPECT_EQ(plating.spcId, "26-R02");
  EXPECT_EQ(plating.startX, layout.Grid.Columns.at(0).Left - 1);
  EXPECT_FALSE(CollectDayBars(data, layout.Grid, 1, "S1", bars, count)) << "listed once";
  EXPECT_EQ(count, 1);
  // M1's first job of the 15th may label up to the job after next.
  ASSERT_TRUE(CollectDayBars(data, layout.Grid, 0, "M1", bars, count));
  const TBar first = ParseBarRecord(bars[0]);
  EXPECT_EQ(first.spcId, "26-R03");
  EXPECT_EQ(first.limitX, layout.Grid.StartX(TDateTimeEx::Parse("202612171300")));
}

// Four day jobs of two hours on R02 on the 16th: the labels of the first
// two are cut where the third and fourth start, the lanes' next labels.
class CrowdedDay : public TableShop {
 protected:
  CrowdedDay() {
    extraSql = {R"(
INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID, RES_ID,
                       ST_TM, ED_TM, DN_FG, STS_FG, RLT_FG) VALUES
  ('O3', 'D1', 2, 10, 0, '26-C1', '26-C1', 1, 120, 'G1', 'R02', '202612160800', '202612161000', 0, 0, 0),
  ('O3', 'D1', 3, 10, 0, '26-C2', '26-C2', 1, 120, 'G1', 'R02', '202612161000', '202612161200', 0, 0, 0),
  ('O3', 'D1', 4, 10, 0, '26-C3', '26-C3', 1, 120, 'G1', 'R02', '202612161300', '202612161500', 0, 0, 0),
  ('O3', 'D1', 5, 10, 0, '26-C4', '26-C4', 1, 120, 'G1', 'R02', '202612161500', '202612161700', 0, 0, 0);
)"};
  }
};

// A cut label keeps to the room before the next label of its lane and ends
// in an ellipsis after whole characters, so the two read apart; the last
// labels of the day show whole, in the page's label font.
TEST_F(CrowdedDay, ACutLabelEndsInAnEllipsisBeforeTheNextLabel) {
  report::TReportPages pages(true);
  BuildTablePages(layout, data, TableResourceIds(data), {"印刷日", "期間"}, pages);
  const auto page = Model(pages.PageList()[0]);
  {
    const std::string dir = test::TestBinDir() + "t/schedsheets/";
    std::filesystem::create_directories(dir);
    QImage out(pages.PageList()[0].size * 2, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    report::PlayPage(painter, pages.PageList()[0], QRectF(QPointF(0, 0), QSizeF(out.size())));
    painter.end();
    out.copy(0, 0, out.width(), out.height() / 2).save(QString::fromStdString(dir + "procrep-crowded.png"));
  }
  auto starting = [&](const std::string& head) {
    for (const test::TRecordedText& t : page->Texts())
      if (t.text.rfind(head, 0) == 0) return &t;
    return static_cast<const test::TRecordedText*>(nullptr);
  };
  const int x3 = layout.Grid.StartX(TDateTimeEx::Parse("202612161300"));
  const int x4 = layout.Grid.StartX(TDateTimeEx::Parse("202612161500"));
  struct Row {
    const char* head;
    int limit;  // the next label of the lane starts 3 units after it
    bool cut;
  };
  const Row rows[] = {{"26-C1 ", x3, true}, {"26-C2 ", x4, true}, {"26-C3 ", kPageWidth, false},
                      {"26-C4 ", kPageWidth, false}};
  for (const Row& r : rows) {
    const test::TRecordedText* line2 = starting(r.head);
    ASSERT_NE(line2, nullptr) << r.head;
    EXPECT_EQ(line2->fontUnits, report::PointsToUnits(7)) << r.head;
    EXPECT_LE(line2->ink.right(), line2->box.right() + 0.5) << r.head << "no glyph cut at its box";
    EXPECT_LT(line2->ink.right(), r.limit) << r.head;
    const bool ellipsis = line2->text.size() >= 3 && line2->text.compare(line2->text.size() - 3, 3, "…") == 0;
    EXPECT_EQ(ellipsis, r.cut) << line2->text;
  }
  EXPECT_NE(page->FindText("26-C3 1/2個 2H"), nullptr);
  EXPECT_NE(page->FindText("26-C4 1/2個 2H"), nullptr);
}

}  // namespace
}  // namespace mirelo::procrep
