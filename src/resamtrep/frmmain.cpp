/*
 * Builds the report form's period controls and feeds the load and the page builder. The
 * constructor makes the captions and two day-edit pairs, hands the edits to TPeriodEdits, and
 * fills both the pickers and the edits from StartPeriod of the clock's now. It then parses the
 * period in force back from the edit texts. BtnReloadClick checks the edit texts before storing
 * them as the period in force and calling ReloadReport. LoadReportData and BuildPages read only
 * FPeriodFrom and FPeriodTo, never the live edits.
 */
#include "frmmain.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

#include "components/activeedit.h"
#include "components/flashlabel.h"
#include "core/valstorecall.h"
#include "model/messagelines.h"
#include "model/updatecontrol.h"

namespace mirelo::resamtrep {

namespace {

using report::Caption;
using report::FlashCaption;
using report::kDateHint;

// Builds a QDate from the year, month and day parts only; the time of day is dropped.
QDate DateOf(TDateTimeEx t) {
  const DateTimeParts p = t.Parts();
  return QDate(p.year, p.month, p.day);
}

}  // namespace

TFrmMain::TFrmMain(QWidget* parent, const TClock& clock)
    : TReportForm(parent, report::ModuleLayout<TListLayout>(), TUpdateControl::ModelKeys(), clock), parser_(clock) {
  Label3 = Caption(this, "Label3", "集計期間", 8, 8);
  LblST_DT = FlashCaption(this, "LblST_DT", "開始日(集計に含まれます)", 16, 32);
  PlaceDateEdit(EdtST_DT, DtpST_DT, 16, 50);
  Label1 = Caption(this, "Label1", "～", 16, 80);
  LblED_DT = FlashCaption(this, "LblED_DT", "終了日(集計に含まれます)", 16, 98);
  PlaceDateEdit(EdtED_DT, DtpED_DT, 16, 116);
  LblRepInfo = Caption(this, "LblRepInfo", "リソース別金額表の印刷イメージ", FilterWidth() + 8, 8);
  EdtST_DT->setToolTip(QString::fromUtf8("集計期間の開始日を入力してください。") + QString::fromUtf8(kDateHint));
  EdtED_DT->setToolTip(QString::fromUtf8("集計期間の終了日を入力してください。") + QString::fromUtf8(kDateHint));
  DtpST_DT->setToolTip(QString::fromUtf8("集計期間の開始日をカレンダーで選択できます"));
  DtpED_DT->setToolTip(QString::fromUtf8("集計期間の終了日をカレンダーで選択できます"));
  BtnReload->setToolTip(QString::fromUtf8("金額表を再編集します"));
  // Puts the reload button 88 pixels left of the filter pane's width, at height 156.
  BtnReload->move(FilterWidth() - 88, 156);

  // Built after the edits and flash labels exist, since it is handed all four.
  periodEdits_ = std::make_unique<report::TPeriodEdits>(EdtST_DT, EdtED_DT, LblST_DT, LblED_DT, Clock(), false, this);
  const TPeriod start = StartPeriod(Clock().Now());
  {
    // Blocking the pickers' signals while their dates are set keeps their change handlers quiet.
    // The blockers end with the block, before the edit texts are set.
    const QSignalBlocker quietStart(DtpST_DT), quietEnd(DtpED_DT);
    DtpST_DT->setDate(DateOf(start.first));
    DtpED_DT->setDate(DateOf(start.last));
  }
  EdtST_DT->setText(QString::fromStdString(start.first.YYYYMMDDSep()));
  EdtED_DT->setText(QString::fromStdString(start.last.YYYYMMDDSep()));
  // Parsing back from the edit texts makes the period in force match exactly what the edits show.
  FPeriodFrom = TDateTimeEx::Parse(EdtST_DT->text().toStdString());
  FPeriodTo = TDateTimeEx::Parse(EdtED_DT->text().toStdString());
  CompleteForm();
}

TFrmMain::~TFrmMain() = default;

void TFrmMain::resizeEvent(QResizeEvent* event) {
  TReportForm::resizeEvent(event);
  const QRect print = BtnPrint->geometry();
  // Places the caption 24 pixels right of the print button and centres it vertically on it.
  LblRepInfo->move(print.right() + 24, print.center().y() - LblRepInfo->height() / 2);
}

QWidget* TFrmMain::FirstControl() const { return EdtST_DT; }

// The data screens' reader, a day without a year staying in its year.
TDateTimeEx TFrmMain::ParseDate(std::string_view text, bool /*leaving*/) const {
  // The leaving flag is ignored.
  return parser_.TextToDate(text, false);
}

void TFrmMain::DateEditLeft(TActiveEdit* edit) { periodEdits_->EditLeft(edit); }

void TFrmMain::BtnReloadClick() {
  const std::string start = EdtST_DT->text().toStdString();
  const std::string end = EdtED_DT->text().toStdString();
  // On a failed check, NoEnd puts focus on the end edit and every other failure puts it on the
  // start edit. The period in force stays unchanged and nothing reloads.
  const TPeriodCheck check = CheckPeriod(start, end);
  if (check != TPeriodCheck::Ok) {
    const TCheckMessage message = CheckMessage(check);
    ShowMessage(FieldMessage(ReplaceMap, message.field, message.problem),
                check == TPeriodCheck::NoEnd ? EdtED_DT : EdtST_DT);
    return;
  }
  FPeriodFrom = TDateTimeEx::Parse(start);
  FPeriodTo = TDateTimeEx::Parse(end);
  ReloadReport();
}

// Always a success: a read that fails leaves its part of the model empty,
// and every rebuild replaces the pages, also when the load found nothing.
bool TFrmMain::LoadReportData() {
  // The back and fore windows come from stored values, with 180 and 365 passed to WindowDays as
  // defaults.
  const int backDays = WindowDays(Store().FindValue("MRL_BACKDAYS"), 180);
  const int foreDays = WindowDays(Store().FindValue("MRL_FOREDAYS"), 365);
  resamtrep::LoadReportData(Database(), data_, FPriceControl, {FPeriodFrom, FPeriodTo}, backDays, foreDays);
  return true;
}

void TFrmMain::BuildPages() {
  // The builder gets the print date and the period in force, not the edit texts.
  TPageBuilder builder(report::ModuleLayout<TListLayout>(), Pages());
  builder.PrintDate = PrintDate;
  builder.PeriodFrom = FPeriodFrom;
  builder.PeriodTo = FPeriodTo;
  builder.BuildPages(Rows, FPriceControl, data_);
}

}  // namespace mirelo::resamtrep
