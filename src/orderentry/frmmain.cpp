// The order form as its description gives it: the two lists with their
// splitters, the input panes of 24-pixel field panels, the legend and the
// buttons.
#include "frmmain.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>
#include <stdexcept>

#include "components/activecombobox.h"
#include "components/activeedit.h"
#include "components/activeredit.h"
#include "components/flashlabel.h"
#include "core/glyphmodule.h"
#include "model/flagtexts.h"
#include "widgets/backsplitter.h"
#include "widgets/drawhelpers.h"
#include "widgets/formreplace.h"
#include "widgets/japaneseqt.h"
#include "widgets/paintbox.h"

namespace mirelo::orderentry {

namespace {

// The smallest width of both input panes; each may grow to 120 pixels more (294 to 414).
constexpr int kPaneWidth = 294;
// Every field panel has this fixed height. Each edit inside it sits at y 2 with height 20, and
// each caption at y 4 with height 16.
constexpr int kPanelHeight = 24;
// The same red hint stands beside the title of both lists.
constexpr const char* kCommentText = "修正　削除の場合は、該当する行をダブルクリックしてください";
// Fed in order to a required field's flashing caption as flash colours 1 to 8.
constexpr TColor kFlashColors[8] = {0xFF0000, 16719904, 16728128, 16736352, 16744576, 16752800, 16761024, 16769248};

QString Q(const char* text) { return QString::fromUtf8(text); }

// The text colour goes through the WindowText role of the label's palette; the default is black.
QLabel* Label(QWidget* parent, const char* name, const char* caption, TColor color = clBlack) {
  auto* label = new QLabel(Q(caption), parent);
  label->setObjectName(name);
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, ColorOf(color));
  label->setPalette(pal);
  return label;
}

// Every button gets 84 by 25. BtnSearch is shrunk to 60 by 22 after it is made.
QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(Q(caption), parent);
  button->setObjectName(name);
  button->setFixedSize(84, 25);
  return button;
}

// Both lists come from here. The grid's own cell drawing is turned off. It gets fixedCols title
// columns plus one data column. Row 0 is the fixed title row, 34 pixels high against 20 for the
// data rows. Rows are selected whole and columns can be dragged.
TStringGrid* Grid(QWidget* parent, const char* name, int fixedCols) {
  auto* grid = new TStringGrid(parent);
  grid->setObjectName(name);
  grid->SetDefaultDrawing(false);
  grid->SetOptions(goFixedVertLine | goColMoving | goRowSelect | goThumbTracking);
  grid->SetColCount(fixedCols + 1);
  grid->SetFixedCols(fixedCols);
  grid->SetFixedRows(1);
  grid->SetDefaultRowHeight(20);
  grid->SetRowHeight(0, 34);
  grid->setFont(FormFont("ＭＳ ゴシック", 12));
  grid->setToolTip(Q("クリックでコピー、ダブルクリックで修正/削除ができます"));
  return grid;
}

}  // namespace

// Walks Fields and Titles as parallel vectors and returns the title at the first matching index. A
// field not listed gives an empty string.
std::string TGridTitles::Of(const std::string& field) const {
  for (size_t i = 0; i < Fields.size(); ++i)
    if (Fields[i] == field) return Titles[i];
  return {};
}

