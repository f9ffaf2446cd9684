// The detail mode's input: the pane TInputPane (fields, lookups, proposal,
// work time, correction mode, the two save buttons), the result list's
// rows, painting and double-click, and the redraw after a save.
#include <QCalendarWidget>
#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <exception>

#include "celltext.h"
#include "components/activecombobox.h"
#include "components/activeedit.h"
#include "components/activeredit.h"
#include "components/flashlabel.h"
#include "core/noteboxcall.h"
#include "core/query.h"
#include "core/sqlhelpers.h"
#include "core/textformat.h"
#include "frmmain.h"
#include "frmselect.h"
#include "inputpane.h"
#include "logic/fitoperating.h"
#include "logic/resultgrid.h"
#include "logic/resourcelist.h"
#include "logic/saveresult.h"
#include "logic/workselect.h"
#include "widgets/japaneseqt.h"

namespace mirelo::actuals {

namespace {

// The date format shared by SetTimes, EdtSTDateExit and the start cell in SGDataDrawCell, so a
// typed date and a stored date are shown in the same form.
constexpr char kDateFmt[] = "yyyy'/'mm'/'dd";
// The time format for the start and end time edits and for the lower line of a result's start
// cell.
constexpr char kTimeFmt[] = "hh':'nn";
// A printf-style format with two decimals; callers pass minutes divided by 60, so 90 minutes shows
// as 1.50[H].
constexpr char kHourFmt[] = "%.2f[H]";
// The shared tail of a date tooltip; Build puts the field's own subject in front of it for the
// start date.
constexpr char kDateHint[] =
    "の開始日を入力してください。(入力例) 2006年1月1日 ⇒ 060101、06/1/1、20060101、など";

// A result's work time as its cell shows it.
std::string WorkHours(const TResultData& result) { return Format(kHourFmt, {result.MNF_SM / 60.0}); }

// Short conversions between QString and std::string, which the pane needs on every read or write
// of a field.
QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

// Creates a caption label owned by parent at a fixed pixel position and sizes it to its text;
// callers keep the pointer only when they change the label later.
QLabel* PaneLabel(QWidget* parent, const char* name, int x, int y, const char* caption) {
  auto* label = new QLabel(QString::fromUtf8(caption), parent);
  label->setObjectName(name);
  label->move(x, y);
  label->adjustSize();
  return label;
}

// Changes only the WindowText role of the widget's palette and leaves its other colors as they
// were.
void SetColor(QWidget* w, TColor color) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::WindowText, ColorOf(color));
  w->setPalette(pal);
}

// The screen's answers to the input check: its message boxes and the
// work-number dialog.
class TScreenQuestions : public TEntryQuestions {
 public:
  // Keeps the form by reference, so the object must not outlive it; BtnSaveSTS1Click creates one
  // on the stack for each check.
  explicit TScreenQuestions(TFrmMain& form) : form_(form) {}
  // Shows the message in the shared note box and returns its two-choice answer, which CheckInput
  // reads.
  int AskYesNo(const TMessage& message) override {
    TNoteboxCall& box = Load(message);
    return box.SelMessage2(&form_, box.GetText());
  }
  // Works like AskYesNo but shows a three-choice box whose captions c1 to c3 come from the input
  // check; the second text argument stays empty.
  int AskUnplanned(const TMessage& message, const std::string& c1, const std::string& c2,
                   const std::string& c3) override {
    TNoteboxCall& box = Load(message);
    return box.SelMessage3(&form_, box.GetText(), "", c1, c2, c3);
  }
  // Hands the dialog the form's current filter; cntId and spcId are filled in by the selection.
  int SelectWork(const std::string& odrId, const std::string& drwId, int& cntId, std::string& spcId) override {
    return actuals::SelectWork(form_, odrId, drwId, cntId, spcId, form_.Filter());
  }

 private:
  // Clears the shared note box before loading it, so lines from an earlier message never carry
  // over; each line keeps its own color.
  static TNoteboxCall& Load(const TMessage& message) {
    TNoteboxCall& box = NoteboxCall();
    box.Clear();
    for (const TMessageLine& line : message) box.AddLine(line.Text, line.Color);
    return box;
  }
  TFrmMain& form_;
};

}  // namespace

// ---- The pane

TInputPane::TInputPane(TFrmMain& form, QWidget* place) : QWidget(place), form_(form) {
  // The pane is laid out in fixed pixels inside place, and every child widget below is placed the
  // same way.
  setObjectName("PnlInputPane");
  setGeometry(8, 8, 642, 178);
  // Build must run before ConnectEvents, because the connections need the widgets that Build
  // creates.
  Build();
  ConnectEvents();
}

