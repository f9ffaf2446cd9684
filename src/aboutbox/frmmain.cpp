/*
 * Builds the version page in code: fixed-position labels in two columns, the logo and a read-only
 * notes box. The constructor loads pictures from the glyph module, creates the controls, fills
 * them once from the program's version information and its folder, and then lays them out.
 * FormResize runs again on every resize, keeping the logo at the right edge and giving the notes
 * box the room below the lists, while paintEvent tiles the background picture.
 */
#include "frmmain.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <stdexcept>

#include "core/glyphmodule.h"
#include "core/modulepath.h"
#include "logic/versionlines.h"
#include "widgets/drawhelpers.h"
#include "widgets/paintbox.h"

namespace mirelo::aboutbox {

namespace {

constexpr int kLeft = 16;
constexpr int kSecondColumn = 240;
constexpr int kIndent = 8;
constexpr int kLogoTop = 8;
constexpr int kNotesTop = 420;  // where the notes start while the lists leave room
constexpr int kGap = 16;

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The order matters: the module must be set before any picture is fetched, the controls must exist
// before the logo and texts are set, and FillTexts must size the lists before FormResize places
// the notes beneath them.
TFrmMain::TFrmMain(QWidget* parent) : TPluginForm(parent, {}) {
  setObjectName("FrmMain");
  setFont(FormFont("ＭＳ ゴシック", 12));
  resize(632, 613);
  void* glyphs = GetGlyphModule();
  // Thrown before killer_.SetKill, so a failed construction leaves nothing for ResetKill to undo.
  if (glyphs == nullptr) throw std::runtime_error("glyphpack.so");
  bitmaps_.SetModule(glyphs);
  bitmaps_.Get(imgTopBack_, "TOP_BACK");
  BuildControls();
  QPixmap logo;
  bitmaps_.Get(logo, "QUORN_LOGO");
  ImgLogo->setPixmap(logo);
  ImgLogo->resize(logo.size());
  FillTexts();
  killer_.SetKill(this);
  FormResize();
}

TFrmMain::~TFrmMain() { killer_.ResetKill(); }

QLabel* TFrmMain::NewLabel(const char* name, int x, int y, const QString& text, bool bold, bool underline) {
  auto* label = new QLabel(text, this);
  label->setObjectName(name);
  QFont f = FormFont("ＭＳ 明朝", 12);
  f.setBold(bold);
  f.setUnderline(underline);
  label->setFont(f);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, Qt::black);
  label->setPalette(palette);
  // Plain text stops file names and descriptions from being read as rich text.
  label->setTextFormat(Qt::PlainText);
  label->move(x, y);
  return label;
}

void TFrmMain::BuildControls() {
  Label1 = NewLabel("Label1", kLeft, 16, QStringLiteral("システム名称:"), true, true);
  LblSystem = NewLabel("LblSystem", kLeft + kIndent, 36, QString(), false, false);
  Label2 = NewLabel("Label2", kSecondColumn, 16, QStringLiteral("アプリケーションバージョン:"), true, true);
  LblMainExe = NewLabel("LblMainExe", kSecondColumn + kIndent, 36, QString(), false, false);
  ImgLogo = new QLabel(this);
  ImgLogo->setObjectName("ImgLogo");
  Label3 = NewLabel("Label3", kLeft, 76, QStringLiteral("DLL バージョン:"), true, true);
  LblDlls = NewLabel("LblDlls", kLeft + kIndent, 96, QString(), false, true);
  Label4 = NewLabel("Label4", kSecondColumn, 76, QStringLiteral("インストールされたプラグイン:"), true, true);
  LblPlugins = NewLabel("LblPlugins", kSecondColumn + kIndent, 96, QString(), false, true);
  Label6 = NewLabel("Label6", kLeft, kNotesTop, QStringLiteral("アップデート情報"), true, true);
  MemReason = new QPlainTextEdit(this);
  MemReason->setObjectName("MemReason");
  MemReason->setReadOnly(true);
  MemReason->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  PnlDummy = new QWidget(this);
  PnlDummy->setObjectName("PnlDummy");
  PnlDummy->hide();
}

void TFrmMain::FillTexts() {
  TVersionInfo program;
  program.Load(ProgramFile());
  TProgramTexts texts = ProgramTexts(program);
  LblSystem->setText(Q(texts.system));
  LblMainExe->setText(Q(texts.mainExe));
  std::string folder = ProgramFolder();
  // Each list ends with a line break, as the page has always shown it.
  LblDlls->setText(Q(JoinLines(VersionLines(folder, "*.so", TLineKind::Library))));
  LblPlugins->setText(Q(JoinLines(VersionLines(folder, "*.qmx", TLineKind::Plugin))));
  std::string notes;
  if (ReadChangeNotes(folder, notes)) MemReason->setPlainText(Q(notes));
  // adjustSize fits each label to its text, so geometry().bottom() in FormResize reflects how long
  // the lists are.
  for (QLabel* label : {LblSystem, LblMainExe, LblDlls, LblPlugins}) label->adjustSize();
}

void TFrmMain::FormResize() {
  ImgLogo->move(width() - ImgLogo->width() - kLogoRightMargin, kLogoTop);
  int listsBottom = std::max(LblDlls->geometry().bottom(), LblPlugins->geometry().bottom());
  Label6->adjustSize();
  // Example: if the longer list ends at y 500, the heading moves to 516; lists ending above 404
  // leave it at 420.
  Label6->move(kLeft, std::max(kNotesTop, listsBottom + kGap));
  int top = Label6->geometry().bottom() + 4;
  // The notes box spans the width minus both margins and reaches down to 12 pixels above the
  // bottom: at 632 wide it is 600 wide. std::max keeps both sizes from going negative on a small
  // form.
  MemReason->setGeometry(kLeft, top, std::max(0, width() - 2 * kLeft), std::max(0, height() - top - 12));
}

void TFrmMain::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // Only the rectangle being repainted is tiled.
  TileBitmap(painter, event->rect(), imgTopBack_);
}

void TFrmMain::resizeEvent(QResizeEvent* event) {
  // The base handler runs first, then the layout follows the new size.
  TPluginForm::resizeEvent(event);
  FormResize();
}

}  // namespace mirelo::aboutbox
