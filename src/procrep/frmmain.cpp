/*
 * Runs the process-table report. The user picks a period in two date edits, and a reload checks
 * it, sets it on the layout's grid and rebuilds. LoadReportData reads the database for the grid's
 * period and writes that period back into the value store. StampsMoved reads it from there to
 * refill the edits before each rebuild. BuildPages turns the loaded data into pages through
 * BuildTablePages and drops them all when no bar was drawn.
 */
#include "procrep/frmmain.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

#include "components/activeedit.h"
#include "components/flashlabel.h"
#include "core/valstorecall.h"
#include "model/entrytexts.h"
#include "model/messagelines.h"
#include "procrep/tablepages.h"
#include "widgets/paintbox.h"
#include "widgets/drawhelpers.h"
#include "reportframe/periodedits.h"

namespace mirelo::procrep {

namespace {

using report::Caption;
using report::FlashCaption;
using report::kDateHint;

// The format of both day edits, used both when they are first filled and when StampsMoved refills
// them.
constexpr const char* kDayPattern = "yyyy'/'mm'/'dd";

// The two period keys that PublishPeriod writes are listed together with the table-change stamps.
const std::vector<std::string> kWatch = {"M_CALENDAR_CHANGED", "M_RESOURCE_CHANGED", "T_ORDER_CHANGED",
                                         "T_ODRDETAIL_CHANGED", "T_MNFINFO_CHANGED", "MRL_REP_FROM_DATE",
                                         "MRL_REP_TO_DATE"};

}  // namespace

TFrmMain::TFrmMain(QWidget* parent, const TClock& clock)
    : TReportForm(parent, report::ModuleLayout<TListLayout>(), kWatch, clock) {
  PBBack->setObjectName("PBLeftTop");
  Label2 = Caption(this, "Label2", "工程表期間", 8, 8);
  LblST_DT = FlashCaption(this, "LblST_DT", "開始日", 16, 32);
  PlaceDateEdit(EdtST_DT, DtpST_DT, 16, 50);
  Label1 = Caption(this, "Label1", "～", 16, 80);
  LblED_DT = FlashCaption(this, "LblED_DT", "終了日", 16, 98);
  PlaceDateEdit(EdtED_DT, DtpED_DT, 16, 116);
  Label3 = Caption(this, "Label3", "工程表の印刷イメージ", FilterWidth() + 8, 8);
  EdtST_DT->setToolTip(QString::fromUtf8("工程表期間の開始日を入力してください。") + QString::fromUtf8(kDateHint));
  EdtED_DT->setToolTip(QString::fromUtf8("工程表期間の終了日を入力してください。") + QString::fromUtf8(kDateHint));
  DtpST_DT->setToolTip(QString::fromUtf8("工程表期間の開始日をカレンダーで選択できます"));
  DtpED_DT->setToolTip(QString::fromUtf8("工程表期間の終了日をカレンダーで選択できます"));
  BtnReload->setToolTip(QString::fromUtf8("最新の情報で工程表を再編集します"));
  BtnReload->move(FilterWidth() - 88, 156);
  PnlDummy->setFont(FormFont("ＭＳ 明朝", 9));
  for (TActiveEdit* edit : {EdtST_DT, EdtED_DT})
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { EdtST_DTChange(edit); });

  // DayStart drops the time of day; the end is six days on, so a start on day N gives an end on
  // day N+6, seven days with both ends included.
  const TDateTimeEx today = Clock().Now().DayStart();
  {
    // With the edits' signals blocked, filling them does not run EdtST_DTChange, which would
    // recompute the end and set the caption flashes.
    const QSignalBlocker quietStart(EdtST_DT), quietEnd(EdtED_DT);
    EdtST_DT->setText(QString::fromStdString(today.FormatString(kDayPattern)));
    EdtED_DT->setText(QString::fromStdString(today.AddDays(6).FormatString(kDayPattern)));
  }
  // Only the store gets the period here. The grid keeps DayCount 0 until a reload or a valid
  // stored period, so StampsMoved does not rebuild before then.
  PublishPeriod(today, today.AddDays(6));
  CompleteForm();
}

TFrmMain::~TFrmMain() = default;

// The constructor hands TReportForm a TListLayout through ModuleLayout, which is what makes this
// downcast hold.
TListLayout& TFrmMain::ListLayout() { return static_cast<TListLayout&>(Layout()); }

QWidget* TFrmMain::FirstControl() const { return EdtST_DT; }

void TFrmMain::resizeEvent(QResizeEvent* event) {
  // The base resize runs first so that BtnPrint already has its new geometry; Label3 then sits 24
  // units to its right, centred on its height.
  TReportForm::resizeEvent(event);
  const QRect print = BtnPrint->geometry();
  Label3->move(print.right() + 24, print.center().y() - Label3->height() / 2);
}

