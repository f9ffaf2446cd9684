// TFrmMain: the order screen, the one form of the orderentry plug-in. Above,
// the order list SGT_ORDER with its search beside the order pane; below, the
// line list SGT_ODRDETAIL beside the line pane; at the bottom the legend and
// the order buttons. The form gathers the typed fields, calls the checks and
// saves of logic/ and redraws from what they return.
//
// Construction is in frmmain.cpp, the lists in frmmainlists.cpp, the modes,
// fields and buttons in frmmainmodes.cpp. Data are loaded by the first
// activation (the frame finds every watched stamp moved).
#pragma once
#include <QPixmap>
#include <string>
#include <vector>

#include "components/stringgrid.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/replacestrings.h"
#include "logic/orderinput.h"
#include "logic/ordersave.h"
#include "model/datetimecomp.h"
#include "model/jobidgenerator.h"
#include "widgets/erasebkkillers.h"
#include "widgets/holdon.h"
#include "widgets/imagelist.h"
#include "widgets/pluginframe.h"
#include "widgets/resourcebitmap.h"

class QDateEdit;
class QPainter;
class QResizeEvent;
class QLabel;
class QPushButton;
class QScrollArea;
class QSplitter;
class QVBoxLayout;

namespace mirelo {
class TActiveEdit;
class TActiveComboBox;
class TFlashLabel;
}  // namespace mirelo

namespace mirelo::orderentry {

// The ODR_ID cell of a line row entered or adjusted for a new order.
inline constexpr const char* kEnteredLineMark = "*";

// The column titles of a grid, in the grid's first order.
struct TGridTitles {
  std::vector<std::string> Fields;  // table columns
  std::vector<std::string> Titles;  // their titles after the replacement
  std::string Of(const std::string& field) const;
};

class TFrmMain : public TPluginForm {
 public:
  // Builds the form; throws without the glyph library. The data file is the
  // host's connection: the form opens none. `clock` gives today and must
  // outlive the form.
  explicit TFrmMain(QWidget* parent, const TClock& clock = SystemClock());
  ~TFrmMain() override;

  // ---- Lists (frmmainlists.cpp)
  void InitGridT_ORDER();
  void InitGridT_ODRDETAIL();
  std::string GetSearchCondition();
  std::string GetOrderByT_ORDER() const;
  std::string GetOrderByT_ODRDETAIL() const;
  bool SelectToGridT_ORDER();
  bool SelectToGridT_ODRDETAIL();
  void SelectToComboCST_NM(int limit);
  void SetColWidthsT_ORDER();
  void SetColWidthsT_ODRDETAIL();
  void ClearInputT_ORDER();
  void ClearInputT_ODRDETAIL();
  void ShowRecordCount();
  void ReloadAll();

  // ---- Modes, fields and buttons (frmmainmodes.cpp)
  void SetMode(int orderMode, int detailMode);
  void SetButtonState(bool orderSide);
  bool SelectToInputT_ORDER(bool lockKey);
  bool SelectToInputT_ODRDETAIL(bool lockKey);
  std::string GetStsFgCaption(int value, bool line) const;
  std::string GetIndFgCaption(int value, bool line) const;
  void CheckReverseDate();
  // Moves a pane's panel in its layout and redoes the pane's tab order.
  void MovePanel(std::vector<QWidget*>& panels, int from, int to);

  void SGT_ORDERClick();
  void SGT_ORDERDblClick();
  void SGT_ODRDETAILClick();
  void SGT_ODRDETAILDblClick();
  void BtnSearchClick();
  void BtnCancelClick();
  void BtnSaveClick();
  void BtnDeleteClick();
  void BtnDetailSaveClick();
  void BtnDetailDeleteClick();
  void BtnDetailCancelClick();
  void EdtPAY_DTExit(TActiveEdit* edit);
  // The background picture of the panels (the splitters paint their own).
  void PBBackPaint(QPainter& p, const QRect& clip);
  // New column widths for the room the grids got.
  void FormResize();
  void SplMainMoved(QSplitter* sender);

  int OrderMode() const { return orderMode_; }
  int DetailMode() const { return detailMode_; }

 protected:
  // Another module changed orders or lines (or this is the first
  // activation): one ReloadAll.
  void StampsMoved(const std::vector<std::string>& moved) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Construction (frmmain.cpp).
  void LoadPictures();
  QWidget* BackPanel(QWidget* parent, const char* name);
  QWidget* BuildOrders(QWidget* parent);
  QWidget* BuildOrderPane(QWidget* parent);
  QWidget* BuildDetails(QWidget* parent);
  QWidget* BuildDetailPane(QWidget* parent);
  QWidget* BuildRamp(QWidget* parent);
  void BuildDummy();
  void ConnectEvents();
  QWidget* FieldPanel(QWidget* pane, QVBoxLayout* layout, const char* name, const char* caption, bool flash,
                      std::vector<QWidget*>& panels);
  TActiveEdit* Edit(QWidget* panel, const char* name, int width, int maxBytes, bool ime, bool numeric = false);
  QDateEdit* Picker(QWidget* panel, const char* name, TActiveEdit* edit);
  QLabel* Unit(QWidget* panel, const char* caption, int x);

