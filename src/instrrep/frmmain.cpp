/*
 * Report form for instruction sheets over a period of days, filtered by resource. The start and
 * end edits, the sheet layout's period and the store values MRL_REP_FROM_DATE and MRL_REP_TO_DATE
 * are kept in step. The form publishes its period when it loads report data, and StampsMoved
 * adopts a valid period stored elsewhere. Each item in the resource list box holds the comma text
 * of id, remark and colour. The ids of the selected items choose which resources BuildSheetPages
 * lays out from the data loaded for the period.
 */
#include "instrrep/frmmain.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "components/activeedit.h"
#include "components/flashlabel.h"
#include "components/ownerlistbox.h"
#include "core/commatext.h"
#include "core/database.h"
#include "core/query.h"
#include "core/numbertext.h"
#include "core/valstorecall.h"
#include "instrrep/sheetrows.h"
#include "model/entrytexts.h"
#include "model/messagelines.h"
#include "reportframe/periodedits.h"
#include "widgets/dberrorbox.h"
#include "widgets/drawhelpers.h"
#include "widgets/formcomponents.h"

namespace mirelo::instrrep {

namespace {

using report::Caption;
using report::FlashCaption;
using report::kDateHint;

// Gives texts such as "2006/09/01" in the date edits.
constexpr const char* kDayPattern = "yyyy'/'mm'/'dd";

// The change watch: slot 1 also tells whether the resources changed.
const std::vector<std::string> kWatch = {"M_CALENDAR_CHANGED", "M_RESOURCE_CHANGED", "M_RESCALENDAR_CHANGED",
                                         "T_ORDER_CHANGED",    "T_ODRDETAIL_CHANGED", "T_MNFINFO_CHANGED",
                                         "MRL_REP_FROM_DATE",  "MRL_REP_TO_DATE"};

}  // namespace

TFrmMain::TFrmMain(QWidget* parent, const TClock& clock)
    : TReportForm(parent, report::ModuleLayout<TListLayout>(), kWatch, clock) {
  Label2 = Caption(this, "Label2", "指示書期間", 8, 8, true);
  LblST_DT = FlashCaption(this, "LblST_DT", "開始日", 16, 32);
  PlaceDateEdit(EdtST_DT, DtpST_DT, 16, 50);
  Label1 = Caption(this, "Label1", "～", 16, 80);
  LblED_DT = FlashCaption(this, "LblED_DT", "終了日", 16, 98);
  PlaceDateEdit(EdtED_DT, DtpED_DT, 16, 116);
  Label4 = Caption(this, "Label4", "リソースの絞込み", 8, 150, true);
  Label6 = Caption(this, "Label6", "(クリックで選択／解除ができます。)", 16, 170);
  {
    QPalette red = Label6->palette();
    red.setColor(QPalette::WindowText, ColorOf(clRed));
    Label6->setPalette(red);
  }
  LBResources = new TOwnerListBox(this);
  LBResources->setObjectName("LBResources");
  LBResources->setFont(FormFont("ＭＳ ゴシック", 12));
  LBResources->SetItemHeight(28);
  LBResources->SetToggleMode(true);
  LBResources->setToolTip(
      QString::fromUtf8("指示書を作成するリソースを選択してください(クリックで選択／解除ができます。)"));
  LBResources->OnDrawItem = [this](QPainter& p, int index, const QRect& rect, bool selected, bool enabled) {
    LBResourcesDrawItem(p, index, rect, selected, enabled);
  };
  Label3 = Caption(this, "Label3", "指示書の印刷イメージ", FilterWidth() + 8, 8);

  EdtST_DT->setToolTip(QString::fromUtf8("指示書期間の開始日を入力してください。") + QString::fromUtf8(kDateHint));
  EdtED_DT->setToolTip(QString::fromUtf8("指示書期間の終了日を入力してください。") + QString::fromUtf8(kDateHint));
  DtpST_DT->setToolTip(QString::fromUtf8("指示書期間の開始日をカレンダーで選択できます"));
  DtpED_DT->setToolTip(QString::fromUtf8("指示書期間の終了日をカレンダーで選択できます"));
  LblPageNo->setToolTip(QString::fromUtf8(kKeyedPageLabelFormat));
  BtnReload->setToolTip(QString::fromUtf8("指示書を再編集します"));
  // Both edits share one handler, which tells them apart by the edit passed in.
  for (TActiveEdit* edit : {EdtST_DT, EdtED_DT})
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { EdtST_DTChange(edit); });

  const TDateTimeEx today = Clock().Now().DayStart();
  // The default period is seven days, today through six days later.
  const TDateTimeEx end = today.AddDays(6);
  {
    // Signals are blocked while the defaults go in, so the start's change handler does not run and
    // rewrite the end.
    const QSignalBlocker quietStart(EdtST_DT), quietEnd(EdtED_DT);
    EdtST_DT->setText(QString::fromStdString(today.FormatString(kDayPattern)));
    EdtED_DT->setText(QString::fromStdString(end.FormatString(kDayPattern)));
  }
  // Set before PublishPeriod, which reads the period back from the sheet.
  ListLayout().SetPeriod(today.DayNumber(), end.DayNumber());
  PublishPeriod();
  LoadResourceList();
  CompleteForm();
}

