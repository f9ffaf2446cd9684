// Printing through the real printer to PDF files (offscreen): the page range
// and the copies as the print dialog leaves them, collated or not, a range
// past the last page, the orientation, the job title and the embedded font,
// read back with poppler's tools; the dialog's page limits; and the first
// page as a picture to look at (t/reportpages/page-1.png).
#include <gtest/gtest.h>

#include <QAbstractPrintDialog>
#include <QApplication>
#include <QFile>
#include <QPrintDialog>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <regex>

#include "amountsample.h"
#include "reportframe/printpages.h"
#include "testsupport.h"

using namespace mirelo;
using namespace mirelo::report;

namespace {

using test::Shell;

// The page numbers "Page  i / n" in the order pdftotext reads them.
std::vector<int> PrintedPages(const std::string& pdf) {
  const std::string text = Shell("pdftotext -layout '" + pdf + "' -");
  std::vector<int> numbers;
  static const std::regex kNumber("Page +([0-9]+) / ([0-9]+)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kNumber); it != std::sregex_iterator(); ++it)
    numbers.push_back(std::stoi((*it)[1]));
  return numbers;
}

std::string InfoLine(const std::string& pdf, const std::string& key) {
  const std::string info = Shell("pdfinfo '" + pdf + "'");
  const size_t at = info.find(key + ":");
  if (at == std::string::npos) return "";
  size_t from = info.find_first_not_of(' ', at + key.size() + 1);
  return info.substr(from, info.find('\n', from) - from);
}

std::vector<test::TSampleLine> Lines(int count) {
  std::vector<test::TSampleLine> lines;
  for (int i = 0; i < count; ++i)
    lines.push_back({"O-2026-" + std::to_string(1000 + i), "精密部品（第" + std::to_string(i + 1) + "ロット）", i % 3,
                     1234567.0 - i * 1000, 1100000.0 + i * 900, i % 5 ? 0.0 : 25000.0, 980000, 1020000, 1500});
  return lines;
}

class ReportPrint : public ::testing::Test {
 protected:
  // One folder for the suite, so that the page kept to look at stays.
  static void SetUpTestSuite() { folder_ = test::FreshFolder("reportpages"); }
  void SetUp() override {
    dir_ = folder_;
    pages_ = test::DrawSamplePages(layout_, Lines(100), "印刷日 2026(令和8)年12月14日9時30分");
    ASSERT_EQ(pages_.size(), 3u);
  }
  // A PDF printer on a file of the test's folder, set up as the print
  // button does before its dialog.
  std::string Pdf(QPrinter& printer, const std::string& name, QSize pageSize = kPortraitPage) {
    const std::string path = dir_ + name;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    printer.setPageSize(QPageSize(QPageSize::A4));
    PreparePrinter(printer, TPrintJob{pageSize, TOrientationRule::FromPageSize, layout_.Replace(test::kSampleTitle)});
    return path;
  }

  static inline std::string folder_;
  std::string dir_;
  TAmountLayout layout_;
  std::vector<TReportPage> pages_;
};

}  // namespace

TEST_F(ReportPrint, RangesAndCopies) {
  struct Case {
    const char* name;
    TPrintRange range;
    int copies;
    bool collate;
    std::vector<int> printed;
    int copyCount;
  };
  for (const Case& c : {Case{"collated.pdf", {2, 3}, 2, true, {2, 3, 2, 3}, 1},
                        // A PDF file makes no copies itself: each page twice.
                        Case{"uncollated.pdf", {2, 3}, 2, false, {2, 2, 3, 3}, 1},
                        Case{"past.pdf", {2, 5}, 1, false, {2, 3}, 1},
                        Case{"all.pdf", {0, 0}, 1, true, {1, 2, 3}, 1}}) {
    QPrinter printer(QPrinter::HighResolution);
    const std::string pdf = Pdf(printer, c.name);
    ASSERT_TRUE(PrintPages(printer, pages_, c.range, c.copies, c.collate)) << c.name;
    EXPECT_EQ(PrintedPages(pdf), c.printed) << c.name;
    EXPECT_EQ(InfoLine(pdf, "Pages"), std::to_string(c.printed.size())) << c.name << ": no page after the last";
    EXPECT_EQ(printer.copyCount(), c.copyCount) << c.name;
  }
  QPrinter printer(QPrinter::HighResolution);
  const std::string pdf = Pdf(printer, "none.pdf");
  EXPECT_FALSE(PrintPages(printer, pages_, {4, 5}, 1, false)) << "no page in the range";
  EXPECT_FALSE(PrintPages(printer, {}, {0, 0}, 1, false)) << "no page at all";
  EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
}

TEST_F(ReportPrint, RangesAreCutToThePagesThatExist) {
  struct Case {
    TPrintRange range;
    std::vector<size_t> pages;
  };
  for (const Case& c : {Case{{0, 0}, {0, 1, 2}}, Case{{1, 1}, {0}}, Case{{2, 5}, {1, 2}}, Case{{3, 3}, {2}},
                        Case{{4, 9}, {}}, Case{{3, 2}, {}}, Case{{-1, 2}, {0, 1, 2}}})
    EXPECT_EQ(RangePages(c.range, 3), c.pages) << c.range.from << "-" << c.range.to;
  EXPECT_EQ(RangePages({0, 0}, 0), std::vector<size_t>{});
}

TEST_F(ReportPrint, PaperTitleAndFont) {
  struct Case {
    const char* name;
    QSize pageSize;
    const char* paper;
  };
  for (const Case& c : {Case{"portrait.pdf", kPortraitPage, "595 x 842 pts (A4)"},
                        Case{"landscape.pdf", kLandscapePage, "842 x 595 pts (A4)"},
                        Case{"square.pdf", QSize(1000, 1000), "842 x 595 pts (A4)"}}) {
    QPrinter printer(QPrinter::HighResolution);
    const std::string pdf = Pdf(printer, c.name, c.pageSize);
    ASSERT_TRUE(PrintPages(printer, pages_, {1, 1}, 1, false)) << c.name;
    EXPECT_EQ(InfoLine(pdf, "Page size"), c.paper) << c.name;
    EXPECT_EQ(InfoLine(pdf, "Title"), "受注番号別金額表") << c.name;
  }
  const std::string fonts = Shell("pdffonts '" + dir_ + "portrait.pdf'");
  EXPECT_TRUE(std::regex_search(fonts, std::regex("IPAMincho.* yes "))) << fonts;

  // The first page to look at, as a person would see it printed.
  QPrinter printer(QPrinter::HighResolution);
  const std::string pdf = Pdf(printer, "sample.pdf");
  ASSERT_TRUE(PrintPages(printer, pages_, {0, 0}, 1, false));
  Shell("pdftoppm -png -r 96 -f 1 -l 1 '" + pdf + "' '" + dir_ + "page'");
  EXPECT_TRUE(QFile::exists(QString::fromStdString(dir_ + "page-1.png")));
}

// The print button's step around the dialog: orientation and title set
// before it, the range and copies it leaves used afterwards; a range of an
// earlier, longer report is cut to the pages there are.
TEST_F(ReportPrint, TheDialogStep) {
  QPrinter printer(QPrinter::HighResolution);
  const std::string pdf = Pdf(printer, "dialog.pdf");
  printer.setPageOrientation(QPageLayout::Landscape);
  int offered = 0;
  const TPrintOutcome printed =
      PrintReport(nullptr, printer, pages_, TPrintJob{kPortraitPage, TOrientationRule::FromPageSize, "受注番号別金額表"},
                  [&](QWidget*, QPrinter& p, int pageCount) {
                    offered = pageCount;
                    EXPECT_EQ(p.pageLayout().orientation(), QPageLayout::Portrait);
                    EXPECT_EQ(p.docName(), QStringLiteral("受注番号別金額表"));
                    p.setPrintRange(QPrinter::PageRange);
                    p.setFromTo(2, 7);
                    p.setCopyCount(2);
                    p.setCollateCopies(true);
                    return true;
                  });
  EXPECT_EQ(printed, TPrintOutcome::Printed);
  EXPECT_EQ(offered, 3);
  EXPECT_EQ(PrintedPages(pdf), (std::vector<int>{2, 3, 2, 3}));

  QPrinter cancelled(QPrinter::HighResolution);
  const std::string none = Pdf(cancelled, "cancelled.pdf");
  EXPECT_EQ(PrintReport(nullptr, cancelled, pages_, TPrintJob{kPortraitPage, TOrientationRule::Landscape, "x"},
                        [](QWidget*, QPrinter& p, int) {
                          EXPECT_EQ(p.pageLayout().orientation(), QPageLayout::Landscape) << "a fixed orientation";
                          return false;
                        }),
            TPrintOutcome::Cancelled);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(none)));
  bool asked = false;
  EXPECT_EQ(PrintReport(nullptr, cancelled, {}, TPrintJob{kPortraitPage, TOrientationRule::FromPageSize, ""},
                        [&](QWidget*, QPrinter&, int) { return asked = true; }),
            TPrintOutcome::Cancelled);
  EXPECT_FALSE(asked) << "no dialog without pages";
}