// The build order matters. Pictures come first because the splitters keep &ImgBack and the legend
// reads the image lists. The grids are set up, the events connected and the modes set only once
// every control exists.
TFrmMain::TFrmMain(QWidget* parent, const TClock& clock)
    : TPluginForm(parent, {"T_ORDER_CHANGED", "T_ODRDETAIL_CHANGED"}),
      clock_(clock),
      replace_(&Store()),
      dateParser_(clock),
      generator_(clock) {
  setObjectName("TFrmMain");
  setFont(FormFont("ＭＳ Ｐゴシック", 12));
  setAutoFillBackground(true);
  setPalette(QPalette(ColorOf(clBtnFace)));
  resize(844, 678);
  // Undone by ResetKill in the destructor.
  killers_.SetKill(this);
  // Throws before any widget exists if the glyph module cannot be had, so no half-built form is
  // left.
  LoadPictures();

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  // Vertical orientation stacks the order row (list plus pane) above the line row.
  SplHorizontal = new TBackSplitter(Qt::Vertical, this, &ImgBack);
  SplHorizontal->setObjectName("SplHorizontal");

  SplMain = new TBackSplitter(Qt::Horizontal, SplHorizontal, &ImgBack);
  SplMain->setObjectName("SplMain");
  SplMain->setHandleWidth(4);
  SplMain->addWidget(BuildOrders(SplMain));
  SplMain->addWidget(BuildOrderPane(SplMain));
  // Only the list takes extra width; the input pane keeps its size until its splitter is dragged.
  SplMain->setStretchFactor(0, 1);
  SplMain->setStretchFactor(1, 0);

  SplDetail = new TBackSplitter(Qt::Horizontal, SplHorizontal, &ImgBack);
  SplDetail->setObjectName("SplDetail");
  SplDetail->setHandleWidth(4);
  SplDetail->addWidget(BuildDetails(SplDetail));
  SplDetail->addWidget(BuildDetailPane(SplDetail));
  SplDetail->setStretchFactor(0, 1);
  SplDetail->setStretchFactor(1, 0);

  SplHorizontal->addWidget(SplMain);
  SplHorizontal->addWidget(SplDetail);
  // The order row starts 329 pixels high and the line row 300.
  SplHorizontal->setSizes({329, 300});
  for (QSplitter* splitter : {SplMain, SplDetail, SplHorizontal})
    connect(splitter, &QSplitter::splitterMoved, this, [this, splitter] { SplMainMoved(splitter); });
  outer->addWidget(SplHorizontal, 1);
  outer->addWidget(BuildRamp(this));
  // Must follow BuildOrderPane, because BuildDummy reads CmbCST_NM.
  BuildDummy();

  ApplyToForm(replace_, this);
  InitGridT_ORDER();
  InitGridT_ODRDETAIL();
  ConnectEvents();
  SetMode(0, 0);
  SetButtonState(true);
  ClearInputT_ORDER();
  ClearInputT_ODRDETAIL();
  // Tab and Enter go down the order pane, then down the line pane.
  QWidget* chain[] = {EdtODR_ID,  EdtPR_NM,   EdtPAY_DT,  EdtBUD_CT,  CmbCST_NM,  EdtINC_DT,
                      EdtQTY_CT,  EdtAMT_CT,  EdtREMARK,  EdtDDRW_ID, EdtDPT_NM,  EdtDPAY_DT,
                      EdtDQTY_CT, EdtDCOM_DT, EdtDREMARK, BtnDetailSave};
  // Each call links one widget to the next, so the 16 entries give 15 links. A field left out of
  // the array stays out of this chain.
  for (size_t i = 1; i < std::size(chain); ++i) setTabOrder(chain[i - 1], chain[i]);
  CheckReverseDate();
  SetActiveControl(EdtODR_ID);
}

// Pairs with SetKill in the constructor.
TFrmMain::~TFrmMain() { killers_.ResetKill(); }

// Every list and pane is drawn on one of these. Its paint handler tiles ImgBack over the part that
// needs repainting.
QWidget* TFrmMain::BackPanel(QWidget* parent, const char* name) {
  auto* panel = new TPaintBox(parent);
  panel->setObjectName(name);
  panel->SetOnPaint([this](QPainter& p, const QRect& clip) { PBBackPaint(p, clip); });
  return panel;
}

void TFrmMain::PBBackPaint(QPainter& p, const QRect& clip) { FillRectWithImage(p, clip, ImgBack); }

// Refits both grids whichever part changed size, since a move of one splitter changes the room of
// both lists.
void TFrmMain::FormResize() {
  SetColWidthsT_ORDER();
  SetColWidthsT_ODRDETAIL();
}

// When the order pane's splitter moves, the line pane takes the same width, and the other way
// round; the list beside it gets whatever is left. Example: SplMain's pane is dragged to 320 while
// SplDetail holds {500, 294}; the total is 794, so SplDetail becomes {474, 320}.
// QSplitter::setSizes does not emit splitterMoved, so the two splitters do not keep adjusting each
// other. A move of SplHorizontal changes no widths; it only refits the grid columns.
void TFrmMain::SplMainMoved(QSplitter* sender) {
  // The two input panes stay equally wide: the one whose splitter moved
  // gives its width to the other.
  if (sender == SplMain || sender == SplDetail) {
    QSplitter* other = sender == SplMain ? SplDetail : SplMain;
    const int pane = sender->sizes().at(1);
    const int total = other->sizes().at(0) + other->sizes().at(1);
    other->setSizes({total - pane, pane});
  }
  FormResize();
}

