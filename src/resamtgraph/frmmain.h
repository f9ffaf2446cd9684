// TFrmMain: the amount graph by resource. Budget against actual of the
// resource amount model for a period of whole days, as bars in three grids
// that drill down from the aggregation groups picked in the list to their
// resources and to the orders of one resource. Read-only.
#pragma once
#include <QLabel>
#include <QPixmap>
#include <memory>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/database.h"
#include "core/replacestrings.h"
#include "graphcells.h"
#include "logic/graphtotals.h"
#include "model/databasedata.h"
#include "reportframe/periodedits.h"
#include "model/resourceprice.h"
#include "widgets/erasebkkillers.h"
#include "widgets/holdon.h"
#include "widgets/pluginframe.h"
#include "widgets/resourcebitmap.h"

class QDateEdit;
class QPushButton;
class QToolButton;

namespace mirelo {
class TActiveEdit;
class TFlashLabel;
class TLegendShape;
class TOwnerListBox;
class TStringGrid;
class TTransCheck;
}  // namespace mirelo

namespace mirelo::resamtgraph {

// The period row's controls (Label3, FLFrom … DtpTo) are the form's own members.
class TFrmMain : public TPluginForm, public report::TGraphPeriod {
 public:
  // The default period runs from a month before the clock's today; `clock`
  // must outlive the form.
  explicit TFrmMain(QWidget* parent, const TClock& clock = SystemClock());
  ~TFrmMain() override;

  // ---- Operations
  void BtnShowClick();
  void Reload();
  bool IsPeriodValid() const;
  void Recalculate();
  void FillGroupList();
  void SumGroups();
  void FillTotalRows();
  void SumResources();
  void FillResourceRows();
  void SumOrders();
  void FillOrderRows();
  void ClearTotalGrid();
  void ClearResourceGrid();
  void ClearDetailGrid();
  void ArrangeGrids();
  void ShowCounts();
  // ---- Handlers
  void LBGroupClick();
  void TCSelectAllClick();
  void SGAllClick();
  void SGDetailClick();
  void SpbAllClick();
  void SGAllDrawCell(TStringGrid& grid, QPainter& painter, int col, int row, const QRect& rect, unsigned state);
  void LBGroupDrawItem(QPainter& painter, int index, const QRect& rect, bool selected, bool enabled);

  TBasis Basis() const;
  // What the cells take from the legend and the hidden labels now.
  TCellLook Look() const;
  const TGraphTotals& Totals() const { return totals_; }
  TDatabaseData& Data() { return data_; }
  // How often the three levels were summed (a redraw sums nothing).
  int SumCount() const { return sumCount_; }

  TPriceControl FPriceControl;
  TDateTimeEx FPeriodFrom, FPeriodTo;
  bool FFirstLoad = true;
  bool FClearing = false;

  QWidget* PnlTop = nullptr;
  QPushButton* BtnShow = nullptr;
  QToolButton* SpbAll = nullptr;
  QToolButton* SpbBudget = nullptr;
  QToolButton* SpbCharge = nullptr;
  QWidget* LegendFrame = nullptr;
  TLegendShape* ShpBudget = nullptr;
  TLegendShape* ShpResult = nullptr;
  TLegendShape* ShpOutSide = nullptr;
  TLegendShape* ShpOver = nullptr;
  QWidget* PnlBack = nullptr;
  QLabel* Label4 = nullptr;
  TTransCheck* TCSelectAll = nullptr;
  TOwnerListBox* LBGroup = nullptr;
  QLabel* Label6 = nullptr;
  TStringGrid* SGAll = nullptr;
  QLabel* Label10 = nullptr;
  QLabel* LblResourceCount = nullptr;
  TStringGrid* SGDetail = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* LblOrderCount = nullptr;
  TStringGrid* SGSubDetail = nullptr;
  QWidget* PnlDummy = nullptr;
  QLabel* LblAllRES_ID = nullptr;
  QLabel* Lbl01 = nullptr;
  QLabel* Lbl02 = nullptr;
  QLabel* Lbl03 = nullptr;
  QLabel* Lbl04 = nullptr;
  QLabel* LblH = nullptr;
  QLabel* LblCount = nullptr;

 protected:
  void StampsMoved(const std::vector<std::string>& moved) override;
  void resizeEvent(QResizeEvent* event) override;
  // A grid's client area changes also when its scroll bars come and go.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildTop();
  void BuildBack();
  void BuildDummy();
  TStringGrid* Grid(const char* name, const char* hint);
  void PlaceControls();
  std::vector<std::string> SelectedGroups() const;
  std::vector<std::string> ChosenGroups() const;
  std::string PeriodText() const;
  std::string Caption(const QLabel* label) const;
  report::TGraphPeriod& Period() { return *this; }
  const report::TGraphPeriod& Period() const { return *this; }

  const TClock& clock_;
  TDatabase database_;
  TDatabaseData data_;
  TReplaceStrings replace_;
  TResourceBitmap bitmaps_;
  TERASEBKKillers killers_;
  THoldon holdon_;
  TGraphTotals totals_;
  int sumCount_ = 0;

  QPixmap ImgBack, ImgNormal, ImgSelect, ImgFixed;
};

}  // namespace mirelo::resamtgraph