// What the dialog may leave: no printer and no file, or a file the printer
// cannot write; either way nothing is printed, and the outcome tells which.
TEST_F(ReportPrint, NoTargetOrATargetThatCannotStart) {
  const std::string missing = dir_ + "no-such-folder/report.pdf";
  struct Case {
    const char* name;
    std::function<void(QPrinter&)> choose;
    bool target;
    TPrintOutcome outcome;
  } cases[] = {
      {"no file", [](QPrinter& p) { p.setOutputFileName(QString()); }, false, TPrintOutcome::NoTarget},
      {"an unwritable file", [&](QPrinter& p) { p.setOutputFileName(QString::fromStdString(missing)); }, true,
       TPrintOutcome::Failed},
  };
  for (const Case& c : cases) {
    QPrinter printer(QPrinter::HighResolution);
    Pdf(printer, "target.pdf");
    const TPrintOutcome outcome =
        PrintReport(nullptr, printer, pages_, TPrintJob{kPortraitPage, TOrientationRule::FromPageSize, "x"},
                    [&](QWidget*, QPrinter& p, int) {
                      c.choose(p);
                      return true;
                    });
    EXPECT_EQ(HasPrintTarget(printer), c.target) << c.name;
    EXPECT_EQ(outcome, c.outcome) << c.name;
  }
  QPrinter printer(QPrinter::HighResolution);
  Pdf(printer, "target.pdf");
  EXPECT_EQ(PrintTargetText(printer), dir_ + "target.pdf");
}

// The real dialog gets the page limits for one page too, offers the range
// and the file target; cancelling it prints nothing.
TEST_F(ReportPrint, TheRealDialogsLimits) {
  for (int count : {3, 1}) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setFromTo(1, 5);  // left by an earlier, longer report
    int minPage = -1, maxPage = -1;
    bool toFile = false, range = false;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      minPage = dialog->minPage();
      maxPage = dialog->maxPage();
      toFile = dialog->testOption(QAbstractPrintDialog::PrintToFile);
      range = dialog->testOption(QAbstractPrintDialog::PrintPageRange);
      dialog->reject();
    });
    timer.start();
    EXPECT_FALSE(ShowPrintDialog(nullptr, printer, count));
    timer.stop();
    EXPECT_EQ(minPage, 1) << count;
    EXPECT_EQ(maxPage, count);
    EXPECT_EQ(printer.fromPage(), 1);
    EXPECT_EQ(printer.toPage(), count);
    EXPECT_TRUE(toFile);
    EXPECT_TRUE(range);
  }
}
