// The pages of the load accumulation table replayed on the recording
// device and read back: the month pair over two pages with subtotal,
// continuation and totals, the hours cell, the page keys, a one-month
// period, and a resource whose rows lie only in a later pair; the first
// pages kept as pictures to look at (t/loadrep/).
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <filesystem>
#include <memory>

#include "model/masterrecords.h"
#include "pagebuilder.h"
#include "recordingdevice.h"
#include "testsupport.h"

namespace mirelo {
namespace {

using loadrep::TLoadMonth;
using loadrep::TLoadRow;
using report::TReportPage;
using test::TRecordingDevice;

// Builds one resource's load pages with TPageBuilder into TReportPages, replays a page through
// report::PlayPage onto a TRecordingDevice, and checks the recorded texts and where their ink
// lies. Row and Months make the input months, and the fixture's Build hands them to
// BuildResourcePages. Count and RightBlockTexts read a replayed page back, and Keep paints chosen
// pages into PNG files. Pages are not cleared between Build calls within one test.
std::unique_ptr<TRecordingDevice> Model(const TReportPage& page) {
  auto device = std::make_unique<TRecordingDevice>(page.size);
  QPainter painter(device.get());
  report::PlayPage(painter, page, QRectF(QPointF(0, 0), QSizeF(page.size)));
  return device;
}

// Only whole-text matches count; a text that merely contains the string adds nothing.
int Count(const TRecordingDevice& page, const std::string& text) {
  int n = 0;
  for (const auto& t : page.Texts()) n += t.text == text ? 1 : 0;
  return n;
}

// Texts whose ink lies right of the left block (x from 794) below the header.
int RightBlockTexts(const TRecordingDevice& page) {
  // 794 is the left edge of the right block's first column, as ColumnsOfBothBlocks checks.
  int n = 0;
  for (const auto& t : page.Texts()) n += (t.ink.left() >= 794 && t.ink.top() >= 115) ? 1 : 0;
  return n;
}

// PAY_DT prints as 4月20日, and MNF_CT and QTY_CT print as 2/5; the three minute and month fields
// feed the hours cell.
TLoadRow Row(const std::string& order, int64_t minutes, int64_t total = 600, int months = 1) {
  TLoadRow row;
  row.ODR_ID = order;
  row.DRW_ID = "D1";
  row.PR_NM = "製品";
  row.CST_NM = "取引先";
  row.PT_NM = "部品";
  row.PAY_DT = "2027/04/20";
  row.MNF_CT = 2;
  row.QTY_CT = 5;
  row.Minutes = minutes;
  row.TotalMinutes = total;
  row.SplitMonths = months;
  return row;
}

// Months({30, 3}) gives rows O0-1 to O0-30 with 1800 minutes and rows O1-1 to O1-3 with 180,
// printed as 30.00 and 3.00 hours.
std::vector<TLoadMonth> Months(const std::vector<int>& counts, int64_t minutes = 60) {
  std::vector<TLoadMonth> months(counts.size());
  for (size_t m = 0; m < counts.size(); ++m)
    for (int r = 0; r < counts[m]; ++r) {
      months[m].Rows.push_back(Row("O" + std::to_string(m) + "-" + std::to_string(r + 1), minutes));
      months[m].Minutes += minutes;
    }
  return months;
}

class LoadPages : public ::testing::Test {
 protected:
  void SetUp() override {
    layout.BuildColumns();
    builder.PrintDate = "印刷日 2027(令和9)年3月10日9時0分";
    resource.RES_ID = "R01";
    resource.REMARK = "旋盤";
  }
  void Build(const std::vector<TLoadMonth>& months) {
    std::vector<std::string> keys;
    const char* all[] = {"202703", "202704", "202705", "202706"};
    for (size_t m = 0; m < months.size(); ++m) keys.push_back(all[m]);
    // There is one key per month from 202703 on, so at most four months can be passed, and each
    // month gets 10560 working minutes, shown as 176.00 H (10560 / 60).
    builder.BuildResourcePages(resource, months, std::vector<int64_t>(months.size(), 10560), keys);
  }
  // Paints on a white image of the page's size, ends the painter before saving, and creates the
  // folder if it is missing.
  void Keep(size_t index, const std::string& name) {
    const TReportPage& page = pages.PageList()[index];
    QImage image(page.size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    report::PlayPage(painter, page, QRectF(QPointF(0, 0), QSizeF(page.size)));
    painter.end();
    const std::string dir = test::TestBinDir() + "t/loadrep/";
    std::filesystem::create_directories(dir);
    image.save(QString::fromStdString(dir + name));
  }

  loadrep::TListLayout layout;
  report::TReportPages pages;
  // It is declared after layout and pages, so both are initialised before builder is constructed
  // from them.
  loadrep::TPageBuilder builder{layout, pages};
  TM_RESOURCE_DATA resource;
};

TEST_F(LoadPages, ThirtyRowsAndThreeTakeTwoPagesOfThePair) {
  std::vector<TLoadMonth> months = Months({30, 3});
  Build(months);
  ASSERT_EQ(pages.PageCount, 2);
  EXPECT_EQ(pages.PageList()[0].key, "R01   1 /  2");
  EXPECT_EQ(pages.PageList()[1].key, "R01   2 /  2");
  EXPECT_EQ(pages.PageList()[0].size, QSize(1587, 1123));

  // At 60 minutes a row, the first page holds March rows 1 to 26 and all three of April's, each
  // block ending in a subtotal; the second page holds March's remaining rows and both totals.
  const auto first = Model(pages.PageList()[0]);
  EXPECT_NE(first->FindText("山積表"), nullptr);
  EXPECT_NE(first->FindText("リソース：R01(旋盤)"), nullptr);
  EXPECT_NE(first->FindText("Page  1 / 2"), nullptr);
  EXPECT_NE(first->FindText("2027年3月"), nullptr);
  EXPECT_NE(first->FindText("2027年4月"), nullptr);
  EXPECT_NE(first->FindText("稼働時間：176.00 H  "), nullptr);
  EXPECT_EQ(Count(*first, "小　計"), 2);
  EXPECT_EQ(Count(*first, "合　計"), 0);
  EXPECT_EQ(Count(*first, "※ 次ページにつづく ＞＞"), 1);
  EXPECT_NE(first->FindText("O0-26"), nullptr);
  EXPECT_EQ(first->FindText("O0-27"), nullptr);
  EXPECT_NE(first->FindText("O1-3"), nullptr);
  // The subtotals: 26 rows of March, 3 of April.
  EXPECT_NE(first->FindText(" 26.00時間"), nullptr);
  EXPECT_NE(first->FindText("  3.00時間"), nullptr);
  // The continuation line sits under March's subtotal, in the left block.
  const auto* more = first->FindText("※ 次ページにつづく ＞＞");
  ASSERT_NE(more, nullptr);
  // The left block's last column ends at 795.
  EXPECT_LT(more->ink.right(), 796);
  EXPECT_GT(more->ink.top(), 1017 + 32);

  const auto second = Model(pages.PageList()[1]);
  EXPECT_EQ(Count(*second, "合　計"), 2);
  EXPECT_EQ(Count(*second, "小　計"), 0);
  EXPECT_NE(second->FindText("O0-30"), nullptr);
  EXPECT_NE(second->FindText(" 30.00時間"), nullptr) << "March's total over all its rows";
  EXPECT_NE(second->FindText("  3.00時間"), nullptr);
  Keep(0, "pages-1.png");
  Keep(1, "pages-2.png");
}

TEST_F(LoadPages, HoursCellOverOneOrTwoMonths) {
  std::vector<TLoadMonth> months(2);
  months[0].Rows = {Row("A", 90, 600, 2), Row("B", 90, 90, 1)};
  months[0].Minutes = 180;
  Build(months);
  const auto page = Model(pages.PageList()[0]);
  // A's 90 minutes print as 1.50 and its 600-minute total as 10.00, since A spreads over two
  // months; B, in a single month, leaves the total part blank.
  EXPECT_NE(page->FindText("  1.50/ 10.00"), nullptr);
  EXPECT_NE(page->FindText("  1.50/      "), nullptr);
  EXPECT_NE(page->FindText("4月20日"), nullptr);
  EXPECT_NE(page->FindText("2/5"), nullptr);
}

TEST_F(LoadPages, OneMonthLeavesTheRightHalfEmpty) {
  Build(Months({2}));
  ASSERT_EQ(pages.PageCount, 1);
  const auto page = Model(pages.PageList()[0]);
  EXPECT_EQ(RightBlockTexts(*page), 0);
  EXPECT_EQ(Count(*page, "合　計"), 1);
  Keep(0, "one-month.png");
}

TEST_F(LoadPages, RowsOnlyInTheThirdMonthStillGiveTheFirstPair) {
  Build(Months({0, 0, 4, 0}));
  ASSERT_EQ(pages.PageCount, 2);
  const auto first = Model(pages.PageList()[0]);
  // The first pair, March and April, has no rows yet still gets a page with two totals of 0.00;
  // May's four 60-minute rows give 4.00 hours on the second page.
  EXPECT_EQ(Count(*first, "合　計"), 2);
  EXPECT_EQ(Count(*first, "  0.00時間"), 2);
  EXPECT_NE(first->FindText("2027年3月"), nullptr);
  const auto second = Model(pages.PageList()[1]);
  EXPECT_NE(second->FindText("2027年5月"), nullptr);
  EXPECT_NE(second->FindText("  4.00時間"), nullptr);
  EXPECT_EQ(pages.PageList()[1].key, "R01   2 /  2");
  // No row at all: no page.
  Build(Months({0, 0}));
  // Since pages are not cleared, a count still at 2 means the empty months added no page.
  EXPECT_EQ(pages.PageCount, 2);
}

TEST_F(LoadPages, ColumnsOfBothBlocks) {
  EXPECT_EQ(layout.TableRight, 1552);
  // The right block repeats the left one moved by 757, and neighbouring columns share one pixel,
  // as 233 and 232 show.
  const int want[10][3] = {{37, 233, 0},    {232, 428, 0},   {427, 623, 0},   {622, 700, 3},   {699, 795, 1},
                           {794, 990, 0},   {989, 1185, 0},  {1184, 1380, 0}, {1379, 1457, 3}, {1456, 1552, 1}};
  for (int i = 0; i < 10; ++i) {
    loadrep::TColLayout c;
    ASSERT_TRUE(layout.GetColumn(i, c));
    EXPECT_EQ(c.Left, want[i][0]) << i;
    EXPECT_EQ(c.Right, want[i][1]) << i;
    EXPECT_EQ(c.Align, want[i][2]) << i;
  }
  loadrep::TColLayout none;
  EXPECT_FALSE(layout.GetColumn(10, none));
}

}  // namespace
}  // namespace mirelo
