// TFrmMain: the routing screen, the one form of the routemaker plug-in. On
// the left the order lines (search, sort, owner-drawn list SGT_ODRDETAIL);
// on the right the routing of the current line as a step matrix on the
// chart CGMain, one column per step and one row per lot. The list's rules
// and the matrix geometry are Qt-free (logic/linelist.h,
// logic/matrixlayout.h); the routing is the model's TLinkNode2Manager.
//
// frmmain.cpp builds the form and carries activation and loading;
// frmmainlist.cpp the list; frmmainmatrix.cpp the matrix and its keys.
// The step input pane and the save take the hidden PnlInputControl.
#pragma once
#include <QPixmap>
#include <string>
#include <vector>

#include "components/gantt.h"
#include "components/stringgrid.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/replacestrings.h"
#include "logic/linelist.h"
#include "logic/linknode2manager.h"
#include "logic/matrixlayout.h"
#include "model/messagelines.h"
#include "widgets/erasebkkillers.h"
#include "widgets/holdon.h"
#include "widgets/imagelist.h"
#include "widgets/pluginframe.h"
#include "widgets/resourcebitmap.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSplitter;

namespace mirelo {
class TActiveEdit;
class TActiveREdit;
class TFlashLabel;
class TOwnerListBox;
class TTransRadio;
}  // namespace mirelo

namespace mirelo::routemaker {

class TFrmMain : public TPluginForm {
 public:
  // FormCreate: builds the form and loads its pictures (throws without the
  // glyph library). No data are read: the first activation loads. The data
  // file is the host's connection.
  explicit TFrmMain(QWidget* parent, const TClock& clock = SystemClock());
  ~TFrmMain() override;

  // Everything the screen shows read again; leaveEditMode ends editing.
  void Reload(bool leaveEditMode);
  // The list moved to the line order registration published (outside
  // editing): any line of the order when no drawing number is published.
  void SelectPublishedLine();
  // The routing of CurrentLine into the model and the chart; the first job
  // of the first lot selected. The model's read result.
  bool LoadRouting();

  // ---- The list (frmmainlist.cpp)
  void SetupLineColumns();
  std::string BuildSearchCondition();
  std::string BuildOrderClause() const { return sort_.BuildOrderClause(); }
  bool LoadOrderLines();
  void SizeLineColumns();
  void ReadCurrentLine(bool startEditing);
  void ShowEditedLine(bool quiet);
  void ShowLineLabels();
  void ShowCounts();

  // ---- The matrix (frmmainmatrix.cpp)
  void ShowMatrixComment();

  // ---- The step input pane, patterns and the save (frmmaininput.cpp)
  void StartEditing();
  void SwitchInputMode();
  void RefreshInputPane();
  void ClearInputPane();
  // The group items read again; the index of the group that was at `index`.
  int LoadGroupList(QListWidget& list, int index);
  bool ValidateStepInput();
  void ShowQuantity();
  bool CanSaveRouting() const;
  int LoadPatternList(std::vector<std::string>& items, int index);
  void ShowPatternStep();
  bool PatternsExist();
  const std::vector<std::string>& PendingGroups() const { return pendingGroups_; }

  const TOdrDetail& CurrentLine() const { return currentLine_; }
  const TOdrDetail& EditedLine() const { return editedLine_; }
  TLinkNode2* SelectedNode() const { return selected_; }
  bool Editing() const;

 protected:
  // The watched stamps moved: one reload for any but the pattern stamp,
  // which only refreshes the pattern button.
  void StampsMoved(const std::vector<std::string>& moved) override;
  void BeforeActivation() override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LoadPictures();
  void BuildLeft(QWidget* parent);
  void BuildRight(QWidget* parent);
  void BuildLegend(QWidget* parent);
  void RefreshPatternButton();
  // The routing shown changed: the chart's read-out of the selection.
  void SelectionChanged();

  // List events.
  void BtnSearchClick();
  void SGT_ODRDETAILClick();
  void SGT_ODRDETAILMouseDown(int x, int y);
  void SGT_ODRDETAILMouseUp(int x, int y);
  void SGT_ODRDETAILTopLeftChanged();
  void SGT_ODRDETAILDrawCell(QPainter& p, int col, int row, const QRect& rect, TGridDrawState state);
  // Moves the current row without the click processing.
  void SetRowQuiet(int row);

