/*
 * Shows the scheduling properties of one job in a fixed column of labelled controls, and applies
 * them back to that job. When another panel broadcasts a selection, ShowJobProperties fills the
 * controls. When 設定 is pressed, Input gathers them for CheckProperties and then ApplyProperties.
 * The filling_ flag stops ShowJob from running again while the controls are being set.
 * pickerFilling_ does the same for the date picker, so a date set by code never rewrites the start
 * text. The start day is typed into an edit laid over a QDateEdit, and the event filter keeps the
 * two in step. The resource combo paints its list and its closed field through CBRES_IDDrawItem.
 */
#include "panels/propertiespanel.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QToolButton>

#include "components/activeedit.h"
#include "components/activeredit.h"
#include "components/transcheck.h"
#include "frmmain.h"
#include "model/databasedata.h"
#include "model/datetimecomp.h"
#include "widgets/drawhelpers.h"
#include "widgets/japaneseqt.h"

namespace mirelo {

namespace {

// Labels start at x 8 and fields at x 90, so each label is 90 - 8 - 4 = 78 px wide. Fields are 195
// px wide, and each row sits 24 px below the one before.
constexpr int kLabelX = 8;
constexpr int kFieldX = 90;
constexpr int kFieldWidth = 195;
constexpr int kRowStep = 24;

// fromStdString reads the bytes as UTF-8.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// The combo's list, drawn item by item as the box's field.
class TResourceItemDelegate : public QStyledItemDelegate {
 public:
  // Every list row is drawn through the same callback the combo uses for its closed field, so both
  // look alike.
  TResourceItemDelegate(QObject* parent, TResourceCombo::TDrawItem draw)
      : QStyledItemDelegate(parent), draw_(std::move(draw)) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Only the row index and the selection state reach the callback; the style's own text drawing
    // is skipped.
    draw_(*p, option.rect, index.row(), (option.state & QStyle::State_Selected) != 0);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Keeps the style's width but fixes every list row at 16 px high.
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), 16);
  }

 private:
  TResourceCombo::TDrawItem draw_;
};

}  // namespace

TResourceCombo::TResourceCombo(QWidget* parent, TDrawItem draw) : TActiveComboBox(parent), draw_(std::move(draw)) {}

// Draws the frame and the drop button with the current text and icon removed, then paints the
// current item into the edit-field rect. With no current item (-1) or no callback, the field stays
// empty.
void TResourceCombo::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  option.currentText.clear();
  option.currentIcon = QIcon();
  style()->drawComplexControl(QStyle::CC_ComboBox, &option, &p, this);
  const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  if (currentIndex() >= 0 && draw_) draw_(p, field, currentIndex(), false);
}

// The back image becomes the window brush, so the transparent checks and labels show it. Clear
// then sets the starting state: not fixed, backward, 設定 disabled.
TFrm4::TFrm4(TFrmMain& main) : TSidePanel(main, "TFrm4") {
  QPalette back = palette();
  back.setBrush(QPalette::Window, QBrush(Main().Image(TBoardImage::Back)));
  setPalette(back);
  BuildControls();
  FinishForm();
  setFocusProxy(EdtREMARK);
  Clear();
}

// The caption is set 3 px lower than its row's y so it lines up with a 21 px field. The label is
// returned but no caller keeps it; ValidateInput finds it again by object name.
QWidget* TFrm4::Field(const char* label, const char* caption, int y) {
  auto* l = new QLabel(QString::fromUtf8(caption), this);
  l->setObjectName(label);
  l->setGeometry(kLabelX, y + 3, kFieldX - kLabelX - 4, 16);
  return l;
}

// Creates a checkable 25x22 button. It gets an icon only when the bitmap store holds the glyph;
// otherwise the button has no picture.
QToolButton* TFrm4::Speed(const char* name, const char* glyph, const char* hint, int x, int y) {
  auto* b = new QToolButton(this);
  b->setObjectName(name);
  b->setGeometry(x, y, 25, 22);
  b->setCheckable(true);
  b->setToolTip(QString::fromUtf8(hint));
  QPixmap picture;
  if (Main().Bitmaps().Get(picture, glyph)) {
    b->setIcon(QIcon(picture));
    b->setIconSize(picture.size());
  }
  return b;
}

// Creates the "apply to related processes" check at x 166, to the right of the two or three
// buttons on its row.
TTransCheck* TFrm4::LotCheck(const char* name, int y) {
  auto* check = new TTransCheck(this);
  check->setObjectName(name);
  check->SetCaption("関連する工程に適用");
  check->setGeometry(166, y + 3, 129, 17);
  check->SetBackBitmap(Main().Image(TBoardImage::Back));
  return check;
}

