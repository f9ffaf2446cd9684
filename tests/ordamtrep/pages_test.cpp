// The pages of the amount table by order, replayed on the recording device
// and read back row by row: three orders on one page of exactly 24 lines,
// ten orders paged with the detail on a new page, a break inside an order's
// resource lines with the note and the repeated heading, the page numbers.
#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>
#include <map>
#include <memory>

#include "core/textformat.h"
#include "pagebuilder.h"
#include "recordingdevice.h"

namespace mirelo {
namespace {

using ordamtrep::TPageBuilder;
using report::TReportPage;
using report::TReportPages;
using test::TRecordingDevice;

std::unique_ptr<TRecordingDevice> Model(const TReportPage& page) {
  auto device = std::make_unique<TRecordingDevice>(page.size);
  QPainter painter(device.get());
  report::PlayPage(painter, page, QRectF(QPointF(0, 0), QSizeF(page.size)));
  return device;
}

// The table rows of a page (row 0 from 130 down, 35 units each), each the
// first text drawn in it; "" for a row without text.
std::vector<std::string> RowHeads(const TRecordingDevice& page) {
  std::map<int, std::string> heads;
  for (const auto& text : page.Texts()) {
    const double centre = text.ink.center().y();
    if (centre < 130) continue;
    heads.emplace(static_cast<int>(std::floor((centre - 130) / 35)), text.text);
  }
  std::vector<std::string> rows;
  if (heads.empty()) return rows;
  rows.resize(static_cast<size_t>(heads.rbegin()->first) + 1);
  for (const auto& [row, text] : heads) rows[static_cast<size_t>(row)] = text;
  return rows;
}

// Work of one order on one resource under group T1, 6,000 yen planned.
TODRAmount Work(const std::string& order, const std::string& resource, int disp, const std::string& remark) {
  TODRAmount w;
  w.ODR_ID = order;
  w.PR_NM = order == "O2" ? "" : "製品" + order;
  w.STS_FG = 1;
  w.RES_ID = resource;
  w.DISP_ID = disp;
  w.RES_REMARK = remark;
  w.TTL_ID = "T1";
  w.BudgetChargeMin = 6000;
  return w;
}

class OrdAmtPages : public ::testing::Test {
 protected:
  // `orders` orders of `resources` resources each (R01 with a remark).
  void Fill(int orders, int resources) {
    for (int o = 1; o <= orders; ++o)
      for (int r = 1; r <= resources; ++r)
        model.Add(Work(Format("O%d", {o}), Format("R%02d", {r}), r, r == 1 ? "旋盤" : ""));
  }
  std::vector<std::string> Heads(size_t page) { return RowHeads(*Model(pages.PageList()[page])); }

