// TFrmMain: operating hours per date, the one form of the hoursentry
// plug-in. The month as a list of days, the resources of the first selected
// day with their frames, the shared frame editor, and the save and delete
// of the frames for every selected day and resource. The form gathers the
// selections, calls the logic (logic/) and redraws from its results.
#pragma once
#include <QLabel>
#include <QPixmap>
#include <memory>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/database.h"
#include "core/replacestrings.h"
#include "logic/monthdays.h"
#include "logic/resources.h"
#include "model/framelist.h"
#include "widgets/erasebkkillers.h"
#include "widgets/holdon.h"
#include "widgets/pluginframe.h"
#include "widgets/resourcebitmap.h"

class QComboBox;
class QLineEdit;
class QPainter;
class QPushButton;
class QToolButton;

namespace mirelo {
class TActiveEdit;
class TFrameEditor;
class TPaintBox;
class TStringGrid;
}  // namespace mirelo

namespace mirelo::hoursentry {

class TFrmMain : public TPluginForm {
 public:
  // Builds the form on today's month; the month is read at the first
  // activation on the host's connection. `clock` must outlive the form.
  explicit TFrmMain(QWidget* parent, const TClock& clock = SystemClock());
  ~TFrmMain() override;

  void SetMonth(TDateTimeEx date);
  void LoadMonth();
  void SetDaySelected(int row, bool select);
  void SelectAllDays(bool select);
  void ShowDateInfo();
  void ReloadKeepingDays();
  void LoadResources();
  void ResetInput();
  void SetResourceSelected(int row, bool select);
  void SelectAllResources(bool select);
  void ShowResourceInfo();
  void EnableFrameEditor();
  void BtnPrevYearClick(QPushButton* sender);
  void SpbSunClick(QPushButton* sender);
  void SpbDayInfoClick();
  void SpbResInfoClick();
  void BtnDetailSaveClick();
  void BtnDetailDelClick();

  const std::vector<std::string>& SelectedDates() const { return selectedDates_; }
  const TResourceSelection& Selection() const { return selection_; }
  // The hint of the day row under the mouse and how often it was built.
  const std::string& DayHintText() const { return dayHint_; }
  int DayHintBuilds() const { return dayHintBuilds_; }

 protected:
  void StampsMoved(const std::vector<std::string>& moved) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LoadPictures();
  void BuildControls();
  void FitDayColumns();
  void FitDayRows();
  void FitResourceColumns();
  void ClearResourceGrid();
  void UpdateShownDate();
  void SGDaysDrawCell(QPainter& p, int col, int row, const QRect& rect, unsigned state);
  // The lamp of a hint switch: lit while its hints show.
  void ShowInfoLamp(QToolButton* button);
  void SGDaysMouseMove(int y);
  void SGResMouseMove(int y);
  void ShowInfo(const std::string& subject, const std::vector<std::string>& lines, QWidget* focus);
  bool Ask(const std::string& subject, const std::string& line);
  std::string Text(const char* text) const { return replace_.Replace(text); }
  std::string Text(const std::string& text) const { return replace_.Replace(text); }

  const TClock& clock_;
  TDatabase database_;
  TReplaceStrings replace_;
  TResourceBitmap bitmaps_;
  TERASEBKKillers killers_;
  THoldon holdon_;
  TFrameUnit unit_;
  TMonthDays month_;
  std::vector<std::string> selectedDates_;
  std::string shownDate_;
  std::vector<TResourceRow> resources_;
  TResourceSelection selection_;
  std::unique_ptr<TFrameEditor> editor_;
  int dayHintRow_ = -1;
  std::string dayHint_;
  int dayHintBuilds_ = 0;
  int resHintRow_ = -1;
  std::string resHint_;

  QPixmap ImgBack, ImgNormal, ImgSelect, ImgFixed, ImgSunday, ImgSatday;
  // The lamps of ILFlag: outsourced (also a hint switched on), off, per-date frames.
  QPixmap ImgOutside, ImgLampOff, ImgDateSet;
  QLabel* LblMonth = nullptr;
  int monthTag_ = 0;
  QPushButton* BtnPrevYear = nullptr;
  QPushButton* BtnPrevMonth = nullptr;
  QPushButton* BtnThisMonth = nullptr;
  QPushButton* BtnNextMonth = nullptr;
  QPushButton* BtnNextYear = nullptr;
  QPushButton* SpbAllDays = nullptr;
  QPushButton* SpbNonDays = nullptr;
  std::vector<QPushButton*> weekdayButtons_;
  QToolButton* SpbDayInfo = nullptr;
  TStringGrid* SGDays = nullptr;
  QLabel* LblBusinessDayCount = nullptr;
  QLabel* LblHolidayCount = nullptr;
  QLabel* LblSelectedDate = nullptr;
  TActiveEdit* EdtDetailRemark = nullptr;
  TStringGrid* SGRes = nullptr;
  QPushButton* SpbAllRes = nullptr;
  QPushButton* SpbNonRes = nullptr;
  QToolButton* SpbResInfo = nullptr;
  TPaintBox* PBFlg = nullptr;
  TPaintBox* PBDFlg = nullptr;
  QLabel* LblSelectedRes = nullptr;
  QComboBox* CBKbn = nullptr;
  TActiveEdit* EdtST_TM = nullptr;
  TActiveEdit* EdtED_TM = nullptr;
  QLabel* LblSTKbn = nullptr;
  QLabel* LblEDKbn = nullptr;
  QLabel* LblOpeHour = nullptr;
  QLabel* LblHourFormat = nullptr;
  QLineEdit* EdtAPP_DT = nullptr;
  TStringGrid* SGTime = nullptr;
  QPushButton* BtnTimeStop = nullptr;
  QPushButton* BtnTimeAdd = nullptr;
  QPushButton* BtnTimeMod = nullptr;
  QPushButton* BtnTimeDel = nullptr;
  QPushButton* BtnTimeCan = nullptr;
  QPushButton* BtnDetailSave = nullptr;
  QPushButton* BtnDetailDel = nullptr;
  QPushButton* BtnDetailCancel = nullptr;
};

}  // namespace mirelo::hoursentry
