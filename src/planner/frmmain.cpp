/*
 * Builds and runs the main planning window: a toolbar of commands and exclusive mode buttons, a
 * left pane of stacked panel hosts, and a gantt board above a routing panel, all drawn with
 * pictures taken from a glyph module. Button clicks go to handlers that ask board_ to reload,
 * save, allocate or undo, then reload the panels, repaint the gantt and refresh which commands are
 * enabled. The selected job lives in board_.Params, and BroadcastSelection passes it to every
 * attached panel. Each plan change marks the board as changed and takes an undo snapshot, and
 * RefreshUndoButtons copies the unsaved state into a store value that the destructor removes.
 */
#include "frmmain.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QShowEvent>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <climits>
#include <stdexcept>

#include "boardwidgets.h"
#include "components/gantt.h"
#include "core/glyphmodule.h"
#include "core/noteboxcall.h"
#include "model/databasedata.h"
#include "model/dberrormessage.h"
#include "model/linknode.h"
#include "widgets/drawhelpers.h"
#include "widgets/formreplace.h"

namespace mirelo {

namespace {

// Colours for message lines, passed to ShowMessage as each TLine's colour.
constexpr int32_t kRed = TNoteboxCall::clRed;
constexpr int32_t kBlack = TNoteboxCall::clBlack;
constexpr int32_t kBlue = TNoteboxCall::clBlue;

// The pictures of TBoardImage, in its order.
constexpr const char* kImageNames[] = {"TOP_BACK",   "GRID_NORMAL", "GRID_SELECT",  "GRID_FIXED",  "GANTT_PAST",
                                       "GANTT_NOW",  "GANTT_FUTURE", "GANTT_OUTRES", "GANTT_SUNDAY"};
constexpr const char* kPinNames[] = {"GANTT_PINR", "GANTT_PINB", "GANTT_FWD", "GANTT_BWD", "GANTT_CHECK"};
constexpr const char* kFlagNames[] = {"ICON_SBULB", "ICON_YBULB", "ICON_ABULB", "ICON_BBULB",
                                      "ICON_RBULB", "ICON_GBULB", "ICON_FBULB"};
// The screen cursors 1 to 8.
constexpr const char* kCursorNames[] = {"", "INDRAG", "FIXEDR", "FIXEDB", "HAND", "CUTH", "CUTV", "MERGE", "FB"};

// Texts of the hidden labels: the board's headers and the job hints.
struct TTemplate {
  const char* name;
  const char* caption;
};
// TextOf reads each caption back through its label's object name, so a renamed entry reads as an
// empty string. LblJOBSTART and LblSPLIT each hold two printf-style placeholders, so both of their
// numbers must stay in that order.
constexpr TTemplate kTemplates[] = {
    {"LblGanttDate", "日付"},
    {"LblGanttResource", "リソース"},
    {"LblCaption01", "(日付/リソース)"},
    {"LblCaption02", "左クリックで拡大"},
    {"LblCaption03", "右クリックで縮小"},
    {"LblODR_ID", "[受注番号] "},
    {"LblDRW_ID", "[図面番号] "},
    {"LblPR_NM", "[製品名] "},
    {"LblPT_NM", "[部品名] "},
    {"LblPAY_DT", "[完了期限] "},
    {"LblCOM_DT", "[最早着手日] "},
    {"LblCOUNT", "[数量] "},
    {"LblRESGRP_ID", "[予定グループ] "},
    {"LblRES_ID", "[予定リソース] "},
    {"LblSPANF", "[予定開始] "},
    {"LblSPANT", "[予定終了] "},
    {"LblSPC_ID", "[作業番号] "},
    {"LblREMARK", "[備考] "},
    {"LblATT_RMK", "[要注意] "},
    {"LblPOINT", "*** マウス位置情報 ***"},
    {"LblDATE", "[日付] "},
    {"LblPAST", "[工程の加工時間] "},
    {"LblJOBSTART", "%.2d時間%.2d分経過"},
    {"LblSPLIT", "%d 個 と %d 個に分割"},
    {"LblOutTrans", "※実績入力が行われているため分割解除できません"},
    {"LblNoMergeJob", "※完了した作業は分割解除できません"},
    {"LblMergeInProgress", "※仕掛中の作業があるため分割解除できません"},
    {"LblNothingToMerge", "※分割解除できる作業がありません"},
    {"LblMergeDiffers", "※数量または加工時間が異なるため分割解除できません"},
    {"LblNoSplitJob", "※完了した作業は分割できません"},
    {"LblSinglePiece", "※数量が1個のため分割できません"},
    {"LblCountsDiffer", "※ロット内で数量が異なるため分割できません"},
    {"LblNoSplitHere", "※この位置では分割できません"},
    {"LblTooShort", "※加工時間が短いため分割できません"},
};

// Gives a panel slot's position in hosts_, panelWidgets_ and panels_, so each TPanelSlot value
// must stay inside those arrays.
size_t SlotIndex(TPanelSlot slot) { return static_cast<size_t>(slot); }

}  // namespace

// replace_ is built on the form's store, and ShowMessage uses it to rewrite flagged message lines.
TFrmMain::TFrmMain(QWidget* parent, const TClock& clock)
    : TPluginForm(parent, TUpdateControl::ModelKeys()), board_(clock), replace_(&Store()) {
  setObjectName("TFrmMain");
  setFont(FormFont("ＭＳ Ｐゴシック", 12));
  setAutoFillBackground(true);
  setPalette(QPalette(ColorOf(clBtnFace)));
  // Pictures and cursors must load before any widget is built, because the back panels keep a
  // pointer to images_[0] and SetupGantt reads cursors_[1] and cursors_[4].
  LoadPictures();

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  // The toolbar strip is 57 pixels high, the same as the left pane's top strip, so the two line up
  // across the splitter.
  auto* top = new TBackPanel(this, &images_[0]);
  top->setObjectName("PnlTop");
  top->setFixedHeight(57);
  BuildToolbar(top);
  outer->addWidget(top);
  auto* back = new TBackSplitter(Qt::Horizontal, this, &images_[0]);
  back->setObjectName("SplMain");
  back->addWidget(BuildLeftPane(back));
  back->addWidget(BuildMainPane(back));
  // Only the main pane stretches, so when the window widens the left pane stays near its starting
  // 297 pixels.
  back->setStretchFactor(1, 1);
  back->setSizes({297, 1000});
  outer->addWidget(back, 1);
  // The hidden labels are created here, before anything can call TextOf.
  BuildTemplates();
  SetupGantt();
  // Drag moves on the board go through this callback to board_.MoveJob, with this form passed as
  // the owner.
  MoveJob = [this](TLinkNode* job, const std::string& resId, int dnFg, TDateTimeEx start) {
    return board_.MoveJob(this, job, resId, dnFg, start);
  };

  SetActiveControl(CGMain);
  ApplyToForm(replace_, this);
  killers_.SetKill(this);
  // Settings are looked up by key in the form's store. Any error from opening the undo folder is
  // kept in undoFolderError_ and not shown here.
  board_.ReadSettings([this](const std::string& key) { return Store().FindValue(key); });
  board_.OpenUndoFolder(TUndoFolder::DefaultBases(), undoFolderError_);
  // The command buttons start enabled or disabled by whether the board is already loaded.
  RefreshCommands();
}

TFrmMain::~TFrmMain() {
  // Removes the unsaved mark that RefreshUndoButtons sets, so a closed form leaves no trace of
  // pending changes.
  Store().DeleteValue(kPlanUnsavedKey);
  killers_.ResetKill();
  cross_.reset();
}

void TFrmMain::LoadPictures() {
  void* glyphs = GetGlyphModule();
  // Without the glyph module nothing can be drawn, so the form's construction fails with this
  // exception.
  if (glyphs == nullptr) throw std::runtime_error("glyphpack.so");
  bitmaps_.SetModule(glyphs);
  // The loop runs over images_, so images_ must have no more entries than kImageNames, and both
  // must follow TBoardImage's order.
  for (size_t i = 0; i < images_.size(); ++i) bitmaps_.Get(images_[i], kImageNames[i]);
  for (const char* name : kPinNames) bitmaps_.Get(ilPin_, name);
  for (const char* name : kFlagNames) bitmaps_.Get(ilFlag_, name);
  // The loop starts at 1 because cursor 0 has no name and keeps its default. A cursor the module
  // does not supply also keeps the default.
  for (size_t i = 1; i < cursors_.size(); ++i)
    if (std::optional<QCursor> cursor = bitmaps_.Cursor(kCursorNames[i])) cursors_[i] = *cursor;
}

QToolButton* TFrmMain::SpeedButton(QWidget* parent, const char* name, int x, int y, int w, int h,
                                   const char* caption, const char* hint, const char* glyph) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setGeometry(x, y, w, h);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setToolTip(QString::fromUtf8(hint));
  // The hint stays visible for as long as the pointer rests on the button, not for a timed moment.
  button->setToolTipDuration(INT_MAX);
  QPixmap picture;
  // When the glyph is missing the button simply has no icon, and it is still created.
  if (bitmaps_.Get(picture, glyph)) {
    button->setIcon(QIcon(picture));
    button->setIconSize(picture.size());
  }
  // A null caption gives an icon-only button, as used for the two small pin buttons stacked beside
  // the move button.
  if (caption != nullptr) {
    button->setText(QString::fromUtf8(caption));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  } else {
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  }
  return button;
}

