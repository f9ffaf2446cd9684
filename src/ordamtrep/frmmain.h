// The amount table by order on the report form: the filter pane (order
// numbers, product, customer, remark, the span of the latest actuals and
// the statuses), the filter in force that every rebuild uses, the data load
// with the order amount model, and the pages.
#pragma once
#include <string>

#include "core/clock.h"
#include "logic/orderfilter.h"
#include "model/databasedata.h"
#include "model/datetimecomp.h"
#include "model/orderamount.h"
#include "pagebuilder.h"
#include "reportframe/frmreport.h"

class QLabel;
class QToolButton;

namespace mirelo {

class TActiveComboBox;
class TTransCheck;

namespace ordamtrep {

class TFrmMain : public report::TReportForm {
 public:
  explicit TFrmMain(QWidget* parent, const TClock& clock = SystemClock());
  ~TFrmMain() override;

  TActiveEdit* EdtST_ODR_ID = nullptr;
  TActiveEdit* EdtED_ODR_ID = nullptr;
  TActiveEdit* EdtPR_NM = nullptr;
  TActiveComboBox* CBCST_NM = nullptr;
  TActiveEdit* EdtREMARK = nullptr;
  TTransCheck* CBJSpan = nullptr;
  QToolButton* SpbStsFg0 = nullptr;
  QToolButton* SpbStsFg1 = nullptr;
  QToolButton* SpbStsFg2 = nullptr;
  QLabel* LblRepInfo = nullptr;
  // Hidden; their fonts are the pages' caption and heading fonts.
  QLabel* LblSubTitle = nullptr;
  QLabel* LblDummy = nullptr;

  TOrderFilter Filter;  // the filter in force
  TAmountManager AmountManager;
  TDatabaseData& Data() { return data_; }

  // Every customer of the orders under an empty first item, the chosen one
  // kept when it is still there; a failing query leaves the combo as it is.
  void RefillCustomerCombo();
  // The date edits serve only the span; "未着手" only without it.
  void CBJSpanClick();

 protected:
  QWidget* FirstControl() const override;
  std::string ReportTitle() const override { return kReportTitle; }
  void ActivationSteps(const std::vector<std::string>& moved) override;
  bool LoadReportData() override;
  void BuildPages() override;
  report::TOrientationRule PrintOrientation() const override { return report::TOrientationRule::Portrait; }
  TDateTimeEx ParseDate(std::string_view text, bool leaving) const override;
  void BtnReloadClick() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  TDatabaseData data_;
  TDateTimeComp parser_;
};

}  // namespace ordamtrep
}  // namespace mirelo
