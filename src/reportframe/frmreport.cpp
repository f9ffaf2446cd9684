// The report form as its description gives it, its arrangement when
// resized, and the build of the pages.
#include "reportframe/frmreport.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>
#include <optional>
#include <stdexcept>

#include "components/activeedit.h"
#include "components/speedbutton.h"
#include "core/glyphmodule.h"
#include "core/noteboxcall.h"
#include "core/textformat.h"
#include "widgets/drawhelpers.h"
#include "widgets/formcomponents.h"
#include "widgets/formreplace.h"
#include "widgets/japaneseqt.h"
#include "widgets/paintbox.h"

namespace mirelo::report {

namespace {

QString Q(const char* text) { return QString::fromUtf8(text); }

constexpr int kTop = 40;  // the preview's top; the zoom and page buttons above it

}  // namespace

TReportForm::TReportForm(QWidget* parent, TListLayoutBase& layout, std::vector<std::string> keys,
                         const TClock& clock, int filterWidth)
    : TPluginForm(parent, std::move(keys)),
      ReplaceMap(&Store()),
      clock_(clock),
      layout_(layout),
      filterWidth_(filterWidth),
      pages_(true) {
  setObjectName("TFrmMain");
  setFont(FormFont("ＭＳ Ｐゴシック", 12));
  setAutoFillBackground(true);
  setPalette(QPalette(ColorOf(clBtnFace)));
  resize(920, 610);
  // Must run before BuildPreview, which takes its cursors from bitmaps_; PBBack's painter also
  // tiles ImgBack.
  LoadPictures();
  // The layout's terms go into the form's store before anything is drawn with them.
  layout_.CreateReplaceStrings(&Store());

  PBBack = new TPaintBox(this);
  PBBack->setObjectName("PBBack");
  PBBack->SetOnPaint([this](QPainter& p, const QRect& clip) { TileBitmap(p, clip, ImgBack); });

  BuildPreview();
  BtnReload = Button("BtnReload", "再読込", "指定された条件で帳票を作成します");
  // With the default filter width of 264, the button spans x 176 to 256, its right edge 8 units
  // inside the filter pane.
  BtnReload->setGeometry(filterWidth_ - 88, 8, 80, 24);
  connect(BtnReload, &QPushButton::clicked, this, [this] { BtnReloadClick(); });
  BuildDateEdits();

  PnlDummy = new QWidget(this);
  PnlDummy->setObjectName("PnlDummy");
  PnlDummy->setFont(FormFont("ＭＳ 明朝", 12));
  PnlDummy->hide();

  // While the form lives, every object's events in the application pass through eventFilter; the
  // destructor removes the filter first.
  qApp->installEventFilter(this);
  Arrange();
}

TReportForm::~TReportForm() {
  qApp->removeEventFilter(this);
  // Killers are reset and pages cleared only after the event filter is gone.
  killers_.ResetKill();
  ClearPages();
}

void TReportForm::LoadPictures() {
  void* glyphs = GetGlyphModule();
  // The form cannot start without the glyph module; the exception's message names the library.
  if (glyphs == nullptr) throw std::runtime_error("glyphpack.so");
  bitmaps_.SetModule(glyphs);
  bitmaps_.Get(ImgBack, "TOP_BACK");
  bitmaps_.Get(ImgNormal, "GRID_NORMAL");
  bitmaps_.Get(ImgSelect, "GRID_SELECT");
  bitmaps_.Get(ImgFixed, "GRID_FIXED");
}

QPushButton* TReportForm::Button(const char* name, const char* caption, const char* hint) {
  auto* button = new QPushButton(Q(caption), this);
  button->setObjectName(name);
  if (hint != nullptr) button->setToolTip(Q(hint));
  return button;
}

// A focus keeper: no size, off until its button hands it the focus.
QPushButton* TReportForm::Twin(const char* name) {
  auto* twin = new QPushButton(this);
  twin->setObjectName(name);
  twin->setGeometry(0, 0, 0, 0);
  twin->setEnabled(false);
  return twin;
}

void TReportForm::BuildPreview() {
  auto speed = [this](const char* name, const char* caption, const char* hint) {
    QToolButton* button = SpeedButton(this, name, caption, hint);
    // All three zoom buttons share one handler, which is told which button was clicked.
    connect(button, &QToolButton::clicked, this, [this, button] { SpbHeightClick(button); });
    return button;
  };
  SpbHeight = speed("SpbHeight", "縦", "ページの高さに合わせて表示します");
  SpbWidth = speed("SpbWidth", "横", "ページの幅に合わせて表示します");
  SpbFull = speed("SpbFull", "実寸", "実際の大きさで表示します");
  auto* group = new QButtonGroup(this);
  // The group makes the three buttons exclusive; fit-to-width starts checked.
  for (QToolButton* b : {SpbHeight, SpbWidth, SpbFull}) group->addButton(b);
  SpbWidth->setChecked(true);

  BtnBeforePage = Button("BtnBeforePage", "<< 前ページ", "前のページを表示します");
  BtnDmyBefore = Twin("BtnDmyBefore");
  BtnNextPage = Button("BtnNextPage", "次ページ >>", "次のページを表示します");
  BtnDmyNext = Twin("BtnDmyNext");
  BtnPrint = Button("BtnPrint", "印刷", "帳票を印刷します");
  BtnDmyPrint = Twin("BtnDmyPrint");
  connect(BtnBeforePage, &QPushButton::clicked, this, [this] { BtnBeforePageClick(); });
  connect(BtnNextPage, &QPushButton::clicked, this, [this] { BtnNextPageClick(); });
  connect(BtnPrint, &QPushButton::clicked, this, [this] { BtnPrintClick(); });

  LblPageNo = new QLabel(this);
  LblPageNo->setObjectName("LblPageNo");
  LblPageNo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The tooltip holds the default label format, and PageLabelText reads it back as the format.
  LblPageNo->setToolTip(Q(kPageLabelFormat));

  ScbMain = new QScrollArea(this);
  ScbMain->setObjectName("ScbMain");
  ScbMain->setFocusPolicy(Qt::NoFocus);
  PbScbBack = new TPaintBox;
  PbScbBack->setObjectName("PbScbBack");
  PbScbBack->SetOnPaint([this](QPainter& p, const QRect&) { p.fillRect(PbScbBack->rect(), ColorOf(clBtnFace)); });
  // The viewport paints the area around the page in the button-face colour.
  ScbMain->setViewport(PbScbBack);
  PbMain = new TPaintBox;
  PbMain->setObjectName("PbMain");
  PbMain->SetOnPaint([this](QPainter& p, const QRect&) { pages_.PaintPreview(p, PbMain->rect()); });
  ScbMain->setWidget(PbMain);
  // With widget resizing off, the scroll area leaves PbMain at the size set for the zoom, so
  // PbMain's size gives the scroll range.
  ScbMain->setWidgetResizable(false);
  // The line step of the scroll boxes of the forms: 8 pixels.
  ScbMain->verticalScrollBar()->setSingleStep(8);
  ScbMain->horizontalScrollBar()->setSingleStep(8);

  // Each cursor is set only when the bitmap set supplies it; otherwise the default stays.
  if (std::optional<QCursor> c = bitmaps_.Cursor("DEFAULF_CURSOR")) PbMain->setCursor(*c);
  if (std::optional<QCursor> c = bitmaps_.Cursor("DRAG_CURSOR")) dragCursor_ = *c;
  if (std::optional<QCursor> c = bitmaps_.Cursor("NODROP_CURSOR")) noDropCursor_ = *c;
}

void TReportForm::BuildDateEdits() {
  auto edit = [this](const char* name) {
    auto* e = new TActiveEdit(this);
    e->setObjectName(name);
    e->setFont(FormFont("ＭＳ ゴシック", 12));
    // Ten characters fit a "yyyy/mm/dd" date.
    e->setMaxLength(10);
    e->setAttribute(Qt::WA_InputMethodEnabled, false);
    return e;
  };
  auto picker = [this](const char* name) {
    auto* p = new QDateEdit(this);
    p->setObjectName(name);
    SetCalendarPopup(p);
    p->setDisplayFormat("yyyy/MM/dd");
    // Click-only focus keeps the pickers out of the tab order, since CompleteForm skips widgets
    // without tab focus.
    p->setFocusPolicy(Qt::ClickFocus);
    return p;
  };
  EdtST_DT = edit("EdtST_DT");
  DtpST_DT = picker("DtpST_DT");
  EdtED_DT = edit("EdtED_DT");
  DtpED_DT = picker("DtpED_DT");
  PlaceDateEdit(EdtST_DT, DtpST_DT, 8, 24);
  PlaceDateEdit(EdtED_DT, DtpED_DT, 132, 24);
  // Both date pairs use the same handlers, each capturing its own picker and edit.
  for (auto [p, e] : {std::pair{DtpST_DT, EdtST_DT}, std::pair{DtpED_DT, EdtED_DT}}) {
    connect(p, &QDateEdit::dateChanged, this, [this, p = p, e = e] { DtpST_DTChange(p, e); });
    connect(p->calendarWidget(), &QCalendarWidget::clicked, this, [this, e = e] { DtpST_DTCloseUp(e); });
    connect(p->calendarWidget(), &QCalendarWidget::activated, this, [this, e = e] { DtpST_DTCloseUp(e); });
  }
}

void TReportForm::PlaceDateEdit(TActiveEdit* edit, QDateEdit* picker, int x, int y) {
  edit->setGeometry(x, y, 84, 20);
  // Only its drop-down button shows beside the edit it serves.
  picker->setGeometry(x + 84, y, 21, 20);
}

void TReportForm::CompleteForm() {
  ApplyToForm(ReplaceMap, this);
  killers_.SetKill(this);
  // The report's controls in the order they have, then the frame's buttons.
  const std::vector<QWidget*> frame = {BtnReload, BtnBeforePage, BtnDmyBefore, BtnNextPage,
                                       BtnDmyNext, BtnPrint, BtnDmyPrint};
  std::vector<QWidget*> order;
  // Walks the focus chain from the form until it comes back around, collecting the report's tab
  // stops.
  for (QWidget* w = nextInFocusChain(); w != nullptr && w != this; w = w->nextInFocusChain()) {
    // Frame buttons are skipped here and appended at the end, so they always come last.
    if (!isAncestorOf(w) || std::find(frame.begin(), frame.end(), w) != frame.end()) continue;
    // Widgets without tab focus, or that hand their focus to a proxy, get no tab stop of their
    // own.
    if ((w->focusPolicy() & Qt::TabFocus) == 0 || w->focusProxy() != nullptr) continue;
    // A child that serves as its parent's focus proxy is also left out.
    if (w->parentWidget() != nullptr && w->parentWidget()->focusProxy() == w) continue;
    order.push_back(w);
  }
  order.insert(order.end(), frame.begin(), frame.end());
  // Each widget is chained to the next, so Tab runs from the last report control to reload, then
  // to each page button and its twin.
  for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
  // CompleteForm runs at the end of the report's constructor, so FirstControl resolves to the
  // report's override.
  SetActiveControl(FirstControl());
  UpdatePageControls();
}

void TReportForm::resizeEvent(QResizeEvent* event) {
  TPluginForm::resizeEvent(event);
  Arrange();
}

// The filter pane keeps its width; the preview takes the rest.
void TReportForm::Arrange() {
  // With a filter width of 264, x is 272: the zoom buttons start there and the page label starts
  // at 708.
  const int w = width(), h = height();
  const int x = filterWidth_ + 8;
  PBBack->setGeometry(0, 0, w, h);
  PBBack->lower();
  SpbHeight->setGeometry(x, 8, 40, 24);
  SpbWidth->setGeometry(x + 40, 8, 40, 24);
  SpbFull->setGeometry(x + 80, 8, 48, 24);
  BtnBeforePage->setGeometry(x + 140, 8, 96, 24);
  BtnNextPage->setGeometry(x + 240, 8, 96, 24);
  BtnPrint->setGeometry(x + 348, 8, 80, 24);
  for (auto [button, twin] : {std::pair{BtnBeforePage, BtnDmyBefore}, std::pair{BtnNextPage, BtnDmyNext},
                              std::pair{BtnPrint, BtnDmyPrint}})
    twin->setGeometry(button->x(), button->y(), 0, 0);
  const int labelLeft = x + 436;
  // Clamping at zero keeps widths valid when the form is narrower than the fixed controls.
  LblPageNo->setGeometry(labelLeft, 8, std::max(w - 8 - labelLeft, 0), 24);
  ScbMain->setGeometry(x, kTop, std::max(w - x - 8, 0), std::max(h - kTop - 8, 0));
}

// ---- Building

void TReportForm::ClearPages() {
  // The count is saved before clearing, so a report whose ClearPagesResetsCount is false keeps its
  // old PageCount.
  const int count = pages_.PageCount;
  pages_.ClearPages();
  pages_.PageCount = ClearPagesResetsCount() ? 0 : count;
}

void TReportForm::StampsMoved(const std::vector<std::string>& moved) {
  ActivationSteps(moved);
  RebuildReport(true);
}

void TReportForm::ReloadReport() {
  RebuildReport(true);
  // The keys are marked as seen only after the rebuild has run.
  MarkStampsSeen();
}

void TReportForm::RebuildReport(bool showWait) {
  std::string failure;
  {
    // The wait indicator lives only inside this block, so it stops before the first page is shown
    // or any message box opens.
    std::optional<THoldonScope> wait;
    if (showWait) {
      wait.emplace(holdon_);
      window()->activateWindow();
    }
    bool loaded = false;
    try {
      // A throwing load leaves loaded false, so the existing pages stay and only the message is
      // kept.
      loaded = LoadReportData();
    } catch (const std::exception& e) {
      failure = e.what();
    }
    if (loaded) {
      // Pages are cleared only after a successful load.
      ClearPages();
      // The print date is stamped before BuildPages so the pages can print it.
      PrintDate = clock_.Now().FormatString(kPrintDateFormat);
      try {
        BuildPages();
      } catch (const std::exception& e) {
        // A page list half built is no report.
        ClearPages();
        // Forced to zero even when the report's ClearPagesResetsCount hook says otherwise.
        pages_.PageCount = 0;
        failure = e.what();
      }
    }
  }
  // The first page is shown whether the rebuild succeeded, failed or kept the old pages.
  pages_.ShowFirstPage();
  UpdatePageControls();
  if (!failure.empty()) {
    TNoteboxCall& box = NoteboxCall();
    box.Clear();
    box.AddLine(failure, TNoteboxCall::clRed);
    box.StopMessage(this, box.GetText());
  }
}

// ---- Page controls

void TReportForm::FocusTwin(QPushButton* button, QPushButton* twin, bool enable) {
  QWidget* focused = window()->focusWidget();
  // If the button about to be disabled has the focus, its twin takes the focus first, so the focus
  // does not jump to another control.
  if (focused == button && !enable) {
    twin->setEnabled(true);
    twin->setFocus(Qt::OtherFocusReason);
  }
  button->setEnabled(enable);
  // Once the button is enabled again, the focus moves back to it from its twin.
  if (window()->focusWidget() == twin && enable) button->setFocus(Qt::OtherFocusReason);
}

void TReportForm::UpdatePageControls() {
  const int index = pages_.PageIndex;
  // Printing is enabled whenever a page is shown.
  FocusTwin(BtnPrint, BtnDmyPrint, index >= 0);
  FocusTwin(BtnBeforePage, BtnDmyBefore, index > 0);
  // Next is disabled on the last page. With no pages, PageIndex -1 and PageCount 0 give 0 != 0,
  // which is false, so Next is disabled too.
  FocusTwin(BtnNextPage, BtnDmyNext, pages_.PageCount != index + 1);
  LblPageNo->setText(QString::fromStdString(PageLabelText()));
  ApplyZoom(true);
}

std::string TReportForm::PageLabelText() const { return PageLabelOf(LblPageNo->toolTip().toStdString(), false); }

std::string TReportForm::PageLabelOf(const std::string& format, bool withKey) const {
  // With no page shown, the replaced no-page text is used instead of a format.
  if (pages_.PageIndex < 0) return ReplaceMap.Replace(kNoPageLabel);
  const TReportPage* page = pages_.Current();
  const std::string key = page != nullptr ? page->key : std::string();
  // The page number is one-based: PageIndex 2 of 5 reads "3 / 5" under the default format.
  std::vector<FmtArg> args{pages_.PageIndex + 1, pages_.PageCount};
  if (withKey) args.emplace_back(key);
  try {
    return Format(format, args);
  } catch (const FormatError&) {
    // The terms may reach a format; they never change what it does.
    return Format(withKey ? kKeyedPageLabelFormat : kPageLabelFormat, args);
  }
}

void TReportForm::BtnBeforePageClick() {
  // The button is enabled only when PageIndex > 0, so the index stays on a page.
  --pages_.PageIndex;
  UpdatePageControls();
}

void TReportForm::BtnNextPageClick() {
  ++pages_.PageIndex;
  UpdatePageControls();
}

QPrinter& TReportForm::Printer() {
  // Created on first use at high resolution and kept, so its settings last between prints.
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer_;
}

void TReportForm::BtnPrintClick() {
  if (pages_.PageList().empty()) return;
  // The page size comes from the layout, the orientation from the report hook, and the job title
  // is the replaced report title.
  const TPrintJob job{QSize(layout_.PageWidth(), layout_.PageHeight()), PrintOrientation(),
                      ReplaceMap.Replace(ReportTitle())};
  const TPrintOutcome outcome = PrintReport(this, Printer(), pages_.PageList(), job, PrintDialog);
  // A finished or cancelled print needs no message.
  if (outcome == TPrintOutcome::Printed || outcome == TPrintOutcome::Cancelled) return;
  TNoteboxCall& box = NoteboxCall();
  box.Clear();
  if (outcome == TPrintOutcome::NoTarget) {
    box.AddLine(ReplaceMap.Replace(kNoPrintTarget), TNoteboxCall::clRed);
    box.AddLine(ReplaceMap.Replace(kChooseTarget), TNoteboxCall::clBlack);
  } else {
    box.AddLine(ReplaceMap.Replace(kPrintFailed), TNoteboxCall::clRed);
    box.AddLine(ReplaceMap.Replace(kPrintTargetCaption) + PrintTargetText(Printer()), TNoteboxCall::clBlack);
    // A printer that could not start may stay busy; the next print takes a
    // fresh one.
    printer_.reset();
  }
  box.StopMessage(this, box.GetText());
}

void TReportForm::ShowMessage(const TMessage& message, QWidget* focus) {
  TNoteboxCall& box = NoteboxCall();
  box.Clear();
  for (const TMessageLine& line : message) box.AddLine(line.Text, line.Color);
  box.InfoMessage(this, box.GetText());
  // The focus moves only after the information box has been shown.
  if (focus != nullptr) focus->setFocus(Qt::OtherFocusReason);
}

}  // namespace mirelo::report
