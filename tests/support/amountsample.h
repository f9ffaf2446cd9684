// Pages of the amount table by order drawn the way its page builder will
// draw them (title band, notes, the section caption, the column headers and
// shaded order lines, page numbers afterwards), for the tests and the
// benchmark of the report pages until the report itself exists.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "reportframe/amountlayout.h"
#include "reportframe/reportpages.h"

namespace mirelo::test {

// One order line: its order, product and status, and the amounts of the
// four amount columns.
struct TSampleLine {
  std::string order;
  std::string product;
  int status = 0;
  double budgetInput = 0, resultInput = 0, unplannedInput = 0;
  double budgetCharge = 0, resultCharge = 0, unplannedCharge = 0;
};

// The column captions of the table (set 0: the order list, set 1: the
// detail), as the report stores them.
extern const std::array<std::string, 10> kSampleHeaders;
inline constexpr const char* kSampleTitle = "受注番号別金額表";
inline constexpr TColor kShade = 0xF0F0F0;  // RGB(240, 240, 240)

// The lines of one page: the section caption and the header take two of the
// layout's RowsPerPage lines.
int SampleLinesPerPage(const report::TAmountLayout& layout);

// One page with lines [first, first + SampleLinesPerPage) of `lines` (fewer
// at the end), the first one shaded.
report::TReportPage DrawSamplePage(report::TAmountLayout& layout, const std::vector<TSampleLine>& lines,
                                   size_t first, const std::string& printDate, const std::string& key);

// Every line on as many pages as they need, numbered "Page  i / n".
std::vector<report::TReportPage> DrawSamplePages(report::TAmountLayout& layout, const std::vector<TSampleLine>& lines,
                                                 const std::string& printDate);

// The page-number pass over finished pages.
void NumberSamplePages(report::TAmountLayout& layout, std::vector<report::TReportPage>& pages);

}  // namespace mirelo::test
