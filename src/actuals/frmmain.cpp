// The actual-results form as its description gives it: panels, controls,
// captions, hints, pictures and lamps; and its arrangement when resized.
#include "frmmain.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "components/activeedit.h"
#include "components/transradio.h"
#include "core/glyphmodule.h"
#include "components/ownerlistbox.h"
#include "components/speedbutton.h"
#include "widgets/drawhelpers.h"
#include "widgets/formreplace.h"
#include "widgets/japaneseqt.h"
#include "widgets/paintbox.h"

namespace mirelo::actuals {

namespace {

// Width of the left column (filter over result list); the right column gets whatever of the form's
// width is left.
constexpr int kLeftWidth = 264;
// Height of the lower band (result list on the left, input pane on the right), which takes space
// only in detail mode.
constexpr int kBottomHeight = 194;
// The form's starting size; later sizes come from resizeEvent.
constexpr int kFormWidth = 920;
constexpr int kFormHeight = 610;

// Loaded into lamps_ in this order, so an index here is a lamp index: kLampOutside (5) picks the
// sixth name, kLampNotFound (6) the last.
constexpr const char* kLampNames[] = {"ICON_SBULB", "ICON_YBULB", "ICON_BBULB", "ICON_GBULB",
                                      "ICON_FBULB", "ICON_ABULB", "ICON_RBULB"};

// The captions and hints of this file are UTF-8 literals, so they must be read as UTF-8 to keep
// their Japanese text.
QString Q(const char* text) { return QString::fromUtf8(text); }

// The palette is set before adjustSize, and the label is sized to its caption, so callers that
// need another size (a wrapping label) set the geometry afterwards.
QLabel* Label(QWidget* parent, const char* name, int x, int y, const char* caption, bool red = false) {
  auto* label = new QLabel(Q(caption), parent);
  label->setObjectName(name);
  label->move(x, y);
  if (red) {
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, ColorOf(clRed));
    label->setPalette(pal);
  }
  label->adjustSize();
  return label;
}

// A null hint leaves the button without a tooltip.
QPushButton* Button(QWidget* parent, const char* name, const QRect& r, const char* caption, const char* hint) {
  auto* button = new QPushButton(Q(caption), parent);
  button->setObjectName(name);
  button->setGeometry(r);
  if (hint != nullptr) button->setToolTip(Q(hint));
  return button;
}

// Places a panel; its paint box fills it.
void Place(QWidget* panel, const QRect& r, bool visible = true) {
  panel->setGeometry(r);
  panel->setVisible(visible);
  // Only a direct-child paint box is resized, to fill the panel from its own origin; a panel
  // without one is just placed and shown or hidden.
  if (auto* box = panel->findChild<TPaintBox*>(QString(), Qt::FindDirectChildrenOnly))
    box->setGeometry(QRect(QPoint(0, 0), r.size()));
}

}  // namespace

// works_ is given database_ and data_, which are declared before it in the class and so already
// exist.
TFrmMain::TFrmMain(QWidget* parent, const TClock& clock)
    : TPluginForm(parent, TUpdateControl::ModelKeys()),
      clock_(clock),
      replace_(&Store()),
      dateParser_(clock),
      works_(database_, data_) {
  setObjectName("TFrmMain");
  setFont(FormFont("ＭＳ Ｐゴシック", 12));
  setAutoFillBackground(true);
  setPalette(QPalette(ColorOf(clBtnFace)));
  resize(kFormWidth, kFormHeight);
  killers_.SetKill(this);
  // Pictures come first: StatusRadio draws on ImgBack and Lamp takes its size and image from
  // lamps_, so building before loading would show blank controls.
  LoadPictures();

  BuildLeft(this);
  BuildRight(this);
  BuildDummy();
  BuildInput();
  // ConnectDelete dereferences inputPane_, so it must follow BuildInput, which has to set it.
  ConnectDelete();
  ApplyToForm(replace_, this);

  // Made after BuildDummy because it reads LblHourFmt's caption and LblDtTmFmt's tooltip as its
  // formats, and before SetupGrids, which calls jobGrid_->Clear.
  jobGrid_ = std::make_unique<TJobGridControl>(
      TJobGridControl::TPictures{ImgNormal, ImgSelect, ImgFixed, ImgCurrent}, LblHourFmt->text().toStdString(),
      LblDtTmFmt->toolTip().toStdString(), lamps_, replace_, filter_);
  SetInitialPeriod();
  SetupGrids();
  ConnectEvents();
  SetActiveControl(EdtST_DT);
  ArrangeLeft();
  ArrangeRight();
}

