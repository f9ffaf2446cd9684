#include "reportframe/printpages.h"

#include <QPrintDialog>
#include <algorithm>

namespace mirelo::report {

std::vector<size_t> RangePages(TPrintRange range, size_t pageCount) {
  const long count = static_cast<long>(pageCount);
  long from = range.from <= 0 ? 1 : range.from;
  long to = range.from <= 0 ? count : std::min<long>(range.to, count);
  std::vector<size_t> pages;
  for (long n = from; n <= to; ++n) pages.push_back(static_cast<size_t>(n - 1));
  return pages;
}

bool PrintPages(QPrinter& printer, const std::vector<TReportPage>& pages, TPrintRange range, int copies,
                bool collate) {
  const std::vector<size_t> chosen = RangePages(range, pages.size());
  if (chosen.empty()) return false;
  copies = std::max(copies, 1);
  const int passes = collate ? copies : 1;
  printer.setCopyCount(collate ? 1 : copies);
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const QRectF target(0, 0, printer.width(), printer.height());
  for (int pass = 0; pass < passes; ++pass) {
    for (size_t i = 0; i < chosen.size(); ++i) {
      // A page not shown before is drawn for the printer and let go.
      PlayPage(painter, pages[chosen[i]], target, false, false);
      const bool last = pass == passes - 1 && i == chosen.size() - 1;
      if (!last && !printer.newPage()) {
        painter.end();
        return false;
      }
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
  return pageSize.height() <= pageSize.width() ? QPageLayout::Landscape : QPageLayout::Portrait;
}

void PreparePrinter(QPrinter& printer, const TPrintJob& job) {
  printer.setPageOrientation(PrintOrientation(job.pageSize, job.orientation));
  printer.setDocName(QString::fromStdString(job.title));
}

bool ShowPrintDialog(QWidget* parent, QPrinter& printer, int pageCount) {
  QPrintDialog dialog(&printer, parent);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  if (pageCount >= 1) {
    dialog.setMinMax(1, pageCount);
    printer.setFromTo(1, pageCount);
  }
  return dialog.exec() == QDialog::Accepted;
}

bool PrintReport(QWidget* parent, QPrinter& printer, const std::vector<TReportPage>& pages, const TPrintJob& job,
                 const TPrintDialog& dialog) {
  if (pages.empty()) return false;
  PreparePrinter(printer, job);
  if (!dialog(parent, printer, static_cast<int>(pages.size()))) return false;
  TPrintRange range;
  if (printer.printRange() == QPrinter::PageRange) range = TPrintRange{printer.fromPage(), printer.toPage()};
  return PrintPages(printer, pages, range, printer.copyCount(), printer.collateCopies());
}

}  // namespace mirelo::report
