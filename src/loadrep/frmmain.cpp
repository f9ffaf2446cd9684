/*
 * Drives the load accumulation report form. The constructor builds the filter panel, fills the two
 * month combos and gives the layout a first period, and the resource list is selected on first
 * show. A reload runs CheckReload, writes the combo texts into the layout and starts the rebuild.
 * RebuildReport clears computeFailed_, lets the base class rebuild and then reads the flag that
 * LoadReportData sets when TLoadTable fails. BuildPages then lays out the selected resources'
 * rows. Stamp changes of the watched masters and transactions rebuild only while something is
 * selected.
 */
#include "frmmain.h"

#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "components/activecombobox.h"
#include "components/activeedit.h"
#include "components/flashlabel.h"
#include "components/ownerlistbox.h"
#include "core/commatext.h"
#include "core/noteboxcall.h"
#include "core/numbertext.h"
#include "core/query.h"
#include "model/entrytexts.h"
#include "model/messagelines.h"
#include "reportframe/periodedits.h"
#include "widgets/drawhelpers.h"
#include "widgets/paintbox.h"

namespace mirelo::loadrep {

namespace {

using report::Caption;
using report::FlashCaption;

// Turns the UTF-8 literals used for tooltips into QString.
QString Q(const char* text) { return QString::fromUtf8(text); }

// Builds one of the two month combos at (x, y), 100 by 22 px, showing twelve items at once; the
// caller fills it.
TActiveComboBox* MonthCombo(QWidget* parent, const char* name, const char* hint, int x, int y) {
  auto* combo = new TActiveComboBox(parent);
  combo->setObjectName(name);
  combo->setFont(FormFont("ＭＳ ゴシック", 12));
  combo->setToolTip(Q(hint));
  combo->setGeometry(x, y, 100, 22);
  combo->setMaxVisibleItems(12);
  return combo;
}

// One line of an item, 2 px in from its sides, cut with an ellipsis.
void DrawItemLine(QPainter& p, const QRect& box, TColor color, const std::string& text) {
  // Nothing is drawn for a zero-width box or empty text; save and restore keep this line's pen and
  // clip from reaching the next line or the flag drawn after it.
  if (box.width() <= 0 || text.empty()) return;
  p.save();
  p.setPen(ColorOf(color));
  p.setClipRect(box, Qt::IntersectClip);
  const QString shown = p.fontMetrics().elidedText(QString::fromStdString(text), Qt::ElideRight, box.width());
  p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
  p.restore();
}

// Top of the resource list in form pixels; the legend height is the 25 px flag box plus its 4 px
// margins above and below (4 + 25 + 4 = 33).
constexpr int kListTop = 124;
constexpr int kLegendHeight = 33;

}  // namespace

const std::vector<std::string>& TFrmMain::WatchedKeys() {
  // Built once and shared; the constructor hands this list to the base form.
  static const std::vector<std::string> keys = {
      "M_CALENDAR_CHANGED", "M_RESOURCE_CHANGED",  "M_RESGROUP_CHANGED", "M_RESCALENDAR_CHANGED",
      "T_ORDER_CHANGED",    "T_ODRDETAIL_CHANGED", "T_MNFINFO_CHANGED",  "T_MNFDATA_CHANGED"};
  return keys;
}

TFrmMain::TFrmMain(QWidget* parent, const TClock& clock)
    : TReportForm(parent, report::ModuleLayout<TListLayout>(), WatchedKeys(), clock), table_(Database(), data_) {
  // Loads two images into ILFlag; only index 0 is ever drawn, in list items and in the legend.
  Bitmaps().Get(ILFlag, "ICON_ABULB");
  Bitmaps().Get(ILFlag, "ICON_SBULB");

  Label2 = Caption(this, "Label2", "山積表期間", 8, 12, true);
  LblST_DT = FlashCaption(this, "LblST_DT", "開始年月", 16, 36);
  CBST_DT = MonthCombo(this, "CBST_DT", "山積表期間の開始年月を選択してください。", 16, 54);
  LblED_DT = FlashCaption(this, "LblED_DT", "終了年月", 136, 36);
  CBED_DT = MonthCombo(this, "CBED_DT", "山積表期間の終了年月を選択してください。", 136, 54);
  Label4 = Caption(this, "Label4", "リソースの絞込み", 8, 88, true);
  Label6 = Caption(this, "Label6", "(クリックで選択／解除ができます。)", 16, 106);
  Label6->setStyleSheet("color: red");

  LBResources = new TOwnerListBox(this);
  LBResources->setObjectName("LBResources");
  LBResources->setFont(FormFont("ＭＳ ゴシック", 12));
  LBResources->SetItemHeight(28);
  LBResources->SetToggleMode(true);
  LBResources->setToolTip(Q("山積表を作成するリソースを選択してください(クリックで選択／解除ができます。)"));
  LBResources->OnDrawItem = [this](QPainter& p, int index, const QRect& rect, bool selected, bool enabled) {
    LBResourcesDrawItem(p, index, rect, selected, enabled);
  };

  Shape1 = new QFrame(this);
  Shape1->setObjectName("Shape1");
  Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
  PBFlag1 = new TPaintBox(Shape1);
  PBFlag1->setObjectName("PBFlag1");
  PBFlag1->setGeometry(4, 4, 25, 25);
  PBFlag1->SetOnPaint([this](QPainter& p, const QRect&) { PBFlag1Paint(p); });
  Label9 = Caption(Shape1, "Label9", "外注もしくは倉庫に指定したもの", 34, 9);
  // Placed at the filter panel's width for now; resizeEvent moves it beside the print button.
  Label3 = Caption(this, "Label3", "山積表の印刷イメージ", FilterWidth() + 8, 8);

  // The base form's day-based date edits and pickers are hidden because the period comes from the
  // month combos; DateEditLeft still keeps the hidden edits in step.
  for (QWidget* w : {static_cast<QWidget*>(EdtST_DT), static_cast<QWidget*>(EdtED_DT),
                     static_cast<QWidget*>(DtpST_DT), static_cast<QWidget*>(DtpED_DT)})
    w->hide();
  BtnReload->setToolTip(Q("山積表を再編集します"));

  // Both combos share one handler that tells them apart by the captured sender; it is connected
  // before FillMonthCombos, which blocks it while filling.
  for (TActiveComboBox* combo : {CBST_DT, CBED_DT})
    connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] { CBST_DTChange(combo); });

  FillMonthCombos();
  TListLayout& layout = report::ModuleLayout<TListLayout>();
  // The layout gets a period only when both combos have a selection; otherwise its columns are
  // built without one.
  if (CBST_DT->currentIndex() >= 0 && CBED_DT->currentIndex() >= 0)
    layout.SetPeriod(CBST_DT->currentText().toStdString(), CBED_DT->currentText().toStdString());
  layout.BuildColumns();
  // No pages and no current page until the first rebuild.
  Pages().PageCount = 0;
  Pages().PageIndex = -1;
  ZoomMode = 1;
  // Items are loaded here but not selected; showEvent selects them on the first show.
  LoadResourceList();
  LblPageNo->setToolTip(Q(kKeyedPageLabelFormat));
  QWidget::setTabOrder(CBST_DT, CBED_DT);
  QWidget::setTabOrder(CBED_DT, LBResources);
  CompleteForm();
}

