/*
 * Registers the resources and their dated histories: the charge per hour, the amount-total group,
 * the remark and the operating-time frames, which TFrameEditor handles. The left grid lists the
 * resources. A click copies a row into the inputs for a new resource; a double click loads the row
 * for editing and disables the name edit. Whether the name edit is enabled is what tells the new
 * mode from the edit mode everywhere in the form. The event filter and SetButtonStates enable the
 * resource buttons or the history buttons according to the area that has the focus. Each stored
 * change publishes a stamp, and a moved stamp reloads the list.
 */
#include "frmmain.h"

#include <QColorDialog>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <cstdio>
#include <stdexcept>

#include "components/activeedit.h"
#include "components/activeredit.h"
#include "components/bytelimit.h"
#include "components/flashlabel.h"
#include "components/frameeditor.h"
#include "components/gridhelpers.h"
#include "components/stringgrid.h"
#include "components/transcheck.h"
#include "core/glyphmodule.h"
#include "core/noteboxcall.h"
#include "core/textformat.h"
#include "model/frameedit.h"
#include "widgets/dberrorbox.h"
#include "widgets/formreplace.h"
#include "widgets/japaneseqt.h"
#include "widgets/paintbox.h"

namespace mirelo::resentry {

namespace {

// kStamp is handed to the base form and published after every stored change. kGroupStamp is
// published only when a resource save reports a stored group.
constexpr const char* kStamp = "M_RESOURCE_CHANGED";
constexpr const char* kGroupStamp = "M_RESGROUP_CHANGED";
constexpr const char* kGridHint = "クリックでコピーできます。修正/削除の場合は該当する行をダブルクリックしてください。";
// The %s is filled with "開始" for the start edit and "終了" for the end edit.
constexpr const char* kTimeHint =
    "稼動時間の%s時刻を入力してください\n    (入力例) 8：30 ⇒ 0830、8:30、など\n"
    "翌日の場合は、24時間を加えた時間を入力してください。\n    (入力例) 5：30 ⇒ 2930、29:30、など";

QString Q(const char* text) { return QString::fromUtf8(text); }
QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

int ToInt(const std::string& text) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // The whole text must be a number: "12" gives 12, while "12a" and "" give 0.
  return (text.empty() || *end != '\0') ? 0 : static_cast<int>(value);
}

QLabel* NewLabel(QWidget* parent, const char* caption, const QColor& color = QColor()) {
  auto* label = new QLabel(Q(caption), parent);
  // A colour left at its invalid default keeps the label's own palette.
  if (color.isValid()) {
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
  }
  return label;
}

template <class T>
T* Named(T* w, const char* name) {
  w->setObjectName(name);
  return w;
}

// The grid's own pictures behind the frame editor's grid as well.
void DrawLines(QPainter& p, const QRect& rect, bool lastColumn, const QColor& color) {
  p.setPen(QPen(color, 1, Qt::SolidLine));
  // The bottom rule is always solid; the right rule is dotted except on the last column.
  p.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
  p.setPen(QPen(color, 1, lastColumn ? Qt::SolidLine : Qt::DotLine));
  p.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
}

// The history's hours and charge as their cells show them.
std::string HourCell(const std::string& minutes) {
  char buf[32];
  // The minutes are shown as hours with two decimals: "90" gives "1.50[H]", and a text that is not
  // a number gives "0.00[H]".
  std::snprintf(buf, sizeof buf, "%.2f[H]", ToInt(minutes) / 60.0);
  return buf;
}
// An empty charge is shown as ¥ with the formatted 0.
std::string ChargeCell(const std::string& charge) { return "¥" + ChargeText(charge.empty() ? "0" : charge); }

}  // namespace

TFrmMain::TFrmMain(QWidget* parent, const TClock& clock)
    : TPluginForm(parent, {kStamp}, TReadingRule::Ignore),
      clock_(clock),
      replace_(&Store()),
      unit_(clock),
      FrameList(clock) {
  // The steps run in order. The pictures come first because the controls and the editor options
  // use them; the replacement is applied once the controls exist; and ClearInputResource needs
  // editor_, which is made in BuildControls.
  setObjectName("TFrmMain");
  setFont(FormFont("ＭＳ Ｐゴシック", 12));
  resize(1008, 574);
  killers_.SetKill(this);
  LoadPictures();
  BuildControls();
  ApplyToForm(replace_, this);
  ClearInputResource();
  SetActiveControl(EdtResourceName);
}

TFrmMain::~TFrmMain() {
  // The kill hook set in the constructor is reset first, and then the editor is released before
  // the other members.
  killers_.ResetKill();
  editor_.reset();
}

void TFrmMain::LoadPictures() {
  void* glyphs = GetGlyphModule();
  // Without the picture module the form cannot be built, and the constructor throws.
  if (glyphs == nullptr) throw std::runtime_error("glyphpack.so");
  bitmaps_.SetModule(glyphs);
  bitmaps_.Get(ImgBack, "TOP_BACK");
  bitmaps_.Get(ImgNormal, "GRID_NORMAL");
  bitmaps_.Get(ImgSelect, "GRID_SELECT");
  bitmaps_.Get(ImgFixed, "GRID_FIXED");
  bitmaps_.Get(ImgLampOn, "ICON_ABULB");
  bitmaps_.Get(ImgLampOff, "ICON_FBULB");
}

