// Report pages printed to PDF and read back as pixels: the printer's own
// path (PrintPages) or every placed text under its own clip in a call of its
// own (TPageList::Play's plain way), rasterised by pdftoppm, so that a test
// compares what the two print.
#pragma once
#include <string>
#include <vector>

#include "reportframe/reportpages.h"

namespace mirelo::test {

// Every page on an A4 landscape PDF; false when printing failed.
bool PrintToPdf(const std::vector<report::TReportPage>& pages, const std::string& pdf, bool textByText);

// The PDF's pages at `dpi` as PPM files' bytes, in page order.
std::vector<std::string> PdfPixels(const std::string& pdf, int dpi);

// Prints the pages both ways into dir/each.pdf and dir/fewer.pdf and expects
// the same pixels on every page at a preview's, a printer's and a far view's
// resolution.
void ExpectBothWaysPrintAlike(const std::vector<report::TReportPage>& pages, const std::string& dir);

}  // namespace mirelo::test
