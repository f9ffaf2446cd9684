// TFrmSpanFix "期間指定固定": the planning board's modal dialog that fixes,
// resource-fixes or unfixes at once every job of the chosen resources that
// touches a period of days. It changes only the jobs' fix bits (through
// spanfixlogic.h) and says whether it did; the board then takes the undo
// snapshot and repaints.
#pragma once
#include <QDialog>

#include "board/spanfixlogic.h"
#include "widgets/erasebkkillers.h"
#include "widgets/imagelist.h"

class QDateEdit;
class QListWidget;
class QPushButton;

namespace mirelo {

class TActiveEdit;
class TFrmMain;
class TTransCheck;

class TFrmSpanFix : public QDialog {
 public:
  // FormCreate: the controls, the main form's terms, the pictures, the
  // resource list and the period to start with.
  explicit TFrmSpanFix(TFrmMain& owner);
  ~TFrmSpanFix() override;

  // True once a fix was applied.
  bool Result() const { return result_; }

  // The period the plug-in remembers (last applied); for as long as it is
  // loaded.
  static TSpanFixPeriod& Remembered();

  // The handlers, by the controls' names.
  void TCSelectAllClick();
  void EdtST_TMExit(TActiveEdit* edit);
  void DtpST_TMChange(QDateEdit* picker, TActiveEdit* edit);
  void DtpST_TMCloseUp(TActiveEdit* edit);
  void DtpST_TMEnter(QDateEdit* picker, TActiveEdit* edit);
  void BtnFixClick(TSpanFix kind);
  void BtnCancelClick();
  void LBResourceDrawItem(QPainter& p, int index, const QRect& rect, bool selected, bool enabled);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void FillResources();
  void ShowRefusal(const TSpanFixRefusal& refusal);

  TFrmMain& owner_;
  TERASEBKKillers killers_;
  TImageList ilFlag_{20, 20};
  bool result_ = false;

  QListWidget* LBResource = nullptr;
  TTransCheck* TCSelectAll = nullptr;
  TActiveEdit *EdtST_TM = nullptr, *EdtED_TM = nullptr;
  QDateEdit *DtpST_TM = nullptr, *DtpED_TM = nullptr;
  QPushButton *BtnFix = nullptr, *BtnResourceFix = nullptr, *BtnFixOff = nullptr, *BtnCancel = nullptr;
};

// Shows the dialog over the main form; true when it applied a fix.
bool ExecuteSpanFix(TFrmMain& owner);

}  // namespace mirelo