TFrmMain::~TFrmMain() = default;

void TFrmMain::resizeEvent(QResizeEvent* event) {
  TReportForm::resizeEvent(event);
  // The list runs from kListTop to 8 px above the legend but never shrinks below one 28 px item;
  // the legend sits 8 px above the bottom. A form 600 px high gives legend top 559 and list height
  // 427.
  const int w = FilterWidth() - 16;
  const int legendTop = height() - 8 - kLegendHeight;
  LBResources->setGeometry(8, kListTop, w, std::max(legendTop - 8 - kListTop, 28));
  Shape1->setGeometry(8, legendTop, w, kLegendHeight);
  const QRect print = BtnPrint->geometry();
  // Label3 sits 24 px right of the print button, centred on it; the page label takes the remaining
  // width, clamped to zero on narrow forms.
  Label3->move(print.right() + 24, print.center().y() - Label3->height() / 2);
  LblPageNo->setGeometry(Label3->geometry().right() + 8, LblPageNo->y(),
                         std::max(width() - 8 - Label3->geometry().right() - 8, 0), LblPageNo->height());
}

// FormShow: every resource selected the first time; nothing is built here.
void TFrmMain::showEvent(QShowEvent* event) {
  TReportForm::showEvent(event);
  // Later shows keep whatever selection the user made; an empty list instead clears the current
  // page so the page controls show none.
  if (shown_) return;
  shown_ = true;
  if (LBResources->count() > 0) {
    SelectAllResources();
  } else {
    Pages().PageIndex = -1;
    UpdatePageControls();
  }
}

