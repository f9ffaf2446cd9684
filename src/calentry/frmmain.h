// TFrmMain: the company calendar, the one form of the calentry plug-in. One
// month on the calendar grid with each day's holiday circle and remark, the
// month's counts of business days and holidays, the remark of the focused
// day, and the buttons that make the selected days holidays or business
// days. The form gathers the selection, calls the month load and the save
// (logic/calendartable.h) and redraws from the month table.
#pragma once
#include <QPixmap>
#include <string>
#include <vector>

#include "components/calendargrid.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/replacestrings.h"
#include "logic/calendartable.h"
#include "widgets/erasebkkillers.h"
#include "widgets/pluginframe.h"
#include "widgets/resourcebitmap.h"

class QLabel;
class QPushButton;

namespace mirelo {
class TActiveEdit;
class TPaintBox;
}  // namespace mirelo

namespace mirelo::calentry {

class TFrmMain : public TPluginForm {
 public:
  // FormCreate: builds the form, loads its pictures from the glyph library
  // (throws without it), takes the first weekday from MRL_STARTOFWEEK and
  // shows today's month. The month is read at the first activation, on the
  // host's connection. `clock` gives today and must outlive the form.
  explicit TFrmMain(QWidget* parent, const TClock& clock = SystemClock());
  ~TFrmMain() override;

  // The caption, the month table and counts, the grid, the selection text
  // and the focused day's remark read from the data file; the change stamp
  // counts as seen afterwards.
  void ShowMonth();
  // The table and the counts of the 42 shown days.
  void LoadMonth();
  void ShowSelection();
  // The focused day's remark into the remark field, read from the data file
  // first unless cachedOnly.
  void ShowRemark(bool cachedOnly);
  // Writes the selected days: holFg and the remark, or the remark alone.
  // The month is shown again afterwards in every case.
  void UpdateRecord(bool remarkOnly, int holFg, const std::string& remark);

  void BtnHolidayClick(QPushButton* sender);
  void BtnSaveClick();
  void BtnPrevYearClick(QPushButton* sender);
  // Cuts the edit's text to its byte limit.
  void MemRemarkExit(TActiveEdit* edit);

  TCalendarGrid& Grid() const { return *SGCalendar; }
  const TMCalendarTable& Table() const { return table_; }

 protected:
  // RefreshIfChanged: the first activation, or another module wrote the
  // calendar.
  void StampsMoved(const std::vector<std::string>& moved) override;
  // The background box covers the whole form.
  void resizeEvent(QResizeEvent* event) override;

 private:
  void LoadPictures();
  void BuildControls();
  void SetupGrid();
  QPushButton* Button(const char* name, const char* caption, const char* hint);
  void SGCalendarDrawCellCell(QPainter& p, TDateTimeEx date, int col, int row, const QRect& rect,
                              TGridDrawState state);
  std::string Text(const char* text) const { return replace_.Replace(text); }

  const TClock& clock_;
  TDatabase database_;
  TReplaceStrings replace_;
  TResourceBitmap bitmaps_;
  TERASEBKKillers killers_;
  TMCalendarTable table_;
  bool dragging_ = false;

  QPixmap ImgBack, ImgNormal, ImgSelect, ImgSunday, ImgSatday;
  TPaintBox* PBBack = nullptr;
  QPushButton* BtnPrevYear = nullptr;
  QPushButton* BtnPrevMonth = nullptr;
  QPushButton* BtnThisMonth = nullptr;
  QPushButton* BtnNextMonth = nullptr;
  QPushButton* BtnNextYear = nullptr;
  QLabel* PnlSelectedMonth = nullptr;
  TCalendarGrid* SGCalendar = nullptr;
  QLabel* LblSelectedDate = nullptr;
  QLabel* LblBusinessDayCount = nullptr;
  QLabel* LblHolidayCount = nullptr;
  TActiveEdit* EdtRemark = nullptr;
  QPushButton* BtnHoliday = nullptr;
  QPushButton* BtnBusinessDay = nullptr;
  QPushButton* BtnSave = nullptr;
};

}  // namespace mirelo::calentry
