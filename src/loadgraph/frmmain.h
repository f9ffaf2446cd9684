// TFrmMain: the load graph. For a period of whole days, each in-house
// resource's operating time (capacity), the part of it taken by planned,
// unfinished jobs (load), what remains and the load ratio, the same over all
// of them, and the order lines of the resource clicked. Read-only.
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
#include "logic/loadcalc.h"
#include "model/databasedata.h"
#include "reportframe/periodedits.h"
#include "widgets/erasebkkillers.h"
#include "widgets/holdon.h"
#include "widgets/pluginframe.h"
#include "widgets/resourcebitmap.h"

class QDateEdit;
class QPushButton;

namespace mirelo {
class TActiveEdit;
class TFlashLabel;
class TLegendShape;
class TStringGrid;
}  // namespace mirelo

namespace mirelo::loadgraph {

// The period row's controls (Label3, FLFrom … DtpTo) are the form's own members.
class TFrmMain : public TPluginForm, public report::TGraphPeriod {
 public:
  // The default period runs from the clock's today to the end of the month
  // from it; `clock` must outlive the form.
  explicit TFrmMain(QWidget* parent, const TClock& clock = SystemClock());
  ~TFrmMain() override;

  // ---- Operations
  void BtnShowClick();
  void Reload();
  bool IsPeriodValid() const;
  void CalcLoads(TDateTimeEx firstDay, TDateTimeEx lastDay);
  void ClearGrids();
  void ClearDetail();
  void AdjustColumns();
  void AdjustDetailColumns();
  void RepaintGrids();
  void ShowJobs(const std::string& RES_ID);
  // ---- Handlers
  void SGResourceClick();
  void SGAllDrawCell(TStringGrid& grid, QPainter& painter, int col, int row, const QRect& rect, unsigned state);
  void SGDetailDrawCell(TStringGrid& grid, QPainter& painter, int col, int row, const QRect& rect, unsigned state);

  // What the cells take from the legend and the hidden labels now.
  TCellLook Look() const;
  const TLoadModel& Model() const { return model_; }
  TDatabaseData& Data() { return data_; }
  // How often the data were loaded (a redraw or a click loads nothing).
  int LoadCount() const { return loadCount_; }

  TDateTimeEx FPeriodFrom, FPeriodTo;  // the period the corner cells show

  QWidget* PnlTop = nullptr;
  QPushButton* BtnShow = nullptr;
  TLegendShape* ShpTime = nullptr;
  TLegendShape* ShpLoad = nullptr;
  TLegendShape* ShpRemain = nullptr;
  QWidget* PnlBack = nullptr;
  QLabel* Label2 = nullptr;
  TStringGrid* SGAll = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* LblResourceCount = nullptr;
  TStringGrid* SGResource = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* LblResourceName = nullptr;
  QLabel* LblDetailCount = nullptr;
  TStringGrid* SGDetail = nullptr;
  QWidget* PnlDummy = nullptr;
  QLabel* LblAllRES_ID = nullptr;
  QLabel* LblTime = nullptr;
  QLabel* LblLoad = nullptr;
  QLabel* LblH = nullptr;
  QLabel* LblRatio = nullptr;
  QLabel* LblODR_ID = nullptr;
  QLabel* LblPR_NM = nullptr;
  QLabel* LblDRW_ID = nullptr;
  QLabel* LblPT_NM = nullptr;
  QLabel* LblLoadTime = nullptr;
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
  void PlaceControls();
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
  TLoadModel model_;
  int loadCount_ = 0;

  QPixmap ImgBack, ImgNormal, ImgSelect, ImgFixed;
};

}  // namespace mirelo::loadgraph