  // Drawing and the grids' events (frmmainlists.cpp).
  void DrawGridCell(TStringGrid& grid, const TGridTitles& titles, QPainter& p, int col, int row, const QRect& rect,
                    unsigned state);
  // SGT_ORDERMouseDown / SGT_ODRDETAILMouseDown and their mouse-ups.
  void GridMouseDown(TStringGrid& grid, int x, int y);
  void GridMouseUp(TStringGrid& grid, Qt::MouseButton button, int x, int y);
  void TitleClick(TStringGrid& grid, int col);
  void ColumnMoved(TStringGrid& grid, int from, int to);
  void SelectRowQuietly(TStringGrid& grid, int row);
  void ShowQueryError(const std::string& error);
  void ShowMessage(const TMessage& message, bool warning);

  // Fields (frmmainmodes.cpp).
  TOrderInput OrderInput() const;
  TDetailInput DetailInput() const;
  std::vector<TGridLine> GridLines() const;
  void FocusPane(QWidget* scroll);
  void FocusFailed(const TInputError& error);
  void Publish(const TOrderStamps& stamps);
  void FieldChanged(QWidget* edit);

  const TClock& clock_;
  TERASEBKKillers killers_;
  TResourceBitmap bitmaps_;
  TDatabase database_;
  TReplaceStrings replace_;
  TDateTimeComp dateParser_;
  TJobIDGenerator generator_;
  THoldon holdon_;

  TGridTitles orderTitles_, detailTitles_;
  std::vector<QWidget*> OrderPanels, DetailPanels;
  int orderMode_ = 0, detailMode_ = 0;
  std::string OrderSortColumn, OrderSortTitle, DetailSortColumn, DetailSortTitle;
  bool OrderSortAscending = true, DetailSortAscending = true;
  bool OrderColumnMoved = false, DetailColumnMoved = false;
  TGridCoord OrderDownCell{-1, -1}, DetailDownCell{-1, -1};
  bool gridTag_[2] = {true, true};
  bool quiet_ = false;  // a row made current by code: the click handler stays out

  QPixmap ImgBack, ImgNormal, ImgSelect, ImgFixed;
  TImageList ILSTS_FG{20, 20}, ILIND_FG{20, 20}, ILRLT_FG{20, 20};

  // The order list and its pane.
  QSplitter *SplHorizontal = nullptr, *SplMain = nullptr, *SplDetail = nullptr;
  TActiveEdit* EdtSearchWord = nullptr;
  QPushButton* BtnSearch = nullptr;
  QLabel *LblCount = nullptr, *LblMode = nullptr;
  TStringGrid* SGT_ORDER = nullptr;
  QScrollArea* ScrMainInput = nullptr;
  QVBoxLayout* mainLayout_ = nullptr;
  TActiveEdit *EdtODR_ID = nullptr, *EdtPR_NM = nullptr, *EdtPAY_DT = nullptr, *EdtBUD_CT = nullptr,
              *EdtINC_DT = nullptr, *EdtQTY_CT = nullptr, *EdtAMT_CT = nullptr, *EdtREMARK = nullptr;
  TActiveComboBox* CmbCST_NM = nullptr;
  QDateEdit *DtpPAY_DT = nullptr, *DtpINC_DT = nullptr;
  QLabel *LblRLT_FG = nullptr, *LblSTS_FG = nullptr, *LblD_IND_FG = nullptr, *LblReverseINC_DT = nullptr;

  // The line list and its pane.
  QLabel *LblDetailTitle = nullptr, *LblDetailCount = nullptr;
  TStringGrid* SGT_ODRDETAIL = nullptr;
  QScrollArea* ScrDetailInput = nullptr;
  QVBoxLayout* detailLayout_ = nullptr;
  TActiveEdit *EdtDODR_ID = nullptr, *EdtDDRW_ID = nullptr, *EdtDPT_NM = nullptr, *EdtDPAY_DT = nullptr,
              *EdtDQTY_CT = nullptr, *EdtDCOM_DT = nullptr, *EdtDREMARK = nullptr;
  QDateEdit *DtpDPAY_DT = nullptr, *DtpDCOM_DT = nullptr;
  QLabel *LblDRLT_FG = nullptr, *LblDSTS_FG = nullptr, *LblDIND_FG = nullptr, *LblReverseDPAY_DT = nullptr,
         *LblReverseDCOM_DT = nullptr;
  QPushButton *BtnDetailSave = nullptr, *BtnDetailDelete = nullptr, *BtnDetailCancel = nullptr;

  // The bottom bar.
  QPushButton *BtnSave = nullptr, *BtnDelete = nullptr, *BtnCancel = nullptr;
  int tags_[6] = {1, 0, 1, 1, 0, 1};  // BtnSave, BtnDelete, BtnCancel, BtnDetailSave, BtnDetailDelete, BtnDetailCancel

  std::vector<std::pair<TActiveEdit*, TFlashLabel*>> required_;
  QWidget* PnlDummy = nullptr;
  TActiveEdit* EdtDmy = nullptr;
};

}  // namespace mirelo::orderentry
