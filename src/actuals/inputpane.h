// TInputPane: the detail mode's input pane PnlInputPane on the screen's
// PnlRB, in which one actual is entered or a stored one corrected: work,
// order and drawing number with their not-found lamps, the resource, start
// and end with the work time, the quantity, and the buttons "仕掛登録",
// "完了登録", "削除" and "取消". It gathers the fields, calls the Qt-free
// checks, proposal and save (logic/), and has the form redraw from the
// result.
#pragma once
#include <QWidget>
#include <string>

#include "logic/resultentry.h"
#include "model/worklist.h"

class QDateEdit;
class QLabel;
class QPushButton;

namespace mirelo {
class TActiveComboBox;
class TActiveEdit;
class TFlashLabel;
}  // namespace mirelo

namespace mirelo::actuals {

class TFrmMain;

class TInputPane : public QWidget {
 public:
  // Builds the pane on `place` (PnlRB) for the form, which must outlive it.
  TInputPane(TFrmMain& form, QWidget* place);

  // New-entry mode with empty fields.
  void ClearInput();
  // Fills the pane from a work: numbers, the filter's resource, a proposed
  // start and end, the planned quantity. `check`: the work number's lookup
  // runs as when its field is left.
  void SetInputFromWork(const TSpcData& work, bool check);
  // Looks a typed work number up; it becomes the form's current work.
  void LookupWork(const std::string& spcId);
  // Fills the pane from a stored actual.
  void SetInputFromResult(const TResultData& result);
  // Correction mode for a stored actual: the key fields, the grids and the
  // easy mode locked, "削除" open, the pane filled from it.
  void SetCorrection(const TResultData& result);
  // The proposal of start and end for the work, into the four fields.
  void ProposeTimes(const TSpcData& work);
  // The in-house resources of the form into the resource box.
  void FillResources();
  // The pane corrects a stored actual (its work-number field is locked).
  bool Correcting() const;

  // Event handlers.
  void EdtSPC_IDExit();
  void EdtODR_IDExit();
  void EdtDRW_IDExit();
  void EdtODR_IDChange(QWidget* sender);
  void EdtSTDateExit(TActiveEdit* edit);
  void EdtST_TMExit(TActiveEdit* edit);
  void CboxRES_IDChange();
  // "仕掛登録" (finish false) and "完了登録" (finish true).
  void BtnSaveSTS1Click(bool finish);
  void BtnCancelDetailClick() { ClearInput(); }

  QPushButton* DeleteButton() const { return BtnDelete; }
  // The worked minutes of the start and end fields as last shown.
  int WorkedMinutesShown() const { return minutes_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
  void ConnectEvents();
  TActiveEdit* Edit(const char* name, const QRect& r, int maxLength, const char* hint, bool ime);
  QDateEdit* Picker(const char* name, int x, int y, const char* hint);
  QLabel* ErrorLamp(const char* name, int x, int y, const char* hint);
  TFlashLabel* FlashLabel(const char* name, int x, int y, const char* caption);
  void SelectResource(const std::string& resId);
  void SetTimes(TDateTimeEx start, TDateTimeEx end);
  void SetMode(bool correction);
  TInputTexts Texts() const;
  QWidget* FieldWidget(TInputField field) const;

  TFrmMain& form_;
  // The hidden fields: each key field as it was last checked, and the
  // resource chosen for the actual.
  std::string backSpc_, backOdr_, backDrw_;
  std::string resId_;
  int minutes_ = 0;

  QLabel* LblMode = nullptr;
  TActiveEdit *EdtSPC_ID = nullptr, *EdtODR_ID = nullptr, *EdtDRW_ID = nullptr;
  QLabel *ImgSPCErr = nullptr, *ImgODRErr = nullptr, *ImgDRWErr = nullptr;
  TFlashLabel *LblODR_ID = nullptr, *LblDRW_ID = nullptr, *LblRES_ID = nullptr, *LblST_TM = nullptr,
              *LblMNF_CT = nullptr;
  TActiveComboBox* CboxRES_ID = nullptr;
  TActiveEdit *EdtSTDate = nullptr, *EdtST_TM = nullptr, *EdtEDDate = nullptr, *EdtED_TM = nullptr;
  QDateEdit *DtpSTDate = nullptr, *DtpEDDate = nullptr;
  QLabel* LblMNF_SM = nullptr;
  TActiveEdit *EdtMNF_CT = nullptr, *EdtREMARK = nullptr;
  QPushButton *BtnSaveSTS1 = nullptr, *BtnSaveSTS2 = nullptr, *BtnDelete = nullptr, *BtnCancelDetail = nullptr;
};

}  // namespace mirelo::actuals