TFrmMain::~TFrmMain() {
  // Undoes the SetKill of the constructor before any child goes.
  killers_.ResetKill();
  // The grids hold the work list's rows as cell objects: they go first.
  delete SGJob;
  delete SGData;
  // A deleted child leaves its parent's child list, so Qt will not delete the grids again; the
  // members are nulled so nothing points at freed grids while the rest of the form is destroyed.
  SGJob = SGData = nullptr;
}

void TFrmMain::LoadPictures() {
  void* glyphs = GetGlyphModule();
  // Without the glyph library the form cannot be built: the exception carries the library's file
  // name.
  if (glyphs == nullptr) throw std::runtime_error("glyphpack.so");
  bitmaps_.SetModule(glyphs);
  bitmaps_.Get(ImgBack, "TOP_BACK");
  bitmaps_.Get(ImgNormal, "GRID_NORMAL");
  bitmaps_.Get(ImgSelect, "GRID_SELECT");
  bitmaps_.Get(ImgFixed, "GRID_FIXED");
  bitmaps_.Get(ImgCurrent, "GANTT_FUTURE");
  // Each lamp is added in kLampNames order, which is what gives the TLamp indexes their meaning.
  for (const char* name : kLampNames) bitmaps_.Get(lamps_, name);
}

QWidget* TFrmMain::BackPanel(QWidget* parent, const char* name, const char* paintBox) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(name);
  // The paint box is the panel's first child: every control lies above it.
  auto* box = new TPaintBox(panel);
  box->setObjectName(paintBox);
  // Every back panel paints through PBLTBackPaint, whatever its name.
  box->SetOnPaint([this](QPainter& p, const QRect& clip) { PBLTBackPaint(p, clip); });
  return panel;
}

QLabel* TFrmMain::Lamp(QWidget* parent, const char* name, int x, int y, int lamp) {
  auto* image = new QLabel(parent);
  image->setObjectName(name);
  // The label takes the lamp list's cell size, 20 by 20 pixels as lamps_ is declared.
  image->setGeometry(x, y, lamps_.Width(), lamps_.Height());
  image->setPixmap(lamps_.Image(lamp));
  return image;
}

TActiveEdit* TFrmMain::PeriodEdit(QWidget* parent, const char* name, int x, int y, const char* hint) {
  auto* edit = new TActiveEdit(parent);
  edit->setObjectName(name);
  // 84 pixels wide, so a picker placed at the edit's x plus 84 touches it: 8+84=92 and 132+84=216
  // in BuildFilter.
  edit->setGeometry(x, y, 84, 20);
  edit->setFont(FormFont("ＭＳ ゴシック", 12));
  // Ten characters fit a full "yyyy/MM/dd" date such as "2006/01/01".
  edit->setMaxLength(10);
  edit->setAttribute(Qt::WA_InputMethodEnabled, false);
  edit->setToolTip(Q(hint));
  return edit;
}

QDateEdit* TFrmMain::Picker(QWidget* parent, const char* name, int x, int y, const char* hint) {
  auto* picker = new QDateEdit(parent);
  picker->setObjectName(name);
  // Only its drop-down button shows beside the edit it serves.
  picker->setGeometry(x, y, 18, 20);
  SetCalendarPopup(picker);
  picker->setDisplayFormat("yyyy/MM/dd");
  // Focus by click only, so Tab passes from edit to edit without stopping at the picker.
  picker->setFocusPolicy(Qt::ClickFocus);
  picker->setToolTip(Q(hint));
  return picker;
}

TTransRadio* TFrmMain::StatusRadio(QWidget* parent, const char* name, int x, int y, const char* caption,
                                   const char* hint) {
  auto* radio = new TTransRadio(parent);
  radio->setObjectName(name);
  radio->setGeometry(x, y, 76, 17);
  radio->SetCaption(Q(caption));
  radio->setToolTip(Q(hint));
  // Needs ImgBack loaded, which LoadPictures does before any Build step.
  radio->SetBackBitmap(ImgBack);
  return radio;
}