// Rows run down from y 8 in 24 px steps, with extra gaps of 6, 4, 4 and 6 px. Traced: read-only
// rows at 8 to 128, remark 152, resource 176, start 200, time 224, fix 254, direction 282,
// attention 310, its check 334, and 設定 at 364.
void TFrm4::BuildControls() {
  struct TEditRow {
    TActiveEdit** edit;
    const char* name;
    const char* label;
    const char* caption;
  };
  const TEditRow readOnly[] = {{&EdtODR_ID, "EdtODR_ID", "LblODR_ID", "受注番号"},
                               {&EdtPR_NM, "EdtPR_NM", "LblPR_NM", "製品名"},
                               {&EdtDRW_ID, "EdtDRW_ID", "LblDRW_ID", "図面番号"},
                               {&EdtPT_NM, "EdtPT_NM", "LblPT_NM", "部品名"},
                               {&EdtMNF_CT, "EdtMNF_CT", "LblMNF_CT", "数量"},
                               {&EdtSPC_ID, "EdtSPC_ID", "LblSPC_ID", "作業番号"}};
  int y = 8;
  // Each new edit is stored into its member through the table's pointer. The edits are grey and
  // take no focus, so Tab only visits editable controls.
  for (const TEditRow& row : readOnly) {
    Field(row.label, row.caption, y);
    auto* edit = new TActiveEdit(this);
    edit->setObjectName(row.name);
    edit->setGeometry(kFieldX, y, kFieldWidth, 21);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->SetColor(ColorOf(clBtnFace));
    *row.edit = edit;
    y += kRowStep;
  }
  Field("LblREMARK", "備考", y);
  EdtREMARK = new TActiveEdit(this);
  EdtREMARK->setObjectName("EdtREMARK");
  EdtREMARK->setMaxLength(30);
  EdtREMARK->setGeometry(kFieldX, y, kFieldWidth, 21);
  y += kRowStep;

  Field("LblRES_ID", "予定リソース", y);
  // The closed field and the drop-down list both draw through CBRES_IDDrawItem.
  CBRES_ID = new TResourceCombo(this, [this](QPainter& p, const QRect& r, int index, bool selected) {
    CBRES_IDDrawItem(p, r, index, selected);
  });
  CBRES_ID->setObjectName("CBRES_ID");
  CBRES_ID->setGeometry(kFieldX, y, kFieldWidth, 21);
  CBRES_ID->setItemDelegate(new TResourceItemDelegate(CBRES_ID, [this](QPainter& p, const QRect& r, int index,
                                                                       bool selected) {
    CBRES_IDDrawItem(p, r, index, selected);
  }));
  y += kRowStep;

  Field("LblST_TM", "予定開始日", y);
  DtpST_TM = new QDateEdit(this);
  DtpST_TM->setObjectName("DtpST_TM");
  SetCalendarPopup(DtpST_TM);
  DtpST_TM->setGeometry(kFieldX, y, 110, 21);
  // The filter sees the picker gaining focus and the edit losing it; see eventFilter.
  DtpST_TM->installEventFilter(this);
  EdtST_TM = new TActiveEdit(this);
  EdtST_TM->setObjectName("EdtST_TM");
  EdtST_TM->setMaxLength(10);
  // The edit covers the picker's text: only its calendar button shows.
  EdtST_TM->setGeometry(kFieldX, y, 90, 21);
  EdtST_TM->raise();
  EdtST_TM->installEventFilter(this);
  // A date picked in the calendar is written into the edit as text. Closing the calendar by click
  // or activation sends focus back to the edit.
  connect(DtpST_TM, &QDateEdit::dateChanged, this, [this] { DtpST_TMChange(); });
  connect(DtpST_TM->calendarWidget(), &QCalendarWidget::clicked, this, [this] { DtpST_TMCloseUp(); });
  connect(DtpST_TM->calendarWidget(), &QCalendarWidget::activated, this, [this] { DtpST_TMCloseUp(); });
  y += kRowStep;

  Field("LblMNF_TM", "総加工時間", y);
  EdtMNF_TM1 = new TActiveREdit(this);
  EdtMNF_TM1->setObjectName("EdtMNF_TM1");
  // Hours take up to 4 digits and minutes up to 2.
  EdtMNF_TM1->setMaxLength(4);
  EdtMNF_TM1->setGeometry(kFieldX, y, 50, 21);
  auto* hours = new QLabel("時間", this);
  hours->setObjectName("LblHour");
  hours->setGeometry(kFieldX + 54, y + 3, 30, 16);
  EdtMNF_TM2 = new TActiveREdit(this);
  EdtMNF_TM2->setObjectName("EdtMNF_TM2");
  EdtMNF_TM2->setMaxLength(2);
  EdtMNF_TM2->setGeometry(kFieldX + 86, y, 30, 21);
  auto* minutes = new QLabel("分", this);
  minutes->setObjectName("LblMinute");
  minutes->setGeometry(kFieldX + 120, y + 3, 20, 16);
  y += kRowStep + 6;

  Field("LblFIXED", "固定", y);
  SpbNone = Speed("SpbNone", "GANTT_PINS", "固定しません", kFieldX, y);
  SpbRESFIXED = Speed("SpbRESFIXED", "GANTT_PINB", "リソースを固定します", kFieldX + 25, y);
  SpbFIXED = Speed("SpbFIXED", "GANTT_PINR", "リソース/時間を固定します", kFieldX + 50, y);
  // The group makes the three fix buttons exclusive, so at most one is checked.
  auto* fixGroup = new QButtonGroup(this);
  for (QToolButton* b : {SpbNone, SpbRESFIXED, SpbFIXED}) fixGroup->addButton(b);
  ChkFIXED = LotCheck("ChkFIXED", y);
  y += kRowStep + 4;

  Field("LblFB", "割付", y);
  SpbForward = Speed("SpbForward", "GANTT_FWD", "フォワードで割付けます", kFieldX, y);
  SpbBackward = Speed("SpbBackward", "GANTT_BWD", "バックワードで割付けます", kFieldX + 25, y);
  // Forward and backward are exclusive in the same way.
  auto* fbGroup = new QButtonGroup(this);
  for (QToolButton* b : {SpbForward, SpbBackward}) fbGroup->addButton(b);
  ChkFB = LotCheck("ChkFB", y);
  y += kRowStep + 4;

  Field("LblATT", "要注意", y);
  SpbATT_FG = Speed("SpbATT_FG", "GANTT_CHECK", "要注意マークを付けます", kFieldX, y);
  // The attention button turns its remark edit on and off.
  connect(SpbATT_FG, &QToolButton::clicked, this, [this] { SpbATT_FGClick(); });
  EdtATT_RMK = new TActiveEdit(this);
  EdtATT_RMK->setObjectName("EdtATT_RMK");
  EdtATT_RMK->setMaxLength(30);
  EdtATT_RMK->setGeometry(kFieldX + 30, y, kFieldWidth - 30, 21);
  y += kRowStep;
  // The attention row's check goes on its own line below, because the remark edit fills the row.
  ChkATT = LotCheck("ChkATT", y);
  y += kRowStep + 6;

  BtnOK = new QPushButton("設定", this);
  BtnOK->setObjectName("BtnOK");
  BtnOK->setGeometry(kFieldX + kFieldWidth - 75, y, 75, 25);
  connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
}


