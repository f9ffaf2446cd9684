/*
 * Shows the order list report on the shared TReportForm frame and reloads it when the order, line
 * or job stamps move. The constructor builds filter controls for order number, product name,
 * customer, due date and entry date, plus a per-customer break option. BtnReloadClick checks the
 * ranges, copies the fields into Filter and reloads. The frame's RebuildReport runs LoadReportData
 * and then BuildPages, and any load error is collected and shown once the rebuild returns.
 */
#include "frmmain.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>

#include "components/activecombobox.h"
#include "components/activeedit.h"
#include "components/transcheck.h"
#include "core/query.h"
#include "core/textformat.h"
#include "model/entrytexts.h"
#include "model/messagelines.h"
#include "reportframe/customercombo.h"
#include "reportframe/periodedits.h"
#include "widgets/dberrorbox.h"
#include "widgets/drawhelpers.h"
#include "widgets/japaneseqt.h"

namespace mirelo::orderlistrep {

namespace {

using report::Caption;
using report::kDateHint;
constexpr const char* kRepInfoFormat = "%sの印刷イメージ";
constexpr int kFieldWidth = 240;

QString Q(const char* text) { return QString::fromUtf8(text); }

using report::Edit;

std::string TextOf(const QLineEdit* edit) { return edit->text().toStdString(); }

TPageFont PageFontOf(const QFont& font) {
  // The size is the pixel size when the font has one and the point size otherwise, negated. For
  // example, a 12px font gives -12 and a 9pt font gives -9.
  return {font.family().toStdString(), -(font.pixelSize() > 0 ? font.pixelSize() : font.pointSize()), font.bold()};
}

// An empty end on either side never counts as swapped. Dates on the same day are not swapped
// either, because only the day numbers are compared.
bool Swapped(const std::string& start, const std::string& end) {
  return !start.empty() && !end.empty() &&
         TDateTimeEx::Parse(end).DayNumber() < TDateTimeEx::Parse(start).DayNumber();
}

}  // namespace

TFrmMain::TFrmMain(QWidget* parent, const TClock& clock)
    : TReportForm(parent, report::ModuleLayout<TListLayout>(),
                  {"T_ORDER_CHANGED", "T_ODRDETAIL_CHANGED", "T_MNFINFO_CHANGED"}, clock) {
  // The two red notes sit 4 and 32 pixels down, each wrapped to the filter column's width minus
  // 12.
  for (auto [name, text, y] : {std::tuple{"LblNote1", "絞込みは、開始条件のみ入力した場合、それ以降が全て対象になります。", 4},
                               std::tuple{"LblNote2", "　　　また、終了条件のみ入力した場合、それ以前が全て対象になります。", 32}}) {
    QLabel* note = Caption(this, name, text, 8, y);
    note->setWordWrap(true);
    note->setGeometry(8, y, FilterWidth() - 12, 28);
    note->setStyleSheet("color: red");
  }
  CBBreakCST_NM = new TTransCheck(this);
  CBBreakCST_NM->setObjectName("CBBreakCST_NM");
  CBBreakCST_NM->SetCaption(Q("取引先別に印刷する"));
  CBBreakCST_NM->setToolTip(Q("取引先別に印刷する場合は、チェックを入れてください"));
  CBBreakCST_NM->setGeometry(8, 64, 180, 17);
  // The back bitmap is set only when the form's image loaded.
  if (!ImgBack.isNull()) CBBreakCST_NM->SetBackBitmap(ImgBack);

  Caption(this, "Label1", "受注番号による絞込み", 8, 88);
  Caption(this, "Label2", "開始受注番号（絞込み結果に含まれます）", 16, 106);
  EdtST_ODR_ID = Edit(this, "EdtST_ODR_ID", 20, false, "絞込みの最初の受注番号を入力してください。", 16, 122, 160);
  Caption(this, "Label3", "終了受注番号（絞込み結果に含まれます）", 16, 146);
  EdtED_ODR_ID = Edit(this, "EdtED_ODR_ID", 20, false, "絞込みの最後の受注番号を入力してください。", 16, 162, 160);
  Caption(this, "Label4", "製品名による絞込み", 8, 190);
  EdtPR_NM = Edit(this, "EdtPR_NM", 30, true,
                  "絞込みを行う製品名を入力してください。（入力された内容を含む情報に絞り込みます）", 16, 206,
                  kFieldWidth - 8);
  Caption(this, "Label5", "取引先による絞込み", 8, 234);
  CBCST_NM = new TActiveComboBox(this);
  CBCST_NM->setObjectName("CBCST_NM");
  CBCST_NM->setToolTip(Q("絞込みを行う取引先を選択してください。"));
  CBCST_NM->setGeometry(16, 250, kFieldWidth - 8, 22);
  // The first entry is blank, and BtnReloadClick turns it into an empty customer filter.
  CBCST_NM->addItem(QString());
  CBCST_NM->setCurrentIndex(0);
  // The combo takes its active colours from an edit so that it highlights like the other fields.
  CBCST_NM->SetActiveColor(EdtST_ODR_ID->ActiveColor());
  CBCST_NM->SetActiveFontColor(EdtST_ODR_ID->ActiveFontColor());

  Caption(this, "Label6", "納期による絞込み", 8, 278);
  Caption(this, "Label7", "開始日（絞込み結果に含まれます）", 16, 296);
  PlaceDateEdit(EdtST_DT, DtpST_DT, 16, 312);
  Caption(this, "Label8", "終了日（絞込み結果に含まれます）", 16, 336);
  PlaceDateEdit(EdtED_DT, DtpED_DT, 16, 352);
  EdtST_DT->setToolTip(Q("絞込みの最初の納期を入力してください。") + Q(kDateHint));
  EdtED_DT->setToolTip(Q("絞込みの最後の納期を入力してください。") + Q(kDateHint));

  // The entry dates: a second pair of edits and pickers like the frame's.
  auto edit = [this](const char* name, const char* hint) {
    auto* e = new TActiveEdit(this);
    e->setObjectName(name);
    e->setFont(EdtST_DT->font());
    // The limit of 10 fits the "yyyy/MM/dd" text. Input methods are disabled so that only direct
    // keys reach the date edits.
    e->setMaxLength(10);
    e->setAttribute(Qt::WA_InputMethodEnabled, false);
    e->setToolTip(Q(hint) + Q(kDateHint));
    return e;
  };
  auto picker = [this](const char* name) {
    auto* p = new QDateEdit(this);
    p->setObjectName(name);
    SetCalendarPopup(p);
    p->setDisplayFormat("yyyy/MM/dd");
    // ClickFocus keeps the picker out of the tab chain, so tabbing moves between edits only.
    p->setFocusPolicy(Qt::ClickFocus);
    return p;
  };
  Caption(this, "Label9", "入力日による絞込み", 8, 380);
  Caption(this, "Label10", "開始日（絞込み結果に含まれます）", 16, 398);
  EdtInpST_DT = edit("EdtInpST_DT", "絞込みの最初の入力日を入力してください。");
  DtpInpST_DT = picker("DtpInpST_DT");
  PlaceDateEdit(EdtInpST_DT, DtpInpST_DT, 16, 414);
  Caption(this, "Label11", "終了日（絞込み結果に含まれます）", 16, 438);
  EdtInpED_DT = edit("EdtInpED_DT", "絞込みの最後の入力日を入力してください。");
  DtpInpED_DT = picker("DtpInpED_DT");
  PlaceDateEdit(EdtInpED_DT, DtpInpED_DT, 16, 454);
  for (auto [p, e] : {std::pair{DtpInpST_DT, EdtInpST_DT}, std::pair{DtpInpED_DT, EdtInpED_DT}}) {
    // The entry-date pickers reuse the frame's due-date handlers, with the pair passed in: a
    // change writes into the edit, and a calendar click or activation closes onto it.
    connect(p, &QDateEdit::dateChanged, this, [this, p = p, e = e] { DtpST_DTChange(p, e); });
    connect(p->calendarWidget(), &QCalendarWidget::clicked, this, [this, e = e] { DtpST_DTCloseUp(e); });
    connect(p->calendarWidget(), &QCalendarWidget::activated, this, [this, e = e] { DtpST_DTCloseUp(e); });
  }

  BtnReload->setToolTip(Q("最新の情報で受注一覧を再編集します"));
  BtnReload->move(FilterWidth() - 88, 484);
  LblRepInfo = Caption(this, "LblRepInfo", "", FilterWidth() + 8, 8);
  LblRepInfo->setToolTip(Q(kRepInfoFormat));
  LblDummy = new QLabel(this);
  LblDummy->setObjectName("LblDummy");
  // LblDummy is never shown; it only carries the bold 16-point title font that BuildPages reads.
  QFont title = FormFont("ＭＳ 明朝", 16);
  title.setBold(true);
  LblDummy->setFont(title);
  LblDummy->hide();

  Layout().CreateReplaceStrings(&Store());
  report::ModuleLayout<TListLayout>().BuildColumns();

  QWidget* const order[] = {CBBreakCST_NM, EdtST_ODR_ID, EdtED_ODR_ID, EdtPR_NM,    CBCST_NM,
                            EdtST_DT,      EdtED_DT,     EdtInpST_DT,  EdtInpED_DT};
  // Chains the nine controls pairwise, so each tab moves to the next one in the array.
  for (size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
  CompleteForm();
}

TFrmMain::~TFrmMain() = default;

void TFrmMain::resizeEvent(QResizeEvent* event) {
  TReportForm::resizeEvent(event);
  const QRect print = BtnPrint->geometry();
  // Keeps the report label 24 pixels right of the print button and vertically centred on it after
  // every resize.
  LblRepInfo->move(print.right() + 24, print.center().y() - LblRepInfo->height() / 2);
}

void TFrmMain::showEvent(QShowEvent* event) {
  report::ModuleLayout<TListLayout>().BuildColumns();
  TReportForm::showEvent(event);
}

QWidget* TFrmMain::FirstControl() const { return EdtST_ODR_ID; }

TDateTimeEx TFrmMain::ParseDate(std::string_view text, bool leaving) const {
  // Only the due-date edits are left through the frame: due dates lie ahead.
  return ReportTextToDate(text, leaving, Clock());
}

void TFrmMain::EdtInpST_DTExit(TActiveEdit* edit) {
  // Leaving is passed as false for both entry-date edits. A date whose day number is not above 0
  // clears the edit instead of formatting it.
  const TDateTimeEx date = ReportTextToDate(edit->text().toStdString(), false, Clock());
  edit->setText(QString::fromStdString(date.DayNumber() > 0 ? date.FormatString(kDateEditFormat) : std::string()));
}

bool TFrmMain::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget != nullptr) {
      if (widget == DtpInpST_DT || DtpInpST_DT->isAncestorOf(widget)) DtpST_DTEnter(DtpInpST_DT, EdtInpST_DT);
      if (widget == DtpInpED_DT || DtpInpED_DT->isAncestorOf(widget)) DtpST_DTEnter(DtpInpED_DT, EdtInpED_DT);
    }
  } else if (event->type() == QEvent::FocusOut) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Focus lost because the window was deactivated or a popup (such as the calendar) opened
    // leaves the edit unformatted.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      if (watched == EdtInpST_DT) EdtInpST_DTExit(EdtInpST_DT);
      if (watched == EdtInpED_DT) EdtInpST_DTExit(EdtInpED_DT);
    }
  }
  // Every event, handled or not, also goes to the frame's filter.
  return TReportForm::eventFilter(watched, event);
}

