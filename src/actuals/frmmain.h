// TFrmMain: the actual-results screen, the one form of the actuals plug-in.
// On the left the filter (planned period, status mode, resource) over the
// result list of the current work (PnlLB); on the right the job grid SGJob
// with one row per lot of the chosen resource over the input pane's place
// (PnlRB). The form gathers the filter, calls the loading of the work list
// (logic/loadsql.h, the data model's TWorkManager) and redraws the grid
// through TJobGridControl.
//
// Construction builds the form as its description gives it (frmmain.cpp);
// loading, the filter's handlers and the grid's events are in
// frmmainjobs.cpp. Data are loaded by the first activation (the frame finds
// every watched stamp moved).
#pragma once
#include <QPixmap>
#include <memory>
#include <string>
#include <vector>

#include "components/stringgrid.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/replacestrings.h"
#include "jobgridcontrol.h"
#include "logic/messages.h"
#include "logic/resourcelist.h"
#include "logic/resultentry.h"
#include "logic/rollupsteps.h"
#include "model/databasedata.h"
#include "model/datetimecomp.h"
#include "model/worklist.h"
#include "widgets/erasebkkillers.h"
#include "widgets/holdon.h"
#include "widgets/imagelist.h"
#include "widgets/pluginframe.h"
#include "widgets/resourcebitmap.h"

class QDate;
class QDateEdit;
class QLabel;
class QPushButton;
class QToolButton;

namespace mirelo {
class TActiveEdit;
class TOwnerListBox;
class TTransRadio;
}  // namespace mirelo

namespace mirelo::actuals {

class TInputPane;

// Indexes of the lamps of ILSTS_FG, in the order they are loaded.
enum TLamp : int {
  kLampNotStarted = 0,
  kLampInProgress = 1,
  kLampFinished = 2,
  kLampOutside = 5,
  kLampNotFound = 6,
};

// The text margin on either side of a cell of the result list SGData.
constexpr int kResultCellMargin = 2;

class TFrmMain : public TPluginForm {
 public:
  // FormCreate: builds the form, loads its pictures from the glyph library
  // (throws without it: the screen cannot start), sets the period to today
  // and the six days after it, and resets both grids. The data file is the
  // host's connection: the form opens none. `clock` gives today and must
  // outlive the form.
  explicit TFrmMain(QWidget* parent, const TClock& clock = SystemClock());
  ~TFrmMain() override;

  // ---- Operations of the screen, also for its input pane and easy mode

  // Rebuilds the resource list, keeping the selected resource (or the
  // first one when it is gone); a failing SELECT leaves it empty.
  void ReloadResources();
  bool IsFilterValid() const;
  // Loads the data model of the filter and rebuilds the work list and both
  // grids; the first marked work of the first row becomes the current one.
  void LoadJobs();
  // Makes the work with `spcId` (or, when empty or not found, the first
  // marked work) of a data row of SGJob the current work and moves the grid
  // cursor to it. Nothing for row 0, a row past the grid or a row without
  // such a work.
  void FocusWork(int row, const std::string& spcId);
  // The data rows of SGJob that show; 0 for the empty grid.
  int JobRowCount() const;
  // Keeps the pending list of easy mode: adds a changed work, drops one
  // that is unchanged again.
  void MarkPending(const std::string& spcId, bool changed);
  // The message of a failed statement (see QueryErrorMessage).
  TMessage BuildQueryError(const std::string& error, const std::string& subject) const;
  // Shows an information message owned by the form; then the focus goes to
  // `focus` when one is given.
  void ShowInfo(const TMessage& message, QWidget* focus = nullptr);

  // ---- What the screen's parts share