void TFrmMain::resizeEvent(QResizeEvent* event) {
  // The base class handles the event first, then the columns are refitted to the new size.
  TPluginForm::resizeEvent(event);
  FormResize();
}

void TFrmMain::LoadPictures() {
  void* glyphs = GetGlyphModule();
  // The exception message is the library's file name; the form cannot be built without the module.
  if (glyphs == nullptr) throw std::runtime_error("glyphpack.so");
  bitmaps_.SetModule(glyphs);
  bitmaps_.Get(ImgBack, "TOP_BACK");
  bitmaps_.Get(ImgNormal, "GRID_NORMAL");
  bitmaps_.Get(ImgSelect, "GRID_SELECT");
  bitmaps_.Get(ImgFixed, "GRID_FIXED");
  // Images are appended in list order, so index i is the i-th name: ILSTS_FG holds five, ILIND_FG
  // four and ILRLT_FG three. BuildRamp reads indices 0 to 2 of ILSTS_FG and 0 to 1 of ILIND_FG.
  for (const char* name : {"ICON_SBULB", "ICON_YBULB", "ICON_BBULB", "ICON_GBULB", "ICON_FBULB"})
    bitmaps_.Get(ILSTS_FG, name);
  for (const char* name : {"ICON_RBULB", "ICON_BBULB", "ICON_GBULB", "ICON_FBULB"}) bitmaps_.Get(ILIND_FG, name);
  for (const char* name : {"ICON_BBULB", "ICON_RBULB", "ICON_FBULB"}) bitmaps_.Get(ILRLT_FG, name);
}

// Top to bottom: the search row, the bold title with the hint and the count, then the list with
// one fixed column, which takes all the height left.
QWidget* TFrmMain::BuildOrders(QWidget* parent) {
  QWidget* panel = BackPanel(parent, "PnlBackMainGrid");
  auto* v = new QVBoxLayout(panel);
  v->setContentsMargins(6, 4, 2, 2);
  v->setSpacing(3);
  auto* top = new QHBoxLayout;
  EdtSearchWord = new TActiveEdit(panel);
  EdtSearchWord->setObjectName("EdtSearchWord");
  EdtSearchWord->setFixedWidth(220);
  EdtSearchWord->setToolTip(Q("検索する語句を空白で区切って入力してください"));
  BtnSearch = Button(panel, "BtnSearch", "検索");
  BtnSearch->setFixedSize(60, 22);
  top->addWidget(EdtSearchWord);
  top->addWidget(BtnSearch);
  top->addStretch(1);
  v->addLayout(top);
  auto* title = new QHBoxLayout;
  QLabel* l23 = Label(panel, "Label23", "受注製品一覧", clBlue);
  QFont bold = l23->font();
  bold.setBold(true);
  l23->setFont(bold);
  title->addWidget(l23);
  QLabel* comment = Label(panel, "LblSGT_ORDERComment", kCommentText, clRed);
  // The Ignored horizontal policy lets the long hint be clipped rather than widen the list.
  comment->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  title->addWidget(comment, 1);
  LblCount = Label(panel, "LblCount", "登録数 0 件");
  title->addWidget(LblCount);
  v->addLayout(title);
  SGT_ORDER = Grid(panel, "SGT_ORDER", 1);
  v->addWidget(SGT_ORDER, 1);
  return panel;
}

// Builds the panel and caption for one field. The caption name is "Lbl" plus the panel name after
// its first three characters, e.g. "PnlODR_ID" gives "LblODR_ID".
QWidget* TFrmMain::FieldPanel(QWidget* pane, QVBoxLayout* layout, const char* name, const char* caption, bool flash,
                              std::vector<QWidget*>& panels) {
  auto* panel = new QWidget(pane);
  panel->setObjectName(name);
  panel->setFixedHeight(kPanelHeight);
  const std::string labelName = std::string("Lbl") + (name + 3);
  QLabel* label;
  // A flashing caption marks a required field: Edit finds it and adds the field to required_.
  if (flash) {
    auto* f = new TFlashLabel(panel);
    f->setText(Q(caption));
    f->SetInterval(100);
    f->SetReverse(true);
    for (int i = 0; i < 8; ++i) f->SetFlashColor(i + 1, ColorOf(kFlashColors[i]));
    label = f;
  } else {
    label = new QLabel(Q(caption), panel);
  }
  label->setObjectName(QString::fromStdString(labelName));
  label->setGeometry(4, 4, 86, 16);
  // Inserted just above the layout's trailing stretch, so panels stack top-down in call order and
  // the stretch stays under them.
  layout->insertWidget(layout->count() - 1, panel);
  // The index in the vector equals the panel's position in the pane.
  panels.push_back(panel);
  return panel;
}

