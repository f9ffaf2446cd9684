/*
 * Builds the host's main window: a fixed-height top strip with the close panel and the plug-in
 * button bar, a plug-in panel area and a status bar, whose paint boxes tile pictures from
 * HostBitmaps. The constructor lays out the widgets, sets the caption, loads the pictures
 * (throwing if one is missing) and reads the ini file into memory. Plug-ins load once: Prepare and
 * the first showEvent both set loaded_, so whichever runs first wins. PluginControl gets pnlTop_
 * and pnlBack_ as parents, and activation, restore and Tab keys are passed to its active plug-in.
 * On destruction plug-ins close first; unless Discard ran, the ini file is written back and
 * HostBitmaps and HostValStore are freed.
 */
#include "frmroot.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "core/asciicase.h"
#include "core/datetimeformat.h"
#include "core/findfiles.h"
#include "widgets/formcontrol.h"
#include "widgets/formreplace.h"
#include "widgets/holdon.h"
#include "hostobjects.h"
#include "core/modulepath.h"
#include "core/noteboxcall.h"
#include "widgets/plugincontrol.h"
#include "core/replacestrings.h"
#include "core/textformat.h"
#include "core/versioninfo.h"
#include "core/wholefile.h"

namespace mirelo {

namespace {

// Height of the top strip; the close button's 41-pixel rectangle at y 8 leaves 8 below it (8 + 41
// + 8 = 57).
constexpr int kTopHeight = 57;
// Width of the close panel: the button's rectangle at x 8 with width 65 leaves 8 on the right (8 +
// 65 + 8 = 81).
constexpr int kCloseWidth = 81;

// The panel is owned by parent, so Qt deletes it with the parent.
QFrame* NewPanel(QWidget* parent, const char* name) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(name);
  panel->setFrameShape(QFrame::NoFrame);
  return panel;
}

TPaintBox* NewPaintBox(QWidget* parent, const char* name) {
  auto* box = new TPaintBox(parent);
  box->setObjectName(name);
  return box;
}

// A picture of the picture library; the window does not start without it.
QPixmap HostPicture(const char* name) {
  QPixmap picture;
  // A missing library (HostBitmaps null) and a missing name both throw.
  if (!HostBitmaps || !HostBitmaps->Get(picture, name))
    throw std::runtime_error(std::string("リソース ") + name + " が見つかりません。");
  return picture;
}

// Milliseconds are decoded but dropped; FormatDateTime needs only the fields down to seconds.
DateTimeParts PartsOf(TDateTimeEx t) {
  DateTimeParts p;
  int ms = 0;
  t.Decode(p.year, p.month, p.day, p.hour, p.minute, p.second, ms);
  return p;
}

}  // namespace

// BuildControls must run first: SetTitle, LoadPictures and the paint attribute all use widgets it
// creates, such as spbClose_ and pbTop_.
TFrmRoot::TFrmRoot(const THostPlaces& places, const TClock& clock) : places_(places), clock_(clock) {
  setObjectName("FrmRoot");
  QFont f(QStringLiteral("IPAPGothic"));
  f.setPixelSize(12);
  setFont(f);
  BuildControls();
  SetTitle();
  FormControl().FitToWorkArea(this);
  killers_.SetKill(this);
  LoadPictures();
  // Tells Qt that pbTop_ paints all of its area, so its background is not erased before each
  // paint.
  pbTop_->setAttribute(Qt::WA_OpaquePaintEvent);
  OpenIniFile();
  // Only a change to the active state moves focus to the plug-in; other states are ignored.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) AppActivate();
  });
}

// The early return on a discarded window keeps HostBitmaps and HostValStore alive, because the
// login still uses them.
TFrmRoot::~TFrmRoot() {
  killers_.ResetKill();
  UnloadPlugins();
  if (discarded_) return;
  SaveIniFile();
  HostBitmaps.reset();
  HostValStore.reset();
}

void TFrmRoot::Discard() {
  discarded_ = true;
  // With ini_ null, SaveIniFile returns at once, so nothing is written.
  ini_.reset();
}

