// The work instruction sheet on the report form: the period of the sheet
// (two day edits, the end following the start by a week), the resources to
// print in an owner-drawn list where a click toggles one, the period shared
// with the process table through the value store, the data load and the
// pages of every selected resource.
#pragma once
#include <string>
#include <vector>

#include "core/clock.h"
#include "instrrep/listlayout.h"
#include "model/databasedata.h"
#include "reportframe/frmreport.h"

class QLabel;

namespace mirelo {

class TFlashLabel;
class TOwnerListBox;

namespace instrrep {

class TFrmMain : public report::TReportForm {
 public:
  static constexpr const char* kReportTitle = "作業指示書";

  explicit TFrmMain(QWidget* parent, const TClock& clock = SystemClock());
  ~TFrmMain() override;

  QLabel* Label2 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label6 = nullptr;
  TFlashLabel* LblST_DT = nullptr;
  TFlashLabel* LblED_DT = nullptr;
  TOwnerListBox* LBResources = nullptr;

  std::string PeriodText;
  bool ResourceChanged = false;
  TDatabaseData& Data() { return data_; }
  TListLayout& ListLayout();

  void LoadResourceList();
  void SelectAllResources();
  // The RES_IDs of the selected items, in list order.
  std::vector<std::string> SelectedResources() const;
  void LBResourcesDrawItem(QPainter& p, int index, const QRect& rect, bool selected, bool enabled);
  void EdtST_DTChange(TActiveEdit* edit);
  // Publishes the period of the layout, loads the data, builds every page.
  void BuildReport();

 protected:
  QWidget* FirstControl() const override;
  std::string ReportTitle() const override { return kReportTitle; }
  void StampsMoved(const std::vector<std::string>& moved) override;
  bool LoadReportData() override;
  void BuildPages() override;
  std::string PageLabelText() const override;
  report::TOrientationRule PrintOrientation() const override { return report::TOrientationRule::Landscape; }
  TDateTimeEx ParseDate(std::string_view text, bool leaving) const override;
  void DateEditLeft(TActiveEdit* edit) override;
  void BtnReloadClick() override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void PublishPeriod();
  void SetEndAfter(TDateTimeEx start);
  // The build under the wait indicator; the keys it wrote count as seen.
  void Rebuild();

  TDatabaseData data_;
  bool shown_ = false;
};

}  // namespace instrrep
}  // namespace mirelo