void TFrmMain::RefillCustomerCombo() { report::RefillCustomerCombo(Database(), CBCST_NM); }

void TFrmMain::SetDefaultInputDate(bool apply) {
  TQuery q(&Database());
  // If the query fails, the edits and Filter are left alone. An empty result gives an empty day,
  // which clears both entry-date edits.
  if (!q.OpenRecordSet("SELECT FORMAT(MAX(CR_DT), 'YYYY/MM/DD') AS CR_DT FROM T_ORDER")) return;
  const std::string day = q.IsEOF() ? std::string() : q.Fetch("CR_DT");
  if (!apply) return;
  EdtInpST_DT->setText(QString::fromStdString(day));
  EdtInpED_DT->setText(QString::fromStdString(day));
  Filter.FltCR_ST_DT = day;
  Filter.FltCR_ED_DT = day;
}

// The frame calls this only past PLUGIN_READING and the change watch.
void TFrmMain::StampsMoved(const std::vector<std::string>& /*moved*/) {
  RefillCustomerCombo();
  // The entry-date reset is one-shot: it applies on the next stamp move after ResetInputDate is
  // set, then clears the flag.
  if (ResetInputDate) {
    SetDefaultInputDate(true);
    ResetInputDate = false;
  }
  RebuildReport(true);
}