// From top to bottom: the top strip (close panel on the left, button bar taking the remaining
// width), the plug-in panel area taking all spare height, then the status bar.
void TFrmRoot::BuildControls() {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);

  pnlTopBack_ = NewPanel(this, "PnlTopBack");
  pnlTopBack_->setFixedHeight(kTopHeight);
  auto* top = new QHBoxLayout(pnlTopBack_);
  top->setContentsMargins(0, 0, 0, 0);
  top->setSpacing(0);

  pnlClose_ = NewPanel(pnlTopBack_, "PnlClose");
  pnlClose_->setFixedWidth(kCloseWidth);
  auto* closeLayout = new QHBoxLayout(pnlClose_);
  closeLayout->setContentsMargins(0, 0, 0, 0);
  pbClose_ = NewPaintBox(pnlClose_, "PBClose");
  closeLayout->addWidget(pbClose_);
  // Same rectangle as the frame and the tool button, but created hidden, so its GRID_NORMAL tiling
  // is not seen until it is shown.
  pbBtnBack_ = NewPaintBox(pnlClose_, "PBBtnBack");
  pbBtnBack_->setGeometry(8, 8, 65, 41);
  pbBtnBack_->hide();
  shpBtnBack_ = NewPanel(pnlClose_, "ShpBtnBack");
  shpBtnBack_->setFrameShape(QFrame::Box);  // a frame around the close button, nothing filled
  shpBtnBack_->setGeometry(8, 8, 65, 41);
  // Kept out of closeLayout and placed by geometry, so it sits on top of pbClose_, which the
  // layout stretches over the whole panel.
  spbClose_ = new QToolButton(pnlClose_);
  spbClose_->setObjectName("SpbClose");
  spbClose_->setAutoRaise(true);
  spbClose_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  spbClose_->setGeometry(8, 8, 65, 41);
  spbClose_->setText(QStringLiteral("終了"));
  spbClose_->setToolTip(QStringLiteral("Mirelo を終了します"));
  // Goes through QWidget::close, so the same confirmation in closeEvent applies.
  connect(spbClose_, &QToolButton::clicked, this, &QWidget::close);
  top->addWidget(pnlClose_);

  pnlTop_ = NewPanel(pnlTopBack_, "PnlTop");
  auto* barLayout = new QHBoxLayout(pnlTop_);
  barLayout->setContentsMargins(0, 0, 0, 0);
  pbTop_ = NewPaintBox(pnlTop_, "PBTop");
  barLayout->addWidget(pbTop_);
  btnCheck_ = new QPushButton(QStringLiteral("立案可能確認"), pnlTop_);
  btnCheck_->setObjectName("BtnCheck");
  btnCheck_->setToolTip(QStringLiteral("工程計画を行っている他のユーザーがシステムを終了させたか確認します"));
  btnCheck_->hide();
  connect(btnCheck_, &QPushButton::clicked, this, [this] { CheckPlanning(); });
  // Stretch 1 gives pnlTop_ all the width the fixed-width close panel leaves.
  top->addWidget(pnlTop_, 1);
  root->addWidget(pnlTopBack_);

  pnlBack_ = NewPanel(this, "PnlBack");
  auto* backLayout = new QHBoxLayout(pnlBack_);
  backLayout->setContentsMargins(0, 0, 0, 0);
  pbMain_ = NewPaintBox(pnlBack_, "PBMain");
  backLayout->addWidget(pbMain_);
  root->addWidget(pnlBack_, 1);

  stbInfo_ = new QStatusBar(this);
  stbInfo_->setObjectName("StbInfo");
  stbText_ = new QLabel(stbInfo_);
  stbText_->setObjectName("StbInfoText");
  stbInfo_->addWidget(stbText_, 1);
  root->addWidget(stbInfo_);

  // The three boxes share one handler that tiles TOP_BACK over the clip rectangle only; the lambda
  // reads imgTopBack_ at paint time, so pictures loaded after this still appear.
  auto tile = [this](QPainter& p, const QRect& clip) { TileBitmap(p, clip, imgTopBack_); };
  pbTop_->SetOnPaint(tile);
  pbMain_->SetOnPaint(tile);
  pbClose_->SetOnPaint(tile);
  pbBtnBack_->SetOnPaint([this](QPainter& p, const QRect& clip) { TileBitmap(p, clip, imgBtnBack_); });
}

// The icon size follows the picture's own size, so the icon is not scaled.
void TFrmRoot::LoadPictures() {
  imgTopBack_ = HostPicture("TOP_BACK");
  imgBtnBack_ = HostPicture("GRID_NORMAL");
  QPixmap exit = HostPicture("BTN_EXIT");
  spbClose_->setIcon(QIcon(exit));
  spbClose_->setIconSize(exit.size());
}

void TFrmRoot::SetTitle() {
  TVersionInfo version;
  version.Load(places_.programFile);
  // The time comes from the injected clock_, so a test clock fixes the caption's date.
  std::string date = FormatDateTime("yyyy'('gge')年'm'月'd'日'", PartsOf(clock_.Now()));
  setWindowTitle(
      QString::fromStdString(std::string(kApplicationTitle) + " ( " + version.FileVersion + " ) 【 " + date + " 】"));
}

void TFrmRoot::OpenIniFile() {
  // Only the file's existence matters (the login's first-start note).
  ini_ = std::make_unique<TMemoryIniFile>();
  // A missing file leaves the stream failed, so the loop reads nothing and the store starts empty.
  std::ifstream in(places_.iniFile);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // A trailing CR is stripped so CRLF files give the same lines; empty lines are kept.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  ini_->SetStrings(lines);
}

