// TReportForm: the screen every report plug-in is: the report's filter pane
// on the left with its reload button, and on the right a preview of one
// recorded page at a time (zoom, paging, panning) and printing.
//
// A report's TFrmMain derives from it, adds its filter controls in its
// constructor (on the form, within FilterWidth of the left edge) and ends
// the constructor with CompleteForm(); it fills the report hooks below. Its
// module defines the entry points with MIRELO_PLUGIN_ENTRY_POINTS and
// MIRELO_PLUGIN_TAB_KEY_PRESSED (Deactivate does nothing here).
//
// The report is not built when the form opens: the first activation finds
// every watched key moved and rebuilds; later ones rebuild only for a moved
// key, never while the host loads its plug-ins. The form uses the host's
// connection and opens none.
#pragma once
#include <QCursor>
#include <QPixmap>
#include <QPointer>
#include <QPrinter>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/clock.h"
#include "core/database.h"
#include "core/replacestrings.h"
#include "model/messagelines.h"
#include "reportframe/listlayout.h"
#include "reportframe/printpages.h"
#include "reportframe/reportpages.h"
#include "widgets/erasebkkillers.h"
#include "widgets/holdon.h"
#include "widgets/pluginframe.h"
#include "widgets/resourcebitmap.h"

class QDateEdit;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace mirelo {

class TActiveEdit;
class TPaintBox;

namespace report {

class TReportForm : public TPluginForm {
 public:
  // The texts of the page label when the report gives none of its own.
  static constexpr const char* kNoPageLabel = "表示可能なページがありません。";
  static constexpr const char* kPageLabelFormat = "表示中のページ  %3d / %3d";
  static constexpr const char* kKeyedPageLabelFormat = "表示中のページ  %3d / %3d (%s)";
  static constexpr const char* kPrintDateFormat = "'印刷日 'yyyy'('gge')年'm'月'd'日'h'時'n'分'";
  static constexpr const char* kDateEditFormat = "yyyy'/'mm'/'dd";
  // The stop messages of printing that did not happen.
  static constexpr const char* kNoPrintTarget = "印刷先が選択されていません。";
  static constexpr const char* kChooseTarget = "プリンタ、またはファイル（PDF）を選択してください。";
  static constexpr const char* kPrintFailed = "印刷を開始できませんでした。";
  static constexpr const char* kPrintTargetCaption = "印刷先：";

  // FormCreate up to the report's own part: layout is the module's report
  // layout (its page size, its terms made here); keys the report's change
  // watch; the clock gives today and the print date and must outlive the
  // form. Throws without the glyph library (the screen cannot start).
  TReportForm(QWidget* parent, TListLayoutBase& layout, std::vector<std::string> keys,
              const TClock& clock = SystemClock(), int filterWidth = 264);
  ~TReportForm() override;

  // ---- Controls of every report form (names as the forms give them)
  TPaintBox* PBBack = nullptr;
  QScrollArea* ScbMain = nullptr;
  TPaintBox* PbScbBack = nullptr;  // the preview's client area
  TPaintBox* PbMain = nullptr;
  QToolButton* SpbHeight = nullptr;
  QToolButton* SpbWidth = nullptr;
  QToolButton* SpbFull = nullptr;
  QPushButton* BtnBeforePage = nullptr;
  QPushButton* BtnNextPage = nullptr;
  QPushButton* BtnPrint = nullptr;
  QPushButton* BtnDmyBefore = nullptr;
  QPushButton* BtnDmyNext = nullptr;
  QPushButton* BtnDmyPrint = nullptr;
  QLabel* LblPageNo = nullptr;
  QPushButton* BtnReload = nullptr;
  TActiveEdit* EdtST_DT = nullptr;
  TActiveEdit* EdtED_DT = nullptr;
  QDateEdit* DtpST_DT = nullptr;
  QDateEdit* DtpED_DT = nullptr;
  QWidget* PnlDummy = nullptr;  // hidden; its font is the pages' base font
  QPixmap ImgBack, ImgNormal, ImgSelect, ImgFixed;

  // ---- The frame's state
  TReplaceStrings ReplaceMap;
  TReportPages& Pages() { return pages_; }
  const TReportPages& Pages() const { return pages_; }
  int ZoomMode = 1;
  std::string PrintDate;
  bool Dragging = false;
  int DragStartX = 0, DragStartY = 0;

  TDatabase& Database() { return database_; }
  const TClock& Clock() const { return clock_; }
  TListLayoutBase& Layout() { return layout_; }
  TResourceBitmap& Bitmaps() { return bitmaps_; }
  int FilterWidth() const { return filterWidth_; }