// Numeric fields get a TActiveREdit. The edit sits at x 92, right of the 86-wide caption at x 4.
// If the panel's caption flashes, the edit is paired with it in required_ and flashing starts;
// Edit must therefore come after the panel's FieldPanel call.
TActiveEdit* TFrmMain::Edit(QWidget* panel, const char* name, int width, int maxBytes, bool ime, bool numeric) {
  TActiveEdit* edit = numeric ? new TActiveREdit(panel) : new TActiveEdit(panel);
  edit->setObjectName(name);
  edit->setGeometry(92, 2, width, 20);
  edit->setFont(FormFont("ＭＳ ゴシック", 12));
  edit->SetMaxBytes(maxBytes);
  edit->setAttribute(Qt::WA_InputMethodEnabled, ime);
  edit->SetActiveColor(ColorOf(clInfoBk));
  edit->SetActiveFontColor(ColorOf(clBlack));
  if (auto* f = panel->findChild<TFlashLabel*>()) {
    required_.emplace_back(edit, f);
    f->SetFlash(true);
  }
  return edit;
}

// Pairs a QDateEdit with an edit; the edit holds the date as typed text.
QDateEdit* TFrmMain::Picker(QWidget* panel, const char* name, TActiveEdit* edit) {
  auto* picker = new QDateEdit(panel);
  picker->setObjectName(name);
  // Only its drop-down button shows beside the edit it serves.
  picker->setGeometry(edit->geometry().right() + 1, 2, 18, 20);
  // yyyy/MM/dd is the format the picker writes back into the edit.
  SetCalendarPopup(picker);
  picker->setDisplayFormat("yyyy/MM/dd");
  // ClickFocus keeps Tab from stopping on the picker.
  picker->setFocusPolicy(Qt::ClickFocus);
  // The picker's events also pass through the form's eventFilter.
  picker->installEventFilter(this);
  connect(picker, &QDateEdit::dateChanged, this, [this, picker, edit](const QDate& date) {
    // Only a date the user picks (picker focused or calendar open) is written to the edit; a date
    // set by code leaves the edit as it is.
    if (!picker->hasFocus() && !picker->calendarWidget()->isVisible()) return;
    edit->setText(date.toString("yyyy/MM/dd"));
  });
  // After a day is clicked in the calendar, focus returns to the edit.
  connect(picker->calendarWidget(), &QCalendarWidget::clicked, this, [edit] { edit->setFocus(Qt::OtherFocusReason); });
  return picker;
}

// Unit captions sit just right of their edit. EdtBUD_CT spans 92 to 175, so "円" goes at 180;
// EdtQTY_CT is 50 wide, so "個" goes at 146.
QLabel* TFrmMain::Unit(QWidget* panel, const char* caption, int x) {
  auto* label = new QLabel(Q(caption), panel);
  label->setGeometry(x, 4, 40, 16);
  return label;
}

