// TFrm4: the board's "ﾌﾟﾛﾊﾟﾃｨ" panel: the scheduling properties of the
// selected job (remark, resource, start day, total time, fix state,
// direction, attention mark), changed and applied here. A new resource,
// start day or time moves the job through the engine's move, which the
// main form holds (TFrmMain::MoveJob). What is shown, checked and applied
// is board/jobproperties.h.
#pragma once
#include <QComboBox>

#include "board/jobproperties.h"
#include "components/activecombobox.h"
#include "panels/sidepanel.h"

class QDateEdit;
class QPushButton;
class QToolButton;

namespace mirelo {

class TActiveEdit;
class TActiveREdit;
class TTransCheck;

// The resource combo: items drawn as the resource's number and remark in
// its display colour, the box's own field too.
class TResourceCombo : public TActiveComboBox {
 public:
  using TDrawItem = std::function<void(QPainter&, const QRect&, int index, bool selected)>;
  TResourceCombo(QWidget* parent, TDrawItem draw);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TDrawItem draw_;
};

class TFrm4 : public TSidePanel {
 public:
  explicit TFrm4(TFrmMain& main);

  void SelectJob(QWidget* sender, TLinkNode* job) override;
  void ReloadPanel() override;
  void RepaintPanel() override {}

  void ShowJob(TLinkNode* job);
  // The input as the controls hold it.
  TPropertiesInput Input() const;
  TLinkNode* Job() const { return job_; }
  void BtnOKClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* Field(const char* label, const char* caption, int y);
  QToolButton* Speed(const char* name, const char* glyph, const char* hint, int x, int y);
  TTransCheck* LotCheck(const char* name, int y);
  void BuildControls();
  void Clear();
  bool ValidateInput();
  void CBRES_IDDrawItem(QPainter& p, const QRect& rect, int index, bool selected);
  void EdtST_TMExit();
  void DtpST_TMEnter();
  void DtpST_TMChange();
  void DtpST_TMCloseUp();
  void SpbATT_FGClick();

  TActiveEdit *EdtODR_ID = nullptr, *EdtPR_NM = nullptr, *EdtDRW_ID = nullptr, *EdtPT_NM = nullptr;
  TActiveEdit *EdtMNF_CT = nullptr, *EdtSPC_ID = nullptr, *EdtREMARK = nullptr, *EdtST_TM = nullptr;
  TActiveEdit* EdtATT_RMK = nullptr;
  TActiveREdit *EdtMNF_TM1 = nullptr, *EdtMNF_TM2 = nullptr;
  TResourceCombo* CBRES_ID = nullptr;
  QDateEdit* DtpST_TM = nullptr;
  QToolButton *SpbNone = nullptr, *SpbRESFIXED = nullptr, *SpbFIXED = nullptr;
  QToolButton *SpbForward = nullptr, *SpbBackward = nullptr, *SpbATT_FG = nullptr;
  TTransCheck *ChkFIXED = nullptr, *ChkFB = nullptr, *ChkATT = nullptr;
  QPushButton* BtnOK = nullptr;
  TLinkNode* job_ = nullptr;
  bool filling_ = false;
  bool pickerFilling_ = false;
};

}  // namespace mirelo