void TFrmMain::BuildToolbar(QWidget* top) {
  auto* shape = new TShapeFrame(top, ColorOf(clBlue), 2);
  shape->setObjectName("ShpModeBack");
  // This frame, at x 240 to 737, encloses the mode buttons from SpbDragDrop (x 248) to SpbFB
  // (ending at x 729).
  shape->setGeometry(240, 4, 497, 49);
  SpbReload = SpeedButton(top, "SpbReload", 8, 8, 49, 41, "再読込", "データベースのデータを再読込します", "BTN_RELOAD");
  SpbSave = SpeedButton(top, "SpbSave", 56, 8, 49, 41, "保存", "データベースにデータを保存します", "BTN_SAVE");
  SpbAuto = SpeedButton(top, "SpbAuto", 112, 8, 49, 41, "割付", "自動割付処理を実行します", "BTN_AUTO");
  SpbSpanFix = SpeedButton(top, "SpbSpanFix", 168, 8, 65, 41, "期間固定",
                           "リソース/期間を指定して一括で固定を行います", "BTN_FIX");
  SpbDragDrop = SpeedButton(top, "SpbDragDrop", 248, 8, 65, 41, "移動", "ドラッグ&ドロップモードにします",
                            "BTN_DRAGDROP");
  SpbAfterResource = SpeedButton(top, "SpbAfterResource", 312, 8, 25, 21, nullptr,
                                 "ドラッグ＆ドロップ後にリソースを固定します", "GANTT_PINB");
  SpbAfterFixed = SpeedButton(top, "SpbAfterFixed", 312, 29, 25, 21, nullptr,
                              "ドラッグ＆ドロップ後にリソース/時間を固定します", "GANTT_PINR");
  SpbCountDiv = SpeedButton(top, "SpbCountDiv", 344, 8, 65, 41, "数量分割", "数量分割モードにします", "BTN_COUNTDIV");
  SpbLengthDiv =
      SpeedButton(top, "SpbLengthDiv", 408, 8, 65, 41, "時間分割", "時間分割モードにします", "BTN_LENGTHDIV");
  SpbMerge = SpeedButton(top, "SpbMerge", 472, 8, 65, 41, "分割解除", "分割解除モードにします", "BTN_MERGE");
  SpbResourceFix =
      SpeedButton(top, "SpbResourceFix", 536, 8, 65, 41, "リソース", "リソース固定モードにします", "BTN_RESFIX");
  SpbFix = SpeedButton(top, "SpbFix", 600, 8, 65, 41, "固定", "リソース/時間固定モードにします", "BTN_FIX");
  SpbFB = SpeedButton(top, "SpbFB", 664, 8, 65, 41, "割付設定", "割付のフォワード/バックワード切替モードにします",
                      "BTN_FB");
  SpbToolTip =
      SpeedButton(top, "SpbToolTip", 744, 8, 49, 41, "情報", "作業情報の表示/非表示を切り替えます", "BTN_TOOLTIP");
  SpbNow = SpeedButton(top, "SpbNow", 800, 8, 49, 41, "今日", "今日の日付に移動します", "BTN_DAYJUMP");
  SpbUndo = SpeedButton(top, "SpbUndo", 856, 8, 65, 41, "アンドゥ", "操作を一手戻します", "BTN_UNDO");
  SpbRedo = SpeedButton(top, "SpbRedo", 920, 8, 65, 41, "リドゥ", "操作を一手進めます", "BTN_REDO");

  // QButtonGroup is exclusive by default, so at most one mode is checked, and Mode returns the
  // first checked one.
  modeGroup_ = new QButtonGroup(this);
  for (QToolButton* b : {SpbDragDrop, SpbCountDiv, SpbLengthDiv, SpbMerge, SpbResourceFix, SpbFix, SpbFB}) {
    b->setCheckable(true);
    modeGroup_->addButton(b);
  }
  // The form starts in move mode, which matches the hand cursor that SetupGantt gives the board.
  SpbDragDrop->setChecked(true);
  // The two pin buttons form their own exclusive pair. Exactly one of them says how a dropped job
  // is fixed.
  auto* afterGroup = new QButtonGroup(this);
  for (QToolButton* b : {SpbAfterResource, SpbAfterFixed}) {
    b->setCheckable(true);
    afterGroup->addButton(b);
  }
  SpbAfterResource->setChecked(true);
  SpbToolTip->setCheckable(true);
  SpbToolTip->setChecked(true);

  connect(SpbReload, &QToolButton::clicked, this, [this] { SpbReloadClick(); });
  connect(SpbSave, &QToolButton::clicked, this, [this] { SpbSaveClick(); });
  connect(SpbAuto, &QToolButton::clicked, this, [this] { SpbAutoClick(); });
  connect(SpbSpanFix, &QToolButton::clicked, this, [this] { SpbSpanFixClick(); });
  connect(SpbNow, &QToolButton::clicked, this, [this] { SpbNowClick(); });
  connect(SpbUndo, &QToolButton::clicked, this, [this] { SpbUndoClick(false); });
  connect(SpbRedo, &QToolButton::clicked, this, [this] { SpbUndoClick(true); });
  // Any mode click goes to SpbDragDropClick, whatever the button, which then sets the cursor for
  // whichever mode is now checked.
  connect(modeGroup_, &QButtonGroup::buttonClicked, this, [this] { SpbDragDropClick(); });
}