// Broadcasts this panel sends itself are ignored.
void TFrm4::SelectJob(QWidget* sender, TLinkNode* job) {
  if (sender != this) ShowJob(job);
}

// Refills the resource names. filling_ is saved and restored rather than cleared, so a call made
// during ShowJob does not end its guard. Afterwards no resource is current until ShowJob runs
// again.
void TFrm4::ReloadPanel() {
  std::vector<std::string> resources;
  Main().Board().Data().GetResourceList(resources);
  const bool filling = filling_;
  filling_ = true;
  CBRES_ID->clear();
  for (const std::string& resId : resources) CBRES_ID->addItem(Q(resId));
  CBRES_ID->setCurrentIndex(-1);
  filling_ = filling;
}

// Sets every control to the empty state: no resource, not fixed, backward, no lot checks, no
// attention mark, remark edit disabled and 設定 disabled. The casts give the list a single element
// type.
void TFrm4::Clear() {
  for (TActiveEdit* edit : {EdtODR_ID, EdtPR_NM, EdtDRW_ID, EdtPT_NM, EdtMNF_CT, EdtSPC_ID, EdtREMARK, EdtST_TM,
                            static_cast<TActiveEdit*>(EdtMNF_TM1), static_cast<TActiveEdit*>(EdtMNF_TM2)})
    edit->clear();
  CBRES_ID->setCurrentIndex(-1);
  SpbNone->setChecked(true);
  SpbBackward->setChecked(true);
  BtnOK->setEnabled(false);
  for (TTransCheck* check : {ChkFIXED, ChkFB, ChkATT})
    if (check->Checked()) check->SetChecked(false);
  SpbATT_FG->setChecked(false);
  EdtATT_RMK->clear();
  EdtATT_RMK->setEnabled(false);
}

