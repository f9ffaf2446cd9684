// TFrmSelect: the modal dialog "作業番号の選択" that shows every work of one
// order line in the job grid and returns the chosen work number, or an
// empty one with the lot of new unplanned work. What its buttons decide is
// TWorkSelection (logic/workselect.h); the dialog shows and forwards.
#pragma once
#include <QDialog>
#include <QPixmap>
#include <memory>
#include <string>

#include "components/stringgrid.h"
#include "core/replacestrings.h"
#include "jobgridcontrol.h"
#include "logic/workselect.h"
#include "widgets/imagelist.h"

class QPushButton;
class QToolButton;
class QLabel;

namespace mirelo::actuals {

class TFrmMain;

class TFrmSelect : public QDialog {
 public:
  TFrmSelect(TFrmMain& owner, const TJoken& filter);
  ~TFrmSelect() override;

  // Puts the work list into the grid; the first work becomes current.
  void Fill(const TWorkManager& works);
  const TWorkSelection& Selection() const { return selection_; }

  void BtnSpcClick();
  void BtnNewSpcClick();
  void BtnCancelClick();

 private:
  void Build(TFrmMain& owner);
  void ConnectEvents();
  const TSpcData* CurrentWork() const;
  int LotRows() const;

  TJoken filter_;
  TWorkSelection selection_;
  TReplaceStrings replace_;
  QPixmap ImgBack, ImgNormal, ImgSelect, ImgFixed, ImgCurrent;
  TImageList lamps_{20, 20};
  std::unique_ptr<TJobGridControl> jobGrid_;
  TCellPos mouseDownCell_;

  QToolButton* SpbInfo = nullptr;
  QLabel* LblCntInfo = nullptr;
  TStringGrid* SGJob = nullptr;
  QPushButton *BtnNewSpc = nullptr, *BtnSpc = nullptr, *BtnCancel = nullptr;
};

// The dialog for the order line (odrId, drwId) with the screen's period and
// status mode: 1 with the chosen work number and lot (also at once, without
// the dialog, when the line shows no lot: "" and 0), 2 when cancelled.
int SelectWork(TFrmMain& owner, const std::string& odrId, const std::string& drwId, int& cntId, std::string& spcId,
               const TJoken& filter);

}  // namespace mirelo::actuals