  TDatabase& Database() { return database_; }
  TDatabaseData& Data() { return data_; }
  TWorkManager& Works() { return works_; }
  TJoken& Filter() { return filter_; }
  const TJoken& Filter() const { return filter_; }
  TJobGridControl& JobGrid() { return *jobGrid_; }
  TSpcData& CurrentWork() { return current_; }
  const TReplaceStrings& Replace() const { return replace_; }
  const TDateTimeComp& DateParser() const { return dateParser_; }
  const TClock& Clock() const { return clock_; }
  TResourceBitmap& Bitmaps() { return bitmaps_; }
  const TImageList& Lamps() const { return lamps_; }
  // The resources that can be the resource of an actual (OUT_FG 0), as
  // comma texts of RES_ID, REMARK, DISP_CL and OUT_FG, in display order.
  const std::vector<std::string>& InHouseResources() const { return resources_.InHouse; }
  const std::vector<std::string>& PendingList() const { return pending_; }
  // Detail mode ("詳細", the default) or easy mode ("簡易").
  bool EasyMode() const;
  // The place of the input pane and of the result list.
  QWidget* InputPlace() const;
  TStringGrid* ResultGrid() const { return SGData; }
  TStringGrid* JobGridWidget() const { return SGJob; }

  // ---- The detail mode's input (frmmaininput.cpp)

  TInputPane& InputPane() { return *inputPane_; }
  THoldon& Holdon() { return holdon_; }
  // After a committed save: the stamps it calls for, as this screen's own.
  void PublishStamps(const TChangeStamps& stamps);
  // After a save: the work list read again (the saved work's order line
  // loaded when the grid did not show it), the grids redrawn, the saved work
  // current, or the next row's first marked work after a new entry for the
  // current work, then prefilled.
  void ShowSaved(const std::string& spcId, const std::string& odrId, const std::string& drwId, bool newEntry);
  // The current work's results into SGData (its rows reset first by the caller).
  void FillResultRows();
  // The result of SGData's selected row; null when none is selected.
  const TResultData* SelectedResult() const;
  void SetModeButtonsEnabled(bool enabled);

  // ---- Event handlers

  void BtnReloadClick();
  void LBResourcesClick();
  void RBtnSts01Click();
  void SpbEasyClick();
  void SpbInfoClick();
  // Easy mode (frmmaineasy.cpp): 保存 and 取消 of the toggled works.
  void BtnSaveClick();
  void BtnCancelClick();
  // 削除 (frmmaindelete.cpp): the actual of the selected result row, after
  // a question; nothing without a selected row.
  void BtnDeleteClick();
  // EdtST_DTExit for a period edit: its text becomes the date it reads as,
  // "yyyy/mm/dd", or empty.
  void EdtST_DTExit(TActiveEdit* edit);
  // The pickers beside the period edits.
  void DtpST_DTChange(QDateEdit* picker, TActiveEdit* edit);
  void DtpST_DTCloseUp(TActiveEdit* edit);
  void DtpST_DTEnter(QDateEdit* picker, TActiveEdit* edit);

 protected:
  // RefreshIfChanged: another module changed a watched table (or this is the
  // first activation): the resource list and the work list of the filter as
  // it was last loaded, for the list's selected resource when the filter's
  // is gone.
  void StampsMoved(const std::vector<std::string>& moved) override;
  // FormResize.
  void resizeEvent(QResizeEvent* event) override;
  // DtpST_DTEnter when a picker takes the focus.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Construction, step by step (frmmain.cpp).
  void LoadPictures();
  QWidget* BuildLeft(QWidget* parent);
  QWidget* BuildFilter(QWidget* parent);
  QWidget* BuildResults(QWidget* parent);
  QWidget* BuildRight(QWidget* parent);
  QWidget* BuildJobs(QWidget* parent);
  void BuildDummy();
  void SetupGrids();
  void ConnectEvents();
  void SetInitialPeriod();
  QWidget* BackPanel(QWidget* parent, const char* name, const char* paintBox);
  TActiveEdit* PeriodEdit(QWidget* parent, const char* name, int x, int y, const char* hint);
  QDateEdit* Picker(QWidget* parent, const char* name, int x, int y, const char* hint);
  TTransRadio* StatusRadio(QWidget* parent, const char* name, int x, int y, const char* caption, const char* hint);
  QLabel* Lamp(QWidget* parent, const char* name, int x, int y, int lamp);