// Common factory for the pane's line edits. ime turns the input method on or off per field; only
// the remark passes true. A null hint leaves the tooltip empty.
TActiveEdit* TInputPane::Edit(const char* name, const QRect& r, int maxLength, const char* hint, bool ime) {
  auto* edit = new TActiveEdit(this);
  edit->setObjectName(name);
  edit->setGeometry(r);
  edit->setFont(FormFont("ＭＳ ゴシック", 12));
  edit->setMaxLength(maxLength);
  edit->setAttribute(Qt::WA_InputMethodEnabled, ime);
  edit->SetActiveColor(ColorOf(clInfoBk));
  edit->SetActiveFontColor(ColorOf(clBlack));
  if (hint != nullptr) edit->setToolTip(QString::fromUtf8(hint));
  return edit;
}

// Only the picker's drop-down is meant to be used; ClickFocus keeps Tab from stopping on it, so
// keyboard input stays in the text edit next to it.
QDateEdit* TInputPane::Picker(const char* name, int x, int y, const char* hint) {
  auto* picker = new QDateEdit(this);
  picker->setObjectName(name);
  // Only its drop-down button shows beside the edit it serves.
  picker->setGeometry(x, y, 18, 20);
  SetCalendarPopup(picker);
  picker->setDisplayFormat("yyyy/MM/dd");
  picker->setFocusPolicy(Qt::ClickFocus);
  if (hint != nullptr) picker->setToolTip(QString::fromUtf8(hint));
  return picker;
}

// The lamp is sized to the form's lamp images and shows the not-found image. It starts hidden, and
// the Exit handlers show it when a lookup finds no row.
QLabel* TInputPane::ErrorLamp(const char* name, int x, int y, const char* hint) {
  auto* lamp = new QLabel(this);
  lamp->setObjectName(name);
  lamp->setGeometry(x, y, form_.Lamps().Width(), form_.Lamps().Height());
  lamp->setPixmap(form_.Lamps().Image(kLampNotFound));
  lamp->setToolTip(QString::fromUtf8(hint));
  lamp->hide();
  return lamp;
}

// The caption starts steady; EdtODR_IDChange, SelectResource and CboxRES_IDChange turn flashing on
// while the field it names is empty.
TFlashLabel* TInputPane::FlashLabel(const char* name, int x, int y, const char* caption) {
  auto* label = new TFlashLabel(this);
  label->setObjectName(name);
  label->setText(QString::fromUtf8(caption));
  label->move(x, y);
  label->adjustSize();
  label->SetFlash(false);
  return label;
}

