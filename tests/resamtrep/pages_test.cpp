// The pages of the amount table by resource, replayed on the recording
// device and read back row by row: the example on one page in its order,
// the paged layout (sections on new pages, the continuation note, no group
// begun near the bottom), the headings, labels and money texts; and every
// page printed to PDF, the first ones kept as pictures to look at
// (t/resamtrep_pages/).
#include <gtest/gtest.h>

#include <QPainter>
#include <QPrinter>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <regex>

#include "pagebuilder.h"
#include "recordingdevice.h"
#include "reportframe/printpages.h"
#include "rowsample.h"
#include "core/textformat.h"
#include "testsupport.h"

namespace mirelo {
namespace {

using report::TReportPage;
using report::TReportPages;
using resamtrep::TAmountData;
using resamtrep::TAmountRows;
using resamtrep::TPageBuilder;
using resamtrep::TRowList;
using test::TRecordingDevice;

using test::Shell;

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
    const int row = static_cast<int>(std::floor((centre - 130) / 35));
    heads.emplace(row, text.text);
  }
  std::vector<std::string> rows;
  if (heads.empty()) return rows;
  rows.resize(static_cast<size_t>(heads.rbegin()->first) + 1);
  for (const auto& [row, text] : heads) rows[static_cast<size_t>(row)] = text;
  return rows;
}

bool HasTextContaining(const TRecordingDevice& page, const std::string& part) {
  for (const auto& text : page.Texts())
    if (text.text.find(part) != std::string::npos) return true;
  return false;
}

class ResAmtPages : public ::testing::Test {
 protected:
  void SetUp() override {
    builder.PrintDate = "印刷日 2026(令和8)年12月14日9時0分";
    builder.PeriodFrom = TDateTimeEx::FromParts(2026, 11, 14);
    builder.PeriodTo = TDateTimeEx::FromParts(2026, 12, 13);
  }
  void BuildExample(TCacheTables tables = {}) {
    test::SampleModel(model);
    test::SampleCache(tables);
    data.SetTables(std::move(tables));
    builder.BuildPages(rows, model, data);
  }
  // Lines of kind 1 under one group per entry of `groups` (its name and
  // how many resource lines), then a resource with two order lines.
  static TRowList Detail(const std::vector<std::pair<std::string, int>>& groups) {
    TRowList list;
    for (const auto& [group, count] : groups) {
      for (int i = 0; i < count; ++i) {
        TAmountData line;
        line.Head = group;
        line.Code = group + "-" + std::to_string(i + 1);
        line.DispId = i;
        line.Data = test::SampleCell(100, 100);
        list.push_back({"11111" + line.Code, line});
      }
    }
    return list;
  }

  resamtrep::TListLayout layout;
  TReportPages pages;
  TPageBuilder builder{layout, pages};
  TPriceControl model;
  TDatabaseData data;
  TAmountRows rows;
};

TEST_F(ResAmtPages, TheExampleFitsOnePageInSectionOrder) {
  BuildExample();
  ASSERT_EQ(pages.PageCount, 1);
  ASSERT_EQ(pages.PageList().size(), 1u);
  const auto page = Model(pages.PageList()[0]);
  const std::vector<std::string> expected = {
      "■ 集計グループ別一覧", "集計グループ", "A 計", "B 計", "合計金額", "",
      "■ 集計グループ別詳細", "集計グループ：A", "リソース", "R1", "R2", "",
      "集計グループ：B", "リソース", "R3", "",
      "■ リソース別詳細", "リソース：R1(旋盤)", "受注番号", "O1", "O2", "",
      "リソース：R2", "受注番号", "O1", "O3", "",
      "リソース：R3(研削)", "受注番号", "O4"};
  EXPECT_EQ(RowHeads(*page), expected);

  EXPECT_NE(page->FindText("リソース別金額表"), nullptr);
  EXPECT_NE(page->FindText("Page  1 / 1"), nullptr);
  EXPECT_NE(page->FindText("印刷日 2026(令和8)年12月14日9時0分"), nullptr);
  EXPECT_NE(page->FindText("期間： 2026(令和8)年11月14日 ～ 2026(令和8)年12月13日"), nullptr);
  EXPECT_TRUE(HasTextContaining(*page, "（予定外作業）")) << "O3 has no product name";
  EXPECT_TRUE(HasTextContaining(*page, "製品1"));

  // The grand total centred in its cell with a rule just above its row.
  const auto* total = page->FindText("合計金額");
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(total->horizontal, test::THorizontal::Center);
  const double totalTop = 129 + 4 * 35;
  bool rule = false;
  for (const auto& line : page->ShapesOf(test::TRecordedShape::Line))
    if (std::abs(line.bounds.top() - (totalTop - 2)) <= 1.5 && line.bounds.left() <= 62 &&
        line.bounds.right() >= 1080)
      rule = true;
  EXPECT_TRUE(rule) << "a rule above the grand total";
}

