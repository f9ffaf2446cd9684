// Printing the recorded pages: each page of the chosen range stretched over
// a printer page. PrintPages is the printing itself (tests call it with a
// PDF printer); PrintReport is the print button's dialog step around it.
#pragma once
#include <QPageLayout>
#include <QPrinter>
#include <functional>
#include <string>
#include <vector>

#include "reportframe/reportpages.h"

class QWidget;

namespace mirelo::report {

// Pages by their 1-based numbers, both ends included; from 0 means every
// page (the dialog's all-pages choice).
struct TPrintRange {
  int from = 0;
  int to = 0;
};

// The pages the range names, cut to the pages that exist (0-based indexes;
// empty when none is left): a range past the last page prints up to it.
std::vector<size_t> RangePages(TPrintRange range, size_t pageCount);

// Prints the range `copies` times when collate is set (the printer's own
// copy count set to 1), else once with the printer's copy count set to
// copies; a target that makes no copies itself (a PDF file) gets each page
// that many times in a row instead. Each page is stretched over the
// printer's page rectangle; a new printer page between two pages, none
// after the last. False, with nothing printed, when no page is left in the
// range or the printer cannot start.
bool PrintPages(QPrinter& printer, const std::vector<TReportPage>& pages, TPrintRange range, int copies,
                bool collate);

// The orientation a report prints in: the frame's rule (landscape when the
// page is not higher than wide) or a report's fixed one.
enum class TOrientationRule { FromPageSize, Portrait, Landscape };
QPageLayout::Orientation PrintOrientation(QSize pageSize, TOrientationRule rule);

// What the print button knows of the report.
struct TPrintJob {
  QSize pageSize;  // TListLayout's PageWidth x PageHeight
  TOrientationRule orientation = TOrientationRule::FromPageSize;
  std::string title;  // the report title, terms already replaced
};

// The printer set up before the dialog opens: orientation, job title.
void PreparePrinter(QPrinter& printer, const TPrintJob& job);

// The dialog: shown on the printer with the page limits 1 .. page count
// (whenever there is a page, so that a range of an earlier, longer report is
// never offered), the page range choice and the file target (a PDF file,
// which is how a printout is kept or sent here); true when the user
// printed. Tests replace it.
using TPrintDialog = std::function<bool(QWidget* parent, QPrinter& printer, int pageCount)>;
bool ShowPrintDialog(QWidget* parent, QPrinter& printer, int pageCount);

// Whether the printer has somewhere to print to: a printer's name, or for
// a PDF a file name.
bool HasPrintTarget(const QPrinter& printer);
// The target as a user names it: the file or the printer.
std::string PrintTargetText(const QPrinter& printer);

enum class TPrintOutcome {
  Printed,
  Cancelled,  // the dialog, or no page to print
  NoTarget,   // neither a printer nor a file chosen
  Failed,     // the printer could not start (or go on with) the document
};

// BtnPrintClick: PreparePrinter, the dialog, then PrintPages with the range,
// the copies and the collation the dialog left on the printer.
TPrintOutcome PrintReport(QWidget* parent, QPrinter& printer, const std::vector<TReportPage>& pages,
                          const TPrintJob& job, const TPrintDialog& dialog = ShowPrintDialog);

}  // namespace mirelo::report
