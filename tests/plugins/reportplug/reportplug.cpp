// A report built on the report form the way the report plug-ins are: one
// portrait page per row of T_ORDER (by order number; with the period of the
// two date edits, those whose due day lies in it), each with a band of its
// own colour. It watches T_ORDER_CHANGED. For the tests it counts its data
// loads in the shared value REPORTPLUG_LOADS; REPORTPLUG_PROBE "1" makes
// its page builder paint the empty preview once and keep the colour of a
// pixel there; REPORTPLUG_FAIL "build" makes the builder throw after the
// first page. Each build leaves its print date in REPORTPLUG_PRINTDATE.
#include <QLabel>
#include <QPushButton>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "components/activeedit.h"
#include "core/query.h"
#include "core/sqlhelpers.h"
#include "model/messagelines.h"
#include "reportframe/frmreport.h"
#include "widgets/dberrorbox.h"
#include "widgets/paintbox.h"

namespace {

using namespace mirelo;
using namespace mirelo::report;

class TListLayout : public TListLayoutBase {
 public:
  TListLayout() : TListLayoutBase(TLayoutGeometry{}) {}
};

struct TOrderRow {
  std::string id, product, due;
};

// The bands of the pages, one colour per page in turn.
constexpr TColor kBands[] = {0x00C0FF, 0xFFC080, 0x80E080, 0xC080FF};

class TFrmMain : public TReportForm {
 public:
  explicit TFrmMain(QWidget* parent) : TReportForm(parent, ModuleLayout<TListLayout>(), {"T_ORDER_CHANGED"}) {
    auto* label = new QLabel(QStringLiteral("納期"), this);
    label->setObjectName("Label1");
    label->move(8, 8);
    auto* until = new QLabel(QStringLiteral("～"), this);
    until->setObjectName("Label2");
    until->move(114, 27);
    EdtST_DT->setToolTip(QStringLiteral("納期の開始日を入力してください。"));
    EdtED_DT->setToolTip(QStringLiteral("納期の終了日を入力してください。"));
    BtnReload->move(FilterWidth() - 88, 56);
    CompleteForm();
  }

 protected:
  QWidget* FirstControl() const override { return EdtST_DT; }
  std::string ReportTitle() const override { return "受注テスト帳票"; }

  void BtnReloadClick() override {
    const std::string from = EdtST_DT->text().toStdString(), to = EdtED_DT->text().toStdString();
    if (!from.empty() && !to.empty() && from > to) {
      ShowMessage(FieldMessage(ReplaceMap, "納期", "の開始日が終了日より後です。"), EdtST_DT);
      return;
    }
    from_ = Day(from);
    to_ = Day(to);
    ReloadReport();
  }

  bool LoadReportData() override {
    Store().SetValue("REPORTPLUG_LOADS", std::to_string(std::stoi("0" + Store().FindValue("REPORTPLUG_LOADS")) + 1));
    std::string sql = "SELECT ODR_ID, PR_NM, PAY_DT FROM T_ORDER WHERE 1 = 1";
    if (!from_.empty()) sql += " AND SUBSTR(PAY_DT, 1, 8) >= " + QuoteSql(from_);
    if (!to_.empty()) sql += " AND SUBSTR(PAY_DT, 1, 8) <= " + QuoteSql(to_);
    sql += " ORDER BY ODR_ID";
    TQuery query(&Database());
    if (!query.OpenRecordSet(sql)) {
      ShowDbError(this, query, ReplaceMap, "");
      return false;
    }
    rows_.clear();
    for (; !query.IsEOF(); query.MoveNext())
      rows_.push_back({query.Fetch("ODR_ID"), query.Fetch("PR_NM"), query.Fetch("PAY_DT")});
    return true;
  }

  void BuildPages() override {
    if (Store().FindValue("REPORTPLUG_PROBE") == "1") {
      PbMain->repaint();
      Store().SetValue("REPORTPLUG_PROBE", PbMain->grab().toImage().pixelColor(5, 5).name().toStdString());
    }
    Store().SetValue("REPORTPLUG_PRINTDATE", PrintDate);
    const int count = static_cast<int>(rows_.size());
    for (int i = 0; i < count; ++i) {
      if (i == 1 && Store().FindValue("REPORTPLUG_FAIL") == "build") throw std::runtime_error("ページを作れません");
      Pages().AddPage(DrawPage(rows_[i], i, count));
    }
    Pages().PageCount = count;
  }

 private:
  TReportPage DrawPage(const TOrderRow& row, int index, int count) {
    const TListLayout& layout = ModuleLayout<TListLayout>();
    TPageRecorder recorder(kPortraitPage);
    TPageCanvas& c = recorder.Canvas();
    c.SetBrushColor(clWhite);
    c.FillRect({0, 0, kPortraitPage.width(), kPortraitPage.height()});
    c.SetBrushColor(kBands[index % std::size(kBands)]);
    c.FillRect({60, 60, 1063, 200});
    c.SetBrushStyle(TBrushStyle::Clear);
    c.Rectangle({60, 60, 1063, 1527});
    c.SetFont("ＭＳ 明朝", -32, true);
    layout.DrawTextMiddleLeft(c, {80, 60, 700, 200}, clBlack, layout.Replace(ReportTitle()));
    c.SetFont("ＭＳ 明朝", -24);
    layout.DrawTextMiddleRight(c, {700, 60, 1043, 200}, clBlack, std::to_string(index + 1) + " / " + std::to_string(count));
    layout.DrawTextTopLeft(c, {80, 240, 1043, 280}, clBlack, "受注番号  " + row.id);
    layout.DrawTextTopLeft(c, {80, 290, 1043, 330}, clBlack, "製品名  " + row.product);
    layout.DrawTextTopLeft(c, {80, 340, 1043, 380}, clBlack, "納期  " + row.due);
    c.SetFont("ＭＳ 明朝", -12);
    layout.DrawTextBottomRight(c, {60, 1527, 1063, 1560}, clBlack, PrintDate);
    return recorder.Finish(row.id);
  }

  // A date edit's text ("yyyy/mm/dd" or "") as the due days are compared.
  static std::string Day(std::string text) {
    std::erase(text, '/');
    return text;
  }

  std::vector<TOrderRow> rows_;
  std::string from_, to_;
};

}  // namespace

MIRELO_PLUGIN_ENTRY_POINTS(TFrmMain)
MIRELO_PLUGIN_TAB_KEY_PRESSED()
