/*
 * Prints report pages to an A4 landscape PDF one of two ways, rasterises the PDF with pdftoppm and
 * reads each page's image back as bytes, so ExpectBothWaysPrintAlike can compare the two printouts
 * page by page at three resolutions.
 */
#include "printedpages.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <filesystem>

#include "reportframe/printpages.h"
#include "testsupport.h"

namespace mirelo::test {

bool PrintToPdf(const std::vector<report::TReportPage>& pages, const std::string& pdf, bool textByText) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf));
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Landscape);
  if (!textByText) return report::PrintPages(printer, pages, {}, 1, false);
  // PrintPages with the pages played text by text.
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  // Each page is played into the printer's whole page in device units, with its texts drawn one by
  // one.
  const QRectF target(0, 0, printer.width(), printer.height());
  for (size_t i = 0; i < pages.size(); ++i) {
    report::PlayPage(painter, pages[i], target, true);
    // A new page goes only between pages, so n pages give n PDF pages with no blank one after the
    // last.
    if (i + 1 < pages.size() && !printer.newPage()) return false;
  }
  return painter.end();
}

std::vector<std::string> PdfPixels(const std::string& pdf, int dpi) {
  // The dpi in the prefix keeps the images of one PDF at different resolutions apart, e.g.
  // "x.pdf-96-1.ppm" beside "x.pdf-300-1.ppm".
  const std::string prefix = pdf + "-" + std::to_string(dpi);
  Shell("pdftoppm -r " + std::to_string(dpi) + " '" + pdf + "' '" + prefix + "'");
  const std::filesystem::path folder = std::filesystem::path(prefix).parent_path();
  const std::string stem = std::filesystem::path(prefix).filename().string() + "-";
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // Only this run's files count: names that begin with the prefix's name and a dash and end in
    // .ppm.
    if (name.rfind(stem, 0) == 0 && entry.path().extension() == ".ppm") files.push_back(entry.path());
  }
  // pdftoppm pads the page numbers to one width: the names sort as the pages.
  std::sort(files.begin(), files.end());
  std::vector<std::string> pixels;
  for (const auto& file : files) pixels.push_back(ReadFileBytes(file.string()));
  return pixels;
}

void ExpectBothWaysPrintAlike(const std::vector<report::TReportPage>& pages, const std::string& dir) {
  ASSERT_TRUE(PrintToPdf(pages, dir + "each.pdf", true));
  ASSERT_TRUE(PrintToPdf(pages, dir + "fewer.pdf", false));
  for (int dpi : {48, 96, 300}) {
    const std::vector<std::string> a = PdfPixels(dir + "each.pdf", dpi);
    const std::vector<std::string> b = PdfPixels(dir + "fewer.pdf", dpi);
    ASSERT_EQ(a.size(), pages.size()) << dpi << " dpi";
    ASSERT_EQ(b.size(), a.size()) << dpi << " dpi";
    for (size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(a[i] == b[i]) << "page " << i + 1 << " at " << dpi << " dpi";
  }
}

}  // namespace mirelo::test