QWidget* TFrmMain::BuildLeft(QWidget* parent) {
  // Its geometry is set by ArrangeLeft through PnlLT's parent, not here.
  auto* left = new QWidget(parent);
  left->setObjectName("PnlLeft");
  PnlLT = BuildFilter(left);
  PnlLB = BuildResults(left);
  return left;
}

QWidget* TFrmMain::BuildFilter(QWidget* parent) {
  QWidget* panel = BackPanel(parent, "PnlLT", "PBLTBack");
  Label(panel, "Label1", 8, 8, "予定作業期間");
  EdtST_DT = PeriodEdit(panel, "EdtST_DT", 8, 24,
                        "予定作業期間の開始日を入力してください。(入力例) 2006年1月1日 ⇒ 060101、06/1/1、20060101、など");
  DtpST_DT = Picker(panel, "DtpST_DT", 92, 24, "作業期間の開始日をカレンダーで選択できます");
  Label(panel, "Label2", 114, 27, "～");
  EdtED_DT = PeriodEdit(panel, "EdtED_DT", 132, 24,
                        "予定作業期間の終了日を入力してください。(入力例) 2006年1月1日 ⇒ 060101、06/1/1、20060101、など");
  DtpED_DT = Picker(panel, "DtpED_DT", 216, 24, "作業期間の終了日をカレンダーで選択できます");

  Label(panel, "Label7", 8, 52, "状態指定");
  RBtnSts01 = StatusRadio(panel, "RBtnSts01", 12, 70, "未完了", "状態が未完了の情報のみを表示します");
  RBtnStsEnd = StatusRadio(panel, "RBtnStsEnd", 92, 70, "完了", "状態が完了の情報のみを表示します");
  RBtnStsAll = StatusRadio(panel, "RBtnStsAll", 164, 70, "すべて", "すべての状態の情報を表示します");
  // 未完了 is the starting status mode.
  RBtnSts01->SetChecked(true);
  BtnReload = Button(panel, "BtnReload", QRect(176, 94, 80, 24), "再読込", "指定された条件で作業情報を表示します");

  Label(panel, "Label5", 8, 104, "作業リソース");
  Label(panel, "Label6", 8, 120, "クリックで選択ができます。", true);
  // The list's geometry depends on the form's height and is set by ArrangeLeft.
  LBResources = new TOwnerListBox(panel);
  LBResources->setObjectName("LBResources");
  LBResources->setFont(FormFont("ＭＳ ゴシック", 12));
  LBResources->SetItemHeight(28);
  LBResources->setToolTip(Q("作業リソースを選択してください(クリックで選択ができます。)"));
  // Placed at y 0 here and moved to the bottom of the filter panel by ArrangeLeft.
  ImgOUT_FG = Lamp(panel, "ImgOUT_FG", 8, 0, kLampOutside);
  Label9 = Label(panel, "Label9", 30, 0, "外注もしくは倉庫に指定したもの");
  return panel;
}

QWidget* TFrmMain::BuildResults(QWidget* parent) {
  QWidget* panel = BackPanel(parent, "PnlLB", "PBLBBack");
  Label(panel, "Label3", 8, 4, "実績詳細一覧");
  QLabel* comment = Label(panel, "LblSGT_ODRDETAILComment", 8, 20, "修正/削除は該当行をダブルクリックしてください。", true);
  comment->setWordWrap(true);
  // To 4 pixels from the panel's edge: at 248 the sentence broke before its
  // last character in the IPA fonts.
  comment->setGeometry(8, 20, kLeftWidth - 12, 28);
  SGData = new TStringGrid(panel);
  SGData->setObjectName("SGData");
  SGData->setToolTip(Q("ダブルクリックで修正/削除ができます"));
  // From y 50 down to 28 pixels above the band's bottom: 194-50-28=116 pixels high, ending at 166,
  // just above the legend.
  SGData->setGeometry(8, 50, kLeftWidth - 16, kBottomHeight - 50 - 28);

  DataLegend = new QWidget(panel);
  DataLegend->setObjectName("PnlDataLegend");
  // At 194-24=170 and 22 high, the legend ends 2 pixels above the band's bottom.
  DataLegend->setGeometry(8, kBottomHeight - 24, kLeftWidth - 16, 22);
  Label(DataLegend, "Label21", 0, 4, "[状態]");
  Lamp(DataLegend, "ImgStsData1", 40, 0, kLampInProgress);
  Label(DataLegend, "Label22", 62, 4, "終了日時なし");
  Lamp(DataLegend, "ImgStsData2", 140, 0, kLampFinished);
  Label(DataLegend, "Label25", 162, 4, "終了日時あり");
  return panel;
}