// Clear runs before job_ is stored, so a null job leaves an empty panel with 設定 disabled.
void TFrm4::ShowJob(TLinkNode* job) {
  if (filling_) return;
  Clear();
  job_ = job;
  if (job == nullptr) return;
  filling_ = true;
  const TPropertiesView v = ShowJobProperties(Main().Board().Data(), job);
  EdtODR_ID->setText(Q(v.ODR_ID));
  EdtPR_NM->setText(Q(v.PR_NM));
  EdtDRW_ID->setText(Q(v.DRW_ID));
  EdtPT_NM->setText(Q(v.PT_NM));
  EdtMNF_CT->setText(Q(v.count));
  EdtSPC_ID->setText(Q(v.SPC_ID));
  EdtREMARK->setText(Q(v.REMARK));
  // An empty resource, or one not found in the list, leaves the combo with no current item (-1).
  CBRES_ID->setCurrentIndex(v.RES_ID.empty() ? -1 : CBRES_ID->findText(Q(v.RES_ID), Qt::MatchExactly));
  EdtST_TM->setText(Q(v.start));
  EdtMNF_TM1->setText(QString::number(v.hours));
  EdtMNF_TM2->setText(QString::number(v.minutes));
  (v.fix == TFixState::Fixed ? SpbFIXED : v.fix == TFixState::ResourceFixed ? SpbRESFIXED : SpbNone)->setChecked(true);
  (v.forward ? SpbForward : SpbBackward)->setChecked(true);
  // Whether 設定 can be pressed comes from the view; the controls stay editable either way.
  BtnOK->setEnabled(v.canApply);
  SpbATT_FG->setChecked(v.attention);
  EdtATT_RMK->setText(Q(v.ATT_RMK));
  EdtATT_RMK->setEnabled(v.attention);
  filling_ = false;
}

// Reads the controls back without validating them; hours, minutes and start stay raw text.
TPropertiesInput TFrm4::Input() const {
  TPropertiesInput in;
  in.REMARK = EdtREMARK->text().toStdString();
  // With no current item the resource is an empty string, not the combo's leftover text.
  in.RES_ID = CBRES_ID->currentIndex() >= 0 ? CBRES_ID->currentText().toStdString() : std::string();
  in.start = EdtST_TM->text().toStdString();
  in.hours = EdtMNF_TM1->text().toStdString();
  in.minutes = EdtMNF_TM2->text().toStdString();
  // Fixed wins over ResourceFixed; when neither is checked the result is None.
  in.fix = SpbFIXED->isChecked()      ? TFixState::Fixed
           : SpbRESFIXED->isChecked() ? TFixState::ResourceFixed
                                      : TFixState::None;
  in.forward = SpbForward->isChecked();
  in.attention = SpbATT_FG->isChecked();
  in.ATT_RMK = EdtATT_RMK->text().toStdString();
  in.fixToLot = ChkFIXED->Checked();
  in.directionToLot = ChkFB->Checked();
  in.attentionToLot = ChkATT->Checked();
  return in;
}

// Checks the input against the plan span from the params. On failure, a Resource fault points at
// the combo, a Start fault at the start edit, and any other fault at the hours edit.
bool TFrm4::ValidateInput() {
  const TGanttParams& params = Main().Params();
  const TPropertiesCheck check =
      CheckProperties(Input(), Main().Board().Data().LinkNodeManager, job_, params.SpanStart, params.SpanEnd);
  if (check.ok()) return true;
  struct TTarget {
    const char* label;
    QWidget* control;
  };
  const TTarget target = check.field == TPropertiesField::Resource ? TTarget{"LblRES_ID", CBRES_ID}
                         : check.field == TPropertiesField::Start  ? TTarget{"LblST_TM", EdtST_TM}
                                                                   : TTarget{"LblMNF_TM", EdtMNF_TM1};
  // The label is found by object name; if it is missing, the check's own title is used.
  const auto* label = findChild<QLabel*>(target.label);
  // The label as shown already carries the replaced terms.
  const std::string title = label != nullptr ? label->text().toStdString() : check.title;
  ShowNote(false, title, check.lines);
  target.control->setFocus(Qt::OtherFocusReason);
  return false;
}