QWidget* TFrmMain::BuildLeftPane(QWidget* parent) {
  auto* left = new QWidget(parent);
  left->setObjectName("PnlLeft");
  left->setMinimumWidth(30);
  auto* column = new QVBoxLayout(left);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* leftTop = new TBackPanel(left, &images_[0]);
  leftTop->setObjectName("PnlLeftTop");
  leftTop->setFixedHeight(57);
  SpbView2 = SpeedButton(leftTop, "SpbView2", 8, 8, 49, 41, "一覧", "一覧を表示します。検索も可能です", "BTN_FIND");
  SpbView4 = SpeedButton(leftTop, "SpbView4", 56, 8, 49, 41, "ﾌﾟﾛﾊﾟﾃｨ",
                         "工程のスケジュール用プロパティを表示/編集します", "BTN_EDIT");
  SpbView1 = SpeedButton(leftTop, "SpbView1", 104, 8, 49, 41, "情報", "選択された作業に関する情報を表示します",
                         "BTN_ODRDTL");
  SpbView3 = SpeedButton(leftTop, "SpbView3", 152, 8, 49, 41, "色", "ガントの色設定を行います", "BTN_COLOR");
  auto* viewGroup = new QButtonGroup(this);
  const std::pair<QToolButton*, TPanelSlot> views[] = {{SpbView1, TPanelSlot::Info},
                                                       {SpbView2, TPanelSlot::List},
                                                       {SpbView3, TPanelSlot::Colors},
                                                       {SpbView4, TPanelSlot::Properties}};
  // Each button sends its own slot to SpbView1Click.
  for (const auto& [button, slot] : views) {
    button->setCheckable(true);
    viewGroup->addButton(button);
    // The slot is copied by an init-capture because, before C++20, a structured binding cannot be
    // captured by name.
    connect(button, &QToolButton::clicked, this, [this, slot = slot] { SpbView1Click(slot); });
  }
  SpbView2->setChecked(true);
  column->addWidget(leftTop);

  auto* leftMain = new TBackPanel(left, &images_[0]);
  leftMain->setObjectName("PBLeftMain");
  leftStack_ = new QStackedLayout(leftMain);
  leftStack_->setContentsMargins(0, 0, 0, 0);
  const char* names[] = {"Pnl1", "Pnl2", "Pnl3", "Pnl4"};
  // Only hosts_[0] to hosts_[3] go into the stack. The routing host is made in BuildMainPane and
  // is never a stack page.
  for (size_t i = 0; i < 4; ++i) {
    hosts_[i] = new QWidget(leftMain);
    hosts_[i]->setObjectName(names[i]);
    leftStack_->addWidget(hosts_[i]);
  }
  column->addWidget(leftMain, 1);
  return left;
}

