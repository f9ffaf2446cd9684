// The sheet's rows and pages from the report shop read through the real
// dbbridge.so, the pages replayed on the recording device: days off by the
// per-date frames and the company calendar, the night job's number and
// marker, the previous and next steps, the job running into the period,
// and a resource's 31 rows on two pages.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdio>

#include "core/commatext.h"
#include "dbtest.h"
#include "instrrep/sheetrows.h"
#include "model/databasedata.h"
#include "recordingdevice.h"
#include "reportshop.h"

namespace mirelo::instrrep {
namespace {

using test::TRecordingDevice;

// M1 off on Thursday the 17th by a zero-length midnight frame, at work on
// the company holiday of the 19th by a midnight frame of 8 hours; a third
// step of O1's first lot on M1 after the outside plating; 28 short jobs on
// M1 on Friday the 18th.
std::string MoreWork() {
  std::string sql = R"(
INSERT INTO M_RESCALENDAR (HOL_DT, REMARK) VALUES ('20261217', '休止'), ('20261219', '出勤');
INSERT INTO M_RESCALDETAIL (RES_ID, HOL_DT, ST_TM, DN_FG, OPE_LN) VALUES
  ('M1', '20261217', '202612170000', 0, 0), ('M1', '20261219', '202612190000', 0, 480);
INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID, RES_ID,
                       ST_TM, ED_TM, DN_FG, STS_FG, RLT_FG, REMARK) VALUES
  ('O1', 'D1', 1, 30, 0, '26-R08', '26-R08', 5, 24, 'G1', 'M1', '202612161300', '202612161500', 0, 0, 0, '仕上げ');
)";
  for (int k = 0; k < 28; ++k) {
    char row[400];
    const int st = 8 * 60 + 15 * k, ed = st + 15;
    std::snprintf(row, sizeof row,
                  "INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, "
                  "RESGRP_ID, RES_ID, ST_TM, ED_TM, DN_FG, STS_FG, RLT_FG) VALUES ('O3', 'D1', %d, 10, 0, "
                  "'26-X%02d', '26-X%02d', 1, 15, 'G1', 'M1', '20261218%02d%02d', '20261218%02d%02d', 0, 0, 0);\n",
                  k + 2, k, k, st / 60, st % 60, ed / 60, ed % 60);
    sql += row;
  }
  return sql;
}

std::unique_ptr<TRecordingDevice> Model(const report::TReportPage& page) {
  auto device = std::make_unique<TRecordingDevice>(page.size);
  QPainter painter(device.get());
  report::PlayPage(painter, page, QRectF(QPointF(0, 0), QSizeF(page.size)));
  return device;
}

// The texts of a page as one string, in drawing order (a text may be
// recorded in runs).
std::string AllText(const TRecordingDevice& page) {
  std::string all;
  for (const auto& t : page.Texts()) all += t.text;
  return all;
}

QImage Raster(const report::TReportPage& page) {
  QImage out(page.size, QImage::Format_RGB32);
  out.fill(Qt::white);
  QPainter painter(&out);
  report::PlayPage(painter, page, QRectF(QPointF(0, 0), QSizeF(page.size)));
  return out;
}

class SheetShop : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    OpenOwnFile({test::kReportShop, MoreWork()});
    // Tuesday the 15th to Monday the 21st.
    start = TDateTimeEx::Parse("2026/12/15");
    layout.SetPeriod(start.DayNumber(), start.DayNumber() + 6);
    LoadSheetData(db, data, start, start.AddDays(6));
  }
  std::vector<std::string> Cells(const std::string& row) { return FromCommaText(row); }
  // The row of the job (its SPC_ID in the fourth cell); empty when missing.
  std::vector<std::string> RowOf(const TSheetRows& rows, const std::string& spcId) {
    for (const std::string& row : rows.rows)
      if (Cells(row)[3] == spcId) return Cells(row);
    return {};
  }

  TDateTimeEx start;
  TListLayout layout;
  TDatabaseData data;
};