TFrmMain::~TFrmMain() = default;

TListLayout& TFrmMain::ListLayout() { return static_cast<TListLayout&>(Layout()); }

QWidget* TFrmMain::FirstControl() const { return EdtST_DT; }

void TFrmMain::resizeEvent(QResizeEvent* event) {
  TReportForm::resizeEvent(event);
  const QRect print = BtnPrint->geometry();
  Label3->move(print.right() + 24, print.center().y() - Label3->height() / 2);
  // The list fills the filter column from y 190 to 8 pixels above the bottom, never less than one
  // 28-pixel item high.
  LBResources->setGeometry(8, 190, FilterWidth() - 16, std::max(height() - 198, 28));
}

// FormShow: every resource selected.
void TFrmMain::showEvent(QShowEvent* event) {
  TReportForm::showEvent(event);
  // Only the first show selects every resource; with an empty list the page index becomes -1
  // instead.
  if (shown_) return;
  shown_ = true;
  if (LBResources->count() > 0) {
    SelectAllResources();
  } else {
    Pages().PageIndex = -1;
    UpdatePageControls();
  }
}

void TFrmMain::PublishPeriod() {
  const TSheetGeometry& sheet = ListLayout().Sheet;
  // The store gets "yyyymmdd" texts, the form that StampsMoved parses back.
  Store().SetValue("MRL_REP_FROM_DATE", TDateTimeEx::FromDayNumber(sheet.PeriodStart).YYYYMMDD());
  Store().SetValue("MRL_REP_TO_DATE", TDateTimeEx::FromDayNumber(sheet.PeriodEnd).YYYYMMDD());
}

void TFrmMain::LoadResourceList() {
  LBResources->clear();
  TQuery query(&Database());
  // Only resources with OUT_FG 0 are listed, in display order; a failed query shows the error and
  // leaves the list empty.
  if (!query.OpenRecordSet("SELECT RES_ID, REMARK, DISP_CL FROM M_RESOURCE WHERE OUT_FG = 0 ORDER BY DISP_ID")) {
    ShowQueryError(this, query, ReplaceMap, "");
    return;
  }
  for (; !query.IsEOF(); query.MoveNext())
    LBResources->addItem(QString::fromStdString(
        ToCommaText({query.Fetch("RES_ID"), query.Fetch("REMARK"), query.Fetch("DISP_CL")})));
}

void TFrmMain::SelectAllResources() {
  for (int i = 0; i < LBResources->count(); ++i) LBResources->item(i)->setSelected(true);
}

std::vector<std::string> TFrmMain::SelectedResources() const {
  std::vector<std::string> ids;
  for (int i = 0; i < LBResources->count(); ++i) {
    const QListWidgetItem* item = LBResources->item(i);
    if (!item->isSelected()) continue;
    const auto fields = FromCommaText(item->text().toStdString());
    // An item without fields still yields an empty id, so the ids match the selected items one to
    // one.
    ids.push_back(fields.empty() ? std::string() : fields[0]);
  }
  return ids;
}

void TFrmMain::LBResourcesDrawItem(QPainter& p, int index, const QRect& rect, bool selected, bool enabled) {
  const auto fields = FromCommaText(LBResources->item(index)->text().toStdString());
  FillRectWithImage(p, rect, selected ? ImgSelect : ImgNormal);
  // Disabled items draw gray; otherwise the third field is the text colour, 0 when missing or not
  // a number.
  const TColor color = !enabled ? clGray : fields.size() > 2 ? TextToIntDef(fields[2], 0) : 0;
  const int half = rect.height() / 2;
  const QRect upper(rect.left(), rect.top(), rect.width(), half);
  const QRect lower(rect.left(), rect.top() + half, rect.width(), rect.height() - half - 1);
  // Each line keeps the full height of its half (the lower one above the
  // bottom line): 2 pixels off a half of 14, a 13-pixel line lost its top.
  const TInset across(kScreenInset.x, 0);
  const unsigned align = kAlignLeft | kAlignVCenter;
  if (!fields.empty()) DrawTextInRect(p, upper, align, color, fields[0], across);
  // The remark goes on the lower half, indented by a full-width space; the black line drawn next
  // separates items.
  if (fields.size() > 1) DrawTextInRect(p, lower, align, color, "　" + fields[1], across);
  p.setPen(ColorOf(clBlack));
  p.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
}

TDateTimeEx TFrmMain::ParseDate(std::string_view text, bool leaving) const {
  return ReportTextToDate(text, leaving, Clock());
}

void TFrmMain::SetEndAfter(TDateTimeEx start) {
  // Keeps the period seven days long: a start of 2006/09/01 sets the end to 2006/09/07.
  EdtED_DT->setText(QString::fromStdString(start.AddDays(6).FormatString(kDayPattern)));
}