QWidget* TFrmMain::BuildRight(QWidget* parent) {
  // Its geometry is set by ArrangeRight through Panel1's parent.
  auto* right = new QWidget(parent);
  right->setObjectName("PnlRight");
  Panel1 = BuildJobs(right);
  // The input pane of detail mode is put here.
  PnlRB = BackPanel(right, "PnlRB", "PBRBBack");
  return right;
}

QWidget* TFrmMain::BuildJobs(QWidget* parent) {
  QWidget* panel = BackPanel(parent, "Panel1", "PaintBox1");
  Label(panel, "Label4", 8, 8, "作業情報一覧");
  Label(panel, "Label8", 100, 8, "クリックで選択ができます。", true);
  Label19 = Label(panel, "Label19", 0, 8, "入力モード");
  SpbEasy = SpeedButton(panel, "SpbEasy", "簡易", "工程ごとの未完了／完了を登録します");
  SpbDetail = SpeedButton(panel, "SpbDetail", "詳細", "工程ごとの詳細な作業実績を登録します");
  SpbInfo = SpeedButton(panel, "SpbInfo", "情報表示", "作業情報の表示／非表示を切り替えます");
  // The group is exclusive, so easy and detail mode exclude each other; SpbInfo stays out of it
  // and toggles on its own.
  auto* modes = new QButtonGroup(panel);
  modes->addButton(SpbEasy);
  modes->addButton(SpbDetail);
  // Detail mode is the starting mode, which decides whether ArrangeLeft and ArrangeRight show the
  // lower band.
  SpbDetail->setChecked(true);
  SpbInfo->setChecked(true);

  // Its geometry depends on the form's size and is set by ArrangeRight, as are the legend's and
  // the buttons' positions.
  SGJob = new TStringGrid(panel);
  SGJob->setObjectName("SGJob");
  SGJob->setToolTip(Q("クリックで選択できます"));

  JobLegend = new QWidget(panel);
  JobLegend->setObjectName("PnlJobLegend");
  JobLegend->resize(260, 22);
  Label(JobLegend, "Label18", 0, 4, "[状態]");
  Lamp(JobLegend, "ImgSTS_FG0", 40, 0, kLampNotStarted);
  Label(JobLegend, "LblSTS_FG0", 62, 4, "未着手");
  Lamp(JobLegend, "ImgSTS_FG1", 110, 0, kLampInProgress);
  Label(JobLegend, "LblSTS_FG1", 132, 4, "仕掛中");
  Lamp(JobLegend, "ImgSTS_FG2", 180, 0, kLampFinished);
  Label(JobLegend, "LblSTS_FG2", 202, 4, "完了");

  BtnSave = Button(panel, "BtnSave", QRect(0, 0, 80, 26), "保存", "状態変更を登録します");
  BtnCancel = Button(panel, "BtnCancel", QRect(0, 0, 80, 26), "取消", "状態変更を取り消します");
  // Both buttons start hidden; only the easy mode's code uses them.
  BtnSave->hide();
  BtnCancel->hide();
  return panel;
}

void TFrmMain::BuildDummy() {
  // A hidden panel whose labels carry format texts in their captions and tooltips; the constructor
  // reads two of them for the job grid.
  PnlDummy = new QWidget(this);
  PnlDummy->setObjectName("PnlDummy");
  PnlDummy->hide();
  LblHourFmt = Label(PnlDummy, "LblHourFmt", 0, 0, "%.2f[H]");
  LblDtTmFmt = Label(PnlDummy, "LblDtTmFmt", 0, 0, "yyyy'/'mm'/'dd' 'hh':'nn");
  LblDtTmFmt->setToolTip("mm'/'dd' 'hh':'nn");
  LblTimeFmt = Label(PnlDummy, "LblTimeFmt", 0, 0, "mm'/'dd' ('aaa') 'hh':'nn");
  LblTimeFmt->setToolTip("hh':'nn");
  LblDateFmt = Label(PnlDummy, "LblDateFmt", 0, 0, "mm'/'dd' ('aaa')'");
  LblDateFmt->setToolTip("yyyy'/'mm'/'dd");
}