// Members store only the widgets that later code reads or changes; labels that nothing touches
// again are left to the pane, which owns them.
void TInputPane::Build() {
  LblMode = PaneLabel(this, "LblMode", 8, 2, "新規登録");
  QFont bold = LblMode->font();
  bold.setBold(true);
  bold.setUnderline(true);
  LblMode->setFont(bold);
  PaneLabel(this, "Label15", 8, 27, "作業番号");
  EdtSPC_ID = Edit("EdtSPC_ID", QRect(80, 24, 150, 20), 30, "作業番号を入力してください", false);
  ImgSPCErr = ErrorLamp("ImgSPCErr", 234, 24, "入力された作業番号が見つかりません");
  LblODR_ID = FlashLabel("LblODR_ID", 8, 53, "受注番号");
  EdtODR_ID = Edit("EdtODR_ID", QRect(80, 50, 150, 20), 20, "受注番号を入力してください", false);
  ImgODRErr = ErrorLamp("ImgODRErr", 234, 50, "入力された受注番号が見つかりません");
  LblDRW_ID = FlashLabel("LblDRW_ID", 8, 79, "図面番号");
  EdtDRW_ID = Edit("EdtDRW_ID", QRect(80, 76, 150, 20), 20, "図面番号を入力してください", false);
  ImgDRWErr = ErrorLamp("ImgDRWErr", 234, 76, "入力された図面番号が見つかりません");
  LblRES_ID = FlashLabel("LblRES_ID", 8, 105, "リソース");
  // The combo starts empty; FillResources adds the items later.
  CboxRES_ID = new TActiveComboBox(this);
  CboxRES_ID->setObjectName("CboxRES_ID");
  CboxRES_ID->setGeometry(80, 102, 170, 22);
  CboxRES_ID->setFont(FormFont("ＭＳ ゴシック", 12));
  CboxRES_ID->setMaxVisibleItems(12);
  CboxRES_ID->setToolTip(QString::fromUtf8("作業したリソースを選択してください"));

  LblST_TM = FlashLabel("LblST_TM", 270, 27, "作業開始日時");
  EdtSTDate = Edit("EdtSTDate", QRect(360, 24, 84, 20), 10, (std::string("この作業") + kDateHint).c_str(), false);
  DtpSTDate = Picker("DtpSTDate", 444, 24, "作業開始日をカレンダーで選択できます");
  EdtST_TM = Edit("EdtST_TM", QRect(466, 24, 48, 20), 5,
                  "この作業の開始時刻を入力してください。(入力例) 8：30 ⇒ 0830、8:30、など", false);
  PaneLabel(this, "Label20", 270, 53, "作業終了日時");
  EdtEDDate = Edit("EdtEDDate", QRect(360, 50, 84, 20), 10,
                   "この作業の終了日を入力してください。(入力例) 2006年1月1日 ⇒ 060101、06/1/1、20060101、など", false);
  // The end date picker gets no tooltip, because Picker skips a null hint.
  DtpEDDate = Picker("DtpEDDate", 444, 50, nullptr);
  EdtED_TM = Edit("EdtED_TM", QRect(466, 50, 48, 20), 5,
                  "この作業の終了時刻を入力してください。(入力例) 8：30 ⇒ 0830、8:30、など", false);
  PaneLabel(this, "Label17", 270, 79, "作業時間");
  // The work time is computed, not typed: EdtST_TMExit rewrites this label from the four date and
  // time fields.
  LblMNF_SM = PaneLabel(this, "LblMNF_SM", 360, 79, "0.00[H]");
  LblMNF_SM->setFont(FormFont("ＭＳ ゴシック", 12));
  LblMNF_SM->setGeometry(360, 76, 84, 20);
  LblMNF_SM->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  LblMNF_CT = FlashLabel("LblMNF_CT", 270, 105, "加工数量");
  // The quantity edit allows four characters, so at most 9999 can be entered, and it shows them
  // right-aligned.
  EdtMNF_CT = new TActiveREdit(this);
  EdtMNF_CT->setObjectName("EdtMNF_CT");
  EdtMNF_CT->setGeometry(360, 102, 60, 20);
  EdtMNF_CT->setFont(FormFont("ＭＳ ゴシック", 12));
  EdtMNF_CT->setMaxLength(4);
  EdtMNF_CT->setAlignment(Qt::AlignRight);
  EdtMNF_CT->SetActiveColor(ColorOf(clInfoBk));
  EdtMNF_CT->setToolTip(QString::fromUtf8("この作業で加工した数量を入力してください"));
  PaneLabel(this, "Label13", 424, 105, "個");
  // 30 bytes of code page 932 (a kanji counts two), not 30 characters.
  EdtREMARK = Edit("EdtREMARK", QRect(80, 128, 170, 20), 32767, "覚え書きを入力してください", true);
  EdtREMARK->SetMaxBytes(30);
  // The remark edit is built, limited and read by Texts, but it stays hidden.
  EdtREMARK->hide();

  // Factory for the bottom row of buttons: each sits at y 146 with the same size, and x steps by
  // 92 (270, 362, 454, 546).
  auto button = [this](const char* name, int x, const char* caption, const char* hint) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(name);
    b->setGeometry(x, 146, 88, 26);
    if (hint != nullptr) b->setToolTip(QString::fromUtf8(hint));
    return b;
  };
  BtnSaveSTS1 = button("BtnSaveSTS1", 270, "仕掛登録", "入力した実績を登録し、工程を仕掛中にします");
  BtnSaveSTS2 = button("BtnSaveSTS2", 362, "完了登録", "入力した実績を登録し、工程を完了にします");
  BtnDelete = button("BtnDelete", 454, "削除", "登録済みの実績を削除します");
  BtnCancelDetail = button("BtnCancelDetail", 546, "取消", "入力した情報を取り消します");
  // The finish save stays off until both the end date and the end time have text (see
  // EdtODR_IDChange). Delete stays off until SetMode enters correction.
  BtnSaveSTS2->setEnabled(false);
  BtnDelete->setEnabled(false);
}

// Lookups run on editingFinished, when focus leaves or Return is pressed. Flashing and the finish
// button follow every textChanged, including changes made by code such as SetTimes.
void TInputPane::ConnectEvents() {
  connect(EdtSPC_ID, &QLineEdit::editingFinished, this, [this] { EdtSPC_IDExit(); });
  connect(EdtODR_ID, &QLineEdit::editingFinished, this, [this] { EdtODR_IDExit(); });
  connect(EdtDRW_ID, &QLineEdit::editingFinished, this, [this] { EdtDRW_IDExit(); });
  // One handler serves all these edits; the captured edit tells EdtODR_IDChange which label or
  // button to refresh.
  for (TActiveEdit* edit : {EdtODR_ID, EdtDRW_ID, EdtMNF_CT, EdtSTDate, EdtST_TM, EdtEDDate, EdtED_TM})
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { EdtODR_IDChange(edit); });
  for (TActiveEdit* edit : {EdtSTDate, EdtEDDate})
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] { EdtSTDateExit(edit); });
  for (TActiveEdit* edit : {EdtST_TM, EdtED_TM})
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] { EdtST_TMExit(edit); });
  // textEdited fires only for user typing, so the setText below does not call this again; for
  // example "ab12" becomes "AB12".
  connect(EdtSPC_ID, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (text != text.toUpper()) EdtSPC_ID->setText(text.toUpper());
  });
  connect(CboxRES_ID, &QComboBox::currentIndexChanged, this, [this] { CboxRES_IDChange(); });
  // The lambdas take picker and edit through init-captures, because before C++20 a lambda could
  // not capture structured bindings.
  for (auto [picker, edit] : {std::pair{DtpSTDate, EdtSTDate}, std::pair{DtpEDDate, EdtEDDate}}) {
    // A date chosen in the picker is written into its edit, and then that edit's flash and button
    // state is refreshed.
    connect(picker, &QDateEdit::dateChanged, this, [this, picker = picker, edit = edit] {
      form_.DtpST_DTChange(picker, edit);
      EdtODR_IDChange(edit);
    });
    // Clicking a day in the popup calendar moves focus back to the edit the picker serves.
    connect(picker->calendarWidget(), &QCalendarWidget::clicked, this, [this, edit = edit] { form_.DtpST_DTCloseUp(edit); });
    // eventFilter below copies the edit's date into the picker when the picker gets focus.
    picker->installEventFilter(this);
  }
  connect(BtnSaveSTS1, &QPushButton::clicked, this, [this] { BtnSaveSTS1Click(false); });
  connect(BtnSaveSTS2, &QPushButton::clicked, this, [this] { BtnSaveSTS1Click(true); });
  connect(BtnCancelDetail, &QPushButton::clicked, this, [this] { BtnCancelDetailClick(); });
}