QWidget* TFrmMain::BuildMainPane(QWidget* parent) {
  auto* main = new QWidget(parent);
  main->setObjectName("PnlMain");
  main->setMinimumWidth(30);
  auto* column = new QVBoxLayout(main);
  column->setContentsMargins(0, 0, 0, 0);
  auto* split = new TBackSplitter(Qt::Vertical, main, &images_[0]);
  split->setObjectName("SplHorz");
  CGMain = new TCustomGantt(split, board_.Clock());
  CGMain->setObjectName("CGMain");
  CGMain->setMinimumHeight(30);
  auto* bottom = new QWidget(split);
  bottom->setObjectName("PnlB");
  bottom->setMinimumHeight(30);
  // The routing panel's host is the bottom half of the vertical splitter, so AddPanel for
  // TPanelSlot::Routing fills this widget.
  hosts_[SlotIndex(TPanelSlot::Routing)] = bottom;
  split->addWidget(CGMain);
  split->addWidget(bottom);
  split->setStretchFactor(0, 1);
  // The gantt starts far larger than the 155-pixel bottom pane and takes all the extra height.
  split->setSizes({1000, 155});
  column->addWidget(split);
  return main;
}

void TFrmMain::BuildTemplates() {
  PnlDummy = new QWidget(this);
  PnlDummy->setObjectName("PnlDummy");
  // The labels are never shown. They only hold texts that can be looked up by name.
  PnlDummy->hide();
  for (const TTemplate& t : kTemplates) {
    auto* label = new QLabel(QString::fromUtf8(t.caption), PnlDummy);
    label->setObjectName(t.name);
  }
}

