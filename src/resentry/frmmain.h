// TFrmMain: the resources, the one form of the resentry plug-in. The list of
// resources on the left (display order by dragging), the resource inputs,
// the charge history of the resource under modification and the operating
// frames of the history row under edit. The form gathers the inputs, calls
// one operation of logic/resourcedata.h and redraws from its result.
#pragma once
#include <QPixmap>
#include <memory>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/database.h"
#include "core/replacestrings.h"
#include "logic/resourcedata.h"
#include "logic/resourcedelete.h"
#include "model/framelist.h"
#include "model/messagelines.h"
#include "widgets/drawhelpers.h"
#include "widgets/erasebkkillers.h"
#include "widgets/pluginframe.h"
#include "widgets/resourcebitmap.h"

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QPushButton;

namespace mirelo {
class TActiveEdit;
class TActiveREdit;
class TFlashLabel;
class TFrameEditor;
class TPaintBox;
class TStringGrid;
class TTransCheck;
}  // namespace mirelo

namespace mirelo::resentry {

class TFrmMain : public TPluginForm {
 public:
  // Builds the form; data are read at the first activation, on the host's
  // connection. `clock` gives today and must outlive the form.
  explicit TFrmMain(QWidget* parent, const TClock& clock = SystemClock());
  ~TFrmMain() override;

  void SelectToGridResources();
  bool SelectResource(const std::string& name);
  bool SelectLatestDetail(const std::string& name);
  bool SelectToGridDetail();
  bool SelectToComboTotal();
  void ClearInputResource();
  void ClearInputDetail();
  void SetColWidthsResources();
  void SetColWidthsDetail();
  void SetButtonStates(bool history, bool time);
  std::string GetChargeText() const;
  void SetChargeText(const std::string& text);
  bool CheckInput();

  void SGResourcesClick();
  void SGResourcesDblClick();
  void SGResourcesRowMoved(int from, int to);
  void EdtResourceNameChange();
  // The flash labels of the application date, the charge and the total group.
  void EdtAppDateChange();
  void BtnChangeColorClick();
  void BtnCancelClick();
  void BtnSaveClick();
  void BtnDeleteClick();
  void SGDetailClick(bool twice);
  void BtnDetailSaveClick();
  void BtnDetailDeleteClick();
  void BtnDetailCancelClick();

  TColor DisplayColor() const { return dispCl_; }

 protected:
  void StampsMoved(const std::vector<std::string>& moved) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LoadPictures();
  void BuildControls();
  void ShowMessage(const TMessage& message, QWidget* focus);
  void ShowSaveError(const TSaveResult& result);
  void SetDisplayColor(TColor color);
  // After a save that reached the data file: reload, new-resource mode, the
  // saved resource current, the stamp.
  void AfterResourceSave(const std::string& name);
  TResourceInput ResourceInput() const;
  TDetailInput DetailInput() const;
  std::string AppDateText() const;
  void SGResourcesDrawCell(QPainter& p, int col, int row, const QRect& rect, unsigned state);
  void SGDetailDrawCell(QPainter& p, int col, int row, const QRect& rect, unsigned state);
  void DrawBack(QPainter& p, const QRect& rect, bool fixed, bool selected) const;
  bool NewResourceMode() const;
  std::string Text(const char* text) const { return replace_.Replace(text); }

  const TClock& clock_;
  TDatabase database_;
  TReplaceStrings replace_;
  TResourceBitmap bitmaps_;
  TERASEBKKillers killers_;
  TFrameUnit unit_;
  TFrameList FrameList;
  std::unique_ptr<TFrameEditor> editor_;
  TColor dispCl_ = 0;

  QPixmap ImgBack, ImgNormal, ImgSelect, ImgFixed, ImgLampOn, ImgLampOff;
  TPaintBox* PBBack = nullptr;
  TStringGrid* SGResources = nullptr;
  QLabel* LblCount = nullptr;
  QLabel* LblMode = nullptr;
  TFlashLabel* FLResourceName = nullptr;
  TFlashLabel* LblAppDate = nullptr;
  TFlashLabel* LblCharge = nullptr;
  TFlashLabel* LblTotal = nullptr;
  TActiveEdit* EdtResourceName = nullptr;
  TActiveEdit* EdtRemark = nullptr;
  QFrame* ShpColor = nullptr;
  QPushButton* BtnChangeColor = nullptr;
  TTransCheck* CBOutSide = nullptr;
  QPushButton* BtnSave = nullptr;
  QPushButton* BtnDelete = nullptr;
  QPushButton* BtnCancel = nullptr;
  TActiveEdit* EdtAppDate = nullptr;
  QDateEdit* DtpAppDate = nullptr;
  TActiveREdit* EdtCharge = nullptr;
  QComboBox* CBTotal = nullptr;
  TActiveEdit* EdtDetailRemark = nullptr;
  TStringGrid* SGDetail = nullptr;
  QPushButton* BtnDetailSave = nullptr;
  QPushButton* BtnDetailDelete = nullptr;
  QPushButton* BtnDetailCancel = nullptr;
  TActiveEdit* EdtAPP_DT = nullptr;
  // The frame editor's controls.
  QComboBox* CBKbn = nullptr;
  TActiveEdit* EdtST_TM = nullptr;
  TActiveEdit* EdtED_TM = nullptr;
  TStringGrid* SGTime = nullptr;
};

}  // namespace mirelo::resentry