// When either picker gets focus, the form copies its edit's date (or today's date) into it. The
// event is then passed on, so nothing is consumed here.
bool TInputPane::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    if (watched == DtpSTDate) form_.DtpST_DTEnter(DtpSTDate, EdtSTDate);
    if (watched == DtpEDDate) form_.DtpST_DTEnter(DtpEDDate, EdtEDDate);
  }
  return QWidget::eventFilter(watched, event);
}

// Signals are blocked so CboxRES_IDChange cannot overwrite resId_ while the list is rebuilt. Each
// item shows a caption, keeps the raw resource text as data and is colored with the resource's
// color; the previous resId_ is selected again at the end.
void TInputPane::FillResources() {
  const QSignalBlocker quiet(CboxRES_ID);
  CboxRES_ID->clear();
  for (const std::string& item : form_.InHouseResources()) {
    CboxRES_ID->addItem(Q(ResourceCaption(item, form_.Replace())), Q(item));
    const TResourceItem resource = TResourceItem::FromText(item);
    CboxRES_ID->setItemData(CboxRES_ID->count() - 1, ColorOf(TColor(resource.Color())), Qt::ForegroundRole);
  }
  SelectResource(resId_);
}

// resId_ keeps the requested id even when no item matches it. The flash reads the combo's real
// current index, so the label flashes whenever no item ends up selected.
void TInputPane::SelectResource(const std::string& resId) {
  resId_ = resId;
  const int index = IndexOfResource(form_.InHouseResources(), resId);
  {
    const QSignalBlocker quiet(CboxRES_ID);
    CboxRES_ID->setCurrentIndex(index);
  }
  LblRES_ID->SetFlash(CboxRES_ID->currentIndex() < 0);
}

// Correction locks the three key edits, turns delete on and disables both grids. The grids are
// repainted because SGDataDrawCell draws text gray when its grid is disabled.
void TInputPane::SetMode(bool correction) {
  LblMode->setText(Q(form_.Replace().Replace(correction ? "修正/削除" : "新規登録")));
  LblMode->adjustSize();
  SetColor(LblMode, correction ? clRed : clBlue);
  for (QWidget* key : std::initializer_list<QWidget*>{EdtSPC_ID, EdtODR_ID, EdtDRW_ID}) key->setEnabled(!correction);
  BtnDelete->setEnabled(correction);
  for (QWidget* grid : std::initializer_list<QWidget*>{form_.JobGridWidget(), form_.ResultGrid()}) {
    grid->setEnabled(!correction);
    grid->update();
  }
}

// Correction mode has no flag of its own; it is read back from the enabled state of the SPC edit,
// which only SetMode changes in this code.
bool TInputPane::Correcting() const { return !EdtSPC_ID->isEnabled(); }

// Clearing the back values makes the next Exit handler treat any text as new. EdtST_TMExit with
// empty fields resets the work time label, and the mode buttons that SetCorrection turned off are
// turned on again.
void TInputPane::ClearInput() {
  SetMode(false);
  backSpc_.clear();
  backOdr_.clear();
  backDrw_.clear();
  for (TActiveEdit* edit : {EdtSPC_ID, EdtODR_ID, EdtDRW_ID}) edit->clear();
  for (QLabel* lamp : {ImgSPCErr, ImgODRErr, ImgDRWErr}) lamp->hide();
  SelectResource(form_.Filter().RES_ID);
  for (TActiveEdit* edit : {EdtSTDate, EdtST_TM, EdtEDDate, EdtED_TM, EdtMNF_CT, EdtREMARK}) edit->clear();
  EdtST_TMExit(EdtED_TM);
  form_.SetModeButtonsEnabled(true);
}