void TFrmMain::SetupGantt() {
  TCustomGantt& g = *CGMain;
  g.setFrameShadow(QFrame::Sunken);
  g.setFocusPolicy(Qt::StrongFocus);
  g.SetGanttTopHeight(64);
  g.SetGanttLeftWidth(120);
  g.SetGanttColColor(ColorOf(clWhite));
  g.SetGanttRowColor(ColorOf(clSilver));
  g.SetGanttColFontColor(ColorOf(clBlack));
  g.SetGanttRowFontColor(ColorOf(clBlack));
  g.SetGanttPastColor(ColorOf(clGray));
  g.SetGanttNowColor(ColorOf(clSilver));
  g.SetGanttMainColor(ColorOf(clInfoBk));
  g.SetGanttRulerColor(ColorOf(clBlack));
  g.SetGanttOutRangeColor(ColorOf(clBtnFace));
  g.SetGanttRowSizing(true);
  g.SetGanttColSizing(true);
  // Column zoom is limited to the indexes 0 to 5, and the board starts at the first of them.
  g.SetGanttColSizeMinIndex(0);
  g.SetGanttColSizeMaxIndex(5);
  g.SetGanttColSizeIndex(0);
  g.SetGanttRowSizeIndex(0);
  // Cursor 1 is shown while dragging and cursor 4 otherwise. SpbDragDropClick later replaces the
  // normal cursor for each mode.
  g.GanttSetDragCursor(cursors_[1]);
  g.GanttSetCursor(cursors_[4]);
  g.OnGanttCornerPaint = [this](QPainter& p, const QRect& r) { CGMainGanttCornerPaint(p, r); };
  g.OnGanttColPaint = [this](QPainter& p, TDateTimeEx d, const QRect& r) { CGMainGanttColPaint(p, d, r); };
  g.OnGanttRowPaint = [this](QPainter& p, const std::string& res, const QRect& r) { CGMainGanttRowPaint(p, res, r); };
  g.OnGanttPaint = [this](QPainter& p, const std::string& res, TDateTimeEx d, const QRect& r) {
    CGMainGanttPaint(p, res, d, r);
  };
  g.OnGanttAfterPaint = [this](QPainter& p, TDateTimeEx first, TDateTimeEx last, const QRect& r) {
    CGMainGanttAfterPaint(p, first, last, r);
  };
  // The crosshair draws on the gantt's main box and starts with both lines hidden.
  cross_ = std::make_unique<TDrawCross>(g.GanttMainBox());
  cross_->HorzLine = false;
  cross_->VertLine = false;
  SetupMouse();
}

const QPixmap& TFrmMain::Image(TBoardImage image) const { return images_[static_cast<size_t>(image)]; }

TBoardMode TFrmMain::Mode() const {
  const std::pair<QToolButton*, TBoardMode> modes[] = {
      {SpbDragDrop, TBoardMode::Move},         {SpbCountDiv, TBoardMode::CountSplit},
      {SpbLengthDiv, TBoardMode::TimeSplit},   {SpbMerge, TBoardMode::Merge},
      {SpbResourceFix, TBoardMode::ResourceFix}, {SpbFix, TBoardMode::Fix},
      {SpbFB, TBoardMode::Forward}};
  // With exclusive buttons at most one match exists. None is returned only when no mode button is
  // checked.
  for (const auto& [button, mode] : modes)
    if (button->isChecked()) return mode;
  return TBoardMode::None;
}

std::string TFrmMain::TextOf(const char* labelName) const {
  const auto* label = PnlDummy->findChild<QLabel*>(labelName);
  // findChild searches all descendants of PnlDummy. An unknown name gives an empty string rather
  // than an error.
  return label != nullptr ? label->text().toStdString() : std::string();
}

// ---- Activation