  ordamtrep::TListLayout layout;
  TReportPages pages;
  TPageBuilder builder{layout, pages};
  TAmountManager model;
};

TEST_F(OrdAmtPages, ThreeOrdersFillOnePageOfExactly24Lines) {
  Fill(3, 2);
  builder.PrintDate = "印刷日 2026(令和8)年12月14日9時0分";
  builder.BuildPages(model);
  ASSERT_EQ(pages.PageCount, 1);
  const std::vector<std::string> order = {"受注番号：", "リソース／集計グループ", "R01", "R02", "T1 計"};
  std::vector<std::string> expected = {"■ 受注番号別一覧", "受注番号", "O1", "O2", "O3", "", "■ 受注番号別詳細"};
  for (const char* id : {"O1", "O2", "O3"}) {
    if (std::string(id) != "O1") expected.push_back("");
    for (const std::string& head : order) expected.push_back(head == "受注番号：" ? head + id : head);
  }
  ASSERT_EQ(expected.size(), 24u);
  EXPECT_EQ(Heads(0), expected);

  const auto page = Model(pages.PageList()[0]);
  EXPECT_NE(page->FindText("受注番号別金額表"), nullptr);
  EXPECT_NE(page->FindText("印刷日 2026(令和8)年12月14日9時0分"), nullptr);
  EXPECT_NE(page->FindText("製品名：（予定外作業）"), nullptr) << "O2 has no product name";
  EXPECT_NE(page->FindText("　　（予定外作業）"), nullptr);
  EXPECT_NE(page->FindText("【仕掛中】"), nullptr);
  EXPECT_NE(page->FindText("    旋盤"), nullptr) << "R01's remark below its number";
  // O1's line: the total of its two resources, 12,000 yen planned.
  std::vector<std::string> o1;
  for (const auto& t : page->TextsIn(QRectF(60, 129 + 2 * 35, 1024, 37))) o1.push_back(t.text);
  EXPECT_EQ(o1, (std::vector<std::string>{"O1", "　　製品O1", "【仕掛中】", "0円", "0円", "0円 ", "(0円)",
                                          "12,000円", "0円", "12,000円 ", "(0円)"}));
}

TEST_F(OrdAmtPages, TenOrdersPutOnlyTheListOnPage1) {
  Fill(10, 2);
  builder.BuildPages(model);
  ASSERT_GE(pages.PageCount, 2);
  std::vector<std::string> expected = {"■ 受注番号別一覧", "受注番号"};
  for (const char* id : {"O1", "O10", "O2", "O3", "O4", "O5", "O6", "O7", "O8", "O9"}) expected.push_back(id);
  EXPECT_EQ(Heads(0), expected);
  const std::vector<std::string> second = Heads(1);
  ASSERT_GE(second.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(second.begin(), second.begin() + 3),
            (std::vector<std::string>{"■ 受注番号別詳細", "受注番号：O1", "リソース／集計グループ"}));
}

TEST_F(OrdAmtPages, ABreakInsideTheResourceLinesGoesOnOverleaf) {
  Fill(1, 40);
  builder.BuildPages(model);
  ASSERT_EQ(pages.PageCount, 3);
  const std::vector<std::string> second = Heads(1);
  ASSERT_EQ(second.size(), 41u) << "40 lines, then the note";
  EXPECT_EQ(second[0], "■ 受注番号別詳細");
  EXPECT_EQ(second[1], "受注番号：O1");
  EXPECT_EQ(second[2], "リソース／集計グループ");
  EXPECT_EQ(second[39], "R37");
  EXPECT_EQ(second[40], " ※ 次ページに続く ＞＞");
  EXPECT_EQ(Heads(2), (std::vector<std::string>{"■ 受注番号別詳細", "受注番号：O1", "リソース／集計グループ", "R38",
                                                "R39", "R40", "T1 計"}));
  // The page number at the bottom right of the title band.
  const auto page = Model(pages.PageList()[1]);
  const auto* number = page->FindText("Page  2 / 3");
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->horizontal, test::THorizontal::Right);
  EXPECT_EQ(number->vertical, test::TVertical::Bottom);
  EXPECT_LE(number->ink.bottom(), 98);
  EXPECT_GE(number->ink.right(), 1070);
  EXPECT_EQ(page->FindText(" ※ 次ページに続く ＞＞")->horizontal, test::THorizontal::Right);
}

// The last resource line ends a page and the group line follows overleaf:
// the rule above the group line stands above the note on the old page.
TEST_F(OrdAmtPages, ABreakBeforeTheGroupLineKeepsItsRuleOnTheOldPage) {
  Fill(1, 37);
  builder.BuildPages(model);
  ASSERT_EQ(pages.PageCount, 3);
  const auto page = Model(pages.PageList()[1]);
  const std::vector<std::string> heads = RowHeads(*page);
  ASSERT_EQ(heads.size(), 41u);
  EXPECT_EQ(heads[39], "R37");
  EXPECT_EQ(heads[40], " ※ 次ページに続く ＞＞");
  bool rule = false;
  for (const auto& line : page->ShapesOf(test::TRecordedShape::Line))
    if (std::abs(line.bounds.top() - (129 + 40 * 35 - 2)) <= 1.5 && line.bounds.right() >= 1080) rule = true;
  EXPECT_TRUE(rule);
  EXPECT_EQ(Heads(2), (std::vector<std::string>{"■ 受注番号別詳細", "受注番号：O1", "リソース／集計グループ", "T1 計"}));
}

TEST_F(OrdAmtPages, NoRowsNoPage) {
  builder.BuildPages(model);
  EXPECT_EQ(pages.PageCount, 0);
  EXPECT_TRUE(pages.PageList().empty());
}

}  // namespace
}  // namespace mirelo