void TFrmMain::BtnReloadClick() {
  auto stop = [this](const char* title, const char* text, QWidget* focus) {
    ShowMessage(FieldMessage(ReplaceMap, title, text), focus);
  };
  const std::string startOrder = TextOf(EdtST_ODR_ID), endOrder = TextOf(EdtED_ODR_ID);
  // Order numbers are compared as text, character by character.
  if (!startOrder.empty() && !endOrder.empty() && startOrder > endOrder)
    return stop("受注番号による絞込み", "開始受注番号と終了受注番号が入れ替わっています。", EdtST_ODR_ID);
  if (Swapped(TextOf(EdtST_DT), TextOf(EdtED_DT)))
    return stop("納期による絞込み", "開始日と終了日の日付が入れ替わっています。", EdtST_DT);
  if (Swapped(TextOf(EdtInpST_DT), TextOf(EdtInpED_DT)))
    return stop("入力日による絞込み", "開始日と終了日の日付が入れ替わっています。", EdtInpST_DT);
  // The break flag is taken only while the check box is enabled; otherwise Filter keeps its
  // previous value.
  if (CBBreakCST_NM->isEnabled()) Filter.FltBreakCST_NM = CBBreakCST_NM->Checked();
  Filter.FltST_ODR_ID = startOrder;
  Filter.FltED_ODR_ID = endOrder;
  Filter.FltPR_NM = TextOf(EdtPR_NM);
  Filter.FltCST_NM = CBCST_NM->currentIndex() >= 0 ? CBCST_NM->currentText().toStdString() : std::string();
  Filter.FltPAY_ST_DT = TextOf(EdtST_DT);
  Filter.FltPAY_ED_DT = TextOf(EdtED_DT);
  Filter.FltCR_ST_DT = TextOf(EdtInpST_DT);
  Filter.FltCR_ED_DT = TextOf(EdtInpED_DT);
  ReloadReport();
}

