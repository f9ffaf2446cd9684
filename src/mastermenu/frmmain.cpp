/*
 * Builds a container form that hosts one group of plug-ins: a fixed-height top bar, whose tiled
 * background a paint box draws, and a back panel that takes the rest of the height. On the first
 * showing it hands both panels and the group name to the module's plug-in loader. It then adds the
 * user's plug-in files, activates the first one and applies the terminology replacement to the
 * form. Later activations, Tab presses and the IsParent export are passed on to whichever plug-in
 * is active, and destruction closes the plug-ins.
 */
#include "frmmain.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>
#include <stdexcept>

#include "core/findfiles.h"
#include "core/glyphmodule.h"
#include "core/modulepath.h"
#include "core/replacestrings.h"
#include "widgets/drawhelpers.h"
#include "widgets/formcomponents.h"
#include "widgets/formreplace.h"
#include "widgets/plugincontrol.h"

namespace mirelo::mastermenu {

namespace {

QFrame* NewPanel(QWidget* parent, const char* name) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(name);
  panel->setFrameShape(QFrame::NoFrame);
  return panel;
}

}  // namespace

TFrmMain::TFrmMain(QWidget* parent, std::string group) : TPluginForm(parent, {}), group_(std::move(group)) {
  setObjectName("FrmMain");
  setFont(FormFont("ＭＳ Ｐゴシック", 12));
  // The glyph module must be set on bitmaps_ before the top background is fetched. The picture
  // must also be loaded before BuildControls hands it to ImgTopBack.
  void* glyphs = GetGlyphModule();
  if (glyphs == nullptr) throw std::runtime_error("glyphpack.so");
  bitmaps_.SetModule(glyphs);
  bitmaps_.Get(imgTopBack_, "TOP_BACK");
  BuildControls();
  // Set after BuildControls because PBTop is made there. The tiled bitmap covers the whole box, so
  // Qt need not erase it before painting.
  PBTop->setAttribute(Qt::WA_OpaquePaintEvent);
  killers_.SetKill(this);
}

TFrmMain::~TFrmMain() {
  killers_.ResetKill();
  UnloadPlugins();
}

void TFrmMain::BuildControls() {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  PnlTop = NewPanel(this, "PnlTop");
  PnlTop->setFixedHeight(kTopHeight);
  auto* bar = new QHBoxLayout(PnlTop);
  bar->setContentsMargins(0, 0, 0, 0);
  // The paint box is the bar's first child: the buttons lie above it.
  PBTop = new TPaintBox(PnlTop);
  PBTop->setObjectName("PBTop");
  PBTop->SetOnPaint([this](QPainter& p, const QRect& clip) { PBTopPaint(p, clip); });
  bar->addWidget(PBTop);
  root->addWidget(PnlTop);
  PnlBack = NewPanel(this, "PnlBack");
  // The stretch of 1 gives PnlBack all the height left below the fixed top bar.
  root->addWidget(PnlBack, 1);

  // PnlDummy is hidden and never added to a layout, so its children take part in no visible
  // layout.
  PnlDummy = NewPanel(this, "PnlDummy");
  PnlDummy->hide();
  ImgTopBack = new QLabel(PnlDummy);
  ImgTopBack->setObjectName("ImgTopBack");
  ImgTopBack->setPixmap(imgTopBack_);
  SpbDummy = new QToolButton(PnlDummy);
  SpbDummy->setObjectName("SpbDummy");
  SpbDummy->setAutoRaise(true);
  SpbDummy->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  SpbDummy->setGeometry(8, 8, 65, 41);
}

void TFrmMain::showEvent(QShowEvent* event) {
  TPluginForm::showEvent(event);
  // loaded_ is set before FormShow, so a showing that happens during the load does not load the
  // plug-ins a second time.
  if (loaded_) return;
  loaded_ = true;
  FormShow();
}

// The children load inside the host's own loading (its PLUGIN_READING is
// set then), so the container sets no flag of its own.
void TFrmMain::FormShow() {
  TPluginControl& loader = PluginControl();
  // The button and panel parents must be set before AddPlugins, so each plug-in's button and panel
  // land in the top bar and the back panel.
  loader.SetButtonParent(PnlTop);
  loader.SetPanelParent(PnlBack);
  loader.SetGroupName(group_);
  loader.AddPlugins(UserPluginFiles(ProgramFolder(), &Store()));
  loader.ActivateFirst();
  ApplyToForm(TReplaceStrings(&Store()), this);
}

void TFrmMain::AfterActivation() {
  TPluginControl& loader = PluginControl();
  // With no plug-ins there is nothing to activate. Otherwise the button of the active index is
  // used; when it has none, the first checked button stands in.
  if (loader.Count() == 0) return;
  QAbstractButton* active = loader.GetButton(loader.ActiveIndex());
  for (int i = 0; active == nullptr && i < loader.Count(); ++i)
    if (loader.GetButton(i)->isChecked()) active = loader.GetButton(i);
  if (active != nullptr) loader.ActivatePlugin(active);
}

int32_t TFrmMain::TabKey(bool shift) {
  // A child's form reaches us as a plain widget: no cast to a class of ours.
  auto* child = static_cast<QWidget*>(PluginControl().ActiveHandle());
  // Shift moves the focus backwards. The result is 0 when no child is active or the focus did not
  // move.
  return child != nullptr && SelectNextControl(child, !shift) ? 1 : 0;
}

void TFrmMain::PBTopPaint(QPainter& painter, const QRect& clip) { TileBitmap(painter, clip, imgTopBack_); }

void TFrmMain::UnloadPlugins() { PluginControl().ClosePlugins(); }

void FocusActiveChild() {
  try {
    if (PluginFrame().Form() == nullptr) return;
    TPluginControl& loader = PluginControl();
    if (loader.ActiveHandle() != nullptr) loader.FocusActive();
  } catch (...) {
  }
}

}  // namespace mirelo::mastermenu