QWidget* TFrmMain::FirstControl() const { return CBST_DT; }

void TFrmMain::FillMonthCombos() {
  // Signals are blocked so that filling and presetting do not run CBST_DTChange; the flash states
  // are set by hand at the end instead.
  const QSignalBlocker quietStart(CBST_DT), quietEnd(CBED_DT);
  const TDateTimeEx today = Clock().Now();
  CBST_DT->clear();
  CBED_DT->clear();
  for (const std::string& item : MonthComboItems(today)) {
    CBST_DT->addItem(QString::fromStdString(item));
    CBED_DT->addItem(QString::fromStdString(item));
  }
  // Today's month is item 0, so the start becomes 0 and the end index 3, a four-month period;
  // unlike EndIndexFor, a start within three items of the end leaves the end unselected.
  CBST_DT->setCurrentIndex(CBST_DT->findText(QString::fromStdString(today.FormatString("yyyy'/'mm"))));
  const int start = CBST_DT->currentIndex();
  CBED_DT->setCurrentIndex(start >= 0 && start < CBST_DT->count() - 3 ? start + 3 : -1);
  LblST_DT->SetFlash(CBST_DT->currentIndex() < 0);
  LblED_DT->SetFlash(CBED_DT->currentIndex() < 0);
}

void TFrmMain::CBST_DTChange(TActiveComboBox* sender) {
  // Only a start change moves the end: three items on through EndIndexFor, or the last item when
  // that is -1 (start cleared). An index change on the end combo re-enters here with it as sender
  // and only updates its flash.
  if (sender == CBST_DT) {
    LblST_DT->SetFlash(CBST_DT->currentIndex() < 0);
    CBED_DT->setCurrentIndex(EndIndexFor(CBST_DT->currentIndex(), CBST_DT->count()) >= 0
                                 ? EndIndexFor(CBST_DT->currentIndex(), CBST_DT->count())
                                 : CBED_DT->count() - 1);
  }
  LblED_DT->SetFlash(CBED_DT->currentIndex() < 0);
}

void TFrmMain::LoadResourceList() {
  LBResources->clear();
  TQuery q(&Database());
  // Each item stores RES_ID, REMARK, DISP_CL and OUT_FG as comma text in DISP_ID order; drawing
  // and SelectedResources read the fields by position. A failed query leaves the list empty.
  if (!q.OpenRecordSet("SELECT RES_ID, OUT_FG, REMARK, DISP_CL FROM M_RESOURCE ORDER BY DISP_ID")) return;
  for (; !q.IsEOF(); q.MoveNext())
    LBResources->addItem(QString::fromStdString(
        ToCommaText({q.Fetch("RES_ID"), q.Fetch("REMARK"), q.Fetch("DISP_CL"), q.Fetch("OUT_FG")})));
}