void TFrmMain::RebuildReport(bool showWait) {
  // The error state is reset before the frame's rebuild, so an error is shown at most once per
  // rebuild, after the base returns.
  loadError_.clear();
  loadFailed_ = false;
  TReportForm::RebuildReport(showWait);
  if (loadFailed_) ShowDbErrorText(this, loadError_, ReplaceMap, "");
}

// A failing query leaves no pages (the old ones are not shown).
bool TFrmMain::LoadReportData() {
  // Pages and lines are emptied before the query, so a failed build cannot show the previous
  // report's pages.
  Pages().PageCount = 0;
  Pages().PageIndex = -1;
  Lines.Clear();
  if (BuildLines(Database(), report::ModuleLayout<TListLayout>(), Filter, Lines, loadError_)) return true;
  loadFailed_ = true;
  ClearPages();
  Pages().PageCount = 0;
  return false;
}

void TFrmMain::BuildPages() {
  // With no group keys, nothing is drawn and LblRepInfo keeps its previous text.
  if (Lines.GroupKeys.empty()) return;
  TPageDrawer drawer(report::ModuleLayout<TListLayout>(), Lines);
  drawer.PrintDate = PrintDate;
  drawer.PageFont = PageFontOf(PnlDummy->font());
  drawer.TitleFont = PageFontOf(LblDummy->font());
  drawer.DrawPages(Pages());
  const std::string title = ReplaceMap.Replace(kReportTitle);
  std::string info;
  try {
    // The tool tip holds the label's format. If Format throws, the constant format set in the
    // constructor is used instead.
    info = Format(LblRepInfo->toolTip().toStdString(), {title});
  } catch (const FormatError&) {
    info = Format(kRepInfoFormat, {title});
  }
  LblRepInfo->setText(QString::fromStdString(info));
  LblRepInfo->adjustSize();
}

std::string TFrmMain::PageLabelText() const {
  // When the report breaks by customer, the page label is built from the keyed format instead of
  // the frame's default.
  if (!Filter.FltBreakCST_NM) return TReportForm::PageLabelText();
  return PageLabelOf(ReplaceMap.Replace(kKeyedPageLabelFormat), true);
}

}  // namespace mirelo::orderlistrep