void TFrmMain::DateEditLeft(TActiveEdit* edit) {
  if (edit != EdtST_DT) return;
  const TDateTimeEx start = ReportTextToDate(EdtST_DT->text().toStdString(), true, Clock());
  // A day number of 0 or less marks text that did not read as a date, and the end is left alone.
  if (start.DayNumber() > 0) SetEndAfter(start);
}

void TFrmMain::EdtST_DTChange(TActiveEdit* edit) {
  if (edit == EdtED_DT) {
    // The end label flashes while its edit is empty; an end change needs nothing more.
    LblED_DT->SetFlash(EdtED_DT->text().isEmpty());
    return;
  }
  LblST_DT->SetFlash(EdtST_DT->text().isEmpty());
  const TDateTimeEx start = ReportTextToDate(EdtST_DT->text().toStdString(), true, Clock());
  // Any valid start rewrites the end to six days later, so the end has to be edited after the
  // start.
  if (start.DayNumber() > 0) SetEndAfter(start);
}

void TFrmMain::BtnReloadClick() {
  const std::string start = EdtST_DT->text().toStdString();
  const std::string end = EdtED_DT->text().toStdString();
  auto fail = [this](const char* field, const char* problem, QWidget* focus) {
    ShowMessage(FieldMessage(ReplaceMap, field, problem), focus);
  };
  if (start.empty()) return fail("指示書期間の開始日", "の入力が行われていません。", EdtST_DT);
  if (end.empty()) return fail("指示書期間の終了日", "の入力が行われていません。", EdtED_DT);
  const TDateTimeEx from = ReportTextToDate(start, false, Clock());
  const TDateTimeEx to = ReportTextToDate(end, false, Clock());
  // The checks run in this order and stop at the first failure; a start after the end puts the
  // focus on the start.
  if (to.DayNumber() - from.DayNumber() < 0)
    return fail("指示書期間", "開始日と終了日の日付が入れ替わっています。", EdtST_DT);
  if (LBResources->selectedItems().isEmpty())
    return fail("印刷対象リソース", "印刷対象のリソースが一つも選択されていません。", LBResources);
  ListLayout().SetPeriod(from.DayNumber(), to.DayNumber());
  Rebuild();
}

void TFrmMain::StampsMoved(const std::vector<std::string>& moved) {
  // The resource stamp is found by name among the moved ones.
  ResourceChanged = std::find(moved.begin(), moved.end(), "M_RESOURCE_CHANGED") != moved.end();
  const TDateTimeEx from = ReportTextToDate(Store().FindValue("MRL_REP_FROM_DATE"), false, Clock());
  const TDateTimeEx to = ReportTextToDate(Store().FindValue("MRL_REP_TO_DATE"), false, Clock());
  // A period another module broke keeps the sheet's own.
  if (from.DayNumber() > 0 && to.DayNumber() >= from.DayNumber()) {
    ListLayout().SetPeriod(from.DayNumber(), to.DayNumber());
    // Blocking signals keeps the adopted start from resetting the end to start plus six.
    const QSignalBlocker quietStart(EdtST_DT), quietEnd(EdtED_DT);
    EdtST_DT->setText(QString::fromStdString(from.FormatString(kDayPattern)));
    EdtED_DT->setText(QString::fromStdString(to.FormatString(kDayPattern)));
    LblST_DT->SetFlash(false);
    LblED_DT->SetFlash(false);
  }
  if (ResourceChanged) {
    // Reloading clears the list and its selection, so every resource is selected again.
    LoadResourceList();
    SelectAllResources();
  }
  if (LBResources->count() == 0) {
    Pages().PageIndex = -1;
    UpdatePageControls();
    return;
  }
  // With resources but none selected, the current pages stay and no rebuild runs.
  if (LBResources->selectedItems().isEmpty()) return;
  Rebuild();
}

void TFrmMain::Rebuild() {
  RebuildReport(true);
  MarkStampsSeen();
}

void TFrmMain::BuildReport() { Rebuild(); }

bool TFrmMain::LoadReportData() {
  PublishPeriod();
  const TSheetGeometry& sheet = ListLayout().Sheet;
  const TDateTimeEx start = TDateTimeEx::FromDayNumber(sheet.PeriodStart);
  const TDateTimeEx end = TDateTimeEx::FromDayNumber(sheet.PeriodEnd);
  // Kept for the page headers, which BuildPages passes on with PrintDate.
  PeriodText = SheetPeriodText(start, end);
  // Data are loaded for the whole period and all resources; the resource filter applies only in
  // BuildPages.
  LoadSheetData(Database(), data_, start, end);
  return true;
}

void TFrmMain::BuildPages() {
  BuildSheetPages(ListLayout(), data_, SelectedResources(), {PrintDate, PeriodText}, Pages());
}

// The page label format is the one stored as the page label's tooltip in the constructor.
std::string TFrmMain::PageLabelText() const { return PageLabelOf(LblPageNo->toolTip().toStdString(), true); }

}  // namespace mirelo::instrrep