// The mode caption stays above a scroll area. The field panels scroll inside it when the pane is
// shorter than the fields.
QWidget* TFrmMain::BuildOrderPane(QWidget* parent) {
  QWidget* pane = BackPanel(parent, "PnlBackMainInput");
  pane->setMinimumWidth(kPaneWidth);
  pane->setMaximumWidth(kPaneWidth + 120);
  auto* v = new QVBoxLayout(pane);
  v->setContentsMargins(2, 4, 2, 2);
  LblMode = Label(pane, "LblMode", "新規作成", clBlue);
  QFont f = LblMode->font();
  f.setBold(true);
  f.setUnderline(true);
  LblMode->setFont(f);
  v->addWidget(LblMode);
  ScrMainInput = new QScrollArea(pane);
  ScrMainInput->setObjectName("ScrMainInput");
  ScrMainInput->setWidgetResizable(true);
  auto* inner = new QWidget;
  mainLayout_ = new QVBoxLayout(inner);
  mainLayout_->setContentsMargins(0, 0, 0, 0);
  mainLayout_->setSpacing(0);
  // The stretch is added before any panel, so FieldPanel's count() - 1 always lands above it.
  mainLayout_->addStretch(1);
  // OrderPanels keeps the panels' top-down order.
  auto& P = OrderPanels;
  QWidget* p = FieldPanel(inner, mainLayout_, "PnlODR_ID", "受注番号", true, P);
  EdtODR_ID = Edit(p, "EdtODR_ID", 150, 20, false);
  p = FieldPanel(inner, mainLayout_, "PnlPR_NM", "製品名称", true, P);
  EdtPR_NM = Edit(p, "EdtPR_NM", 180, 30, true);
  p = FieldPanel(inner, mainLayout_, "PnlPAY_DT", "納入期日", true, P);
  EdtPAY_DT = Edit(p, "EdtPAY_DT", 84, 10, false);
  DtpPAY_DT = Picker(p, "DtpPAY_DT", EdtPAY_DT);
  p = FieldPanel(inner, mainLayout_, "PnlBUD_CT", "内作予算", true, P);
  // Eight digits typed; shown with their separators once left.
  EdtBUD_CT = Edit(p, "EdtBUD_CT", 84, 8, false, true);
  Unit(p, "円", 180);
  // No Edit call is made here, so the customer combo is never paired in required_, even if its
  // caption flashed.
  p = FieldPanel(inner, mainLayout_, "PnlCST_NM", "取引先名", false, P);
  CmbCST_NM = new TActiveComboBox(p);
  CmbCST_NM->setObjectName("CmbCST_NM");
  CmbCST_NM->setGeometry(92, 2, 180, 20);
  CmbCST_NM->setEditable(true);
  CmbCST_NM->SetMaxBytes(30);
  CmbCST_NM->setMaxVisibleItems(12);
  p = FieldPanel(inner, mainLayout_, "PnlINC_DT", "受注日", false, P);
  EdtINC_DT = Edit(p, "EdtINC_DT", 84, 10, false);
  DtpINC_DT = Picker(p, "DtpINC_DT", EdtINC_DT);
  // The picker spans 176 to 193 beside its edit, so this label starts at 200.
  LblReverseINC_DT = Label(p, "LblReverseINC_DT", "＞納期", clRed);
  LblReverseINC_DT->setGeometry(200, 4, 60, 16);
  p = FieldPanel(inner, mainLayout_, "PnlQTY_CT", "受注数量", false, P);
  EdtQTY_CT = Edit(p, "EdtQTY_CT", 50, 4, false, true);
  Unit(p, "個", 146);
  p = FieldPanel(inner, mainLayout_, "PnlAMT_CT", "受注金額", false, P);
  EdtAMT_CT = Edit(p, "EdtAMT_CT", 84, 8, false, true);
  Unit(p, "円", 180);
  p = FieldPanel(inner, mainLayout_, "PnlREMARK", "備考", false, P);
  EdtREMARK = Edit(p, "EdtREMARK", 180, 30, true);
  p = FieldPanel(inner, mainLayout_, "PnlRLT_FG", "不備情報", false, P);
  // The status labels only show values; they have no edit and never enter the tab chain.
  LblRLT_FG = Label(p, "LblRLT_FG", "");
  LblRLT_FG->setGeometry(92, 4, 180, 16);
  p = FieldPanel(inner, mainLayout_, "PnlSTS_FG", "状態", false, P);
  LblSTS_FG = Label(p, "LblSTS_FG", "");
  LblSTS_FG->setGeometry(92, 4, 180, 16);
  p = FieldPanel(inner, mainLayout_, "PnlD_IND_FG", "工順作成", false, P);
  LblD_IND_FG = Label(p, "LblD_IND_FG", "");
  LblD_IND_FG->setGeometry(92, 4, 180, 16);
  ScrMainInput->setWidget(inner);
  v->addWidget(ScrMainInput, 1);
  return pane;
}