// Does nothing without a job or with input that fails the check. The job is moved through
// Main().MoveJob. Panels are reloaded before the plan is marked changed and the board and panels
// are repainted.
void TFrm4::BtnOKClick() {
  if (job_ == nullptr || !ValidateInput()) return;
  TLinkNode* job = job_;
  const TApplyOutcome outcome = ApplyProperties(Main().Board().Data().LinkNodeManager, job, Input(), Main().MoveJob);
  if (outcome.changed) {
    Main().ReloadPanels();
    Main().PlanChanged();
    Main().RepaintBoard();
    Main().RepaintPanels();
  }
  // A refused apply leaves the job where it was and explains why. Focus then returns to the remark
  // edit.
  if (outcome.refused)
    ShowNote(false, "作業を配置できませんでした。",
             {"指定されたリソース・開始日・加工時間では割付できません。", "作業は元の位置のままです。"});
  EdtREMARK->setFocus(Qt::OtherFocusReason);
}

// The text is the resource number, with its remark in brackets when the resource is found and the
// remark is not empty. For example, "R1" with remark "A" draws as "R1(A)". A found resource lends
// its display colour; an unknown one is black, and a selected row always uses the highlight text
// colour.
void TFrm4::CBRES_IDDrawItem(QPainter& p, const QRect& rect, int index, bool selected) {
  p.fillRect(rect, selected ? palette().highlight() : palette().base());
  const std::string resId = CBRES_ID->itemText(index).toStdString();
  std::string text = resId;
  TColor color = clBlack;
  if (const TM_RESOURCE_DATA* resource = Main().Board().Data().Resources().Find(resId)) {
    if (!resource->REMARK.empty()) text += "(" + resource->REMARK + ")";
    color = resource->DISP_CL;
  }
  DrawTextMiddleLeft(p, rect, selected ? clHighlightText : color, text);
}

// Events are only watched here; each one still goes on to the base filter.
bool TFrm4::eventFilter(QObject* watched, QEvent* event) {
  if (watched == EdtST_TM && event->type() == QEvent::FocusOut) EdtST_TMExit();
  if (watched == DtpST_TM && event->type() == QEvent::FocusIn) DtpST_TMEnter();
  return TSidePanel::eventFilter(watched, event);
}

// When focus leaves the edit, ReformatStart rewrites the typed start against the board clock.
void TFrm4::EdtST_TMExit() {
  EdtST_TM->setText(Q(ReformatStart(EdtST_TM->text().toStdString(), Main().Board().Clock())));
}

// On entry the picker is loaded from the edit: today when the text is empty, otherwise the parsed
// text. A parse that gives an empty date leaves the picker's date unchanged.
void TFrm4::DtpST_TMEnter() {
  const TDateTimeEx day = EdtST_TM->text().isEmpty()
                              ? Main().Board().Clock().Now()
                              : TDateTimeComp(Main().Board().Clock()).TextToDate(EdtST_TM->text().toStdString(), false);
  int y = 0, m = 0, d = 0, h = 0, n = 0, s = 0, ms = 0;
  day.Decode(y, m, d, h, n, s, ms);
  // pickerFilling_ keeps the setDate below from writing back into the edit through DtpST_TMChange.
  pickerFilling_ = true;
  if (!day.IsEmpty()) DtpST_TM->setDate(QDate(y, m, d));
  pickerFilling_ = false;
}

void TFrm4::DtpST_TMChange() {
  if (pickerFilling_) return;
  // The edit always receives the picked date as yyyy/MM/dd.
  EdtST_TM->setText(DtpST_TM->date().toString("yyyy/MM/dd"));
}

void TFrm4::DtpST_TMCloseUp() {
  // Focus is moved on a zero-delay timer, so it is set after the calendar has finished handling
  // its click.
  QTimer::singleShot(0, EdtST_TM, [this] { EdtST_TM->setFocus(Qt::OtherFocusReason); });
}

void TFrm4::SpbATT_FGClick() {
  // The remark edit is enabled only while the mark is on, and it takes focus when the mark is
  // switched on.
  EdtATT_RMK->setEnabled(SpbATT_FG->isChecked());
  if (SpbATT_FG->isChecked()) EdtATT_RMK->setFocus(Qt::OtherFocusReason);
}

}  // namespace mirelo