void TFrmMain::BuildControls() {
  PBBack = Named(new TPaintBox(this), "PBBack");
  // The paint box tiles the background picture; it is sent to the back once every control exists.
  PBBack->SetOnPaint([this](QPainter& p, const QRect& clip) { TileBitmap(p, clip, ImgBack); });
  auto* root = new QHBoxLayout(this);
  root->setContentsMargins(8, 6, 8, 6);
  root->setSpacing(10);

  // The list of resources.
  auto* left = new QVBoxLayout;
  auto* listHead = new QHBoxLayout;
  listHead->addWidget(NewLabel(this, "現在登録されているリソース"));
  LblCount = Named(NewLabel(this, ""), "LblCount");
  LblCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  listHead->addWidget(LblCount, 1);
  left->addLayout(listHead);
  SGResources = Named(new TStringGrid(this), "SGResources");
  SGResources->SetColCount(4);
  // Besides the header there is always at least one data row, which is blank when nothing is
  // registered.
  SGResources->SetRowCount(2);
  SGResources->SetFixedCols(1);
  SGResources->SetFixedRows(1);
  SGResources->SetDefaultDrawing(false);
  // goRowMoving lets rows be dragged, and a drop renumbers the display order in
  // SGResourcesRowMoved.
  SGResources->SetOptions(goFixedHorzLine | goRowMoving | goRowSelect | goThumbTracking);
  SGResources->setToolTip(Q(kGridHint));
  SGResources->setMinimumWidth(380);
  const char* titles[] = {"表示順", "リソース名", "備考", "外注"};
  for (int c = 0; c < 4; ++c) SGResources->SetCell(c, 0, Text(titles[c]));
  SGResources->OnDrawCell = [this](TStringGrid&, QPainter& p, int c, int r, const QRect& rect, TGridDrawState s) {
    SGResourcesDrawCell(p, c, r, rect, s);
  };
  SGResources->OnClick = [this](TStringGrid&) { SGResourcesClick(); };
  SGResources->OnDblClick = [this](TStringGrid&) { SGResourcesDblClick(); };
  SGResources->OnRowMoved = [this](TStringGrid&, int from, int to) { SGResourcesRowMoved(from, to); };
  // In the new mode SetButtonStates leaves the buttons alone; in the edit mode it enables the
  // resource buttons and disables the history ones.
  SGResources->OnEnter = [this](TStringGrid&) { SetButtonStates(false, false); };
  left->addWidget(SGResources, 1);
  left->addWidget(NewLabel(this, "修正/削除の場合は該当する行をダブルクリックしてください。", ColorOf(clRed)));
  left->addWidget(NewLabel(this, "表示順欄のドラッグ＆ドロップで表示順序を変更できます。", ColorOf(clRed)));
  root->addLayout(left, 5);

  auto* right = new QVBoxLayout;
  right->setSpacing(4);
  auto* intro = NewLabel(this,
                         "貴社でご使用されているリソースを登録します。"
                         "一度登録しておくと、リソースの新規購入や廃棄が行われないかぎり、何度も登録する必要はありません。");
  intro->setWordWrap(true);
  right->addWidget(intro);

  // The resource inputs.
  auto* res = new QGridLayout;
  res->setHorizontalSpacing(6);
  res->setVerticalSpacing(3);
  LblMode = Named(NewLabel(this, "新規作成", ColorOf(clBlue)), "LblMode");
  QFont modeFont = LblMode->font();
  modeFont.setBold(true);
  modeFont.setUnderline(true);
  LblMode->setFont(modeFont);
  res->addWidget(LblMode, 0, 0);
  FLResourceName = Named(new TFlashLabel(this), "FLResourceName");
  FLResourceName->setText(Q("リソース名"));
  res->addWidget(FLResourceName, 1, 0);
  EdtResourceName = Named(new TActiveEdit(this), "EdtResourceName");
  // The name is limited to 20 bytes, and column 1 of the list is sized for 20 characters.
  EdtResourceName->SetMaxBytes(20);
  res->addWidget(EdtResourceName, 1, 1, 1, 2);
  res->addWidget(NewLabel(this, "表示色"), 1, 3);
  ShpColor = Named(new QFrame(this), "ShpColor");
  ShpColor->setFixedSize(36, 20);
  ShpColor->setFrameShape(QFrame::Box);
  ShpColor->setAutoFillBackground(true);
  res->addWidget(ShpColor, 1, 4);
  BtnChangeColor = Named(new QPushButton(Q("選択"), this), "BtnChangeColor");
  res->addWidget(BtnChangeColor, 1, 5);
  res->addWidget(NewLabel(this, "備考"), 2, 0);
  EdtRemark = Named(new TActiveEdit(this), "EdtRemark");
  EdtRemark->SetMaxBytes(30);
  res->addWidget(EdtRemark, 2, 1, 1, 5);
  res->addWidget(NewLabel(this, "コメントや担当者名などを入力してください。", ColorOf(clRed)), 3, 1, 1, 5);
  CBOutSide = Named(new TTransCheck(this), "CBOutSide");
  CBOutSide->SetCaption(Q("このリソースは外注もしくは倉庫として扱う（金額集計には含まれなくなります。）"));
  CBOutSide->setToolTip(Q("チェックを入れると、無限負荷リソースとして扱い、金額集計には含まれなくなります"));
  CBOutSide->SetBackBitmap(ImgBack);
  CBOutSide->setMinimumHeight(20);
  res->addWidget(CBOutSide, 4, 0, 1, 6);
  auto* resButtons = new QHBoxLayout;
  BtnSave = Named(new QPushButton(Q("保存"), this), "BtnSave");
  BtnDelete = Named(new QPushButton(Q("削除"), this), "BtnDelete");
  BtnCancel = Named(new QPushButton(Q("取消"), this), "BtnCancel");
  resButtons->addStretch(1);
  for (QPushButton* b : {BtnSave, BtnDelete, BtnCancel}) resButtons->addWidget(b);
  res->addLayout(resButtons, 5, 0, 1, 6);
  right->addLayout(res);

  // The history inputs.
  auto* his = new QGridLayout;
  his->setHorizontalSpacing(6);
  his->setVerticalSpacing(3);
  LblAppDate = Named(new TFlashLabel(this), "LblAppDate");
  LblAppDate->setText(Q("適用日（この日以降に有効になります）"));
  his->addWidget(LblAppDate, 0, 0, 1, 2);
  EdtAppDate = Named(new TActiveEdit(this), "EdtAppDate");
  EdtAppDate->SetMaxBytes(30);
  EdtAppDate->setToolTip(Q("適用日を入力してください。(入力例) 2006年1月1日 ⇒ 060101、06/1/1、20060101、など"));
  DtpAppDate = Named(new QDateEdit(this), "DtpAppDate");
  SetCalendarPopup(DtpAppDate);
  DtpAppDate->setDisplayFormat("yyyy/MM/dd");
  // The date picker is only 21 wide and takes the focus only on a click, so just its drop-down
  // shows next to the typed date edit.
  DtpAppDate->setFocusPolicy(Qt::ClickFocus);
  DtpAppDate->setFixedWidth(21);
  auto* dateRow = new QHBoxLayout;
  dateRow->setSpacing(0);
  dateRow->addWidget(EdtAppDate);
  dateRow->addWidget(DtpAppDate);
  his->addLayout(dateRow, 1, 0, 1, 2);
  LblCharge = Named(new TFlashLabel(this), "LblCharge");
  LblCharge->setText(Q("リソースチャージ(１時間あたり)"));
  his->addWidget(LblCharge, 0, 2);
  EdtCharge = Named(new TActiveREdit(this), "EdtCharge");
  // The charge is limited to 7 bytes, and SetColWidthsDetail sizes the charge column for that many
  // nines.
  EdtCharge->SetMaxBytes(7);
  EdtCharge->setAlignment(Qt::AlignRight);
  his->addWidget(EdtCharge, 1, 2);
  LblTotal = Named(new TFlashLabel(this), "LblTotal");
  LblTotal->setText(Q("金額集計グループ"));
  his->addWidget(LblTotal, 0, 3);
  CBTotal = Named(new QComboBox(this), "CBTotal");
  SetComboMaxBytes(*CBTotal, 20);
  CBTotal->setMinimumWidth(120);
  his->addWidget(CBTotal, 1, 3);
  his->addWidget(NewLabel(this, "備考"), 0, 4);
  EdtDetailRemark = Named(new TActiveEdit(this), "EdtDetailRemark");
  EdtDetailRemark->SetMaxBytes(30);
  his->addWidget(EdtDetailRemark, 1, 4);
  SGDetail = Named(new TStringGrid(this), "SGDetail");
  SGDetail->SetColCount(6);
  SGDetail->SetRowCount(2);
  SGDetail->SetFixedCols(0);
  SGDetail->SetFixedRows(1);
  SGDetail->SetDefaultDrawing(false);
  SGDetail->SetOptions(goFixedHorzLine | goRowSelect | goThumbTracking);
  SGDetail->setToolTip(Q(kGridHint));
  SGDetail->setMinimumHeight(96);
  const char* detailTitles[] = {"適用日", "基本", "夜間", "チャージ", "集計グループ", "備考"};
  for (int c = 0; c < 6; ++c) SGDetail->SetCell(c, 0, Text(detailTitles[c]));
  SGDetail->OnDrawCell = [this](TStringGrid&, QPainter& p, int c, int r, const QRect& rect, TGridDrawState s) {
    SGDetailDrawCell(p, c, r, rect, s);
  };
  // A single click only copies the history row into the inputs; a double click also locks it for
  // editing.
  SGDetail->OnClick = [this](TStringGrid&) { SGDetailClick(false); };
  SGDetail->OnDblClick = [this](TStringGrid&) { SGDetailClick(true); };
  SGDetail->OnEnter = [this](TStringGrid&) { SetButtonStates(true, false); };
  his->addWidget(SGDetail, 2, 0, 1, 5);
  auto* hisButtons = new QHBoxLayout;
  BtnDetailSave = Named(new QPushButton(Q("保存"), this), "BtnDetailSave");
  BtnDetailDelete = Named(new QPushButton(Q("削除"), this), "BtnDetailDelete");
  BtnDetailCancel = Named(new QPushButton(Q("取消"), this), "BtnDetailCancel");
  hisButtons->addStretch(1);
  for (QPushButton* b : {BtnDetailSave, BtnDetailDelete, BtnDetailCancel}) {
    // The history buttons start disabled and are enabled only through SetButtonStates in the edit
    // mode.
    b->setEnabled(false);
    hisButtons->addWidget(b);
  }
  his->addWidget(NewLabel(this, "修正/削除の場合は該当する行をダブルクリックしてください。", ColorOf(clRed)), 3, 0, 1, 3);
  his->addLayout(hisButtons, 3, 3, 1, 2);
  right->addLayout(his, 1);

  // The frames of the history row.
  TFrameEditorControls c;
  auto* tim = new QGridLayout;
  tim->setHorizontalSpacing(4);
  tim->setVerticalSpacing(3);
  tim->addWidget(NewLabel(this, "稼働時間(一日あたり)"), 0, 0, 1, 3);
  // The frame controls are gathered in c for TFrameEditor; the form also keeps its own pointers to
  // some of them.
  c.CBKbn = CBKbn = Named(new QComboBox(this), "CBKbn");
  c.EdtST_TM = EdtST_TM = Named(new TActiveEdit(this), "EdtST_TM");
  c.EdtED_TM = EdtED_TM = Named(new TActiveEdit(this), "EdtED_TM");
  EdtST_TM->setToolTip(Q(Format(kTimeHint, {std::string("開始")})));
  EdtED_TM->setToolTip(Q(Format(kTimeHint, {std::string("終了")})));
  c.LblSTKbn = Named(new QLabel(this), "LblSTKbn");
  c.LblEDKbn = Named(new QLabel(this), "LblEDKbn");
  c.LblOpeHour = Named(new QLabel(this), "LblOpeHour");
  c.LblOpeHour->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The hidden label holds the same hour format that HourCell uses for the history cells.
  c.LblHourFormat = Named(new QLabel(Q("%.2f[H]"), this), "LblHourFormat");
  c.LblHourFormat->hide();
  c.SGTime = SGTime = Named(new TStringGrid(this), "SGTime");
  c.BtnTimeStop = Named(new QPushButton(Q("停止"), this), "BtnTimeStop");
  c.BtnTimeAdd = Named(new QPushButton(Q("追加"), this), "BtnTimeAdd");
  c.BtnTimeMod = Named(new QPushButton(Q("修正"), this), "BtnTimeMod");
  c.BtnTimeDel = Named(new QPushButton(Q("削除"), this), "BtnTimeDel");
  c.BtnTimeCan = Named(new QPushButton(Q("取消"), this), "BtnTimeCan");
  c.LblNight = Named(
      NewLabel(this, "夜間はパレットチェンジャーなどで夜間専用の加工を行うことがある場合に設定してください。",
               ColorOf(clRed)),
      "LblNight");
  c.LblNight->setWordWrap(true);
  for (QLabel* l : {c.LblSTKbn, c.LblEDKbn}) l->setMinimumWidth(30);
  tim->addWidget(c.CBKbn, 1, 0);
  tim->addWidget(c.EdtST_TM, 1, 1);
  tim->addWidget(c.LblSTKbn, 1, 2);
  tim->addWidget(NewLabel(this, "～"), 1, 3);
  tim->addWidget(c.EdtED_TM, 1, 4);
  tim->addWidget(c.LblEDKbn, 1, 5);
  tim->addWidget(c.LblOpeHour, 1, 6);
  auto* timeButtons = new QHBoxLayout;
  timeButtons->addStretch(1);
  for (QPushButton* b : {c.BtnTimeStop, c.BtnTimeAdd, c.BtnTimeMod, c.BtnTimeDel, c.BtnTimeCan})
    timeButtons->addWidget(b);
  tim->addLayout(timeButtons, 2, 0, 1, 7);
  tim->addWidget(c.SGTime, 3, 0, 1, 7);
  tim->addWidget(NewLabel(this, "修正/削除の場合は該当する行をダブルクリックしてください。", ColorOf(clRed)), 4, 0, 1, 7);
  tim->addWidget(c.LblNight, 5, 0, 1, 7);
  SGTime->setMinimumHeight(90);
  right->addLayout(tim, 1);
  root->addLayout(right, 6);

  EdtAPP_DT = Named(new TActiveEdit(this), "EdtAPP_DT");
  // This hidden edit holds today's date and is given to the editor as its typing date.
  EdtAPP_DT->setText(Q(clock_.Now().FormatString("yyyy'/'mm'/'dd")));
  EdtAPP_DT->hide();

  TFrameEditorOptions options;
  options.TypingDate = EdtAPP_DT;
  options.FrameDate = EdtAppDate;
  options.OutSide = CBOutSide;
  options.ActiveColor = ColorOf(clInfoBk);
  options.NormalColor = ColorOf(clWindow);
  options.ImgFixed = ImgFixed;
  options.ImgNormal = ImgNormal;
  options.ImgSelect = ImgSelect;
  // Entering the frame area and its 取消 open the history's buttons too.
  options.SetButtonStates = [this] { SetButtonStates(true, true); };
  editor_ = std::make_unique<TFrameEditor>(c, options, unit_, replace_, FrameList);
  // The frame editor's buttons are set once after it is made, because SetButtonStates skips them
  // while editor_ is still null.
  editor_->UpdateEditorButtons();

  connect(BtnChangeColor, &QPushButton::clicked, this, [this] { BtnChangeColorClick(); });
  connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
  connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
  connect(BtnDelete, &QPushButton::clicked, this, [this] { BtnDeleteClick(); });
  connect(BtnDetailSave, &QPushButton::clicked, this, [this] { BtnDetailSaveClick(); });
  connect(BtnDetailDelete, &QPushButton::clicked, this, [this] { BtnDetailDeleteClick(); });
  connect(BtnDetailCancel, &QPushButton::clicked, this, [this] { BtnDetailCancelClick(); });
  connect(EdtResourceName, &QLineEdit::textChanged, this, [this] { EdtResourceNameChange(); });
  connect(EdtAppDate, &QLineEdit::textChanged, this, [this] { EdtAppDateChange(); });
  // The charge and the total group also run EdtAppDateChange, since that method refreshes all
  // three flashing labels.
  connect(EdtCharge, &QLineEdit::textChanged, this, [this] { EdtAppDateChange(); });
  connect(CBTotal, &QComboBox::editTextChanged, this, [this] { EdtAppDateChange(); });
  connect(DtpAppDate, &QDateEdit::dateChanged, this, [this](const QDate& d) {
    // Only a date the user picks is copied into the edit: the picker must have the focus or an
    // open calendar. The date set from the edit on focus-in is also blocked from emitting.
    if (DtpAppDate->hasFocus() || DtpAppDate->calendarWidget()->isVisible())
      EdtAppDate->setText(d.toString("yyyy/MM/dd"));
  });
  connect(DtpAppDate->calendarWidget(), &QCalendarWidget::clicked, this, [this](const QDate& d) {
    // A click in the calendar copies the date and moves the focus back to the typed date edit.
    EdtAppDate->setText(d.toString("yyyy/MM/dd"));
    EdtAppDate->setFocus(Qt::OtherFocusReason);
  });
  // Only these widgets pass through eventFilter, so only they decide which area's buttons are
  // enabled.
  for (QWidget* w : std::initializer_list<QWidget*>{EdtResourceName, EdtRemark, CBOutSide, BtnSave, BtnDelete,
                                                    BtnCancel, EdtAppDate, DtpAppDate, EdtCharge, CBTotal,
                                                    EdtDetailRemark, BtnDetailSave, BtnDetailDelete,
                                                    BtnDetailCancel})
    w->installEventFilter(this);
  PBBack->lower();
}

