// The routing form as its description gives it, its activation, and the
// loading of the list and of a routing.
#include "frmmain.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSplitter>
#include <algorithm>
#include <stdexcept>

#include "components/activeredit.h"
#include "components/gridhelpers.h"
#include "components/ownerlistbox.h"
#include "components/transradio.h"
#include "core/glyphmodule.h"
#include "model/flagtexts.h"
#include "widgets/drawhelpers.h"
#include "widgets/formreplace.h"
#include "widgets/paintbox.h"

namespace mirelo::routemaker {

namespace {

// The start size. The splitter gives the left pane 430 pixels and the right pane the remaining
// 572.
constexpr int kFormWidth = 1002;
constexpr int kFormHeight = 681;
constexpr int kLeftWidth = 430;

// This stamp only refreshes the pattern button. Every other watched stamp reloads the form (see
// StampsMoved).
const char* const kPatternStamp = "M_MNFPATTERN_CHANGED";

// The change stamps this form reacts to, handed to the TPluginForm base.
std::vector<std::string> WatchedStamps() {
  return {"M_RESGROUP_CHANGED", kPatternStamp, "T_ORDER_CHANGED", "T_ODRDETAIL_CHANGED", "T_MNFINFO_CHANGED"};
}

// Every caption literal here is UTF-8 text.
QString Q(const char* text) { return QString::fromUtf8(text); }

QLabel* Label(QWidget* parent, const char* name, const char* caption) {
  auto* label = new QLabel(Q(caption), parent);
  label->setObjectName(name);
  return label;
}

// A panel whose first child paints the textured background.
QWidget* BackPanel(QWidget* parent, const char* name, const char* box, TPaintBox::PaintHandler paint) {
  // The paint box is created as the panel's first child but not sized here. FillPanel stretches it
  // on each resize.
  auto* panel = new QWidget(parent);
  panel->setObjectName(name);
  auto* pb = new TPaintBox(panel);
  pb->setObjectName(box);
  pb->SetOnPaint(std::move(paint));
  return panel;
}

void FillPanel(QWidget* panel) {
  // Searching only direct children finds this panel's own background box and not a paint box
  // nested deeper, such as inside the chart's panel.
  if (auto* box = panel->findChild<TPaintBox*>(QString(), Qt::FindDirectChildrenOnly))
    box->setGeometry(panel->rect());
}

}  // namespace

TFrmMain::TFrmMain(QWidget* parent, const TClock& clock)
    : TPluginForm(parent, WatchedStamps()), clock_(clock), replace_(&Store()), manager_(clock) {
  setObjectName("TFrmMain");
  setFont(FormFont("ＭＳ Ｐゴシック", 12));
  setAutoFillBackground(true);
  setPalette(QPalette(ColorOf(clBtnFace)));
  resize(kFormWidth, kFormHeight);
  // Paired with ResetKill in the destructor.
  killers_.SetKill(this);
  // This must run before BuildRight: BuildLegend takes the sizes and images of ILSTS_FG and
  // ILIND_FG. When the glyph module is missing, the exception leaves the constructor.
  LoadPictures();

  Splitter1 = new QSplitter(Qt::Horizontal, this);
  Splitter1->setObjectName("Splitter1");
  Splitter1->setHandleWidth(4);
  Splitter1->setChildrenCollapsible(false);
  // The left pane must be added first so that setSizes gives 430 pixels to the order-line list.
  BuildLeft(Splitter1);
  BuildRight(Splitter1);
  Splitter1->setSizes({kLeftWidth, kFormWidth - kLeftWidth});
  // Dragging the splitter resizes the panes without a form resize event, so the list columns are
  // re-fitted here.
  connect(Splitter1, &QSplitter::splitterMoved, this, [this] { SizeLineColumns(); });

  // The hidden carriers and the input pane's place.
  LblHourFormat = Label(this, "LblHourFormat", "%.2f[H]");
  LblHourFormat->hide();
  // The input pane starts hidden. Editing() is true exactly while it is visible.
  PnlInputControl = new QWidget(PnlRight);
  PnlInputControl->setObjectName("PnlInputControl");
  PnlInputControl->hide();
  LblModifyComment = Label(PnlInputControl, "LblModifyComment", "");
  // The pane's heading names the line being edited; the group list's count
  // sits under the list.
  LblODR_ID_PR_NM = Label(PnlInputControl, "LblODR_ID_PR_NM", "");
  LblDRW_ID_PT_NM = Label(PnlInputControl, "LblDRW_ID_PT_NM", "");
  for (QLabel* heading : {LblODR_ID_PR_NM, LblDRW_ID_PT_NM}) {
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
  }
  LblGroupCount = Label(PnlInputControl, "LblGroupCount", "");
  LblGridComment = Label(PnlLeft, "LblGridComment", "");
  BuildInputControl(PnlRight);

  // Runs after every widget above exists, so the replacement sees all of them.
  ApplyToForm(replace_, this);
  SetupLineColumns();
  manager_.Clear();
  // One row named "0" and one column, the same minimum that LoadRouting keeps, until a routing is
  // loaded.
  CGMain->SetGanttResources({"0"});
  CGMain->SetColCount(1);
  ShowMatrixComment();
  // An application-wide filter, so key presses in any focused child of this form reach
  // FormKeyDown.
  qApp->installEventFilter(this);
  SetActiveControl(EdtSearchWord);
  // Fills the form before the first resize event, which sets the same geometry again.
  Splitter1->setGeometry(rect());
}

TFrmMain::~TFrmMain() {
  // The filter is removed first so that no key or focus event reaches the form during teardown.
  qApp->removeEventFilter(this);
  killers_.ResetKill();
  // The chart paints from the model: it goes first, and its last focus-out
  // must not reach this half-destroyed form.
  CGMain->removeEventFilter(this);
  delete CGMain;
  // Set to null because eventFilter compares watched against CGMain.
  CGMain = nullptr;
}

void TFrmMain::LoadPictures() {
  void* glyphs = GetGlyphModule();
  if (glyphs == nullptr) throw std::runtime_error("glyphpack.so");
  bitmaps_.SetModule(glyphs);
  bitmaps_.Get(ImgBack, "TOP_BACK");
  bitmaps_.Get(ImgNormal, "GRID_NORMAL");
  bitmaps_.Get(ImgSelect, "GRID_SELECT");
  bitmaps_.Get(ImgFixed, "GRID_FIXED");
  // The image list indices follow these orders: five status images and four routing images. The
  // legend uses the first three status and first two routing images.
  for (const char* name : {"ICON_SBULB", "ICON_YBULB", "ICON_BBULB", "ICON_GBULB", "ICON_FBULB"})
    bitmaps_.Get(ILSTS_FG, name);
  for (const char* name : {"ICON_RBULB", "ICON_BBULB", "ICON_GBULB", "ICON_FBULB"}) bitmaps_.Get(ILIND_FG, name);
  bitmaps_.Get(ILICON, "BTN_RIGHT");
}

void TFrmMain::BuildLeft(QWidget* parent) {
  // Both panels paint through PBBackPaint, tiling ImgBack over the clip.
  PnlLeft = BackPanel(parent, "PnlLeft", "PBBack", [this](QPainter& p, const QRect& clip) { PBBackPaint(p, clip); });
  Label(PnlLeft, "Label1", "検索ワード")->setGeometry(8, 6, 200, 16);
  EdtSearchWord = new QLineEdit(PnlLeft);
  EdtSearchWord->setObjectName("EdtSearchWord");
  EdtSearchWord->setToolTip(Q("受注番号、製品名、図面番号、部品名の一部を入力してください"));
  BtnSearch = new QPushButton(Q("検索"), PnlLeft);
  BtnSearch->setObjectName("BtnSearch");
  BtnSearch->setToolTip(Q("検索ワードで受注明細を絞り込みます"));
  connect(BtnSearch, &QPushButton::clicked, this, [this] { BtnSearchClick(); });

  SGT_ODRDETAIL = new TStringGrid(PnlLeft);
  SGT_ODRDETAIL->setObjectName("SGT_ODRDETAIL");
  SGT_ODRDETAIL->SetFixedCols(0);
  SGT_ODRDETAIL->SetFixedRows(1);
  SGT_ODRDETAIL->SetDefaultRowHeight(28);
  // With default drawing off, SGT_ODRDETAILDrawCell draws every cell, including the single fixed
  // title row.
  SGT_ODRDETAIL->SetDefaultDrawing(false);
  SGT_ODRDETAIL->SetOptions(goRowSelect | goThumbTracking);
  SGT_ODRDETAIL->setFont(FormFont("ＭＳ ゴシック", 12));
  SGT_ODRDETAIL->OnDrawCell = [this](TStringGrid&, QPainter& p, int col, int row, const QRect& r,
                                     TGridDrawState state) { SGT_ODRDETAILDrawCell(p, col, row, r, state); };
  SGT_ODRDETAIL->OnClick = [this](TStringGrid&) { SGT_ODRDETAILClick(); };
  SGT_ODRDETAIL->OnDblClick = [this](TStringGrid&) { StartEditing(); };
  SGT_ODRDETAIL->OnMouseDown = [this](TStringGrid&, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    SGT_ODRDETAILMouseDown(x, y);
  };
  SGT_ODRDETAIL->OnMouseUp = [this](TStringGrid&, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    SGT_ODRDETAILMouseUp(x, y);
  };
  SGT_ODRDETAIL->OnTopLeftChanged = [this](TStringGrid&) { SGT_ODRDETAILTopLeftChanged(); };
  // The viewport filter catches resizes caused by a scroll bar appearing or going, which a form
  // resize would miss.
  SGT_ODRDETAIL->viewport()->installEventFilter(this);
  LblCount = Label(PnlLeft, "LblCount", "");
}

void TFrmMain::BuildRight(QWidget* parent) {
  PnlRight = BackPanel(parent, "PnlRight", "PaintBox1", [this](QPainter& p, const QRect& clip) { PBBackPaint(p, clip); });
  LblGanttComment = Label(PnlRight, "LblGanttComment", "");
  QPalette red = LblGanttComment->palette();
  red.setColor(QPalette::WindowText, ColorOf(clRed));
  LblGanttComment->setPalette(red);
  LblMnfCount = Label(PnlRight, "LblMnfCount", "");
  LblMnfCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  PnlGantt = new QWidget(PnlRight);
  PnlGantt->setObjectName("PnlGantt");
  CGMain = new TCustomGantt(PnlGantt, clock_);
  CGMain->setObjectName("CGMain");
  CGMain->SetGanttTopHeight(22);
  CGMain->SetGanttLeftWidth(1);
  // The matrix starts at the fixed day number kMatrixLeftDate.
  CGMain->SetGanttLeftDate(TDateTimeEx::FromDayNumber(kMatrixLeftDate));
  CGMain->SetGanttRowSizing(false);
  CGMain->SetGanttColSizing(true);
  // The column-width step starts at 2 and can be changed between 1 and 5. Row height is not
  // user-sizable.
  CGMain->SetGanttColSizeMinIndex(1);
  CGMain->SetGanttColSizeMaxIndex(5);
  CGMain->SetGanttColSizeIndex(2);
  CGMain->SetGanttRowSizeIndex(2);
  CGMain->SetGanttMainColor(ColorOf(clInfoBk));
  CGMain->SetGanttOutRangeColor(ColorOf(clBtnFace));
  CGMain->setFocusPolicy(Qt::StrongFocus);
  CGMain->setFont(FormFont("ＭＳ ゴシック", 12));
  CGMain->OnGanttCornerPaint = [this](QPainter& p, const QRect& r) { CGMainGanttCornerPaint(p, r); };
  CGMain->OnGanttRowPaint = [this](QPainter& p, const std::string& row, const QRect& r) {
    CGMainGanttRowPaint(p, row, r);
  };
  CGMain->OnGanttColPaint = [this](QPainter& p, TDateTimeEx date, const QRect& r) { CGMainGanttColPaint(p, date, r); };
  CGMain->OnGanttPaint = [this](QPainter& p, const std::string& row, TDateTimeEx date, const QRect& r) {
    CGMainGanttPaint(p, row, date, r);
  };
  CGMain->OnGanttAfterPaint = [this](QPainter& p, TDateTimeEx, TDateTimeEx, const QRect&) { CGMainGanttAfterPaint(p); };
  CGMain->OnGanttClick = [this](TPaintBox&) { CGMainGanttClick(); };
  CGMain->OnGanttDblClick = [this](TPaintBox&) { CGMainGanttDblClick(); };
  CGMain->OnGanttMouseDown = [this](TPaintBox&, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y,
                                    const std::string& row, TDateTimeEx at) { CGMainGanttMouseDown(x, y, row, at); };
  // The chart's filter repaints its main area when it gains or loses focus.
  CGMain->installEventFilter(this);
  BuildLegend(PnlRight);
}

void TFrmMain::BuildLegend(QWidget* parent) {
  PnlLegend = new QWidget(parent);
  PnlLegend->setObjectName("PnlLegend");
  int x = 0;
  // x advances across the legend. For example, with 16-pixel images, the first image sits at 0,
  // its caption at 18, and the next lamp at 18 plus the caption width plus 12.
  auto lamp = [&](const char* name, const TImageList& list, int index, const char* label, const std::string& text) {
    auto* image = new QLabel(PnlLegend);
    image->setObjectName(name);
    image->setGeometry(x, 2, list.Width(), list.Height());
    image->setPixmap(list.Image(index));
    x += list.Width() + 2;
    auto* caption = Label(PnlLegend, label, "");
    caption->setText(QString::fromStdString(text));
    caption->adjustSize();
    // Centres the caption vertically on the image.
    caption->move(x, 2 + (list.Height() - caption->height()) / 2);
    x += caption->width() + 12;
  };
  lamp("ImgSTS_FG0", ILSTS_FG, 0, "LblSTS_FG0", GetStsFgText(0, replace_, true));
  lamp("ImgSTS_FG1", ILSTS_FG, 1, "LblSTS_FG1", GetStsFgText(1, replace_, true));
  lamp("ImgSTS_FG2", ILSTS_FG, 2, "LblSTS_FG2", GetStsFgText(2, replace_, true));
  // Adds extra space between the status lamps and the routing lamps.
  x += 12;
  lamp("ImgIND_FG0", ILIND_FG, 0, "LblIND_FG0", GetIndFgText(0, replace_, true));
  lamp("ImgIND_FG1", ILIND_FG, 1, "LblIND_FG1", GetIndFgText(1, replace_, true));
  // The legend is as wide as the last x.
  PnlLegend->resize(x, 24);
}

void TFrmMain::resizeEvent(QResizeEvent* event) {
  TPluginForm::resizeEvent(event);
  Splitter1->setGeometry(rect());
  const int lw = PnlLeft->width(), lh = PnlLeft->height();
  FillPanel(PnlLeft);
  // Example: with a 430-pixel pane, the edit is 346 wide ending at 354, and the button runs from
  // 360 to 422. The max() calls keep very narrow panes at 40 pixels.
  EdtSearchWord->setGeometry(8, 24, std::max(40, lw - 84), 22);
  BtnSearch->setGeometry(lw - 70, 23, 62, 24);
  // The grid takes the height between the search row at 54 and the 28-pixel strip that holds the
  // count and the comment.
  SGT_ODRDETAIL->setGeometry(8, 54, std::max(40, lw - 16), std::max(40, lh - 54 - 28));
  LblCount->setGeometry(8, lh - 24, 120, 18);
  LblGridComment->setGeometry(132, lh - 24, std::max(0, lw - 140), 18);
  const int rw = PnlRight->width(), rh = PnlRight->height();
  FillPanel(PnlRight);
  LblGanttComment->setGeometry(8, 6, rw - 16, 18);
  LblMnfCount->setGeometry(rw - 108, rh - 26, 100, 18);
  // The right pane's inner layout comes before the legend and the column fitting, which depend on
  // the new sizes.
  LayoutRight();
  PnlLegend->move(8, rh - 30);
  SizeLineColumns();
}

void TFrmMain::PBBackPaint(QPainter& p, const QRect& clip) { FillRectWithImage(p, clip, ImgBack); }

// False before the input pane is created in the constructor.
bool TFrmMain::Editing() const { return PnlInputControl != nullptr && !PnlInputControl->isHidden(); }

// ---- Activation

void TFrmMain::StampsMoved(const std::vector<std::string>& moved) {
  bool reload = false;
  // Each stamp except the pattern stamp only sets the flag, so several moved stamps still cause a
  // single reload.
  for (const std::string& key : moved) {
    if (key == kPatternStamp)
      RefreshPatternButton();
    else
      reload = true;
  }
  if (!reload) return;
  THoldonScope wait(holdon_);
  // Brings the form's window forward before the reload.
  if (QWidget* top = window()) top->activateWindow();
  Reload(true);
}

void TFrmMain::BeforeActivation() { SelectPublishedLine(); }

void TFrmMain::RefreshPatternButton() {
  // Acts only in append mode while the pattern label is hidden. In that case the button is shown
  // exactly when patterns exist.
  if (AppendMode() && LblUsePattern->isHidden()) BtnAddPattern->setVisible(PatternsExist());
}

void TFrmMain::Reload(bool leaveEditMode) {
  // Leaving edit mode hides the pane and switches the input mode before the list and the routing
  // are reloaded.
  if (leaveEditMode) {
    PnlInputControl->hide();
    LayoutRight();
    SwitchInputMode();
  }
  LoadOrderLines();
  SizeLineColumns();
  ReadCurrentLine(false);
  LoadRouting();
  ShowMatrixComment();
  RefreshInputPane();
  // LoadGroupList is given the current row and returns the row to select, so the selection
  // survives the reload where it can.
  const int group = LoadGroupList(*LBGroups, LBGroups->currentRow());
  LBGroups->setCurrentRow(group);
  ShowCounts();
  SGT_ODRDETAIL->setFocus();
}

void TFrmMain::SelectPublishedLine() {
  const std::string odrId = Store().FindValue("MRL_SELECTED_ODR_ID");
  const std::string drwId = Store().FindValue("MRL_SELECTED_DRW_ID");
  // The published keys are read but ignored while a line is being edited, so editing is not
  // interrupted.
  if (Editing()) return;
  const std::vector<std::string> titles = SGT_ODRDETAIL->RowTexts(0);
  // The columns are found by their replaced captions, so the match still works after the user
  // moves columns.
  const int odrCol = IndexOfText(titles, replace_.Replace(LineColumns()[0].Caption));
  const int drwCol = IndexOfText(titles, replace_.Replace(LineColumns()[1].Caption));
  if (odrCol < 0 || drwCol < 0 || GetGridDataRows(*SGT_ODRDETAIL) == 0) return;
  // Row 0 holds the titles. The first matching row wins, and an empty drawing id matches any
  // drawing of that order.
  for (int row = 1; row < SGT_ODRDETAIL->RowCount(); ++row) {
    if (SGT_ODRDETAIL->Cell(odrCol, row) != odrId) continue;
    if (!drwId.empty() && SGT_ODRDETAIL->Cell(drwCol, row) != drwId) continue;
    SGT_ODRDETAIL->setFocus();
    // The row change runs the list's click processing, which loads the
    // line's routing; a row already current reloads nothing.
    if (row != SGT_ODRDETAIL->Row()) SGT_ODRDETAIL->SetRow(row);
    return;
  }
}

bool TFrmMain::LoadRouting() {
  // Cleared before the manager rereads, so no node of the old routing stays selected.
  selected_ = nullptr;
  const bool ok = manager_.Read(database_, currentLine_.ODR_ID, currentLine_.DRW_ID);
  std::vector<std::string> rows;
  // One row per lot, named "0", "1" and so on. Zero lots still gives the single row "0".
  for (int lot = 0; lot < std::max(1, manager_.LotCount()); ++lot) rows.push_back(std::to_string(lot));
  CGMain->SetGanttResources(rows);
  CGMain->SetColCount(std::max(1, manager_.StepCount()));
  // The node at (0,0,0) may be absent. SelectionChanged then publishes an empty job.
  selected_ = manager_.FindNode(0, 0, 0);
  SelectionChanged();
  CGMain->GanttRepaintAll();
  // The chart is rebuilt even when Read fails, and the caller gets Read's result.
  return ok;
}

void TFrmMain::SelectionChanged() {
  // The selected job's number, read by name beside the module.
  setProperty("selectedJob", selected_ != nullptr ? QString::fromStdString(selected_->SPC_ID) : QString());
}

bool TFrmMain::eventFilter(QObject* watched, QEvent* event) {
  if (SGT_ODRDETAIL != nullptr && watched == SGT_ODRDETAIL->viewport() && event->type() == QEvent::Resize) {
    // A scroll bar that comes or goes changes the room the columns share.
    SizeLineColumns();
  } else if (watched == CGMain && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    CGMain->GanttRepaintMain();  // CGMainEnter, CGMainExit
  } else if (event->type() == QEvent::FocusOut && (watched == EdtMNF_SMHour || watched == EdtMNF_SMTime)) {
    EdtMNF_SMHourExit();
  } else if (event->type() == QEvent::FocusOut && (watched == EdtMNF_TMHour || watched == EdtMNF_TMTime)) {
    EdtMNF_TMHourExit();
  } else if (event->type() == QEvent::KeyPress) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only a key press aimed at the focused widget inside this form goes to FormKeyDown. A true
    // result consumes the key.
    if (widget != nullptr && widget == QApplication::focusWidget() && isAncestorOf(widget))
      if (FormKeyDown(static_cast<QKeyEvent*>(event)->key())) return true;
  }
  // Every other event, and a key that FormKeyDown does not take, goes on to the base filter.
  return TPluginForm::eventFilter(watched, event);
}

}  // namespace mirelo::routemaker