  // The input pane and the result list's events (frmmaininput.cpp).
  void BuildInput();
  void SGDataDrawCell(QPainter& p, int col, int row, const QRect& rect, TGridDrawState state);
  void SGDataDblClick();

  // Loading (frmmainjobs.cpp).
  void ShowJobs();
  // The current work's actuals into the result list.
  void ShowCurrentWork();
  std::string SelectedResource() const;
  void ArrangeDataColumns();
  void ArrangeLeft();
  void ArrangeRight();

  static QDate QDateOf(TDateTimeEx t);
  static TDateTimeEx DateOf(const QDate& date);

  // Painting and the job grid's events.
  void PBLTBackPaint(QPainter& p, const QRect& clip);
  void LBResourcesDrawItem(QPainter& p, int index, const QRect& rect, bool selected, bool enabled);
  void SGJobDrawCell(QPainter& p, int col, int row, const QRect& rect, TGridDrawState state);
  void SGJobSelectCell(int col, int row, bool& allowed);
  void SGJobMouseDown(int x, int y);
  void SGJobMouseMove(int x, int y);
  void SGJobMouseUp(int x, int y);

  // Easy mode (frmmaineasy.cpp).
  // The works of SGJob's cells, rows outer, columns inner.
  std::vector<TSpcData*> GridWorks() const;
  void ToggleWork(int col, int row);
  // SpbDetail only while nothing is pending, 保存 and 取消 only while something is.
  void UpdateEasyButtons();
  void EndToggles();

  // Deletion (frmmaindelete.cpp).
  void ConnectDelete();
  void AfterDeletion(const TJissekiData& record);

  const TClock& clock_;
  TERASEBKKillers killers_;
  TResourceBitmap bitmaps_;
  TDatabase database_;
  TReplaceStrings replace_;
  TDateTimeComp dateParser_;
  TDatabaseData data_;
  TJoken filter_;
  TWorkManager works_;
  std::unique_ptr<TJobGridControl> jobGrid_;
  TSpcData current_;
  TCellPos mouseDownCell_;
  std::vector<std::string> pending_;
  TResourceList resources_;
  THoldon holdon_;
  TInputPane* inputPane_ = nullptr;

  QPixmap ImgBack, ImgNormal, ImgSelect, ImgFixed, ImgCurrent;
  TImageList lamps_{20, 20};

  // Left: the filter over the result list.
  QWidget *PnlLT = nullptr, *PnlLB = nullptr;
  TActiveEdit *EdtST_DT = nullptr, *EdtED_DT = nullptr;
  QDateEdit *DtpST_DT = nullptr, *DtpED_DT = nullptr;
  QPushButton* BtnReload = nullptr;
  TTransRadio *RBtnSts01 = nullptr, *RBtnStsEnd = nullptr, *RBtnStsAll = nullptr;
  TOwnerListBox* LBResources = nullptr;
  QLabel *ImgOUT_FG = nullptr, *Label9 = nullptr;
  TStringGrid* SGData = nullptr;
  QWidget* DataLegend = nullptr;

  // Right: the job grid over the input pane's place.
  QWidget *Panel1 = nullptr, *PnlRB = nullptr;
  QLabel* Label19 = nullptr;
  QToolButton *SpbEasy = nullptr, *SpbDetail = nullptr, *SpbInfo = nullptr;
  TStringGrid* SGJob = nullptr;
  QWidget* JobLegend = nullptr;
  QPushButton *BtnSave = nullptr, *BtnCancel = nullptr;

  // The hidden carriers of the form's formats.
  QWidget* PnlDummy = nullptr;
  QLabel *LblHourFmt = nullptr, *LblDtTmFmt = nullptr, *LblTimeFmt = nullptr, *LblDateFmt = nullptr;
};

}  // namespace mirelo::actuals