TEST_F(ResAmtPages, LossIsShownNeverAGain) {
  BuildExample();
  const auto page = Model(pages.PageList()[0]);
  // R1 / O1: plan 9,000 yen, actual 10,000 yen; R1 / O2: plan 1,000, actual 500.
  const QRectF o1(60, 129 + 19 * 35, 1024, 37);
  const QRectF o2(60, 129 + 20 * 35, 1024, 37);
  std::vector<std::string> first, second;
  for (const auto& t : page->TextsIn(o1)) first.push_back(t.text);
  for (const auto& t : page->TextsIn(o2)) second.push_back(t.text);
  EXPECT_EQ(first, (std::vector<std::string>{"O1", "    製品1", "9,000円", "10,000円", "▲1,000円 ", "(0円)",
                                             "9,000円", "10,000円", "▲1,000円 ", "(0円)"}));
  EXPECT_EQ(second, (std::vector<std::string>{"O2", "    製品2", "1,000円", "500円", "0円 ", "(0円)", "1,000円",
                                              "500円", "0円 ", "(0円)"}));
  EXPECT_EQ(layout.MoneyText(true, 540000), "9,000円");
  EXPECT_EQ(layout.MoneyText(true, 0), "0円");
  EXPECT_EQ(layout.MoneyText(true, -600), "▲10円");
}

TEST_F(ResAmtPages, ASinglePageThatNeedsMoreLinesIsPaged) {
  // Ten more orders of R3: the counts give 39, the page would need 40.
  TCacheTables tables;
  for (int i = 0; i < 10; ++i) model.Price.Groups["B"]["R3"]["P" + std::to_string(i)] = test::SampleCell(10, 10);
  BuildExample(std::move(tables));
  EXPECT_TRUE(TPageBuilder::FitsOnePage(2, 3, 3, 15, 39));
  EXPECT_FALSE(TPageBuilder::FitsOnePage(2, 3, 3, 16, 39));
  ASSERT_EQ(pages.PageCount, 3);
  EXPECT_EQ(RowHeads(*Model(pages.PageList()[0]))[0], "■ 集計グループ別一覧");
  EXPECT_EQ(RowHeads(*Model(pages.PageList()[1]))[0], "■ 集計グループ別詳細");
  EXPECT_EQ(RowHeads(*Model(pages.PageList()[2]))[0], "■ リソース別詳細");
  EXPECT_NE(Model(pages.PageList()[2])->FindText("Page  3 / 3"), nullptr);
}

