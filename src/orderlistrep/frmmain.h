// The order list on the report form: the filter pane (customer break, order
// numbers, product, customer, due and entry dates), the filter in force
// that every rebuild uses, the entry day applied at the first activation,
// and the pages grouped by customer when asked.
#pragma once
#include <string>

#include "core/clock.h"
#include "orderlines.h"
#include "reportframe/frmreport.h"

class QLabel;

namespace mirelo {

class TActiveComboBox;
class TTransCheck;

namespace orderlistrep {

inline constexpr const char* kReportTitle = "受注一覧";

class TFrmMain : public report::TReportForm {
 public:
  explicit TFrmMain(QWidget* parent, const TClock& clock = SystemClock());
  ~TFrmMain() override;

  TTransCheck* CBBreakCST_NM = nullptr;
  TActiveEdit* EdtST_ODR_ID = nullptr;
  TActiveEdit* EdtED_ODR_ID = nullptr;
  TActiveEdit* EdtPR_NM = nullptr;
  TActiveComboBox* CBCST_NM = nullptr;
  // The frame's EdtST_DT and EdtED_DT are the due dates.
  TActiveEdit* EdtInpST_DT = nullptr;
  TActiveEdit* EdtInpED_DT = nullptr;
  QDateEdit* DtpInpST_DT = nullptr;
  QDateEdit* DtpInpED_DT = nullptr;
  QLabel* LblRepInfo = nullptr;
  QLabel* LblDummy = nullptr;  // hidden; its font is the order titles'

  TOrderListFilter Filter;  // the filter in force
  // The next activation that rebuilds takes the latest entry day first:
  // from creation, and again after one that found the host loading.
  bool ResetInputDate = true;
  TOrderLines Lines;

  // The latest entry day into both entry-date edits and the filter in
  // force; a failing query changes nothing.
  void SetDefaultInputDate(bool apply);
  void RefillCustomerCombo();
  // Entry dates are read as past days.
  void EdtInpST_DTExit(TActiveEdit* edit);
  // The frame's rebuild, with the query's error shown once it is done.
  void RebuildReport(bool showWait) override;

 protected:
  QWidget* FirstControl() const override;
  std::string ReportTitle() const override { return kReportTitle; }
  void StampsMoved(const std::vector<std::string>& moved) override;
  void PluginsReading() override { ResetInputDate = true; }
  bool LoadReportData() override;
  void BuildPages() override;
  std::string PageLabelText() const override;
  bool ClearPagesResetsCount() const override { return false; }
  report::TOrientationRule PrintOrientation() const override { return report::TOrientationRule::Portrait; }
  TDateTimeEx ParseDate(std::string_view text, bool leaving) const override;
  void BtnReloadClick() override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::string loadError_;
  bool loadFailed_ = false;
};

}  // namespace orderlistrep
}  // namespace mirelo