void TFrmMain::SetupGrids() {
  const QFont gridFont = FormFont("ＭＳ ゴシック", 12);
  SGJob->setFont(gridFont);
  TJobGridControl::Setup(*SGJob);
  // Its hints follow the mouse without a button down.
  SGJob->viewport()->setMouseTracking(true);
  SGData->setFont(gridFont);
  SGData->SetColCount(4);
  // Two rows with one fixed: the header row plus one blank data row.
  SGData->SetRowCount(2);
  SGData->SetFixedCols(0);
  SGData->SetFixedRows(1);
  SGData->SetOptions(SGData->Options() | goRowSelect);
  SGData->SetScrollBars(TScrollStyle::ssVertical);
  // Mouse and other events of the result grid's viewport reach this form's eventFilter.
  SGData->viewport()->installEventFilter(this);
  // The header texts go through replace_, so the configured replacements change these captions as
  // they do the others.
  SGData->SetRowTexts(0, {replace_.Replace("リソース"), replace_.Replace("開始日時"), replace_.Replace("作業時間"),
                          replace_.Replace("状態")});
  // Both grids start empty, without rows or works attached.
  jobGrid_->Clear(*SGJob);
  TJobGridControl::ClearRows(*SGData);
}

void TFrmMain::SetInitialPeriod() {
  const QDate today = QDateOf(clock_.Now());
  // The end date is six days after today: 2006/01/01 gives 2006/01/07, a week in all.
  for (auto [picker, edit, date] : {std::tuple{DtpST_DT, EdtST_DT, today}, std::tuple{DtpED_DT, EdtED_DT, today.addDays(6)}}) {
    // Keeps the picker's dateChanged from firing while the date is set from code.
    const QSignalBlocker quiet(picker);
    picker->setDate(date);
    edit->setText(date.toString("yyyy/MM/dd"));
  }
  // The filter is parsed from the edits' texts, so the filter and what the edits show start equal.
  filter_.ST_DT = TDateTimeEx::Parse(EdtST_DT->text().toStdString());
  filter_.ED_DT = TDateTimeEx::Parse(EdtED_DT->text().toStdString());
}

void TFrmMain::ConnectEvents() {
  connect(BtnReload, &QPushButton::clicked, this, [this] { BtnReloadClick(); });
  LBResources->OnClick = [this] { LBResourcesClick(); };
  LBResources->OnDrawItem = [this](QPainter& p, int index, const QRect& rect, bool selected, bool enabled) {
    LBResourcesDrawItem(p, index, rect, selected, enabled);
  };
  // All three radios share one handler, which reads the checked mode itself.
  for (TTransRadio* radio : {RBtnSts01, RBtnStsEnd, RBtnStsAll}) radio->OnClick = [this](TTransRadio&) { RBtnSts01Click(); };
  connect(SpbEasy, &QToolButton::clicked, this, [this] { SpbEasyClick(); });
  // Both mode buttons share SpbEasyClick, which reads the mode from the buttons' state.
  connect(SpbDetail, &QToolButton::clicked, this, [this] { SpbEasyClick(); });
  connect(SpbInfo, &QToolButton::clicked, this, [this] { SpbInfoClick(); });
  connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
  connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });

  // Both edit and picker pairs share the start-date handlers, which get their pair as arguments.
  for (auto [picker, edit] : {std::pair{DtpST_DT, EdtST_DT}, std::pair{DtpED_DT, EdtED_DT}}) {
    // The bindings are copied by init-captures because structured bindings cannot be captured
    // directly before C++20.
    connect(edit, &TActiveEdit::editingFinished, this, [this, edit = edit] { EdtST_DTExit(edit); });
    connect(picker, &QDateEdit::dateChanged, this, [this, picker = picker, edit = edit] { DtpST_DTChange(picker, edit); });
    // A click or an activation in the calendar both close it up and go to the same handler.
    connect(picker->calendarWidget(), &QCalendarWidget::clicked, this, [this, edit = edit] { DtpST_DTCloseUp(edit); });
    connect(picker->calendarWidget(), &QCalendarWidget::activated, this, [this, edit = edit] { DtpST_DTCloseUp(edit); });
    // The picker's focus events reach eventFilter, which calls DtpST_DTEnter.
    picker->installEventFilter(this);
  }

  // The grid events drop the grid and button arguments and forward only cell, rectangle or mouse
  // position.
  SGJob->OnDrawCell = [this](TStringGrid&, QPainter& p, int col, int row, const QRect& rect, TGridDrawState state) {
    SGJobDrawCell(p, col, row, rect, state);
  };
  SGJob->OnSelectCell = [this](TStringGrid&, int col, int row, bool& allowed) { SGJobSelectCell(col, row, allowed); };
  SGJob->OnMouseDown = [this](TStringGrid&, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    SGJobMouseDown(x, y);
  };
  SGJob->OnMouseMove = [this](TStringGrid&, Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y) {
    SGJobMouseMove(x, y);
  };
  SGJob->OnMouseUp = [this](TStringGrid&, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    SGJobMouseUp(x, y);
  };
}