void TFrmRoot::SaveIniFile() {
  if (!ini_) return;
  std::vector<std::string> lines;
  ini_->GetStrings(lines);
  std::string text;
  // Every line gets LF, so a file read with CRLF ends is written back with LF only.
  for (const std::string& line : lines) text += line + '\n';
  // Whole or not at all, as the snapshots; a failure is dropped: the next
  // login notes the missing file.
  std::string error;
  ReplaceWholeFile(places_.iniFile, text, error);
  // After this a second call writes nothing.
  ini_.reset();
}

// UserPluginFiles picks the files from the program folder and the shared-value store.
void TFrmRoot::LoadPlugins() { LoadPluginFiles(UserPluginFiles(places_.folder, HostValStore.get())); }

void TFrmRoot::Prepare(const std::vector<std::string>& names) {
  // Set first, so the later showEvent loads nothing again.
  loaded_ = true;
  std::vector<std::string> files = FindFilesByName(places_.folder, "*.qmx");
  // Keeps a file only when its upper-cased name is listed; matching is exact, so a.qmx stays only
  // if names holds A.QMX.
  std::erase_if(files, [&](const std::string& file) {
    return std::find(names.begin(), names.end(), AsciiUpper(FileNameOf(file))) == names.end();
  });
  LoadPluginFiles(files);
  ApplyToForm(TReplaceStrings(HostValStore.get()), this);
  CheckPlanning();
}

// The parents and the switch hook are set before AddPlugins, so new buttons go into pnlTop_ and
// panels into pnlBack_. PLUGIN_READING is set for the whole load and cleared afterwards.
void TFrmRoot::LoadPluginFiles(const std::vector<std::string>& files) {
  THoldon holdon;
  holdon.Start();
  TValStoreCall* store = HostValStore.get();
  if (store) store->SetValue("PLUGIN_READING", "PLUGIN_READING");
  TPluginControl& loader = PluginControl();
  loader.SetButtonParent(pnlTop_);
  loader.SetPanelParent(pnlBack_);
  loader.SetOnBeforeSwitch([this](QAbstractButton* button) { BeforePluginSwitch(button); });
  loader.AddPlugins(files);
  holdon.Stop();
  if (store) store->SetValue("PLUGIN_READING", "");
  loader.ActivateFirst();
  // For three plug-ins this gives "Mirelo: 3 Plugin(s) loaded.".
  stbText_->setText(QString::fromStdString(kApplicationTitle + Format(": %d Plugin(s) loaded.", {loader.Count()})));
}

void TFrmRoot::UnloadPlugins() { PluginControl().ClosePlugins(); }

void TFrmRoot::AppActivate() {
  // With no active plug-in, focus stays where Qt put it.
  if (PluginControl().ActiveHandle() != nullptr) PluginControl().FocusActive();
}

void TFrmRoot::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // After Prepare or an earlier show, loaded_ is already set and nothing loads.
  if (loaded_) return;
  loaded_ = true;
  LoadPlugins();
  ApplyToForm(TReplaceStrings(HostValStore.get()), this);
  CheckPlanning();
}

void TFrmRoot::closeEvent(QCloseEvent* event) {
  TReplaceStrings replace(HostValStore.get());
  TNoteboxCall& note = NoteboxCall();
  note.Clear();
  // Each line passes through TReplaceStrings, so the shared store can replace its wording.
  note.AddLine(replace.Replace("終了確認"), TNoteboxCall::clRed);
  note.AddLine("", TNoteboxCall::clBlack);
  // Leaving drops what the board has not saved, as switching screens warns.
  if (HostValStore && HostValStore->FindValue(kPlanUnsavedKey) == "1")
    note.AddLine(replace.Replace("計画立案画面の変更は保存されていません。"), TNoteboxCall::clRed);
  note.AddLine(replace.Replace("終了します。よろしいですか？"), TNoteboxCall::clBlack);
  // Only the first answer accepts. Any other answer, or closing the box, ignores the event, keeps
  // the window and gives focus back to the active plug-in.
  if (note.SelMessage2(this, note.GetText(), "", "はい", "いいえ") == kNoteboxAnswerFirst) {
    BeforeClose();
    event->accept();
    return;
  }
  event->ignore();
  if (PluginControl().ActiveHandle() != nullptr) PluginControl().FocusActive();
}

void TFrmRoot::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  auto* change = static_cast<QWindowStateChangeEvent*>(event);
  // Acts only when leaving the minimised state, such as a restore or a maximise from minimised.
  if ((change->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized)) AppActivate();
}

bool TFrmRoot::focusNextPrevChild(bool next) {
  TPluginControl& loader = PluginControl();
  // Tab maps to 0 and Shift+Tab to 1; returning true stops Qt's own focus move.
  if (loader.ActiveHandle() != nullptr && loader.ForwardTabKey(next ? 0 : 1)) return true;
  return QWidget::focusNextPrevChild(next);
}

}  // namespace mirelo
