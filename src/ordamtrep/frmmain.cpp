/*
 * Builds the filter pane of the amount table by order and turns it into the filter that every
 * rebuild uses. The constructor places the controls, sets the starting dates and statuses, and
 * gives `Filter` the same dates, so the first build matches the pane. `BtnReloadClick` copies the
 * controls into a new filter and runs `CheckFilter` on it. Only a filter that passes replaces
 * `Filter` and triggers `ReloadReport`. `LoadReportData` then reads the data through the free
 * `ordamtrep::LoadReportData`. `BuildPages` hands the model rows to `TPageBuilder`, with page,
 * caption and heading fonts taken from `PnlDummy` and the two hidden labels.
 */
#include "frmmain.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "components/activecombobox.h"
#include "components/activeedit.h"
#include "components/speedbutton.h"
#include "components/transcheck.h"
#include "core/numbertext.h"
#include "core/query.h"
#include "model/entrytexts.h"
#include "model/messagelines.h"
#include "model/updatecontrol.h"
#include "reportframe/customercombo.h"
#include "reportframe/periodedits.h"
#include "widgets/drawhelpers.h"

namespace mirelo::ordamtrep {

namespace {

using report::Caption;
using report::kDateHint;

// Shared width of the product, customer and remark fields, each of which is placed 8 pixels
// narrower so it stays inside the pane.
constexpr int kFieldWidth = 240;

// Every caption and hint in this file is a UTF-8 literal, so each one passes through this function
// before it reaches Qt.
QString Q(const char* text) { return QString::fromUtf8(text); }

using report::Edit;

// The buttons are 72 pixels wide and are placed at x = 16, 92 and 168, so each step of 76 leaves a
// 4-pixel gap between them.
QToolButton* StatusButton(QWidget* parent, const char* name, const char* caption, const char* hint, int x, int y) {
  QToolButton* button = SpeedButton(parent, name, caption, hint);
  button->setGeometry(x, y, 72, 24);
  return button;
}

std::string TextOf(const QLineEdit* edit) { return edit->text().toStdString(); }

// Uses the pixel size when the font has one; otherwise Qt reports -1 and the point size is used
// instead. Either way the size is negated, so a 21-point font without a pixel size gives a height
// of -21.
TPageFont PageFontOf(const QFont& font) {
  return {font.family().toStdString(), -(font.pixelSize() > 0 ? font.pixelSize() : font.pointSize()), font.bold()};
}

}  // namespace

TFrmMain::TFrmMain(QWidget* parent, const TClock& clock)
    : TReportForm(parent, report::ModuleLayout<TListLayout>(), TUpdateControl::ModelKeys(), clock), parser_(clock) {
  // Two red notes sit at y = 4 and y = 32. Each wraps inside the filter width less 12 pixels, with
  // 28 pixels of height for the wrapped text.
  for (auto [name, text, y] : {std::tuple{"LblNote1", "絞込みは、開始条件のみ入力した場合、それ以降が全て対象になります。", 4},
                               std::tuple{"LblNote2", "　　　また、終了条件のみ入力した場合、それ以前が全て対象になります。", 32}}) {
    QLabel* note = Caption(this, name, text, 8, y);
    note->setWordWrap(true);
    note->setGeometry(8, y, FilterWidth() - 12, 28);
    note->setStyleSheet("color: red");
  }
  Caption(this, "Label1", "受注番号による絞込み", 8, 64);
  Caption(this, "Label2", "開始受注番号（絞込み結果に含まれます）", 16, 82);
  EdtST_ODR_ID = Edit(this, "EdtST_ODR_ID", 20, false, "絞込みの最初の受注番号を入力してください。", 16, 98, 160);
  Caption(this, "Label3", "終了受注番号（絞込み結果に含まれます）", 16, 122);
  EdtED_ODR_ID = Edit(this, "EdtED_ODR_ID", 20, false, "絞込みの最後の受注番号を入力してください。", 16, 138, 160);
  Caption(this, "Label4", "製品名による絞込み", 8, 166);
  EdtPR_NM = Edit(this, "EdtPR_NM", 30, true,
                  "絞込みを行う製品名を入力してください。（入力された内容を含む情報に絞り込みます）", 16, 182,
                  kFieldWidth - 8);
  Caption(this, "Label5", "取引先による絞込み", 8, 210);
  CBCST_NM = new TActiveComboBox(this);
  CBCST_NM->setObjectName("CBCST_NM");
  CBCST_NM->setToolTip(Q("絞込みを行う取引先を選択してください。"));
  CBCST_NM->setGeometry(16, 226, kFieldWidth - 8, 22);
  // The blank first item stands for no customer. `BtnReloadClick` reads it as an empty
  // `FltCST_NM`, and `MakeFilterSql` then adds no customer condition.
  CBCST_NM->addItem(QString());
  // The combo takes its highlight colours from the first edit, so the active field looks the same
  // across all the filter controls.
  CBCST_NM->SetActiveColor(EdtST_ODR_ID->ActiveColor());
  CBCST_NM->SetActiveFontColor(EdtST_ODR_ID->ActiveFontColor());
  Caption(this, "Label6", "備考による絞込み", 8, 254);
  EdtREMARK = Edit(this, "EdtREMARK", 30, true,
                   "絞込みを行う備考を入力してください。（入力された内容を含む情報に絞り込みます）", 16, 270,
                   kFieldWidth - 8);

  CBJSpan = new TTransCheck(this);
  CBJSpan->setObjectName("CBJSpan");
  CBJSpan->SetCaption(Q("最新実績日で絞込む"));
  CBJSpan->setToolTip(Q("実績日の期間で絞込む場合は、チェックを入れてください"));
  CBJSpan->setGeometry(8, 300, 160, 17);
  // The background bitmap is passed to the check box only when one was loaded.
  if (!ImgBack.isNull()) CBJSpan->SetBackBitmap(ImgBack);
  CBJSpan->SetChecked(true);
  Caption(this, "Label7", "開始日（絞込み結果に含まれます）", 16, 322);
  PlaceDateEdit(EdtST_DT, DtpST_DT, 16, 338);
  Caption(this, "Label8", "終了日（絞込み結果に含まれます）", 16, 362);
  PlaceDateEdit(EdtED_DT, DtpED_DT, 16, 378);
  EdtST_DT->setToolTip(Q("絞込みの最初の実績日を入力してください。") + Q(kDateHint));
  EdtED_DT->setToolTip(Q("絞込みの最後の実績日を入力してください。") + Q(kDateHint));

  Caption(this, "Label9", "状態による絞込み", 8, 406);
  SpbStsFg0 = StatusButton(this, "SpbStsFg0", "未着手", "未着手の情報を表示します", 16, 422);
  SpbStsFg1 = StatusButton(this, "SpbStsFg1", "仕掛中", "仕掛中の情報を表示します", 92, 422);
  SpbStsFg2 = StatusButton(this, "SpbStsFg2", "完了", "完了の情報を表示します", 168, 422);
  // Checking only `SpbStsFg2` matches `TOrderFilter`'s default of `{false, false, true}`, so the
  // pane and `Filter` agree before the first reload.
  SpbStsFg2->setChecked(true);

  BtnReload->setToolTip(Q("受注番号別金額表を再編集します"));
  // The reload button is kept 88 pixels in from the right edge of the filter pane, below the
  // status buttons.
  BtnReload->move(FilterWidth() - 88, 456);
  LblRepInfo = Caption(this, "LblRepInfo", "受注番号別金額表の印刷イメージ", FilterWidth() + 8, 8);

  LblSubTitle = new QLabel(this);
  LblSubTitle->setObjectName("LblSubTitle");
  // These labels are never shown. They only carry the bold 21- and 17-point fonts that
  // `BuildPages` reads for the page captions and order headings.
  QFont caption = FormFont("ＭＳ 明朝", 21);
  caption.setBold(true);
  LblSubTitle->setFont(caption);
  LblSubTitle->hide();
  LblDummy = new QLabel(this);
  LblDummy->setObjectName("LblDummy");
  QFont heading = FormFont("ＭＳ 明朝", 17);
  heading.setBold(true);
  LblDummy->setFont(heading);
  LblDummy->hide();

  // The starting span runs from one month before today up to today. Both ends are taken at the
  // start of the day from the injected clock.
  const TDateTimeEx today = Clock().Now().DayStart();
  {
    // The blockers stop the pickers from emitting change signals while they are set. The edits are
    // then given the same days in text form.
    const QSignalBlocker quietStart(DtpST_DT), quietEnd(DtpED_DT);
    const TDateTimeEx start = IncMonth(today, -1);
    const DateTimeParts s = start.Parts(), e = today.Parts();
    DtpST_DT->setDate(QDate(s.year, s.month, s.day));
    DtpED_DT->setDate(QDate(e.year, e.month, e.day));
    EdtST_DT->setText(QString::fromStdString(start.YYYYMMDDSep()));
    EdtED_DT->setText(QString::fromStdString(today.YYYYMMDDSep()));
  }
  // Only the dates need copying into `Filter`; its other fields already hold the same defaults as
  // the controls.
  Filter.FltST_DT = TextOf(EdtST_DT);
  Filter.FltED_DT = TextOf(EdtED_DT);

  // Set up after the start value, so that the box's own start runs no click.
  CBJSpan->OnClick = [this](TTransCheck&) { CBJSpanClick(); };
  // The frame made the date edits before these; they follow the box.
  QWidget* const order[] = {EdtST_ODR_ID, EdtED_ODR_ID, EdtPR_NM, CBCST_NM, EdtREMARK, CBJSpan, EdtST_DT, EdtED_DT};
  // Each control is linked to the next one in the list, so tabbing follows the pane from top to
  // bottom.
  for (size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
  // Called last, once every control exists.
  CompleteForm();
}

TFrmMain::~TFrmMain() = default;

void TFrmMain::resizeEvent(QResizeEvent* event) {
  TReportForm::resizeEvent(event);
  const QRect print = BtnPrint->geometry();
  // Runs on every resize because the base class may move the print button. The label is placed 24
  // pixels to the right of the button and centred on its height.
  LblRepInfo->move(print.right() + 24, print.center().y() - LblRepInfo->height() / 2);
}

QWidget* TFrmMain::FirstControl() const { return EdtST_ODR_ID; }

// The data screens' reader; leaving an edit, a day typed without a year
// that lies before today means next year's.
TDateTimeEx TFrmMain::ParseDate(std::string_view text, bool leaving) const {
  return parser_.TextToDate(text, leaving);
}

void TFrmMain::CBJSpanClick() {
  // With the span on, the four date controls are enabled and `SpbStsFg0` is disabled and
  // unchecked. If `SpbStsFg0` was the only status checked, the next reload therefore stops with
  // `NoStatus`.
  const bool span = CBJSpan->Checked();
  for (QWidget* w : {static_cast<QWidget*>(EdtST_DT), static_cast<QWidget*>(DtpST_DT),
                     static_cast<QWidget*>(EdtED_DT), static_cast<QWidget*>(DtpED_DT)})
    w->setEnabled(span);
  SpbStsFg0->setEnabled(!span);
  if (span) SpbStsFg0->setChecked(false);
}

void TFrmMain::RefillCustomerCombo() { report::RefillCustomerCombo(Database(), CBCST_NM); }

// Each activation refills the customer list; the list of moved items is not used.
void TFrmMain::ActivationSteps(const std::vector<std::string>& /*moved*/) { RefillCustomerCombo(); }

void TFrmMain::BtnReloadClick() {
  TOrderFilter typed;
  typed.FltST_ODR_ID = TextOf(EdtST_ODR_ID);
  typed.FltED_ODR_ID = TextOf(EdtED_ODR_ID);
  typed.FltPR_NM = TextOf(EdtPR_NM);
  // An index of -1 means no item is selected, which is treated the same as the blank first item.
  typed.FltCST_NM = CBCST_NM->currentIndex() >= 0 ? CBCST_NM->currentText().toStdString() : std::string();
  typed.FltREMARK = TextOf(EdtREMARK);
  typed.FltJSpan = CBJSpan->Checked();
  typed.FltST_DT = TextOf(EdtST_DT);
  typed.FltED_DT = TextOf(EdtED_DT);
  typed.FltStsFg = {SpbStsFg0->isChecked(), SpbStsFg1->isChecked(), SpbStsFg2->isChecked()};
  // On any failed check `Filter` is left unchanged, so the previous filter stays in force. For
  // swapped bounds, focus goes to the matching start field; `NoStatus` names no field to focus.
  const TFilterCheck check = CheckFilter(typed);
  if (check != TFilterCheck::Ok) {
    const TFilterMessage message = FilterMessage(check);
    QWidget* focus = check == TFilterCheck::OrdersSwapped  ? static_cast<QWidget*>(EdtST_ODR_ID)
                     : check == TFilterCheck::DatesSwapped ? static_cast<QWidget*>(EdtST_DT)
                                                           : nullptr;
    ShowMessage(FieldMessage(ReplaceMap, message.title, message.text), focus);
    return;
  }
  Filter = typed;
  ReloadReport();
}

// A failing window query keeps the pages there were.
bool TFrmMain::LoadReportData() {
  // The window's back and forward days come from the store. When a value is missing, 180 and 365
  // are the fallbacks passed to `TextToIntDef`.
  const int backDays = TextToIntDef(Store().FindValue("MRL_BACKDAYS"), 180);
  const int foreDays = TextToIntDef(Store().FindValue("MRL_FOREDAYS"), 365);
  return ordamtrep::LoadReportData(Database(), data_, AmountManager, Filter, Clock().Now().DayStart(), backDays,
                                   foreDays);
}

void TFrmMain::BuildPages() {
  // The builder uses the same module layout that was given to the base form in the constructor.
  TPageBuilder builder(report::ModuleLayout<TListLayout>(), Pages());
  builder.PrintDate = PrintDate;
  builder.PageFont = PageFontOf(PnlDummy->font());
  builder.CaptionFont = PageFontOf(LblSubTitle->font());
  builder.HeadingFont = PageFontOf(LblDummy->font());
  builder.BuildPages(AmountManager);
}

}  // namespace mirelo::ordamtrep