void TFrmMain::SelectAllResources() {
  for (int i = 0; i < LBResources->count(); ++i) LBResources->item(i)->setSelected(true);
}

std::vector<std::string> TFrmMain::SelectedResources() const {
  std::vector<std::string> ids;
  for (int i = 0; i < LBResources->count(); ++i) {
    const QListWidgetItem* item = LBResources->item(i);
    if (!item->isSelected()) continue;
    const std::vector<std::string> fields = FromCommaText(item->text().toStdString());
    // Items whose text splits into no fields are skipped.
    if (!fields.empty()) ids.push_back(fields[0]);
  }
  return ids;
}

void TFrmMain::LBResourcesDrawItem(QPainter& p, int index, const QRect& rect, bool selected, bool enabled) {
  const QListWidgetItem* item = LBResources->item(index);
  const std::vector<std::string> fields =
      item != nullptr ? FromCommaText(item->text().toStdString()) : std::vector<std::string>();
  // The row is split into two text lines, 2 px in on each side; an odd height gives the extra
  // pixel to the lower half (28 gives 14 and 14, 27 gives 13 and 14).
  const int h = rect.height();
  const QRect upper(rect.left() + 2, rect.top(), rect.width() - 4, h / 2);
  const QRect lower(rect.left() + 2, rect.top() + h / 2, rect.width() - 4, h - h / 2);
  FillRectWithImage(p, rect, selected ? ImgSelect : ImgNormal);
  // Disabled items use a fixed colour; otherwise DISP_CL is read as an integer colour, 0 when it
  // is not a number, and black when the field is missing.
  const TColor color = !enabled ? TColor(8421504) : fields.size() > 2 ? TextToIntDef(fields[2], 0) : clBlack;
  if (fields.size() > 0) DrawItemLine(p, upper, color, fields[0]);
  // The remark is indented by one full-width space.
  if (fields.size() > 1) DrawItemLine(p, lower, color, "　" + fields[1]);
  // OUT_FG "1" draws the flag at the right end in a square as wide as the row is high, centred
  // vertically: a 28 px row and the 20 px image put it 28 px from the right and 4 px down.
  if (fields.size() > 3 && fields[3] == "1") {
    const QSize image(ILFlag.Width(), ILFlag.Height());
    ILFlag.Draw(p, rect.left() + rect.width() - h, rect.top() + (h - image.height()) / 2, 0);
  }
  p.setPen(ColorOf(clBlack));
  // Separator under every item, drawn last so it lies over the background image.
  p.drawLine(rect.left(), rect.bottom(), rect.right() - 1, rect.bottom());
}

void TFrmMain::PBFlag1Paint(QPainter& p) {
  const QSize image(ILFlag.Width(), ILFlag.Height());
  // Centres the flag in the 25 px box: (25 - 20) / 2 = 2 px in on each side.
  ILFlag.Draw(p, (PBFlag1->width() - image.width()) / 2, (PBFlag1->height() - image.height()) / 2, 0);
}

void TFrmMain::StampsMoved(const std::vector<std::string>& moved) {
  // A resource master change reloads the list and selects every item again, so an earlier
  // selection is lost.
  if (std::find(moved.begin(), moved.end(), "M_RESOURCE_CHANGED") != moved.end()) {
    LoadResourceList();
    SelectAllResources();
  }
  if (LBResources->count() == 0) {
    Pages().PageIndex = -1;
    UpdatePageControls();
    return;
  }
  // With items but none selected nothing is rebuilt; otherwise the rebuild shows the wait
  // indicator.
  if (SelectedResources().empty()) return;
  RebuildReport(true);
}

