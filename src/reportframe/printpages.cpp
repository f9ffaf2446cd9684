/*
 * Prints the recorded report pages. The dialog and the printer settle the range, the copies and
 * the collation, and then PrintPages expands them into one page sequence. When collating, or when
 * the printer cannot make copies, the sequence itself repeats pages, and the printer's copy count
 * is set to 1 so the pages are not multiplied twice. PrintReport runs the steps in order: prepare
 * the printer, run the dialog, check the target and the range, then print.
 */
#include "reportframe/printpages.h"

#include <QPrintDialog>
#include <algorithm>

namespace mirelo::report {

std::vector<size_t> RangePages(TPrintRange range, size_t pageCount) {
  const long count = static_cast<long>(pageCount);
  // A from of zero or less means the whole document. Otherwise to is capped at the page count: for
  // example, {3, 10} over 5 pages gives indexes 2, 3 and 4. A from past to gives no pages.
  long from = range.from <= 0 ? 1 : range.from;
  long to = range.from <= 0 ? count : std::min<long>(range.to, count);
  std::vector<size_t> pages;
  for (long n = from; n <= to; ++n) pages.push_back(static_cast<size_t>(n - 1));
  return pages;
}

bool PrintPages(QPrinter& printer, const std::vector<TReportPage>& pages, TPrintRange range, int copies,
                bool collate) {
  const std::vector<size_t> range1 = RangePages(range, pages.size());
  if (range1.empty()) return false;
  copies = std::max(copies, 1);
  printer.setCopyCount(collate ? 1 : copies);
  // The copy count as the printer took it: one that makes no copies keeps 1.
  const int own = collate || !printer.supportsMultipleCopies() ? copies : 1;
  std::vector<size_t> sequence;
  // For example, pages 0 and 1 with 2 copies give 0, 1, 0, 1 when collating and 0, 0, 1, 1 when
  // repeating each page.
  for (int pass = 0; pass < (collate ? own : 1); ++pass)
    for (size_t page : range1)
      for (int copy = 0; copy < (collate ? 1 : own); ++copy) sequence.push_back(page);
  if (own > 1) printer.setCopyCount(1);
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const QRectF target(0, 0, printer.width(), printer.height());
  for (size_t i = 0; i < sequence.size(); ++i) {
    // A page not shown before is drawn for the printer and let go.
    PlayPage(painter, pages[sequence[i]], target, false, false);
    // newPage is called only between pages, so no blank sheet follows the last page. A failure
    // ends the painter and reports false.
    if (i + 1 < sequence.size() && !printer.newPage()) {
      painter.end();
      return false;
    }
  }
  return painter.end();
}

QPageLayout::Orientation PrintOrientation(QSize pageSize, TOrientationRule rule) {
  switch (rule) {
    case TOrientationRule::Portrait: return QPageLayout::Portrait;
    case TOrientationRule::Landscape: return QPageLayout::Landscape;
    case TOrientationRule::FromPageSize: break;
  }
  // A square page counts as landscape.
  return pageSize.height() <= pageSize.width() ? QPageLayout::Landscape : QPageLayout::Portrait;
}

void PreparePrinter(QPrinter& printer, const TPrintJob& job) {
  printer.setPageOrientation(PrintOrientation(job.pageSize, job.orientation));
  printer.setDocName(QString::fromStdString(job.title));
}

bool ShowPrintDialog(QWidget* parent, QPrinter& printer, int pageCount) {
  QPrintDialog dialog(&printer, parent);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  if (pageCount >= 1) {
    dialog.setMinMax(1, pageCount);
    // Preselects every page. With no pages, the dialog keeps its defaults.
    printer.setFromTo(1, pageCount);
  }
  return dialog.exec() == QDialog::Accepted;
}

bool HasPrintTarget(const QPrinter& printer) {
  // A PDF target needs a file name; any other target needs a printer name.
  if (printer.outputFormat() == QPrinter::PdfFormat) return !printer.outputFileName().isEmpty();
  return !printer.printerName().isEmpty();
}

std::string PrintTargetText(const QPrinter& printer) {
  return (printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : printer.printerName())
      .toStdString();
}

TPrintOutcome PrintReport(QWidget* parent, QPrinter& printer, const std::vector<TReportPage>& pages,
                          const TPrintJob& job, const TPrintDialog& dialog) {
  if (pages.empty()) return TPrintOutcome::Cancelled;
  // Orientation and document name are set before the dialog so that it shows them.
  PreparePrinter(printer, job);
  if (!dialog(parent, printer, static_cast<int>(pages.size()))) return TPrintOutcome::Cancelled;
  if (!HasPrintTarget(printer)) return TPrintOutcome::NoTarget;
  TPrintRange range;
  if (printer.printRange() == QPrinter::PageRange) range = TPrintRange{printer.fromPage(), printer.toPage()};
  // An empty chosen range, such as one starting past the last page, counts as cancelled rather
  // than failed.
  if (RangePages(range, pages.size()).empty()) return TPrintOutcome::Cancelled;
  return PrintPages(printer, pages, range, printer.copyCount(), printer.collateCopies()) ? TPrintOutcome::Printed
                                                                                          : TPrintOutcome::Failed;
}

}  // namespace mirelo::report