void TInputPane::SetInputFromWork(const TSpcData& work, bool check) {
  // The lamp shows only when a key was looked up but no work was found; an empty work leaves the
  // fields as they are.
  ImgSPCErr->setVisible(work.SPC_ID.empty() && !work.KeySPC_ID.empty());
  if (work.SPC_ID.empty()) return;
  // The work may be the form's current work, which a lookup replaces.
  const TSpcData w = work;
  // Storing the id as already seen makes EdtSPC_IDExit return early, so the work is not looked up
  // again.
  backSpc_ = w.SPC_ID;
  EdtSPC_ID->setText(Q(w.SPC_ID));
  EdtODR_ID->setText(Q(w.ODR_ID));
  EdtDRW_ID->setText(Q(w.DRW_ID));
  if (check) EdtSPC_IDExit();
  // The order and drawing checks run because their back values differ from the new text, and they
  // show or hide their lamps.
  EdtODR_IDExit();
  EdtDRW_IDExit();
  SelectResource(form_.Filter().RES_ID);
  // Start and end are proposed before EdtST_TMExit, which computes the work time from the texts
  // that SetTimes writes.
  ProposeTimes(w);
  EdtST_TMExit(EdtED_TM);
  EdtMNF_CT->setText(QString::number(w.MNF_CT));
  EdtREMARK->clear();
}

// The work is copied into the form's current work only when the store holds a loaded work. In
// either case the pane is then refilled from the current work, without a second SPC lookup.
void TInputPane::LookupWork(const std::string& spcId) {
  form_.Works().LoadWork(spcId);
  if (form_.Works().Work) form_.CurrentWork() = *form_.Works().Work;
  SetInputFromWork(form_.CurrentWork(), false);
}

// The key fields are set only when the job grid's focused cell holds a work. backSpc_ is set
// first, so EdtSPC_IDExit skips the lookup, while the order and drawing checks refresh their
// lamps.
void TInputPane::SetInputFromResult(const TResultData& result) {
  const TStringGrid* jobs = form_.JobGridWidget();
  const auto* work = static_cast<const TSpcData*>(jobs->Object(jobs->Col(), jobs->Row()));
  if (work != nullptr && IsWorkText(jobs->Cell(jobs->Col(), jobs->Row()))) {
    backSpc_ = work->SPC_ID;
    EdtSPC_ID->setText(Q(work->SPC_ID));
    EdtODR_ID->setText(Q(work->ODR_ID));
    EdtDRW_ID->setText(Q(work->DRW_ID));
    EdtSPC_IDExit();
    EdtODR_IDExit();
    EdtDRW_IDExit();
  }
  SelectResource(result.RES_ID);
  SetTimes(result.ST_TM, result.ED_TM);
  EdtST_TMExit(EdtED_TM);
  EdtMNF_CT->setText(QString::number(result.MNF_CT));
  EdtREMARK->setText(Q(result.REMARK));
}

// SetMode runs first so both grids are disabled before the fields are filled. Focus goes to the
// resource combo because the key edits are now disabled.
void TInputPane::SetCorrection(const TResultData& result) {
  SetMode(true);
  form_.SetModeButtonsEnabled(false);
  SetInputFromResult(result);
  CboxRES_ID->setFocus(Qt::OtherFocusReason);
}

// ProposalBounds gives a start and end, and TimeAround gives the range the time manager is built
// for. If that range is empty or BuildTime does not return 1, the manager is cleared.
// FitToOperatingTime then adjusts the two times, taking end before start.
void TInputPane::ProposeTimes(const TSpcData& work) {
  TDateTimeEx start, end, from, to;
  ProposalBounds(work, start, end);
  TimeAround(start, end, from, to);
  TDatabaseData& data = form_.Data();
  if (from.IsEmpty() || data.BuildTime(form_.Database(), from, to) != 1) data.TimeManager.Clear();
  FitToOperatingTime(data.TimeManager, resId_, work, end, start);
  SetTimes(start, end);
}

// Empty instants give empty texts. Each setText fires textChanged, which refreshes the flashing
// labels and the finish button.
void TInputPane::SetTimes(TDateTimeEx start, TDateTimeEx end) {
  EdtSTDate->setText(Q(start.FormatStringOrEmpty(kDateFmt)));
  EdtST_TM->setText(Q(start.FormatStringOrEmpty(kTimeFmt)));
  EdtEDDate->setText(Q(end.FormatStringOrEmpty(kDateFmt)));
  EdtED_TM->setText(Q(end.FormatStringOrEmpty(kTimeFmt)));
}

// The lookup runs only when the text differs from backSpc_, so leaving the field unchanged never
// queries again. An empty text just hides the lamp.
void TInputPane::EdtSPC_IDExit() {
  const std::string text = S(EdtSPC_ID->text());
  if (text == backSpc_) return;
  if (!text.empty())
    LookupWork(text);
  else
    ImgSPCErr->hide();
  backSpc_ = text;
}