QWidget* TFrmMain::BuildDetails(QWidget* parent) {
  QWidget* panel = BackPanel(parent, "PnlBackDetail");
  auto* v = new QVBoxLayout(panel);
  v->setContentsMargins(6, 4, 2, 2);
  v->setSpacing(3);
  auto* title = new QHBoxLayout;
  QLabel* l24 = Label(panel, "Label24", "受注部品一覧", clBlue);
  QFont bold = l24->font();
  bold.setBold(true);
  l24->setFont(bold);
  // Label24 is created and hidden. LblDetailTitle shows the same caption with the same bold font.
  l24->hide();
  LblDetailTitle = Label(panel, "LblDetailTitle", "受注部品一覧", clBlue);
  LblDetailTitle->setFont(bold);
  title->addWidget(LblDetailTitle);
  QLabel* comment = Label(panel, "LblSGT_ODRDETAILComment", kCommentText, clRed);
  comment->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  title->addWidget(comment, 1);
  LblDetailCount = Label(panel, "LblDetailCount", "登録数 0 件");
  title->addWidget(LblDetailCount);
  v->addLayout(title);
  // Two fixed columns here, against one in the order list.
  SGT_ODRDETAIL = Grid(panel, "SGT_ODRDETAIL", 2);
  v->addWidget(SGT_ODRDETAIL, 1);
  return panel;
}

QWidget* TFrmMain::BuildDetailPane(QWidget* parent) {
  QWidget* pane = BackPanel(parent, "PnlBackDetailInput");
  pane->setMinimumWidth(kPaneWidth);
  pane->setMaximumWidth(kPaneWidth + 120);
  auto* v = new QVBoxLayout(pane);
  v->setContentsMargins(2, 4, 2, 2);
  ScrDetailInput = new QScrollArea(pane);
  ScrDetailInput->setObjectName("ScrDetailInput");
  ScrDetailInput->setWidgetResizable(true);
  auto* inner = new QWidget;
  detailLayout_ = new QVBoxLayout(inner);
  detailLayout_->setContentsMargins(0, 0, 0, 0);
  detailLayout_->setSpacing(0);
  detailLayout_->addStretch(1);
  auto& P = DetailPanels;
  QWidget* p = FieldPanel(inner, detailLayout_, "PnlDODR_ID", "受注番号", false, P);
  EdtDODR_ID = Edit(p, "EdtDODR_ID", 150, 30, false);
  // Read-only and on a non-flashing panel, so it is never required.
  EdtDODR_ID->setReadOnly(true);
  p = FieldPanel(inner, detailLayout_, "PnlDDRW_ID", "図面番号", true, P);
  EdtDDRW_ID = Edit(p, "EdtDDRW_ID", 150, 20, false);
  p = FieldPanel(inner, detailLayout_, "PnlDPT_NM", "部品名称", true, P);
  EdtDPT_NM = Edit(p, "EdtDPT_NM", 180, 30, true);
  p = FieldPanel(inner, detailLayout_, "PnlDPAY_DT", "完了期限", true, P);
  EdtDPAY_DT = Edit(p, "EdtDPAY_DT", 84, 10, false);
  DtpDPAY_DT = Picker(p, "DtpDPAY_DT", EdtDPAY_DT);
  LblReverseDPAY_DT = Label(p, "LblReverseDPAY_DT", "＞納期", clRed);
  LblReverseDPAY_DT->setGeometry(200, 4, 60, 16);
  p = FieldPanel(inner, detailLayout_, "PnlDQTY_CT", "部品数量", true, P);
  // FieldPanel named this caption "LblDQTY_CT"; it is renamed here. Edit finds it by type, not by
  // name, so it is still paired.
  p->findChild<TFlashLabel*>()->setObjectName("LblDQTY_CNT");
  EdtDQTY_CT = Edit(p, "EdtDQTY_CT", 50, 4, false, true);
  Unit(p, "個", 146);
  p = FieldPanel(inner, detailLayout_, "PnlDCOM_DT", "最早着手日", false, P);
  EdtDCOM_DT = Edit(p, "EdtDCOM_DT", 84, 10, false);
  DtpDCOM_DT = Picker(p, "DtpDCOM_DT", EdtDCOM_DT);
  LblReverseDCOM_DT = Label(p, "LblReverseDCOM_DT", "＞完了期限", clRed);
  LblReverseDCOM_DT->setGeometry(200, 4, 80, 16);
  p = FieldPanel(inner, detailLayout_, "PnlDREMARK", "備考", false, P);
  EdtDREMARK = Edit(p, "EdtDREMARK", 180, 30, true);
  p = FieldPanel(inner, detailLayout_, "PnlDRLT_FG", "不備情報", false, P);
  LblDRLT_FG = Label(p, "LblDRLT_FG", "");
  LblDRLT_FG->setGeometry(92, 4, 180, 16);
  p = FieldPanel(inner, detailLayout_, "PnlDSTS_FG", "状態", false, P);
  LblDSTS_FG = Label(p, "LblDSTS_FG", "");
  LblDSTS_FG->setGeometry(92, 4, 180, 16);
  p = FieldPanel(inner, detailLayout_, "PnlDIND_FG", "工順作成", false, P);
  LblDIND_FG = Label(p, "LblDIND_FG", "");
  LblDIND_FG->setGeometry(92, 4, 180, 16);
  ScrDetailInput->setWidget(inner);
  v->addWidget(ScrDetailInput, 1);
  // The line buttons sit under the line pane's scroll area; the order buttons go in the bottom
  // bar.
  auto* buttons = new QHBoxLayout;
  BtnDetailSave = Button(pane, "BtnDetailSave", "部品保存");
  BtnDetailDelete = Button(pane, "BtnDetailDelete", "部品削除");
  BtnDetailCancel = Button(pane, "BtnDetailCancel", "部品取消");
  buttons->addWidget(BtnDetailSave);
  buttons->addWidget(BtnDetailDelete);
  buttons->addWidget(BtnDetailCancel);
  v->addLayout(buttons);
  return pane;
}