TEST_F(ResAmtPages, GroupsBreakWithTheNoteAndNeverBeginNearTheBottom) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, int>> groups;
    std::vector<std::vector<std::string>> pageHeads;  // the first rows of each page
    std::vector<bool> notes;
  };
  const Case cases[] = {
      {"a break inside a group", {{"X", 40}},
       {{"■ 集計グループ別詳細", "集計グループ：X", "リソース", "X-1"},
        {"■ 集計グループ別詳細", "集計グループ：X", "リソース", "X-37"}},
       {true, false}},
      {"36 lines used: the next group waits", {{"X", 33}, {"Y", 3}},
       {{"■ 集計グループ別詳細", "集計グループ：X", "リソース", "X-1"},
        {"■ 集計グループ別詳細", "集計グループ：Y", "リソース", "Y-1"}},
       {false, false}},
      {"35 lines used: the next group begins", {{"X", 32}, {"Y", 5}},
       {{"■ 集計グループ別詳細", "集計グループ：X", "リソース", "X-1"},
        {"■ 集計グループ別詳細", "集計グループ：Y", "リソース", "Y-2"}},
       {true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TReportPages casePages;
    TPageBuilder caseBuilder{layout, casePages};
    const TRowList list = Detail(c.groups);
    size_t index = 0;
    while (index < list.size()) caseBuilder.BuildNextPage(list, index);
    ASSERT_EQ(casePages.PageList().size(), c.pageHeads.size());
    for (size_t p = 0; p < c.pageHeads.size(); ++p) {
      const auto page = Model(casePages.PageList()[p]);
      std::vector<std::string> heads = RowHeads(*page);
      EXPECT_LE(heads.size(), 40u);
      heads.resize(c.pageHeads[p].size());
      EXPECT_EQ(heads, c.pageHeads[p]) << "page " << p + 1;
      EXPECT_EQ(HasTextContaining(*page, "次ページに続く"), c.notes[p]) << "page " << p + 1;
    }
  }
  // Where the note stands: right below the 39th line.
  TReportPages notePages;
  TPageBuilder noteBuilder{layout, notePages};
  const TRowList list = Detail({{"X", 40}});
  size_t index = 0;
  noteBuilder.BuildNextPage(list, index);
  EXPECT_EQ(index, 36u);
  const auto page = Model(notePages.PageList()[0]);
  const auto heads = RowHeads(*page);
  ASSERT_EQ(heads.size(), 40u);
  EXPECT_EQ(heads[38], "X-36");
  EXPECT_NE(heads[39].find("※ 次ページに続く ＞＞"), std::string::npos) << heads[39];
}

TEST_F(ResAmtPages, EverySectionStartsOnANewPage) {
  // Forty groups with a resource each: the group list, the resource
  // detail and the order detail each need pages of their own.
  TCacheTables tables;
  for (int g = 0; g < 40; ++g) {
    const std::string res = Format("Q%02d", {g});
    TM_RESOURCE_DATA r = test::SampleResource(res, 20 + g, "機械");
    tables.AddResource(r);
    model.Price.Groups[Format("G%02d", {g})][res]["O1"] = test::SampleCell(1000 + g, 900);
  }
  BuildExample(std::move(tables));
  ASSERT_GE(pages.PageCount, 4);
  std::vector<std::string> firsts;
  for (const auto& recorded : pages.PageList()) {
    const auto page = Model(recorded);
    const auto heads = RowHeads(*page);
    ASSERT_FALSE(heads.empty());
    firsts.push_back(heads[0]);
    EXPECT_FALSE(HasTextContaining(*page, "次ページに続く") && heads[0] == "■ 集計グループ別一覧")
        << "the group list goes on without a note";
  }
  // The group list takes two pages (42 groups and the total), then the
  // resource detail, then the order detail; each starts with its caption.
  EXPECT_EQ(firsts[0], "■ 集計グループ別一覧");
  EXPECT_EQ(firsts[1], "■ 集計グループ別一覧");
  EXPECT_EQ(firsts[2], "■ 集計グループ別詳細");
  EXPECT_EQ(firsts.back(), "■ リソース別詳細");
  const auto first = Model(pages.PageList()[0]);
  const auto second = RowHeads(*Model(pages.PageList()[1]));
  EXPECT_EQ(RowHeads(*first).size(), 39u);
  EXPECT_EQ(second.back(), "合計金額") << "the page with the grand total holds nothing else";
}

TEST_F(ResAmtPages, NoRowsNoPage) {
  data.SetTables({});
  builder.BuildPages(rows, model, data);
  EXPECT_EQ(pages.PageCount, 0);
  EXPECT_TRUE(pages.PageList().empty());
}

TEST_F(ResAmtPages, EveryPagePrintsToPdf) {
  TCacheTables tables;
  for (int g = 0; g < 30; ++g) {
    const std::string res = Format("Q%02d", {g});
    tables.AddResource(test::SampleResource(res, 20 + g, "機械"));
    model.Price.Groups[Format("G%02d", {g % 4})][res]["O" + std::to_string(g % 3 + 1)] =
        test::SampleCell(1000 + g * 100, 900 + g * 150);
  }
  BuildExample(std::move(tables));
  ASSERT_GT(pages.PageCount, 1);
  const std::string dir = test::FreshFolder("resamtrep_pages");
  const std::string pdf = dir + "report.pdf";
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf));
  printer.setPageSize(QPageSize(QPageSize::A4));
  report::PreparePrinter(printer, {report::kPortraitPage, report::TOrientationRule::FromPageSize, "リソース別金額表"});
  ASSERT_TRUE(report::PrintPages(printer, pages.PageList(), {0, 0}, 1, true));
  const std::string text = Shell("pdftotext -layout '" + pdf + "' -");
  std::vector<int> numbers;
  static const std::regex kNumber("Page +([0-9]+) / ([0-9]+)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kNumber); it != std::sregex_iterator(); ++it) {
    numbers.push_back(std::stoi((*it)[1]));
    EXPECT_EQ(std::stoi((*it)[2]), pages.PageCount);
  }
  std::vector<int> all;
  for (int i = 1; i <= pages.PageCount; ++i) all.push_back(i);
  EXPECT_EQ(numbers, all);
  EXPECT_NE(text.find("リソース別金額表"), std::string::npos);
  Shell("pdftoppm -png -r 96 '" + pdf + "' '" + dir + "page'");
  EXPECT_FALSE(test::ReadFileBytes(dir + "page-1.png").empty());
}

}  // namespace
}  // namespace mirelo