bool TFrmMain::eventFilter(QObject* watched, QEvent* event) {
  // The amount-total group is coloured while entered, as the edits are.
  auto totalColor = [this](const QColor& color) {
    QPalette pal = CBTotal->palette();
    pal.setColor(QPalette::Base, color);
    CBTotal->setPalette(pal);
  };
  if (event->type() == QEvent::FocusIn) {
    // Every filtered widget that is not in the resource area counts as the history area.
    const bool resourceArea = watched == EdtResourceName || watched == EdtRemark || watched == CBOutSide ||
                              watched == BtnSave || watched == BtnDelete || watched == BtnCancel;
    SetButtonStates(!resourceArea, false);
    if (watched == CBTotal) totalColor(EdtResourceName->ActiveColor());
    if (watched == EdtCharge) {
      // While it is being edited, the charge is shown without commas; on focus-out it is formatted
      // again through ChargeText.
      EdtCharge->setText(Q(GetChargeText()));
      EdtCharge->selectAll();
    }
    if (watched == DtpAppDate) {
      // An empty edit opens the picker a year back in the new mode and at today in the edit mode.
      // A text that is no date gives an empty day, and the picker is then left as it is.
      const TDateTimeEx d = EdtAppDate->text().isEmpty()
                                ? (NewResourceMode() ? clock_.Now().AddDays(-365) : clock_.Now())
                                : unit_.DateTimeComp.TextToDate(S(EdtAppDate->text()), false);
      if (!d.IsEmpty()) {
        int y = 0, m = 0, day = 0, hh = 0, nn = 0, ss = 0, ms = 0;
        d.Decode(y, m, day, hh, nn, ss, ms);
        const QSignalBlocker block(DtpAppDate);
        DtpAppDate->setDate(QDate(y, m, day));
      }
    }
  } else if (event->type() == QEvent::FocusOut) {
    // Its own list takes the focus while it is open: the box is still entered.
    if (watched == CBTotal && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
      totalColor(EdtRemark->Color());
    if (watched == EdtCharge) SetChargeText(GetChargeText());
    if (watched == EdtAppDate)
      EdtAppDate->setText(Q(unit_.DateTimeComp.Reformat(S(EdtAppDate->text()), false, "yyyy'/'mm'/'dd")));
  }
  // The base form's filter still sees every event, and its result is returned.
  return TPluginForm::eventFilter(watched, event);
}

void TFrmMain::resizeEvent(QResizeEvent* event) {
  TPluginForm::resizeEvent(event);
  PBBack->setGeometry(rect());
  // The last column of each grid takes up the width that is left, so all grids are resized along
  // with the form; editor_ is null only during construction.
  SetColWidthsResources();
  SetColWidthsDetail();
  if (editor_) editor_->SetColWidthsTime();
}

// Any moved stamp reloads the list, the combo and the seen stamps.
void TFrmMain::StampsMoved(const std::vector<std::string>& /*moved*/) { SelectToGridResources(); }

// Only a double-clicked resource disables the name edit, and only ClearInputResource enables it
// again.
bool TFrmMain::NewResourceMode() const { return EdtResourceName->isEnabled(); }

void TFrmMain::ShowMessage(const TMessage& message, QWidget* focus) {
  TNoteboxCall& box = NoteboxCall();
  box.Clear();
  for (const TMessageLine& line : message) box.AddLine(line.Text, line.Color);
  box.InfoMessage(this, box.GetText());
  // The focus moves only when a widget is given and that widget is enabled.
  if (focus != nullptr && focus->isEnabled()) focus->setFocus(Qt::OtherFocusReason);
}

void TFrmMain::ShowSaveError(const TSaveResult& result) {
  ShowDbErrorText(this, result.Error, replace_, result.Subject);
}

void TFrmMain::SelectToGridResources() {
  GridReset(*SGResources);
  std::vector<TResourceRow> rows;
  std::string error;
  // On a failed load the error is shown, and the grid is still refilled with whatever rows came
  // back, possibly none.
  if (!LoadResources(database_, rows, error)) ShowDbErrorText(this, error, replace_, "");
  for (const TResourceRow& r : rows) {
    const int row = AddGridRow(*SGResources);
    // Column 0 holds the display colour (DispCl). The fixed cell shows the row number instead, the
    // colour tints columns 1 and 2, and a click reads it back as the display colour.
    SGResources->SetRowTexts(row, {r.DispCl, r.ResId, r.Remark, r.OutFg});
  }
  LblCount->setText(Q(Format(Text("登録数 %d 件"), {static_cast<int>(rows.size())})));
  SetColWidthsResources();
  SelectToComboTotal();
  // The stamps are marked as seen only after the list and the combo are reloaded.
  MarkStampsSeen();
}

bool TFrmMain::SelectResource(const std::string& name) {
  GridReset(*SGDetail);
  TResourceRow row;
  bool found = false;
  std::string error;
  if (!LoadResource(database_, name, row, found, error)) {
    ShowDbErrorText(this, error, replace_, "");
    return false;
  }
  if (!found) {
    // The first line is coloured 255 and is followed by a blank line.
    ShowMessage({{Text("リソースが存在しません。"), 255}, {"", 0}, {Text("他のユーザーに削除された可能性があります。"), 0}},
                nullptr);
    return false;
  }
  EdtResourceName->setText(Q(row.ResId));
  EdtRemark->setText(Q(row.Remark));
  CBOutSide->SetChecked(row.OutFg == "1");
  // The display colour is kept as the number stored in DispCl.
  SetDisplayColor(ToInt(row.DispCl));
  return SelectToGridDetail();
}

bool TFrmMain::SelectLatestDetail(const std::string& name) {
  GridReset(*SGDetail);
  TDetailRow row;
  bool found = false;
  std::string error;
  if (!LoadLatestDetail(database_, name, row, found, error)) {
    ShowDbErrorText(this, error, replace_, "");
    return false;
  }
  // A resource with no history yet is no error: the charge, group, remark and frames keep their
  // present values.
  if (!found) return true;
  SetChargeText(row.ResCg);
  CBTotal->setEditText(Q(row.TtlId));
  EdtDetailRemark->setText(Q(row.Remark));
  if (!editor_->LoadFrames(database_, name, row.AppDt, error)) {
    ShowDbErrorText(this, error, replace_, "");
    return false;
  }
  return true;
}

bool TFrmMain::SelectToGridDetail() {
  GridReset(*SGDetail);
  std::vector<TDetailRow> rows;
  std::string error;
  if (!LoadDetails(database_, S(EdtResourceName->text()), rows, error)) {
    ShowDbErrorText(this, error, replace_, "");
    return false;
  }
  for (const TDetailRow& d : rows) {
    const int row = AddGridRow(*SGDetail);
    // The minutes are stored as plain integers, and SGDetailDrawCell shows them in hours.
    SGDetail->SetRowTexts(row, {d.AppDt, std::to_string(d.BasicMinutes), std::to_string(d.NightMinutes), d.ResCg,
                                d.TtlId, d.Remark});
  }
  return SelectToComboTotal();
}

bool TFrmMain::SelectToComboTotal() {
  std::vector<std::string> totals;
  std::string error;
  // The typed group is kept across the clear, which would otherwise lose the edit text.
  const QString text = CBTotal->currentText();
  CBTotal->clear();
  const bool ok = LoadTotals(database_, totals, error);
  if (!ok) ShowDbErrorText(this, error, replace_, "");
  for (const std::string& t : totals) CBTotal->addItem(Q(t));
  CBTotal->setEditText(text);
  return ok;
}

void TFrmMain::ClearInputResource() {
  LblMode->setText(Q(Text("新規作成")));
  QPalette pal = LblMode->palette();
  pal.setColor(QPalette::WindowText, ColorOf(clBlue));
  LblMode->setPalette(pal);
  EdtResourceName->clear();
  EdtRemark->clear();
  SetDisplayColor(0);
  // A new resource's first history defaults to a year before today, while a new history row of an
  // existing resource defaults to today.
  EdtAppDate->setText(Q(clock_.Now().AddDays(-365).FormatString("yyyy'/'mm'/'dd")));
  EdtCharge->clear();
  CBTotal->setEditText({});
  EdtDetailRemark->clear();
  EdtResourceName->setEnabled(true);
  EdtAppDate->setEnabled(true);
  DtpAppDate->setEnabled(true);
  BtnDelete->setEnabled(false);
  CBOutSide->SetChecked(false);
  SGResources->setEnabled(true);
  SGDetail->setEnabled(false);
  GridReset(*SGDetail);
  editor_->ClearFrames();
  editor_->BtnTimeCanClick();
  editor_->SetColWidthsTime();
  // These are called directly because clear() on an edit that is already empty emits no
  // textChanged, so the flashing labels would keep their old state.
  EdtResourceNameChange();
  EdtAppDateChange();
  EdtResourceName->setFocus(Qt::OtherFocusReason);
}

void TFrmMain::ClearInputDetail() {
  // This clears only the history inputs; the resource stays loaded and the name edit keeps its
  // state.
  EdtAppDate->setText(Q(clock_.Now().FormatString("yyyy'/'mm'/'dd")));
  EdtCharge->clear();
  CBTotal->setEditText({});
  EdtDetailRemark->clear();
  EdtAppDate->setEnabled(true);
  DtpAppDate->setEnabled(true);
  BtnDetailDelete->setEnabled(false);
  SGDetail->setEnabled(true);
  editor_->ClearFrames();
  editor_->BtnTimeCanClick();
  editor_->SetColWidthsTime();
  EdtAppDateChange();
  (EdtResourceName->isEnabled() ? static_cast<QWidget*>(EdtResourceName) : EdtRemark)
      ->setFocus(Qt::OtherFocusReason);
  // The focus is in the resource area now, also when it was there already.
  SetButtonStates(false, false);
}

void TFrmMain::SetColWidthsResources() {
  const QFontMetrics fm(SGResources->font());
  auto w = [&](const std::string& t) { return fm.horizontalAdvance(Q(t)) + 4; };
  // Column 0 and column 3 are as wide as their captions, and column 1 fits twenty digits with a
  // blank on each side.
  const int c0 = w(SGResources->Cell(0, 0)), c1 = w(" 12345678901234567890 "), c3 = w(SGResources->Cell(3, 0));
  SGResources->SetColWidth(0, c0);
  SGResources->SetColWidth(1, c1);
  SGResources->SetColWidth(3, c3);
  // The remark column takes the rest of the view, but never less than 40. For example, a view of
  // 380 with columns of 50, 150 and 40 leaves 380 - 50 - 150 - 40 - 4 = 136.
  SGResources->SetColWidth(2, std::max(40, SGResources->viewport()->width() - c0 - c1 - c3 - 4));
}

void TFrmMain::SetColWidthsDetail() {
  const QFont& font = SGDetail->font();
  // Both hour columns fit the hours of kFrameDayMinutes.
  const int hours = TextCellWidth(font, HourCell(std::to_string(kFrameDayMinutes)), kNumberInset);
  const std::string widestCharge(static_cast<size_t>(EdtCharge->MaxBytes()), '9');
  const int widths[] = {TextCellWidth(font, "YYYY/MM/DD"), hours, hours,
                        TextCellWidth(font, ChargeCell(widestCharge), kNumberInset),
                        TextCellWidth(font, SGDetail->Cell(4, 0))};
  int used = 0;
  for (int c = 0; c < 5; ++c) {
    SGDetail->SetColWidth(c, widths[c]);
    used += widths[c];
  }
  // The remark column takes the width that is left, but never less than 40.
  SGDetail->SetColWidth(5, std::max(40, SGDetail->viewport()->width() - used - 6));
}

void TFrmMain::SetButtonStates(bool history, bool time) {
  // In the new mode the resource and history buttons are not touched.
  if (!EdtResourceName->isEnabled()) {
    if (history) {
      BtnDetailSave->setEnabled(true);
      BtnDetailCancel->setEnabled(true);
      // Delete needs at least two history rows (RowCount counts the header) and a locked date,
      // that is, a double-clicked row; so the only history row of a resource cannot be deleted.
      BtnDetailDelete->setEnabled(SGDetail->RowCount() > 2 && !DtpAppDate->isEnabled());
      for (QPushButton* b : {BtnSave, BtnDelete, BtnCancel}) b->setEnabled(false);
    } else {
      for (QPushButton* b : {BtnDetailSave, BtnDetailDelete, BtnDetailCancel}) b->setEnabled(false);
      BtnSave->setEnabled(true);
      BtnDelete->setEnabled(true);
      BtnCancel->setEnabled(true);
    }
  }
  // The editor is still being made while its first 取消 runs.
  if (time && editor_) editor_->UpdateEditorButtons();
}

std::string TFrmMain::GetChargeText() const {
  // Only commas are removed: "1,200" becomes "1200".
  std::string text = S(EdtCharge->text()), out;
  for (char ch : text)
    if (ch != ',') out += ch;
  return out;
}

void TFrmMain::SetChargeText(const std::string& text) { EdtCharge->setText(Q(ChargeText(text))); }

void TFrmMain::SetDisplayColor(TColor color) {
  // dispCl_ is what the save and the colour dialog use; the frame only shows it.
  dispCl_ = color;
  QPalette pal = ShpColor->palette();
  pal.setColor(QPalette::Window, ColorOf(color));
  ShpColor->setPalette(pal);
  ShpColor->update();
}

std::string TFrmMain::AppDateText() const {
  const TDateTimeEx d = unit_.DateTimeComp.TextToDate(S(EdtAppDate->text()), false);
  // An unreadable or empty date gives an empty text, and otherwise the date as YYYYMMDD.
  return d.IsEmpty() ? std::string() : d.YYYYMMDD();
}

TResourceInput TFrmMain::ResourceInput() const {
  return {S(EdtResourceName->text()), S(EdtRemark->text()), CBOutSide->Checked(), dispCl_};
}

TDetailInput TFrmMain::DetailInput() const {
  return {AppDateText(), S(CBTotal->currentText()), S(EdtDetailRemark->text()), ChargeValue(GetChargeText())};
}

bool TFrmMain::CheckInput() {
  const TCheckResult r = resentry::CheckInput(NewResourceMode(), S(EdtAppDate->text()), GetGridDataRows(*SGTime),
                                              FrameList, CBOutSide->Checked(), ChargeValue(GetChargeText()),
                                              S(CBTotal->currentText()));
  // A Check of 0 means that every input passed.
  if (r.Check == 0) return true;
  TMessage message;
  // Only the first message line gets colour 255; the rest get 0.
  for (size_t i = 0; i < r.Lines.size(); ++i) message.push_back({Text(r.Lines[i].c_str()), i == 0 ? 255 : 0});
  QWidget* focus = nullptr;
  switch (r.Focus) {
    case TCheckFocus::AppDate: focus = EdtAppDate; break;
    case TCheckFocus::StartTime: focus = EdtST_TM; break;
    case TCheckFocus::Charge: focus = EdtCharge; break;
    case TCheckFocus::Total: focus = CBTotal; break;
    case TCheckFocus::None: break;
  }
  ShowMessage(message, focus);
  return false;
}

void TFrmMain::SGResourcesClick() {
  const int row = SGResources->Row();
  // A row with no name, such as the blank placeholder row, is ignored.
  if (SGResources->Cell(1, row).empty()) return;
  SetDisplayColor(ToInt(SGResources->Cell(0, row)));
  EdtRemark->setText(Q(SGResources->Cell(2, row)));
  CBOutSide->SetChecked(SGResources->Cell(3, row) == "1");
  // The name edit is not filled here, so the copied values become a new resource under the name
  // that is typed.
  SelectLatestDetail(SGResources->Cell(1, row));
}

void TFrmMain::SGResourcesDblClick() {
  const std::string name = SGResources->Cell(1, SGResources->Row());
  // The edit mode is entered only when the resource still exists and its history loads; otherwise
  // the inputs keep their present state.
  if (!name.empty() && SelectResource(name)) {
    LblMode->setText(Q("修正/削除"));
    QPalette pal = LblMode->palette();
    pal.setColor(QPalette::WindowText, ColorOf(clRed));
    LblMode->setPalette(pal);
    EdtAppDate->setText(Q(clock_.Now().FormatString("yyyy'/'mm'/'dd")));
    editor_->ClearFrames();
    editor_->BtnTimeCanClick();
    EdtCharge->clear();
    CBTotal->setEditText({});
    EdtDetailRemark->clear();
    // Disabling the name edit is what switches the form into the edit mode.
    EdtResourceName->setEnabled(false);
    SGDetail->setEnabled(true);
    SGResources->setEnabled(false);
    EdtRemark->setFocus(Qt::OtherFocusReason);
    SetButtonStates(false, false);
  }
  if (!name.empty()) SetColWidthsDetail();
  // The frame list is emptied after every double click, whether or not the load worked.
  FrameList.Clear();
}

void TFrmMain::SGResourcesRowMoved(int /*from*/, int /*to*/) {
  std::vector<std::string> names;
  // Every row below the header is sent in its present order, by name, including a blank name when
  // the placeholder row is moved.
  for (int r = 1; r < SGResources->RowCount(); ++r) names.push_back(SGResources->Cell(1, r));
  const TSaveResult result = RenumberResources(database_, names, clock_);
  if (!result.Ok) {
    ShowSaveError(result);
    // The list shows what the data file holds, not the dragged order.
    SelectToGridResources();
    return;
  }
  // The stamp is published only after the renumbering is stored.
  PublishStamp(kStamp, clock_.Now());
}

void TFrmMain::EdtResourceNameChange() { FLResourceName->SetFlash(EdtResourceName->text().isEmpty()); }

void TFrmMain::EdtAppDateChange() {
  // A locked field is not asked for, even when empty.
  LblAppDate->SetFlash(EdtAppDate->isEnabled() && EdtAppDate->text().isEmpty());
  LblCharge->SetFlash(EdtCharge->isEnabled() && EdtCharge->text().isEmpty());
  LblTotal->SetFlash(CBTotal->isEnabled() && CBTotal->currentText().isEmpty());
}

void TFrmMain::BtnChangeColorClick() {
  const QColor color = QColorDialog::getColor(ColorOf(dispCl_), this);
  // A cancelled dialog returns an invalid colour, and the display colour then stays as it was.
  if (color.isValid()) SetDisplayColor(TColorOf(color));
}

void TFrmMain::BtnCancelClick() {
  SelectToGridResources();
  ClearInputResource();
}

void TFrmMain::AfterResourceSave(const std::string& name) {
  SelectToGridResources();
  ClearInputResource();
  // The click handler is detached while the saved row becomes current, so selecting it does not
  // copy the row into the inputs that were just cleared.
  auto click = std::move(SGResources->OnClick);
  SGResources->OnClick = nullptr;
  for (int r = 1; r < SGResources->RowCount(); ++r)
    if (SGResources->Cell(1, r) == name) {
      SGResources->SetRow(r);
      break;
    }
  SGResources->OnClick = std::move(click);
  PublishStamp(kStamp, clock_.Now());
}

void TFrmMain::BtnSaveClick() {
  const std::string name = S(EdtResourceName->text());
  if (name.empty()) {
    // The name is required in both modes, before any other check.
    ShowMessage({{"\"" + Text("リソース名") + "\"", 255}, {Text("の入力が行われていません。"), 0}},
                EdtResourceName);
    return;
  }
  const bool isNew = NewResourceMode();
  // Only a new resource is checked, because only it saves a history and frames; an update stores
  // the resource record alone.
  if (isNew && !CheckInput()) return;
  const TSaveResult result = isNew ? SaveNewResource(database_, ResourceInput(), DetailInput(), FrameList, clock_)
                                   : UpdateResource(database_, ResourceInput(), clock_);
  // The result's flags are followed even when an error is shown, so whatever part was stored still
  // publishes its stamp and reloads the list.
  if (!result.Ok) ShowSaveError(result);
  if (result.GroupStored) PublishStamp(kGroupStamp, clock_.Now());
  if (result.Stored) AfterResourceSave(name);
}

void TFrmMain::BtnDeleteClick() {
  const std::string name = S(EdtResourceName->text());
  // The delete asks its question through this callback, which returns the reply of the two-button
  // box.
  const TDeleteResult result = DeleteResource(database_, name, replace_, clock_, [this](const TMessage& question) {
    TNoteboxCall& box = NoteboxCall();
    box.Clear();
    for (const TMessageLine& line : question) box.AddLine(line.Text, line.Color);
    return box.SelMessage2(this, box.GetText());
  });
  switch (result.Kind) {
    case TDeleteResult::Cancelled: return;
    case TDeleteResult::QueryFailed: ShowDbErrorText(this, result.Error, replace_, ""); return;
    case TDeleteResult::StatusFailed: {
      TNoteboxCall& box = NoteboxCall();
      box.Clear();
      for (const TMessageLine& line : RollUpErrorMessage(replace_, result.Error)) box.AddLine(line.Text, line.Color);
      box.WarnMessage(this, box.GetText());
      return;
    }
    case TDeleteResult::Done: break;
  }
  const TDateTimeEx now = clock_.Now();
  // The stamps reported by the delete are published first, and the list is reloaded before kStamp
  // is published.
  for (const std::string& stamp : result.Stamps) PublishStamp(stamp, now);
  SelectToGridResources();
  ClearInputResource();
  PublishStamp(kStamp, now);
}

void TFrmMain::SGDetailClick(bool twice) {
  const int row = SGDetail->Row();
  const std::string appDt = SGDetail->Cell(0, row);
  // A blank date means the placeholder row, which carries no history.
  if (appDt.empty()) return;
  std::string error;
  // The frames are loaded first; when that fails, the other inputs are not touched.
  if (!editor_->LoadFrames(database_, S(EdtResourceName->text()), appDt, error)) {
    ShowDbErrorText(this, error, replace_, "");
    return;
  }
  SetChargeText(SGDetail->Cell(3, row));
  CBTotal->setEditText(Q(SGDetail->Cell(4, row)));
  EdtDetailRemark->setText(Q(SGDetail->Cell(5, row)));
  if (!twice) return;
  EdtAppDate->setText(Q(TDateTimeEx(appDt).FormatString("yyyy'/'mm'/'dd")));
  // Locking the date and the grid marks an existing row; SaveDetail is told so through the
  // picker's enabled state.
  EdtAppDate->setEnabled(false);
  DtpAppDate->setEnabled(false);
  EdtAppDateChange();
  SGDetail->setEnabled(false);
  EdtCharge->setFocus(Qt::OtherFocusReason);
  SetButtonStates(true, false);
}

void TFrmMain::BtnDetailSaveClick() {
  if (!CheckInput()) return;
  const TDetailInput detail = DetailInput();
  // An enabled picker means a date that was typed, not a row that was double-clicked.
  const TSaveResult result =
      SaveDetail(database_, S(EdtResourceName->text()), detail, DtpAppDate->isEnabled(), FrameList, clock_);
  if (!result.Ok) {
    ShowSaveError(result);
    return;
  }
  SelectToGridDetail();
  // Making the saved row current copies it into the inputs, as a click does:
  // the inputs are cleared after it, for a new row.
  for (int r = 1; r < SGDetail->RowCount(); ++r)
    if (SGDetail->Cell(0, r) == detail.AppDt) {
      SGDetail->SetRow(r);
      break;
    }
  ClearInputDetail();
  SetColWidthsDetail();
  PublishStamp(kStamp, clock_.Now());
}

void TFrmMain::BtnDetailDeleteClick() {
  TNoteboxCall& box = NoteboxCall();
  box.Clear();
  box.AddLine(Text("適用日 : ") + S(EdtAppDate->text()), 255);
  box.AddLine(Text("を削除します。よろしいですか？"), 0);
  // Only a reply of 6 goes on to the delete.
  if (box.SelMessage2(this, box.GetText()) != 6) return;
  const TSaveResult result = DeleteDetail(database_, S(EdtResourceName->text()), AppDateText());
  if (!result.Ok) {
    ShowSaveError(result);
    return;
  }
  SelectToGridDetail();
  ClearInputDetail();
  SetColWidthsDetail();
  PublishStamp(kStamp, clock_.Now());
}

void TFrmMain::BtnDetailCancelClick() { ClearInputDetail(); }

void TFrmMain::DrawBack(QPainter& p, const QRect& rect, bool fixed, bool selected) const {
  const QPixmap& pic = fixed ? ImgFixed : (selected ? ImgSelect : ImgNormal);
  // A picture that failed to load is replaced by a plain fill, light grey-blue for fixed cells and
  // white for the others.
  if (pic.isNull())
    p.fillRect(rect, fixed ? QColor(0xe6, 0xe9, 0xee) : Qt::white);
  else
    p.drawTiledPixmap(rect, pic);
}

void TFrmMain::SGResourcesDrawCell(QPainter& p, int col, int row, const QRect& rect, unsigned state) {
  const bool enabled = SGResources->isEnabled();
  const QColor line = enabled ? Qt::black : Qt::gray;
  const QRect text = rect.adjusted(2, 0, -2, 0);
  const std::string& cell = SGResources->Cell(col, row);
  p.save();
  if ((state & gdFixed) != 0) {
    DrawBack(p, rect, true, false);
    p.setPen(line);
    // The fixed column shows the row number in place of the stored colour number.
    const QString caption = (col == 0 && row > 0) ? QString::number(row) : Q(cell);
    p.drawText(text, Qt::AlignCenter, p.fontMetrics().elidedText(caption, Qt::ElideRight, text.width()));
    p.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
  } else {
    DrawBack(p, rect, false, (state & gdSelected) != 0);
    if ((state & gdFocused) != 0) p.drawRect(rect.adjusted(0, 0, -1, -1));
    if (col == 1 || col == 2) {
      // The name and remark are drawn in the resource's own display colour, and in grey while the
      // grid is disabled.
      p.setPen(enabled ? ColorOf(ToInt(SGResources->Cell(0, row))) : QColor(Qt::gray));
      p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                 p.fontMetrics().elidedText(Q(cell), Qt::ElideRight, text.width()));
    } else if (col == 3 && ToInt(cell) != 0) {
      const QPixmap& lamp = enabled ? ImgLampOn : ImgLampOff;
      p.drawPixmap(rect.center() - QPoint(lamp.width() / 2, lamp.height() / 2), lamp);
    }
    DrawLines(p, rect, col == 3, line);
  }
  p.restore();
}