// The lamp shows when the query cannot open or returns no row. backOdr_ is updated only after
// EdtDRW_IDExit, so that call still sees the changed order and checks the drawing against it.
void TInputPane::EdtODR_IDExit() {
  const std::string text = S(EdtODR_ID->text());
  if (text == backOdr_) return;
  if (text.empty()) {
    ImgODRErr->hide();
  } else {
    TQuery q(&form_.Database());
    // QuoteSql turns the typed id into a quoted SQL literal before it is put into the statement.
    ImgODRErr->setVisible(!q.OpenRecordSet(Format("SELECT PR_NM FROM T_ORDER WHERE (ODR_ID = %s)", {QuoteSql(text)})) ||
                          q.IsEOF());
  }
  EdtDRW_IDExit();
  backOdr_ = text;
}

// The check is skipped only when both the order and the drawing are unchanged. It needs both ids;
// if either is empty, the lamp is hidden.
void TInputPane::EdtDRW_IDExit() {
  const std::string odr = S(EdtODR_ID->text()), drw = S(EdtDRW_ID->text());
  if (drw == backDrw_ && odr == backOdr_) return;
  if (!odr.empty() && !drw.empty()) {
    TQuery q(&form_.Database());
    ImgDRWErr->setVisible(
        !q.OpenRecordSet(Format("SELECT PT_NM FROM T_ODRDETAIL WHERE (ODR_ID = %s) AND (DRW_ID = %s)",
                                {QuoteSql(odr), QuoteSql(drw)})) ||
        q.IsEOF());
  } else {
    ImgDRWErr->hide();
  }
  backDrw_ = drw;
}

// Each field flashes its caption while empty. The start caption flashes if either the start date
// or the start time is empty. The finish save needs both end fields; for example, an end date with
// no end time keeps it off.
void TInputPane::EdtODR_IDChange(QWidget* sender) {
  if (sender == EdtODR_ID) LblODR_ID->SetFlash(EdtODR_ID->text().isEmpty());
  if (sender == EdtDRW_ID) LblDRW_ID->SetFlash(EdtDRW_ID->text().isEmpty());
  if (sender == EdtMNF_CT) LblMNF_CT->SetFlash(EdtMNF_CT->text().isEmpty());
  if (sender == EdtSTDate || sender == EdtST_TM)
    LblST_TM->SetFlash(EdtSTDate->text().isEmpty() || EdtST_TM->text().isEmpty());
  if (sender == EdtEDDate || sender == EdtED_TM)
    BtnSaveSTS2->setEnabled(!EdtEDDate->text().isEmpty() && !EdtED_TM->text().isEmpty());
}

// The date is rewritten in place through the form's parser into kDateFmt. Setting the text fires
// textChanged again, which refreshes the flashing.
void TInputPane::EdtSTDateExit(TActiveEdit* edit) {
  edit->setText(Q(form_.DateParser().Reformat(S(edit->text()), false, kDateFmt)));
}

// The given edit's time is normalised, then minutes_ is always computed again from all four
// fields. That is why ClearInput and the fill methods call it with EdtED_TM only to refresh the
// label; for example, 150 minutes shows 2.50[H].
void TInputPane::EdtST_TMExit(TActiveEdit* edit) {
  int nextDay = 0;
  edit->setText(Q(form_.DateParser().ParseTime(S(edit->text()), nextDay, TDateTimeComp::TimeRange::SameDay)));
  const TDateTimeComp& parser = form_.DateParser();
  minutes_ = WorkedMinutes(InputInstant(parser, S(EdtSTDate->text()), S(EdtST_TM->text())),
                           InputInstant(parser, S(EdtEDDate->text()), S(EdtED_TM->text())));
  LblMNF_SM->setText(Q(Format(kHourFmt, {minutes_ / 60.0})));
}

// Item data holds the raw resource text, which is parsed here to get RES_ID. With no selection,
// resId_ becomes empty and the label flashes.
void TInputPane::CboxRES_IDChange() {
  const int index = CboxRES_ID->currentIndex();
  resId_ = index < 0 ? std::string() : TResourceItem::FromText(S(CboxRES_ID->itemData(index).toString())).RES_ID;
  LblRES_ID->SetFlash(index < 0);
}

// A snapshot of all fields for CheckInput. ResourceChosen is reported separately because resId_
// can hold an id that no combo item matches.
TInputTexts TInputPane::Texts() const {
  TInputTexts in;
  in.SPC_ID = S(EdtSPC_ID->text());
  in.ODR_ID = S(EdtODR_ID->text());
  in.DRW_ID = S(EdtDRW_ID->text());
  in.ResourceChosen = CboxRES_ID->currentIndex() >= 0;
  in.RES_ID = resId_;
  in.STDate = S(EdtSTDate->text());
  in.ST_TM = S(EdtST_TM->text());
  in.EDDate = S(EdtEDDate->text());
  in.ED_TM = S(EdtED_TM->text());
  in.MNF_CT = S(EdtMNF_CT->text());
  in.REMARK = S(EdtREMARK->text());
  return in;
}