  // Matrix events.
  void CGMainGanttPaint(QPainter& p, const std::string& row, TDateTimeEx date, const QRect& rect);
  void CGMainGanttAfterPaint(QPainter& p);
  void CGMainGanttCornerPaint(QPainter& p, const QRect& rect);
  void CGMainGanttRowPaint(QPainter& p, const std::string& row, const QRect& rect);
  void CGMainGanttColPaint(QPainter& p, TDateTimeEx date, const QRect& rect);
  void CGMainGanttMouseDown(int x, int y, const std::string& row, TDateTimeEx at);
  void CGMainGanttClick();
  void CGMainGanttDblClick();
  // The keys of the matrix; true when the key was swallowed.
  bool FormKeyDown(int key);
  void PBBackPaint(QPainter& p, const QRect& clip);
  bool ChartFocused() const;

  // Input pane events.
  void BuildInputControl(QWidget* parent);
  void LayoutRight();
  void TransAppendClick();
  void BtnSaveDetailClick();
  void BtnCancelDetailClick();
  void BtnCancelClick();
  void BtnDeleteClick(QPushButton* sender);
  void BtnSaveClick();
  void BtnAddPatternClick();
  void EdtMNF_SMHourChange();
  void EdtMNF_TMHourChange();
  void EdtMNF_SMHourExit();
  void EdtMNF_TMHourExit();
  void LBPatternsDrawItem(QPainter& p, const std::string& item, const QRect& rect, bool selected, bool enabled) const;
  void ShowNote(const TMessage& message);
  bool AppendMode() const;
  // The chart's rows and columns after the steps changed.
  void ShowMatrixShape();
  QRect PartBox(const QRect& cell, int lot, int step, int part, int shrink) const;

  const TClock& clock_;
  TERASEBKKillers killers_;
  TResourceBitmap bitmaps_;
  TDatabase database_;
  TReplaceStrings replace_;
  THoldon holdon_;
  TLinkNode2Manager manager_;
  TLinkNode2* selected_ = nullptr;

  TOdrDetail currentLine_;
  TOdrDetail editedLine_;
  TLineSort sort_;
  std::string savedSearchWord_;
  TGridCoord downCell_{-1, -1};

  QPixmap ImgBack, ImgNormal, ImgSelect, ImgFixed;
  TImageList ILSTS_FG{20, 20};
  TImageList ILIND_FG{20, 20};
  TImageList ILICON;

  QSplitter* Splitter1 = nullptr;
  QWidget *PnlLeft = nullptr, *PnlRight = nullptr, *PnlGantt = nullptr, *PnlLegend = nullptr;
  QLineEdit* EdtSearchWord = nullptr;
  QPushButton* BtnSearch = nullptr;
  TStringGrid* SGT_ODRDETAIL = nullptr;
  QLabel *LblCount = nullptr, *LblMnfCount = nullptr, *LblGanttComment = nullptr, *LblModifyComment = nullptr;
  QLabel *LblODR_ID_PR_NM = nullptr, *LblDRW_ID_PT_NM = nullptr, *LblGroupCount = nullptr;
  TCustomGantt* CGMain = nullptr;
  // The input pane's place, shown while a routing is edited.
  QWidget* PnlInputControl = nullptr;
  QPushButton *BtnMovePrev = nullptr, *BtnMoveNext = nullptr, *BtnDelete = nullptr;
  QWidget* PnlInputPane = nullptr;
  TTransRadio *TransAppend = nullptr, *TransModify = nullptr;
  TOwnerListBox* LBGroups = nullptr;
  TActiveREdit *EdtMNF_SMHour = nullptr, *EdtMNF_SMTime = nullptr, *EdtMNF_TMHour = nullptr, *EdtMNF_TMTime = nullptr;
  TActiveEdit* EdtREMARK = nullptr;
  TFlashLabel* LblMNF_TMTitle = nullptr;
  QLabel *LblMNF_SM = nullptr, *LblMNF_TM = nullptr, *LblQTY_CT3 = nullptr, *LblUsePattern = nullptr;
  QLabel* LblGridComment = nullptr;
  QPushButton *BtnSaveDetail = nullptr, *BtnCancelDetail = nullptr, *BtnAddPattern = nullptr;
  QPushButton *BtnSave = nullptr, *BtnCancel = nullptr;
  std::vector<std::string> pendingGroups_;
  int quantityTag_ = 0;
  int patternTag_ = 0;
  // The chooser while it is open (only one at a time).
  QWidget* openChooser_ = nullptr;
  // Hidden carrier of the hour format.
  QLabel* LblHourFormat = nullptr;
};

}  // namespace mirelo::routemaker