// A 41-pixel bar. The state legend shows images 0 to 2 of ILSTS_FG with their captions, then a
// 12-pixel gap and the routing legend with images 0 to 1 of ILIND_FG. The stretch pushes the order
// buttons to the right.
QWidget* TFrmMain::BuildRamp(QWidget* parent) {
  QWidget* ramp = BackPanel(parent, "PnlRamp");
  ramp->setFixedHeight(41);
  auto* h = new QHBoxLayout(ramp);
  h->setContentsMargins(8, 4, 8, 4);
  // Captures ramp and h by reference; it is called only inside this function.
  auto lamp = [&](const char* name, const TImageList& list, int index) {
    auto* image = new QLabel(ramp);
    image->setObjectName(name);
    image->setFixedSize(20, 20);
    image->setPixmap(list.Image(index));
    h->addWidget(image);
  };
  h->addWidget(Label(ramp, "Label5", "[状態]"));
  const char* stsNames[] = {"LblSTS_FG0", "LblSTS_FG1", "LblSTS_FG2"};
  const char* stsImages[] = {"ImgSTS_FG0", "ImgSTS_FG1", "ImgSTS_FG2"};
  for (int i = 0; i < 3; ++i) {
    lamp(stsImages[i], ILSTS_FG, i);
    // The std::string returned is temporary but lasts to the end of the statement, and Label
    // copies it into a QString there.
    h->addWidget(Label(ramp, stsNames[i], GetStsFgText(i, replace_, true).c_str()));
  }
  h->addSpacing(12);
  h->addWidget(Label(ramp, "Label6", "[工順作成]"));
  const char* indNames[] = {"LblIND_FG0", "LblIND_FG1"};
  const char* indImages[] = {"ImgIND_FG0", "ImgIND_FG1"};
  for (int i = 0; i < 2; ++i) {
    lamp(indImages[i], ILIND_FG, i);
    h->addWidget(Label(ramp, indNames[i], GetIndFgText(i, replace_, true).c_str()));
  }
  h->addStretch(1);
  BtnSave = Button(ramp, "BtnSave", "保存");
  BtnDelete = Button(ramp, "BtnDelete", "削除");
  BtnCancel = Button(ramp, "BtnCancel", "取消");
  h->addWidget(BtnSave);
  h->addWidget(BtnDelete);
  h->addWidget(BtnCancel);
  return ramp;
}

// A hidden panel holding EdtDmy. Its active colour (clInfoBk) is copied to CmbCST_NM, so the combo
// highlights like the edits do.
void TFrmMain::BuildDummy() {
  PnlDummy = new QWidget(this);
  PnlDummy->setObjectName("PnlDummy");
  PnlDummy->hide();
  EdtDmy = new TActiveEdit(PnlDummy);
  EdtDmy->setObjectName("EdtDmy");
  EdtDmy->setText(Q("このコントロールは消さないで！"));
  EdtDmy->SetActiveColor(ColorOf(clInfoBk));
  CmbCST_NM->SetActiveColor(EdtDmy->ActiveColor());
}

}  // namespace mirelo::orderentry