void TFrmMain::SGDetailDrawCell(QPainter& p, int col, int row, const QRect& rect, unsigned state) {
  const bool enabled = SGDetail->isEnabled();
  const QColor line = enabled ? Qt::black : Qt::gray;
  const QRect text = rect.adjusted(2, 0, -2, 0);
  const std::string& cell = SGDetail->Cell(col, row);
  p.save();
  p.setPen(line);
  if (row == 0) {
    DrawBack(p, rect, true, false);
    p.drawText(text, Qt::AlignCenter, Q(cell));
    p.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    p.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
    // The header row gets its caption and rules and returns before the data-cell drawing.
    p.restore();
    return;
  }
  DrawBack(p, rect, false, (state & gdSelected) != 0);
  if ((state & gdFocused) != 0) p.drawRect(rect.adjusted(0, 0, -1, -1));
  const bool number = col >= 1 && col <= 3;
  QString shown;
  if (col == 0) {
    if (!cell.empty()) shown = Q(TDateTimeEx(cell).FormatString("yyyy'/'m'/'d"));
  } else if (number) {
    shown = Q(col == 3 ? ChargeCell(cell) : HourCell(cell));
  } else {
    shown = Q(cell);
  }
  // Cells of a row with no date, such as the placeholder row, stay blank, so its numbers do not
  // show as 0.00[H] or ¥0.
  if (SGDetail->Cell(0, row).empty() && col != 0) shown.clear();
  p.setPen(line);
  // The number columns use their own inset and are right-aligned; the other columns are
  // left-aligned.
  const int inset = number ? kNumberInset.x : kScreenInset.x;
  const QRect box = rect.adjusted(inset, 0, -inset, 0);
  p.drawText(box, (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
             p.fontMetrics().elidedText(shown, Qt::ElideRight, box.width()));
  DrawLines(p, rect, col == 5, line);
  p.restore();
}

}  // namespace mirelo::resentry