QWidget* TFrmMain::InputPlace() const { return PnlRB; }

void TFrmMain::resizeEvent(QResizeEvent* event) {
  // The base class handles the resize first; then both columns are laid out again before the
  // result columns are fitted.
  TPluginForm::resizeEvent(event);
  ArrangeLeft();
  ArrangeRight();
  ArrangeDataColumns();
  // The list's items are owner-drawn, so the visible ones are repainted after the width change.
  LBResources->viewport()->update();
}

void TFrmMain::ArrangeLeft() {
  const int h = height();
  const bool detail = !EasyMode();
  // At a height of 610 in detail mode the band starts at 610-194=416; in easy mode top is the full
  // height and the band is hidden.
  const int top = detail ? h - kBottomHeight : h;
  PnlLT->parentWidget()->setGeometry(0, 0, kLeftWidth, h);
  Place(PnlLT, QRect(0, 0, kLeftWidth, top));
  Place(PnlLB, QRect(0, top, kLeftWidth, kBottomHeight), detail);
  // From y 136, under the red hint, down to 30 pixels above the band, at least 28 high:
  // 416-136-30=250 for a height of 610.
  LBResources->setGeometry(8, 136, kLeftWidth - 16, std::max(top - 136 - 30, 28));
  ImgOUT_FG->move(8, top - 26);
  // Four pixels lower than the 20-pixel lamp beside it, so the text sits level with the lamp.
  Label9->move(30, top - 22);
}

void TFrmMain::ArrangeRight() {
  // Never negative, even when the form is narrower than the left column; 920 wide gives 656.
  const int w = std::max(width() - kLeftWidth, 0), h = height();
  const bool detail = !EasyMode();
  const int top = detail ? h - kBottomHeight : h;
  Panel1->parentWidget()->setGeometry(kLeftWidth, 0, w, h);
  Place(Panel1, QRect(0, 0, w, top));
  Place(PnlRB, QRect(0, top, w, kBottomHeight), detail);
  Label19->move(w - 272, 8);
  SpbEasy->setGeometry(w - 208, 4, 56, 24);
  SpbDetail->setGeometry(w - 152, 4, 56, 24);
  // Right-aligned from the right edge: SpbInfo ends 8 pixels short of it, SpbDetail 8 pixels
  // before SpbInfo, SpbEasy directly before SpbDetail.
  SpbInfo->setGeometry(w - 88, 4, 80, 24);
  // The grid starts under the mode buttons at y 32 and leaves 34 pixels above top for the legend:
  // 416-32-34=350 at a height of 610.
  SGJob->setGeometry(8, 32, std::max(w - 16, 0), std::max(top - 32 - 34, 0));
  JobLegend->move(8, top - 28);
  BtnSave->move(w - 176, top - 30);
  // Both 80 wide, leaving 8 pixels between them and at the right edge.
  BtnCancel->move(w - 88, top - 30);
}

}  // namespace mirelo::actuals