TEST_F(SheetShop, RowsNumbersStepsAndBars) {
  const TSheetRows m1 = ResourceRows(data, layout.Sheet, "M1");
  ASSERT_EQ(m1.rows.size(), 31u);
  // Day order, then lanes: the 15th's job first, the numbers running on.
  const auto first = Cells(m1.rows[0]);
  EXPECT_EQ(first[3], "26-R03");
  EXPECT_EQ(first[0], " 1 ");
  EXPECT_EQ(Cells(m1.rows[30])[0], "31 ");
  EXPECT_EQ(FromCommaText(first[1]), (std::vector<std::string>{"12/15", "10:00"}));
  EXPECT_EQ(FromCommaText(first[4]), (std::vector<std::string>{"O1", "D1"}));
  EXPECT_EQ(FromCommaText(first[5]), (std::vector<std::string>{" ", "製品Ａ"}));
  EXPECT_EQ(first[6], "5/10");
  // The first step of its lot, followed on M2.
  EXPECT_EQ(FromCommaText(first[8]), (std::vector<std::string>{"－", "M2"}));
  // 10:00 to 12:00 of the first day: 92 units a day.
  EXPECT_EQ(first[9], std::to_string(909 + static_cast<int>(600 * 92 / 1440.0)));
  EXPECT_EQ(first[10], std::to_string(909 + static_cast<int>(720 * 92 / 1440.0)));
  EXPECT_EQ(first[12], "202612151000");

  // After the outside plating its name, and no step after it.
  const auto r08 = RowOf(m1, "26-R08");
  ASSERT_FALSE(r08.empty());
  EXPECT_EQ(FromCommaText(r08[8]), (std::vector<std::string>{"外注メッキ", "－"}));
  EXPECT_EQ(FromCommaText(r08[7]), (std::vector<std::string>{"部品Ａ１", "仕上げ"}));

  // M2's night job: " 1*", its frames of the night only, contiguous over midnight.
  const TSheetRows m2 = ResourceRows(data, layout.Sheet, "M2");
  ASSERT_FALSE(m2.rows.empty());
  EXPECT_EQ(Cells(m2.rows[0])[0], " 1*");
  EXPECT_EQ(Cells(m2.rows[0])[11], "1");
  ASSERT_EQ(m2.frames[0].size(), 2u);
  EXPECT_EQ(m2.frames[0][0].startText, "202612152200");
  EXPECT_EQ(m2.frames[0][0].endText, m2.frames[0][1].startText);

  // The plating ran from the 14th: listed once, on the first day, its bar
  // from the first day column's left edge.
  const TSheetRows s1 = ResourceRows(data, layout.Sheet, "S1");
  ASSERT_FALSE(s1.rows.empty());
  int listed = 0;
  for (const std::string& row : s1.rows) listed += Cells(row)[3] == "26-R02";
  EXPECT_EQ(listed, 1);
  const auto r02 = RowOf(s1, "26-R02");
  ASSERT_FALSE(r02.empty());
  EXPECT_EQ(r02[9], "909");
  EXPECT_EQ(r02[12], "202612150000");
  EXPECT_EQ(FromCommaText(r02[1]), (std::vector<std::string>{"12/14", "10:00"}));
}

TEST_F(SheetShop, PagesDaysOffNightMarkerAndPaging) {
  report::TReportPages pages(true);
  BuildSheetPages(layout, data, {"M1", "M2", "NONE"}, {"印刷日 2026(令和8)年12月14日9時0分", SheetPeriodText(start, start.AddDays(6))},
                  pages);
  ASSERT_EQ(pages.PageCount, 3) << "M1 on two pages, M2 on one, an unknown resource on none";
  const auto& list = pages.PageList();
  EXPECT_EQ(list[0].key, "M1   1 /  2");
  EXPECT_EQ(list[1].key, "M1   2 /  2");
  EXPECT_EQ(list[2].key, "M2   1 /  1");

  const auto p1 = Model(list[0]);
  const auto p2 = Model(list[1]);
  EXPECT_NE(p1->FindText("Page  1 / 2"), nullptr);
  EXPECT_NE(p2->FindText("Page  2 / 2"), nullptr);
  EXPECT_NE(p1->FindText("作業指示書"), nullptr);
  EXPECT_NE(AllText(*p1).find("リソース：M1(マシニング１)"), std::string::npos);
  EXPECT_NE(p2->FindText("31 "), nullptr);
  EXPECT_EQ(p2->FindText("30 "), nullptr) << "page 2 holds the 31st row only";
  EXPECT_NE(AllText(*p1).find("外注メッキ"), std::string::npos);

  // M1: off on the 17th by its zero-length midnight frame, at work on the
  // company holiday of the 19th, off on Sunday the 20th by the calendar.
  auto header = [&](const TRecordingDevice& page, const char* day) {
    const test::TRecordedText* t = page.FindText(day);
    EXPECT_NE(t, nullptr) << day;
    return t ? t->color : QColor();
  };
  EXPECT_EQ(header(*p1, "12/17"), QColor(Qt::white));
  EXPECT_EQ(header(*p1, "12/19"), QColor(Qt::black));
  EXPECT_EQ(header(*p1, "12/20"), QColor(Qt::white));
  EXPECT_EQ(header(*p1, "12/16"), QColor(Qt::black));
  const QImage picture = Raster(list[0]);
  EXPECT_EQ(picture.pixelColor(layout.Sheet.DayX(2) + 5, 137), QColor(Qt::black)) << "the 17th's cell";
  EXPECT_EQ(picture.pixelColor(layout.Sheet.DayX(4) + 5, 137), QColor(Qt::white)) << "the 19th's cell";
  // M2 has the company calendar: the 19th off.
  const auto m2 = Model(list[2]);
  EXPECT_EQ(header(*m2, "12/19"), QColor(Qt::white));
  EXPECT_EQ(header(*m2, "12/17"), QColor(Qt::black));

  // The night job " 1*" with "夜間" left of its bar (22:00 of the first day).
  ASSERT_NE(m2->FindText(" 1*"), nullptr);
  const test::TRecordedText* night = m2->FindText("夜間");
  ASSERT_NE(night, nullptr);
  const int barLeft = layout.Sheet.DayX(0) + static_cast<int>(1320 * layout.Sheet.DayWidth / 1440.0);
  EXPECT_LE(night->ink.right(), barLeft);
  EXPECT_GT(night->ink.left(), layout.Sheet.DayX(0));
}

}  // namespace
}  // namespace mirelo::instrrep