  // ---- Methods of the frame
  // Activation (BeforeActive): steps 3-4 run by StampsMoved below.
  // Rebuild: the data load, then (when it succeeded) the pages afresh and
  // page 1; a failed load keeps the pages there were. The wait indicator
  // runs when showWait and stops however the rebuild ends.
  virtual void RebuildReport(bool showWait);
  // The reload button's own load: RebuildReport, then the watched keys as
  // they stand count as seen.
  void ReloadReport();
  void ClearPages();
  void ApplyZoom(bool scrollHome);
  void UpdatePageControls();

  // ---- Handlers
  void BtnBeforePageClick();
  void BtnNextPageClick();
  void BtnPrintClick();
  void SpbHeightClick(QToolButton* sender);
  // Page Up and Page Down click the enabled page buttons; the key goes on.
  void FormKeyDown(int key);
  // Three line steps per notch over the preview (sideways with Shift);
  // false (not handled) elsewhere.
  bool FormMouseWheel(const QPoint& globalPos, int delta, bool shift);
  void PbMainMouseDown(Qt::MouseButton button, int x, int y);
  void PbMainStartDrag();
  void PbMainDragOver(int x, int y);
  void PbMainEndDrag();
  void DtpST_DTEnter(QDateEdit* picker, TActiveEdit* edit);
  void DtpST_DTChange(QDateEdit* picker, TActiveEdit* edit);
  void DtpST_DTCloseUp(TActiveEdit* edit);
  void EdtST_DTExit(TActiveEdit* edit);

  // A message of the report (its reload checks) as an information box; the
  // focus then goes to `focus` when given.
  void ShowMessage(const TMessage& message, QWidget* focus = nullptr);

  // The page label for a report's own format over the page number, the page
  // count and, with a key, the text the page stands under in the list; a
  // format the terms broke gives the built-in one.
  std::string PageLabelOf(const std::string& format, bool withKey) const;

  // The printer the print button uses (its settings kept between prints).
  QPrinter& Printer();
  // The print dialog; tests of other screens may replace it.
  TPrintDialog PrintDialog = ShowPrintDialog;

 protected:
  // ---- The report hooks
  // 1. The control that has the focus when the form opens.
  virtual QWidget* FirstControl() const = 0;
  // 2. The report title (the printer job title; terms replaced by the frame).
  virtual std::string ReportTitle() const = 0;
  // 3. The steps of activation between the change test and the rebuild.
  virtual void ActivationSteps(const std::vector<std::string>& /*moved*/) {}
  // 4. The data load (false: nothing to build from; the report says why)
  // and the page builder (Pages().AddPage ..., Pages().PageCount).
  virtual bool LoadReportData() = 0;
  virtual void BuildPages() = 0;
  // 5. The page label's text; the frame's: LblPageNo's hint as the format.
  virtual std::string PageLabelText() const;
  // 6. Whether ClearPages also sets PageCount to 0.
  virtual bool ClearPagesResetsCount() const { return true; }
  // 7. The print orientation.
  virtual TOrientationRule PrintOrientation() const { return TOrientationRule::FromPageSize; }
  // 8. The date parser of the date edits and pickers (leaving: an edit is
  // rewritten; else a picker takes the edit's date), and what follows
  // leaving a date edit.
  virtual TDateTimeEx ParseDate(std::string_view text, bool leaving) const;
  virtual void DateEditLeft(TActiveEdit* /*edit*/) {}
  // 9. The reload button: the report checks and takes over its filter, then
  // calls ReloadReport.
  virtual void BtnReloadClick() { ReloadReport(); }

  // Ends the report's constructor: the terms over the form, the tab order
  // (the report's controls, then reload, previous, next, print, each
  // followed by its twin), the first control, the page controls.
  void CompleteForm();
  // Places a date edit with its picker beside it.
  void PlaceDateEdit(TActiveEdit* edit, QDateEdit* picker, int x, int y);

  // Activation: the report's steps, then the rebuild. A report may replace it.
  void StampsMoved(const std::vector<std::string>& moved) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LoadPictures();
  void BuildPreview();
  void BuildDateEdits();
  QPushButton* Button(const char* name, const char* caption, const char* hint);
  QPushButton* Twin(const char* name);
  void Arrange();
  void ScrollLines(bool horizontal, bool back, int lines);
  // The preview's client area with the paint box at `box` size.
  QSize ClientFor(QSize box) const;
  void FocusTwin(QPushButton* button, QPushButton* twin, bool enable);

  const TClock& clock_;
  TListLayoutBase& layout_;
  int filterWidth_;
  TDatabase database_;
  TResourceBitmap bitmaps_;
  TERASEBKKillers killers_;
  THoldon holdon_;
  TReportPages pages_;
  std::unique_ptr<QPrinter> printer_;
  // PbMain's drag cursor; nothing accepts the pan as a drop, so the no-drop
  // one is what shows while panning.
  QCursor dragCursor_, noDropCursor_, defaultCursor_;
  int wheelRest_ = 0;
};

}  // namespace report
}  // namespace mirelo