// Turns the field that CheckInput names into its widget. None gives nullptr, so no focus moves.
QWidget* TInputPane::FieldWidget(TInputField field) const {
  switch (field) {
    case TInputField::SPC_ID: return EdtSPC_ID;
    case TInputField::ODR_ID: return EdtODR_ID;
    case TInputField::DRW_ID: return EdtDRW_ID;
    case TInputField::RES_ID: return CboxRES_ID;
    case TInputField::STDate: return EdtSTDate;
    case TInputField::ST_TM: return EdtST_TM;
    case TInputField::EDDate: return EdtEDDate;
    case TInputField::ED_TM: return EdtED_TM;
    case TInputField::MNF_CT: return EdtMNF_CT;
    case TInputField::None: break;
  }
  return nullptr;
}

// finish is true for the finish button. If the check fails, its message is shown with focus on the
// failing field, or only the focus moves when there is no message.
void TInputPane::BtnSaveSTS1Click(bool finish) {
  TJissekiData record;
  TScreenQuestions questions(form_);
  const TCheckResult check =
      CheckInput(form_.Database(), form_.Replace(), form_.DateParser(), Texts(), finish, questions, record);
  if (!check.Ok) {
    QWidget* focus = FieldWidget(check.Focus);
    if (!check.Message.empty())
      form_.ShowInfo(check.Message, focus);
    else if (focus != nullptr)
      focus->setFocus(Qt::OtherFocusReason);
    return;
  }
  // The mode is read before saving, and it decides both the correction fields and whether
  // ShowSaved advances.
  const bool newEntry = !Correcting();
  if (!newEntry) {
    const TResultData* result = form_.SelectedResult();
    record.Correction = true;
    // The previous start comes from the selected result row; with no selected row it keeps
    // whatever CheckInput left.
    if (result != nullptr) record.PreviousStart = result->ST_TM;
  }
  // The status written with the record: 2 for the finish button, 1 for the in-progress button.
  record.JobStatus = finish ? 2 : 1;
  TSaveResult saved;
  {
    // The hold-on display ends when this block closes, before any message box opens.
    THoldonScope wait(form_.Holdon());
    try {
      saved = SaveResult(form_.Database(), form_.Clock(), form_.Replace(), record);
    } catch (const std::exception& e) {
      saved = TSaveResult();
      saved.Message = QueryErrorMessage(form_.Replace(), e.what(), "");
    }
  }
  if (!saved.Ok) {
    form_.ShowInfo(saved.Message);
    return;
  }
  // Other listeners are told about the change before the form rebuilds itself from the database.
  form_.PublishStamps(saved.Stamps);
  form_.ShowSaved(record.SPC_ID, record.ODR_ID, record.DRW_ID, newEntry);
}

// ---- The form's part

void TFrmMain::BuildInput() {
  // The pane is owned by PnlRB; the result grid's drawing and double-click are routed to this
  // form.
  inputPane_ = new TInputPane(*this, PnlRB);
  SGData->OnDrawCell = [this](TStringGrid&, QPainter& p, int col, int row, const QRect& rect, TGridDrawState state) {
    SGDataDrawCell(p, col, row, rect, state);
  };
  SGData->OnDblClick = [this](TStringGrid&) { SGDataDblClick(); };
}

// Turned off during correction, so the mode cannot change while a result is being edited.
void TFrmMain::SetModeButtonsEnabled(bool enabled) {
  SpbEasy->setEnabled(enabled);
  SpbDetail->setEnabled(enabled);
}

// Every key gets the same timestamp, which is read once before the loop.
void TFrmMain::PublishStamps(const TChangeStamps& stamps) {
  const TDateTimeEx now = clock_.Now();
  for (const std::string& key : stamps.Keys()) PublishStamp(key, now);
}

// Returns null for header rows and rows out of range. The result is kept as the object of column
// 0.
const TResultData* TFrmMain::SelectedResult() const {
  const int row = SGData->Row();
  if (row < SGData->FixedRows() || row >= SGData->RowCount()) return nullptr;
  return static_cast<const TResultData*>(SGData->Object(0, row));
}

// Each row points into works_.Results, so that vector must stay unchanged while the rows are
// shown. Columns are arranged afterwards because the hours width depends on the results.
void TFrmMain::FillResultRows() {
  for (TResultData& result : works_.Results) {
    TJobGridControl::AddRow(*SGData);
    SGData->SetObject(0, SGData->RowCount() - 1, &result);
  }
  ArrangeDataColumns();
}

