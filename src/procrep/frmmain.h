// The process table on the report form: the period of the table (two day
// edits, the end following the start by a week), the period shared with the
// work instruction sheet through the value store, the data load and the
// pages of every resource but the outside ones, ten a page.
#pragma once
#include <string>
#include <vector>

#include "core/clock.h"
#include "model/databasedata.h"
#include "procrep/listlayout.h"
#include "reportframe/frmreport.h"

class QLabel;

namespace mirelo {

class TFlashLabel;

namespace procrep {

class TFrmMain : public report::TReportForm {
 public:
  static constexpr const char* kReportTitle = "工程表";

  explicit TFrmMain(QWidget* parent, const TClock& clock = SystemClock());
  ~TFrmMain() override;

  QLabel* Label2 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label3 = nullptr;
  TFlashLabel* LblST_DT = nullptr;
  TFlashLabel* LblED_DT = nullptr;

  std::string PeriodText;
  std::vector<std::string> ResourceIds;
  int BarCount = -1;
  TDatabaseData& Data() { return data_; }
  TListLayout& ListLayout();

  void EdtST_DTChange(TActiveEdit* edit);

 protected:
  QWidget* FirstControl() const override;
  std::string ReportTitle() const override { return kReportTitle; }
  void StampsMoved(const std::vector<std::string>& moved) override;
  bool LoadReportData() override;
  void BuildPages() override;
  report::TOrientationRule PrintOrientation() const override { return report::TOrientationRule::Landscape; }
  TDateTimeEx ParseDate(std::string_view text, bool leaving) const override;
  void BtnReloadClick() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PublishPeriod(TDateTimeEx start, TDateTimeEx end);
  void Rebuild();

  TDatabaseData data_;
};

}  // namespace procrep
}  // namespace mirelo
