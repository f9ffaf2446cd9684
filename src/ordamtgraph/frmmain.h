// TFrmMain: the amount graph by order. Finds orders by words and a number
// range and shows for the order selected in the list its budget against its
// actual cost as bars: the whole order and its aggregation groups in one
// grid, its resources (all, or those of a group) in the other. Read-only.
#pragma once
#include <QLabel>
#include <QPixmap>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/database.h"
#include "core/replacestrings.h"
#include "model/databasedata.h"
#include "model/orderamount.h"
#include "ordercells.h"
#include "widgets/erasebkkillers.h"
#include "widgets/holdon.h"
#include "widgets/imagelist.h"
#include "widgets/pluginframe.h"
#include "widgets/resourcebitmap.h"

class QPushButton;
class QToolButton;

namespace mirelo {
class TActiveEdit;
class TLegendShape;
class TStringGrid;
}  // namespace mirelo

namespace mirelo::ordamtgraph {

class TFrmMain : public TPluginForm {
 public:
  // Today, for the data window, comes from `clock`, which must outlive the
  // form.
  explicit TFrmMain(QWidget* parent, const TClock& clock = SystemClock());
  ~TFrmMain() override;

  // ---- Operations
  void BtnShowClick();
  void Reload();
  // byClick: the user clicked the list (the wait indicator runs).
  void SGT_ORDERClick(bool byClick = false);
  void ShowOrderTotals(const std::string& odrId);
  void ShowDetail(const std::string& odrId, const std::string& key);
  void SGAllClick();
  void SpbAllClick();
  void LayoutColumns();
  void ClearTotalGrid();
  void ClearDetailGrid();
  // ---- Painting
  void SGT_ORDERDrawCell(QPainter& painter, int col, int row, const QRect& rect, unsigned state);
  void SGAllDrawCell(TStringGrid& grid, QPainter& painter, int col, int row, const QRect& rect, unsigned state);

  TBasis Basis() const;
  TCellLook Look() const;
  TAmountManager& Amounts() { return amounts_; }
  TDatabaseData& Data() { return data_; }
  // The axis maximum of the total grid: the order's largest amount while
  // its row is shown, else 0.
  double TotalMax() const;

  TAmount FTotalAmount;
  double FDetailMax = 0;

  QWidget* PnlTop = nullptr;
  QLabel* Label21 = nullptr;
  TActiveEdit* EdtSearchWord = nullptr;
  QLabel* Label2 = nullptr;
  TActiveEdit* EdtODR_ID1 = nullptr;
  QLabel* Label1 = nullptr;
  TActiveEdit* EdtODR_ID2 = nullptr;
  QPushButton* BtnShow = nullptr;
  QToolButton* SpbAll = nullptr;
  QToolButton* SpbBudget = nullptr;
  QToolButton* SpbCharge = nullptr;
  QLabel* LblDbgAlt = nullptr;
  QWidget* PnlBack = nullptr;
  QWidget* LegendFrame = nullptr;
  TLegendShape* ShpBudget = nullptr;
  TLegendShape* ShpResult = nullptr;
  TLegendShape* ShpOuter = nullptr;
  TLegendShape* ShpOver = nullptr;
  TLegendShape* ShpUnder = nullptr;
  TStringGrid* SGT_ORDER = nullptr;
  TStringGrid* SGAll = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* LblDetailCount = nullptr;
  TStringGrid* SGSubDetail = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* ImgSTS_FG[3] = {};
  QLabel* LblSTS_FG[3] = {};
  QLabel* ImgIND_FG[2] = {};
  QLabel* LblIND_FG[2] = {};
  QWidget* PnlDummy = nullptr;
  QLabel* Lbl01 = nullptr;
  QLabel* Lbl02 = nullptr;
  QLabel* Lbl03 = nullptr;
  QLabel* Lbl04 = nullptr;
  QLabel* LblH = nullptr;
  QLabel* LblCount = nullptr;
  TImageList ILSTS_FG{20, 20};
  TImageList ILIND_FG{20, 20};

 protected:
  void StampsMoved(const std::vector<std::string>& moved) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LoadPictures();
  void BuildTop();
  void BuildBack();
  void BuildDummy();
  TStringGrid* BarGrid(const char* name, const char* hint);
  void PlaceControls();
  std::string Caption(const QLabel* label) const;

  const TClock& clock_;
  TDatabase database_;
  TDatabaseData data_;
  TAmountManager amounts_;
  TReplaceStrings replace_;
  TResourceBitmap bitmaps_;
  TERASEBKKillers killers_;
  THoldon holdon_;
  bool quiet_ = false;

  QPixmap ImgBack, ImgNormal, ImgSelect, ImgFixed;
};

}  // namespace mirelo::ordamtgraph