// The hours column is made wide enough for its heading and for every result's hours text, the
// status column for its heading. ResultColumnWidths shares out the viewport width.
void TFrmMain::ArrangeDataColumns() {
  const QFont& font = SGData->font();
  // The headings as they show, and the work time of every result whole.
  const TInset margin(kResultCellMargin, 0);
  int hours = TextCellWidth(font, SGData->Cell(2, 0), margin);
  for (const TResultData& result : works_.Results)
    hours = std::max(hours, TextCellWidth(font, WorkHours(result), kNumberInset));
  const int status = TextCellWidth(font, SGData->Cell(3, 0), margin);
  const auto widths = ResultColumnWidths(SGData->viewport()->width(), SGData->GridLineWidth(), hours, status);
  for (int col = 0; col < static_cast<int>(widths.size()); ++col) SGData->SetColWidth(col, widths[col]);
}

// If the saved work is not in the job grid, its order line is loaded first. Both grids are then
// cleared and refilled, and Fill returns the saved work's cell.
void TFrmMain::ShowSaved(const std::string& spcId, const std::string& odrId, const std::string& drwId, bool newEntry) {
  if (jobGrid_->CellPos().count(spcId) == 0)
    LoadOrderLine(database_, data_, works_, filter_, spcId, odrId, drwId, SGJob->Row() - 1);
  RefreshDrawingStatus(database_, works_);
  jobGrid_->Clear(*SGJob);
  TJobGridControl::ClearRows(*SGData);
  const TCellPos saved = jobGrid_->Fill(*SGJob, works_, spcId);
  // The form moves on only after a new entry for the current work that is not on the last row. For
  // example, saving on row 3 of 6 moves to row 4, while row 5 stays where it is.
  const bool advance = spcId == current_.SPC_ID && newEntry && saved.Row > 0 && saved.Row < SGJob->RowCount() - 1;
  if (advance)
    FocusWork(saved.Row + 1, std::string());
  else
    FocusWork(saved.Row, spcId);
  works_.LoadResults(current_.SPC_ID);
  TJobGridControl::ClearRows(*SGData);
  FillResultRows();
  inputPane_->ClearInput();
  // The pane is cleared first, so the next work starts from blank fields; FocusWork has already
  // set current_.
  if (advance) inputPane_->SetInputFromWork(current_, true);
}

// Double-clicking a result row starts correction; header rows do nothing.
void TFrmMain::SGDataDblClick() {
  const TResultData* result = SelectedResult();
  if (result == nullptr) return;
  inputPane_->SetCorrection(*result);
}

// The background image follows the cell state, and the text turns gray while the grid is disabled.
// Header cells are centred. Column 0 shows the resource, 1 the start date and time on two
// half-height lines, 2 the right-aligned hours, and any other column the status lamp.
void TFrmMain::SGDataDrawCell(QPainter& p, int col, int row, const QRect& rect, TGridDrawState state) {
  const bool fixed = (state & gdFixed) != 0;
  FillRectWithImage(p, rect, fixed ? ImgFixed : (state & gdSelected) != 0 ? ImgSelect : ImgNormal);
  const bool enabled = SGData->isEnabled();
  const TColor color = enabled ? clWindowText : clGray;
  const QRect text = rect.adjusted(kResultCellMargin, 0, -kResultCellMargin, 0);
  const auto* result = static_cast<const TResultData*>(SGData->Object(0, row));
  if (row < SGData->FixedRows()) {
    DrawCellLine(p, text, color, SGData->Cell(col, row), Qt::AlignHCenter);
  } else if (result != nullptr) {
    // The lower line takes the leftover pixel; for example, a height of 31 gives lines of 15 and
    // 16.
    const int half = rect.height() / 2;
    switch (col) {
      case 0: DrawCellLine(p, text, color, result->RES_ID); break;
      case 1:
        DrawCellLine(p, QRect(text.x(), rect.y(), text.width(), half), color, result->ST_TM.FormatString(kDateFmt),
                     Qt::AlignHCenter);
        DrawCellLine(p, QRect(text.x(), rect.y() + half, text.width(), rect.height() - half), color,
                     result->ST_TM.FormatString(kTimeFmt), Qt::AlignHCenter);
        break;
      case 2:
        DrawCellLine(p, rect.adjusted(kNumberInset.x, 0, -kNumberInset.x, 0), color, WorkHours(*result),
                     Qt::AlignRight);
        break;
      default:
        // The lamp's right edge sits 5 pixels inside the cell's right edge, 2 pixels below its
        // top.
        lamps_.Draw(p, rect.right() + 1 - 5 - lamps_.Width(), rect.y() + 2, result->STS_FG);
        break;
    }
  }
  const bool last = col == SGData->ColCount() - 1;
  // Fixed cells and the last column get solid lines everywhere; other cells use a dotted inner
  // line.
  DrawCellLines(p, rect, Qt::SolidLine, fixed || last ? Qt::SolidLine : Qt::DotLine);
}

}  // namespace mirelo::actuals