void TFrmMain::BtnReloadClick() {
  const TLoadCheck check = CheckReload(CBST_DT->currentIndex(), CBED_DT->currentIndex(),
                                       static_cast<int>(SelectedResources().size()));
  if (check != TLoadCheck::Ok) {
    const TCheckText text = CheckText(check);
    // The focus goes to the control the failed check is about: the end combo, the resource list,
    // or the start combo for a missing start and for swapped months.
    QWidget* focus = check == TLoadCheck::NoEnd ? static_cast<QWidget*>(CBED_DT)
                     : check == TLoadCheck::NoResource ? static_cast<QWidget*>(LBResources)
                                                       : static_cast<QWidget*>(CBST_DT);
    ShowMessage(FieldMessage(ReplaceMap, text.field, text.problem), focus);
    return;
  }
  // The layout takes the combo texts only after the checks pass, so a rejected reload keeps the
  // previous period.
  report::ModuleLayout<TListLayout>().SetPeriod(CBST_DT->currentText().toStdString(),
                                                CBED_DT->currentText().toStdString());
  ReloadReport();
}

void TFrmMain::RebuildReport(bool showWait) {
  computeFailed_ = false;
  // The page index from before the rebuild lets a failed computation restore it, clamped to the
  // pages that remain: index 5 with three pages gives 2, no pages give -1.
  const int index = Pages().PageIndex;
  TReportForm::RebuildReport(showWait);
  if (!computeFailed_) return;
  Pages().PageIndex = Pages().PageList().empty() ? -1 : std::min(index, static_cast<int>(Pages().PageList().size()) - 1);
  UpdatePageControls();
  TNoteboxCall& box = NoteboxCall();
  box.Clear();
  box.AddLine(ReplaceMap.Replace("山積時間算出に失敗しました。"), TNoteboxCall::clRed);
  // A blank line follows the red line before the collected text is shown as a warning.
  box.AddLine("", TNoteboxCall::clBlack);
  box.WarnMessage(this, box.GetText());
}

bool TFrmMain::LoadReportData() {
  const TDateTimeEx today = Clock().Now();
  // CurrentMonth is the "yyyymm" text MonthKey builds.
  CurrentMonth = MonthKey(today);
  const TLoadPeriod period = report::ModuleLayout<TListLayout>().Period();
  // The loader's results are not checked; only the table computation fails the load, and
  // RebuildReport reads its flag.
  loadrep::LoadReportData(Database(), data_, today, period);
  table_.Period = period;
  table_.Today = today;
  if (!table_.ComputeLoadTable()) {
    computeFailed_ = true;
    return false;
  }
  return true;
}

void TFrmMain::BuildPages() {
  TPageBuilder builder(report::ModuleLayout<TListLayout>(), Pages());
  builder.PrintDate = PrintDate;
  // PageCount restarts at 0 here because ClearPagesResetsCount returns false.
  Pages().PageCount = 0;
  builder.BuildPages(SelectedResources(), table_, data_);
}

// The label format was stored in the page label's tooltip by the constructor.
std::string TFrmMain::PageLabelText() const { return PageLabelOf(LblPageNo->toolTip().toStdString(), true); }

// The hidden date edits read as the reports read typed dates.
TDateTimeEx TFrmMain::ParseDate(std::string_view text, bool /*leaving*/) const {
  // Parsing is the same whether or not focus is leaving the edit.
  return ReportTextToDate(text, false, Clock());
}

void TFrmMain::DateEditLeft(TActiveEdit* edit) {
  // Only leaving a non-empty start edit acts; an unparsable text changes nothing, otherwise the
  // end edit gets MonthPeriodEnd of the start in separated form.
  if (edit != EdtST_DT || EdtST_DT->text().isEmpty()) return;
  const TDateTimeEx start = TDateTimeEx::Parse(EdtST_DT->text().toStdString());
  if (!start.IsEmpty()) EdtED_DT->setText(QString::fromStdString(MonthPeriodEnd(start).YYYYMMDDSep()));
}

}  // namespace mirelo::loadrep