void TFrmMain::showEvent(QShowEvent* event) {
  TPluginForm::showEvent(event);
  // Qt sends a show event each time the window is shown again, and the shown_ flag limits FormShow
  // to the first one.
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TFrmMain::FormShow() {
  // The left date and column count must be set before GanttPullCol, so that today is scrolled into
  // the span the board covers.
  CGMain->SetGanttLeftDate(board_.Params.SpanStart);
  CGMain->SetColCount(board_.Params.ColumnCount());
  CGMain->GanttPullCol(board_.Params.Today);
  CreatePanels();
  SpbView2->setChecked(true);
  // Switches the left stack to the list page. Setting the button's checked state alone does not
  // change the page.
  SpbView1Click(TPanelSlot::List);
  ReloadPanels();
}

void TFrmMain::StampsMoved(const std::vector<std::string>&) {
  // Marks that a reload has just happened, so the BeforeActivation that follows does not reload a
  // second time.
  reloadedNow_ = true;
  // The wait indicator stays up until the end of this method, and ShowMessage stops it early if a
  // message is needed.
  THoldonScope wait(holdon_);
  window()->activateWindow();
  ReloadPlan();
  RepaintBoard();
  RepaintPanels();
}

void TFrmMain::BeforeActivation() {
  // A board whose last reload failed tries again whenever it is shown, not
  // only after the next change elsewhere.
  const bool reloaded = reloadedNow_;
  // The flag is read and cleared first, so only a reload that came just before this activation
  // prevents the retry.
  reloadedNow_ = false;
  if (!reloaded && !board_.Loaded()) StampsMoved({});
  // StampsMoved sets the flag again, so it is cleared a second time and the next activation starts
  // fresh.
  reloadedNow_ = false;
}

void TFrmMain::Deactivated() {
  // Warns only while the board holds unsaved changes. Otherwise leaving the form shows nothing.
  if (!board_.Changed()) return;
  ShowMessage(TBox::Info, {{"計画立案画面の変更は保存されていません。", kRed},
                           {"", kBlack},
                           {"①　他の画面で変更を行うと現在の変更は破棄される場合があります。", kBlue},
                           {"②　未保存の変更は他の画面に反映されません。", kBlue},
                           {"", kBlack},
                           {"ご注意ください。", kBlack}});
}

// ---- Operations

bool TFrmMain::ReloadPlan() {
  // The panels let go of the jobs before they are replaced.
  board_.Params.SelectJob(nullptr);
  // sender is this form, so BroadcastSelection leaves the board's selection as just cleared and
  // sends null to every panel.
  BroadcastSelection(this, nullptr);
  const TReloadOutcome outcome = board_.Reload(database_);
  // The gantt rows change only after a successful load, so a failed reload keeps the previous
  // resource rows on screen.
  if (outcome.loaded) {
    std::vector<std::string> rows;
    board_.Data().GetResourceList(rows);
    CGMain->SetGanttResources(std::move(rows));
  }
  ReloadPanels();
  // Runs whether or not the load worked, so a failed load disables saving, allocation and the
  // modes.
  RefreshCommands();
  if (!outcome.loaded) {
    ShowMessage(TBox::Stop, {{"データを読み込めませんでした。", kRed},
                             {"", kBlack},
                             {outcome.error, kBlack, false},
                             {"", kBlack},
                             {"割付と保存はできません。再読込を行ってください。", kBlue}});
  } else if (!outcome.snapshotError.empty()) {
    WarnNoSnapshot(outcome.snapshotError);
  } else {
    // A clean load resets the warning, so the next snapshot failure is reported again.
    snapshotWarned_ = false;
  }
  return outcome.loaded;
}

void TFrmMain::ReloadPanels() {
  for (TBoardPanel* panel : panels_)
    if (panel != nullptr) panel->ReloadPanel();
  // Panels reload first, then get the current selection again, because reloading can change what
  // they show.
  BroadcastSelection(this, board_.Params.SelectedJob());
}

void TFrmMain::BroadcastSelection(QWidget* sender, TLinkNode* job) {
  // When this form is the sender, its caller has already set the selection. Either way, every
  // panel is sent board_'s selected job, not the job argument.
  if (sender != this) board_.Params.SelectJob(job);
  for (TBoardPanel* panel : panels_)
    if (panel != nullptr) panel->SelectJob(sender, board_.Params.SelectedJob());
}

void TFrmMain::RepaintPanels() {
  for (TBoardPanel* panel : panels_)
    if (panel != nullptr) panel->RepaintPanel();
}

void TFrmMain::RepaintBoard() { CGMain->GanttRepaintAll(); }

void TFrmMain::PullJobIntoView(TLinkNode* job) {
  // Scrolls the board to the start of the job's day and to its resource row. A null job changes
  // nothing.
  if (job != nullptr) CGMain->GanttPullBoth(job->ST_TM.DayStart(), job->RES_ID);
}

void TFrmMain::PushUndo() {
  std::string error;
  // A successful snapshot re-arms the failure warning. A failed one warns once and leaves undo as
  // it was.
  if (board_.PushUndo(error))
    snapshotWarned_ = false;
  else
    WarnNoSnapshot(error);
  RefreshUndoButtons();
}

void TFrmMain::PlanChanged() {
  // The mark must come before PushUndo, because RefreshUndoButtons reads Changed() to set the
  // unsaved store value.
  board_.MarkChanged();
  PushUndo();
}

// Once while snapshots keep failing: the plan is still saved and the
// leaving warning still given, only undo is off.
void TFrmMain::WarnNoSnapshot(const std::string& error) {
  if (snapshotWarned_) return;
  snapshotWarned_ = true;
  std::vector<TLine> lines{{"元に戻すための記録を作成できません。", kRed}, {"", kBlack}};
  // Splits the error at each newline into its own line. For example, "a\nb" gives "a" then "b",
  // and "a\n" gives "a" then an empty line. An empty error adds one empty line, because the loop
  // runs while from is at most the size.
  for (size_t from = 0; from <= error.size();) {
    const size_t end = std::min(error.find('\n', from), error.size());
    // The false flag keeps the error text out of replace_, so it is shown exactly as given.
    lines.push_back({error.substr(from, end - from), kBlack, false});
    from = end + 1;
  }
  lines.push_back({"", kBlack});
  lines.push_back({"元に戻す・やり直しは使えません。保存はできます。", kBlue});
  ShowMessage(TBox::Warn, lines);
}

void TFrmMain::RefreshUndoButtons() {
  SpbUndo->setEnabled(board_.CanUndo());
  SpbRedo->setEnabled(board_.CanRedo());
  // Every change, save, reload and undo passes here.
  if (board_.Changed())
    Store().SetValue(kPlanUnsavedKey, "1");
  else
    Store().DeleteValue(kPlanUnsavedKey);
}

void TFrmMain::RefreshCommands() {
  const bool loaded = board_.Loaded();
  // Undo, redo, reload, today and the hint toggle are not in this list: undo and redo follow
  // RefreshUndoButtons, and the rest stay usable without data.
  for (QToolButton* b : {SpbSave, SpbAuto, SpbSpanFix, SpbDragDrop, SpbCountDiv, SpbLengthDiv, SpbMerge,
                         SpbResourceFix, SpbFix, SpbFB})
    b->setEnabled(loaded);
  // The pin buttons apply only to dragging, so they are enabled only in move mode with a loaded
  // plan.
  SpbAfterResource->setEnabled(loaded && SpbDragDrop->isChecked());
  SpbAfterFixed->setEnabled(loaded && SpbDragDrop->isChecked());
  RefreshUndoButtons();
}

QWidget* TFrmMain::PanelHost(TPanelSlot slot) const { return hosts_[SlotIndex(slot)]; }

void TFrmMain::AddPanel(TPanelSlot slot, QWidget* widget, TBoardPanel* panel) {
  const size_t i = SlotIndex(slot);
  // Each slot takes one panel: a second call for a filled slot, or a null widget, is ignored.
  if (panelWidgets_[i] != nullptr || widget == nullptr) return;
  QWidget* host = hosts_[i];
  // The host gets a margin-free layout so the panel fills it completely.
  auto* fill = new QVBoxLayout(host);
  fill->setContentsMargins(0, 0, 0, 0);
  widget->setParent(host);
  fill->addWidget(widget);
  widget->show();
  panelWidgets_[i] = widget;
  panels_[i] = panel;
  // A panel that goes with its widget is no longer called.
  connect(widget, &QObject::destroyed, this, [this, i] { panels_[i] = nullptr; });
}

// ---- Toolbar

void TFrmMain::SpbReloadClick() {
  // Asks for confirmation only when there are unsaved changes. Any answer other than 6 cancels the
  // reload.
  if (board_.Changed() &&
      ShowMessage(TBox::Question, {{"現在の変更は保存されていません。", kRed},
                                   {"", kBlack},
                                   {"再読込を行うと、現在の変更は破棄されます。", kBlack},
                                   {"よろしいですか？", kBlack}}) != 6)
    return;
  // Repaints at once so the closed question box is cleared from the screen before the wait starts.
  repaint();
  board_.Params.SelectJob(nullptr);
  BroadcastSelection(this, nullptr);
  THoldonScope wait(holdon_);
  MarkStampsSeen();
  ReloadPlan();
  RepaintBoard();
  RepaintPanels();
}

void TFrmMain::SpbSaveClick() {
  // Without loaded data or unsaved changes, the save button does nothing and asks nothing.
  if (!board_.Loaded() || !board_.Changed()) return;
  if (ShowMessage(TBox::Question, {{"保存確認", kRed},
                                   {"", kBlack},
                                   {"保存処理を行うと元には戻せません。", kBlack},
                                   {"保存しますか？", kBlack}}) != 6)
    return;
  repaint();
  THoldonScope wait(holdon_);
  std::string error;
  if (!board_.Save(database_, error)) {
    ShowMessage(TBox::Warn, {{"保存に失敗しました。", kRed},
                             {"", kBlack},
                             {DbErrorMessage(error, "指定されたデータ"), kBlack, false}});
    return;
  }
  // After a successful save a timestamp is published under this key, then the plan is read back
  // from the database.
  PublishStamp("T_MNFINFO_CHANGED", board_.Clock().Now());
  ReloadPlan();
  RepaintBoard();
  RepaintPanels();
}

void TFrmMain::SpbAutoClick() {
  if (!board_.Loaded()) return;
  repaint();
  TAllocOutcome outcome;
  {
    // The wait scope ends before the repaints, so the failure list below is shown after the
    // indicator has stopped.
    THoldonScope wait(holdon_);
    outcome = board_.AutoAllocate(this);
    if (!outcome.completed)
      ShowMessage(TBox::Warn, {{"自動割付に失敗しました。", kRed}, {"", kBlack}, {outcome.error, kBlack}});
    ReloadPanels();
    // The snapshot is taken even when allocation did not complete, so the partial result can still
    // be undone.
    PushUndo();
  }
  RepaintBoard();
  RepaintPanels();
  const TMessage failures = AllocFailureMessage(outcome.report);
  if (failures.empty()) return;
  std::vector<TLine> lines;
  for (const TMessageLine& line : failures) lines.push_back({line.Text, line.Color});
  ShowMessage(TBox::Info, lines);
}

void TFrmMain::SpbUndoClick(bool redo) {
  // Only the selected job's id is kept, because undo or redo may replace the job objects. The
  // selection is found again by that id afterwards.
  const std::string spcId = board_.ClearSelection();
  BroadcastSelection(this, nullptr);
  std::string error;
  const bool moved = redo ? board_.Redo(error) : board_.Undo(error);
  RefreshUndoButtons();
  // A step that fails with no error text shows no message. The buttons are refreshed first in
  // either case.
  if (!moved && !error.empty())
    ShowMessage(TBox::Warn, {{redo ? "やり直しできません。" : "元に戻せません。", kRed},
                             {"", kBlack},
                             {error, kBlack, false}});
  if (board_.Reselect(spcId)) BroadcastSelection(this, board_.Params.SelectedJob());
  ReloadPanels();
  RepaintBoard();
  RepaintPanels();
}

void TFrmMain::SpbNowClick() {
  CGMain->GanttPullCol(board_.Params.Today);
  // Gives keyboard focus back to the board after the toolbar click.
  CGMain->setFocus(Qt::OtherFocusReason);
  RepaintBoard();
  RepaintPanels();
}

void TFrmMain::SpbSpanFixClick() {
  // With no span-fix handler set, or when the handler reports no change, nothing is marked changed
  // or redrawn.
  if (!ExecuteSpanFix || !ExecuteSpanFix(*this)) return;
  PlanChanged();
  ReloadPanels();
  RepaintBoard();
  RepaintPanels();
}

void TFrmMain::SpbDragDropClick() {
  // Each mode takes its cursor from cursors_ by index, following the order of kCursorNames. For
  // example, time split uses 6 (CUTV) and the forward/backward mode uses 8 (FB).
  const std::pair<QToolButton*, int> cursors[] = {{SpbDragDrop, 4}, {SpbCountDiv, 5}, {SpbLengthDiv, 6},
                                                  {SpbMerge, 7},    {SpbResourceFix, 3}, {SpbFix, 2},
                                                  {SpbFB, 8}};
  for (const auto& [button, cursor] : cursors)
    if (button->isChecked()) CGMain->GanttSetCursor(cursors_[static_cast<size_t>(cursor)]);
  RefreshCommands();
  RepaintBoard();
  RepaintPanels();
}

void TFrmMain::SpbView1Click(TPanelSlot slot) {
  QWidget* host = PanelHost(slot);
  leftStack_->setCurrentWidget(host);
  // Focuses the panel only if one has been added to that slot. An empty host is still shown.
  if (QWidget* panel = panelWidgets_[SlotIndex(slot)]) panel->setFocus(Qt::OtherFocusReason);
}

// ---- Messages

int32_t TFrmMain::ShowMessage(TBox box, const std::vector<TLine>& lines) {
  // Stops the wait indicator before any box appears, so it never stays up behind a message.
  holdon_.Stop();
  TNoteboxCall& note = NoteboxCall();
  note.Clear();
  // Lines flagged for replacement go through replace_ before they are added; the others are added
  // as given.
  for (const TLine& line : lines) note.AddLine(line.replace ? replace_.Replace(line.text) : line.text, line.color);
  const std::string text = note.GetText();
  switch (box) {
    case TBox::Info:
      note.InfoMessage(this, text);
      break;
    case TBox::Stop:
      note.StopMessage(this, text);
      break;
    case TBox::Warn:
      note.WarnMessage(this, text);
      break;
    case TBox::Question:
      // Only a question returns the box's answer. The other kinds fall through and return 0.
      return note.SelMessage2(this, text);
  }
  return 0;
}

}  // namespace mirelo
