// The load accumulation table on the report form: the period of whole
// months in two combos with flashing labels, the owner-drawn resource list
// in which a click selects or deselects one resource, the data load with
// the remaining-load computation, and the pages.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/clock.h"
#include "logic/loadtable.h"
#include "model/databasedata.h"
#include "pagebuilder.h"
#include "reportframe/frmreport.h"
#include "widgets/imagelist.h"

class QFrame;
class QLabel;

namespace mirelo {

class TActiveComboBox;
class TFlashLabel;
class TOwnerListBox;
class TPaintBox;

namespace loadrep {

class TFrmMain : public report::TReportForm {
 public:
  // The change stamps the table watches, in its order.
  static const std::vector<std::string>& WatchedKeys();

  explicit TFrmMain(QWidget* parent, const TClock& clock = SystemClock());
  ~TFrmMain() override;

  QLabel* Label2 = nullptr;
  TFlashLabel* LblST_DT = nullptr;
  TFlashLabel* LblED_DT = nullptr;
  TActiveComboBox* CBST_DT = nullptr;
  TActiveComboBox* CBED_DT = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label6 = nullptr;
  TOwnerListBox* LBResources = nullptr;
  QFrame* Shape1 = nullptr;
  TPaintBox* PBFlag1 = nullptr;
  QLabel* Label9 = nullptr;
  QLabel* Label3 = nullptr;
  TImageList ILFlag{20, 20};

  std::string CurrentMonth;
  TDatabaseData& Data() { return data_; }
  TLoadTable& Table() { return table_; }

  void FillMonthCombos();
  void LoadResourceList();
  void SelectAllResources();
  // The RES_ID of every selected item, in the list's order.
  std::vector<std::string> SelectedResources() const;

  void CBST_DTChange(TActiveComboBox* sender);
  void LBResourcesDrawItem(QPainter& painter, int index, const QRect& rect, bool selected, bool enabled);
  void PBFlag1Paint(QPainter& painter);

  // A failed computation warns once the wait indicator has gone and keeps
  // the pages there were.
  void RebuildReport(bool showWait) override;

 protected:
  QWidget* FirstControl() const override;
  std::string ReportTitle() const override { return kReportTitle; }
  bool LoadReportData() override;
  void BuildPages() override;
  std::string PageLabelText() const override;
  bool ClearPagesResetsCount() const override { return false; }
  report::TOrientationRule PrintOrientation() const override { return report::TOrientationRule::Landscape; }
  TDateTimeEx ParseDate(std::string_view text, bool leaving) const override;
  void DateEditLeft(TActiveEdit* edit) override;
  void BtnReloadClick() override;
  void StampsMoved(const std::vector<std::string>& moved) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  TDatabaseData data_;
  TLoadTable table_;
  bool computeFailed_ = false;
  bool shown_ = false;
};

}  // namespace loadrep
}  // namespace mirelo
