// The amount table by resource on the report form: the period of whole
// days in the filter pane (two day edits with flashing labels), the period
// in force that every rebuild uses, the data load with the resource amount
// model, and the pages.
#pragma once
#include <memory>
#include <string>

#include "core/clock.h"
#include "logic/amountrows.h"
#include "logic/reportdata.h"
#include "model/databasedata.h"
#include "model/datetimecomp.h"
#include "model/resourceprice.h"
#include "pagebuilder.h"
#include "reportframe/frmreport.h"
#include "reportframe/periodedits.h"

class QLabel;

namespace mirelo {

class TFlashLabel;

namespace resamtrep {

class TFrmMain : public report::TReportForm {
 public:
  explicit TFrmMain(QWidget* parent, const TClock& clock = SystemClock());
  ~TFrmMain() override;

  QLabel* Label3 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* LblRepInfo = nullptr;
  TFlashLabel* LblST_DT = nullptr;
  TFlashLabel* LblED_DT = nullptr;

  TPriceControl FPriceControl;
  TDateTimeEx FPeriodFrom, FPeriodTo;
  TAmountRows Rows;
  TDatabaseData& Data() { return data_; }

 protected:
  QWidget* FirstControl() const override;
  std::string ReportTitle() const override { return kReportTitle; }
  bool LoadReportData() override;
  void BuildPages() override;
  TDateTimeEx ParseDate(std::string_view text, bool leaving) const override;
  void DateEditLeft(TActiveEdit* edit) override;
  void BtnReloadClick() override;
  // The caption of the preview goes right of the print button, where the
  // frame leaves the band above the preview free.
  void resizeEvent(QResizeEvent* event) override;

 private:
  TDateTimeComp parser_;
  TDatabaseData data_;
  std::unique_ptr<report::TPeriodEdits> periodEdits_;
};

}  // namespace resamtrep
}  // namespace mirelo