void TFrmMain::PublishPeriod(TDateTimeEx start, TDateTimeEx end) {
  // Written as YYYYMMDD text, which StampsMoved parses back.
  Store().SetValue("MRL_REP_FROM_DATE", start.YYYYMMDD());
  Store().SetValue("MRL_REP_TO_DATE", end.YYYYMMDD());
}

TDateTimeEx TFrmMain::ParseDate(std::string_view text, bool leaving) const {
  return ReportTextToDate(text, leaving, Clock());
}

void TFrmMain::EdtST_DTChange(TActiveEdit* edit) {
  if (edit == EdtED_DT) {
    // The end edit only updates its flash, and an empty text makes its caption flash.
    LblED_DT->SetFlash(EdtED_DT->text().isEmpty());
    return;
  }
  LblST_DT->SetFlash(EdtST_DT->text().isEmpty());
  const TDateTimeEx start = ReportTextToDate(EdtST_DT->text().toStdString(), true, Clock());
  // A start that parses to a day (DayNumber above 0) sets the end six days later. The end edit's
  // own textChanged then updates its flash.
  if (start.DayNumber() > 0)
    EdtED_DT->setText(QString::fromStdString(start.AddDays(6).FormatString(kDayPattern)));
}

void TFrmMain::BtnReloadClick() {
  const std::string start = EdtST_DT->text().toStdString();
  const std::string end = EdtED_DT->text().toStdString();
  auto fail = [this](const char* field, const char* problem, QWidget* focus) {
    ShowMessage(FieldMessage(ReplaceMap, field, problem), focus);
  };
  // Empty texts are checked before parsing. Each failure shows the message and puts focus on the
  // named edit.
  if (start.empty()) return fail("工程表期間の開始日", "の入力が行われていません。", EdtST_DT);
  if (end.empty()) return fail("工程表期間の終了日", "の入力が行われていません。", EdtED_DT);
  const TDateTimeEx from = TDateTimeEx::Parse(start);
  const TDateTimeEx to = TDateTimeEx::Parse(end);
  // A text that is no date would give a table of no days.
  if (from.IsEmpty()) return fail("工程表期間の開始日", "の入力が行われていません。", EdtST_DT);
  if (to.IsEmpty()) return fail("工程表期間の終了日", "の入力が行われていません。", EdtED_DT);
  // Equal days pass the check and give a one-day table.
  if (to.DayNumber() < from.DayNumber())
    return fail("工程表期間", "開始日と終了日の日付が入れ替わっています。", EdtST_DT);
  ListLayout().Grid.SetPeriod(from, to);
  Rebuild();
}

// Every activation that finds a change builds, for the shared period.
void TFrmMain::StampsMoved(const std::vector<std::string>& /*moved*/) {
  const TDateTimeEx from = TDateTimeEx::Parse(Store().FindValue("MRL_REP_FROM_DATE"));
  const TDateTimeEx to = TDateTimeEx::Parse(Store().FindValue("MRL_REP_TO_DATE"));
  // Only a parseable, ordered pair replaces the edits and the grid period. Signals are blocked so
  // that the end is not recomputed from the start, and both flashes clear because both edits now
  // hold text. Otherwise the grid keeps its current period.
  if (!from.IsEmpty() && !to.IsEmpty() && to.DayNumber() >= from.DayNumber()) {
    const QSignalBlocker quietStart(EdtST_DT), quietEnd(EdtED_DT);
    EdtST_DT->setText(QString::fromStdString(from.FormatString(kDayPattern)));
    EdtED_DT->setText(QString::fromStdString(to.FormatString(kDayPattern)));
    LblST_DT->SetFlash(false);
    LblED_DT->SetFlash(false);
    ListLayout().Grid.SetPeriod(from, to);
  }
  // A grid that was never given a period (DayCount 0) is not built.
  if (ListLayout().Grid.DayCount <= 0) return;
  Rebuild();
}

void TFrmMain::Rebuild() {
  RebuildReport(true);
  MarkStampsSeen();
}

bool TFrmMain::LoadReportData() {
  const TGridGeometry& grid = ListLayout().Grid;
  LoadTableData(Database(), data_, grid.PeriodStart, grid.PeriodEnd);
  // The period actually loaded goes back into the store, so a period set by a reload is what
  // StampsMoved finds next time.
  PublishPeriod(grid.PeriodStart, grid.PeriodEnd);
  PeriodText = TablePeriodText(grid.PeriodStart, grid.PeriodEnd);
  ResourceIds = TableResourceIds(data_);
  // Always reports success; a load that finds nothing shows up later as zero bars.
  return true;
}

void TFrmMain::BuildPages() {
  // BarCount counts every bar drawn across all pages; it stays -1 until the first build.
  BarCount = BuildTablePages(ListLayout(), data_, ResourceIds, {PrintDate, PeriodText}, Pages());
  // Pages without a single job are not shown.
  if (BarCount == 0) ClearPages();
}

}  // namespace mirelo::procrep
