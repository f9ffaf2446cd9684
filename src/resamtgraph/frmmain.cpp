/*
 * A plugin form shows amounts as bars in three linked grids: the totals per selected group, the
 * resources under the chosen total row, and the orders of the chosen resource. Reload loads the
 * data for the period in the edits. Recalculate then runs the chain: the group list first, then
 * for each grid a sum into totals_ and a fill, each step reading the selection the step before
 * left. A click re-runs the chain from the level clicked down. The clear steps bring a grid back
 * to one hidden data row of height 0, and ShowCounts counts that as no rows. FClearing is set
 * during a clear so that clicks it triggers do nothing.
 */
#include "frmmain.h"

#include <QDateEdit>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <algorithm>
#include <optional>
#include <set>

#include "components/activeedit.h"
#include "components/flashlabel.h"
#include "components/graphpanes.h"
#include "components/legendshape.h"
#include "components/ownerlistbox.h"
#include "components/stringgrid.h"
#include "components/transcheck.h"
#include "logic/reportdata.h"
#include "reportframe/periodedits.h"
#include "widgets/formreplace.h"
#include "widgets/japaneseqt.h"

namespace mirelo::resamtgraph {

namespace {

QString Q(const char* text) { return QString::fromUtf8(text); }
QString Q(const std::string& text) { return QString::fromStdString(text); }

const std::vector<std::string> kStamps = {"M_RESOURCE_CHANGED", "M_RESGROUP_CHANGED", "M_CALENDAR_CHANGED",
                                          "M_RESCALENDAR_CHANGED", "T_ORDER_CHANGED", "T_ODRDETAIL_CHANGED",
                                          "T_MNFINFO_CHANGED", "T_MNFDATA_CHANGED"};
constexpr const char* kPeriodPattern = "yyyy'/'m'/'d";
constexpr int kNameWidth = 240;
constexpr int kRowHeight = 60;
constexpr int kHeaderHeight = 32;
constexpr int kTopHeight = 41;

}  // namespace

TFrmMain::TFrmMain(QWidget* parent, const TClock& clock)
    : TPluginForm(parent, kStamps), clock_(clock), replace_(&Store()) {
  setObjectName("TFrmMain");
  setFont(FormFont("ＭＳ Ｐゴシック", 12));
  resize(688, 452);
  killers_.SetKill(this);
  LoadGraphPictures(bitmaps_, ImgBack, ImgNormal, ImgSelect, ImgFixed);
  BuildDummy();
  BuildTop();
  BuildBack();
  ApplyToForm(replace_, this);

  // The edits and the stored bounds start from the same period, so PeriodText has a value before
  // the first load.
  const resamtrep::TPeriod start = resamtrep::StartPeriod(clock_.Now());
  report::ShowGraphPeriod(Period(), start.first, start.last);
  FPeriodFrom = start.first;
  FPeriodTo = start.last;
  // Each grid starts with a header row and one data row of height 0.
  ClearTotalGrid();
  ClearResourceGrid();
  ClearDetailGrid();
  PlaceControls();
  // PlaceControls runs first because ArrangeGrids sizes the bar columns from the viewport widths
  // the placement sets.
  ArrangeGrids();
  SetActiveControl(EdtFrom);
}

TFrmMain::~TFrmMain() {
  killers_.ResetKill();
  // The grids' callbacks read the form: they go first.
  for (TStringGrid* grid : {SGAll, SGDetail, SGSubDetail}) grid->viewport()->removeEventFilter(this);
  // Each pointer is nulled as it goes; eventFilter checks SGSubDetail for null before it touches
  // any grid.
  for (TStringGrid** grid : {&SGAll, &SGDetail, &SGSubDetail}) {
    delete *grid;
    *grid = nullptr;
  }
  delete LBGroup;
  LBGroup = nullptr;
}

// These labels are never shown. Caption reads them while drawing: the total row's name, the four
// bar captions, the unit, and the suffix of the counts.
void TFrmMain::BuildDummy() {
  PnlDummy = HiddenPane(this);
  auto label = [this](const char* name, const char* text) { return HiddenCaption(PnlDummy, name, text); };
  LblAllRES_ID = label("LblAllRES_ID", "(合計金額)");
  Lbl01 = label("Lbl01", "予算(入力値)");
  Lbl02 = label("Lbl02", "実績(入力値)");
  Lbl03 = label("Lbl03", "予算(チャージ)");
  Lbl04 = label("Lbl04", "実績(チャージ)");
  LblH = label("LblH", "単位 : [\u00a5]");
  LblCount = label("LblCount", " 件");
}

void TFrmMain::BuildTop() {
  PnlTop = GraphPane(this, "PnlTop", ImgBack);
  Period() = report::BuildGraphPeriod(PnlTop, clock_, this);

  BtnShow = ShowButton(PnlTop);
  connect(BtnShow, &QPushButton::clicked, this, [this] { BtnShowClick(); });

  const TBasisButtons basis = BasisButtons(PnlTop, this, [this] { SpbAllClick(); });
  SpbAll = basis.All;
  SpbBudget = basis.Budget;
  SpbCharge = basis.Charge;

  LegendFrame = LegendBox(PnlTop);
  // x and y place the entry inside the legend frame, in two columns of two.
  auto shape = [this](const char* name, TColor color, const char* captionName, const char* caption, int x, int y) {
    return LegendEntry(LegendFrame, name, color, captionName, caption, x, y);
  };
  ShpBudget = shape("ShpBudget", clAqua, "Label7", "予算", 6, 4);
  ShpResult = shape("ShpResult", clLime, "Label8", "予定作業の実績", 6, 20);
  ShpOutSide = shape("ShpOutSide", clYellow, "Label2", "予定外作業の実績", 160, 4);
  ShpOver = shape("ShpOver", clRed, "Label9", "損益", 160, 20);
}

TStringGrid* TFrmMain::Grid(const char* name, const char* hint) {
  // Every grid has two columns: the name column, kNameWidth wide, and the bar column. One draw
  // handler serves all three grids and tells them apart by address.
  TStringGrid* grid = GraphGrid(PnlBack, this, name, hint, 2, kNameWidth, kRowHeight);
  grid->OnDrawCell = [this](TStringGrid& g, QPainter& p, int col, int row, const QRect& rect, TGridDrawState state) {
    SGAllDrawCell(g, p, col, row, rect, state);
  };
  return grid;
}

void TFrmMain::BuildBack() {
  PnlBack = GraphPane(this, "PnlBack", ImgBack);
  auto underlined = [this](const char* name, const char* text) { return UnderlinedCaption(PnlBack, name, text); };
  auto count = [this](const char* name) { return CountLabel(PnlBack, name, Qt::AlignRight); };
  Label4 = underlined("Label4", "集計グループ");
  TCSelectAll = new TTransCheck(PnlBack);
  TCSelectAll->setObjectName("TCSelectAll");
  TCSelectAll->SetCaption(Q("すべて選択"));
  TCSelectAll->setToolTip(Q("集計グループをすべて選択 / 選択解除できます"));
  TCSelectAll->SetBackBitmap(ImgBack);
  TCSelectAll->OnClick = [this](TTransCheck&) { TCSelectAllClick(); };
  LBGroup = new TOwnerListBox(PnlBack);
  LBGroup->setObjectName("LBGroup");
  LBGroup->SetItemHeight(24);
  LBGroup->SetToggleMode(true);
  LBGroup->setToolTip(Q("集計グループの一覧が表示されます。クリックで選択できます"));
  LBGroup->OnDrawItem = [this](QPainter& p, int index, const QRect& rect, bool selected, bool enabled) {
    LBGroupDrawItem(p, index, rect, selected, enabled);
  };
  LBGroup->OnClick = [this] { LBGroupClick(); };

  Label6 = underlined("Label6", "総合計金額 / 集計グループ別合計");
  SGAll = Grid("SGAll", "全体の合計金額 / 集計グループ別の合計金額が表示されます");
  SGAll->OnClick = [this](TStringGrid&) { SGAllClick(); };
  Label10 = underlined("Label10", "選択された集計グループ合計に含まれるリソース一覧");
  LblResourceCount = count("LblResourceCount");
  SGDetail = Grid("SGDetail", "リソース単位の集計を表示します。クリックで詳細情報を表示します");
  SGDetail->OnClick = [this](TStringGrid&) { SGDetailClick(); };
  Label5 = underlined("Label5", "選択されたリソースが関わった受注番号一覧");
  LblOrderCount = count("LblOrderCount");
  SGSubDetail = Grid("SGSubDetail", "選択されたリソースが関わった受注番号の一覧が表示されます");
}

// The form is laid out by its anchors: the list down the left, the totals
// across the top right, resources and orders side by side below them.
void TFrmMain::PlaceControls() {
  // At the design size of 688 x 452: ph is 411 and x0 is 176. gw = max(480, 504) = 504 and
  // allHeight = max(156, 140) = 156, so y1 = 188. subWidth = max(400, 201) = 400, detailWidth = 96
  // and gh = max(92, 199) = 199.
  const int w = width(), h = height();
  PnlTop->setGeometry(0, 0, w, kTopHeight);
  const int toLeft = report::PlaceGraphPeriod(Period());
  // The buttons start 12 px past whichever lies further right: 84 px after the point the period
  // placement returned, or the right edge of FLTo.
  const int buttons = std::max(toLeft + 84, FLTo->x() + FLTo->width()) + 12;
  BtnShow->setGeometry(buttons, 13, 75, 25);
  SpbAll->setGeometry(buttons + 84, 13, 64, 25);
  SpbBudget->setGeometry(buttons + 148, 13, 64, 25);
  SpbCharge->setGeometry(buttons + 212, 13, 64, 25);
  // The legend keeps to the right edge but never moves left over the buttons.
  LegendFrame->setGeometry(std::max(buttons + 284, w - 316), 2, 310, 37);

  PnlBack->setGeometry(0, kTopHeight, w, h - kTopHeight);
  const int ph = h - kTopHeight;
  const int listWidth = 160;
  Label4->move(8, 8);
  TCSelectAll->setGeometry(8, 26, 113, 17);
  // The list reaches 8 px above the bottom, and is never lower than one 24 px item.
  LBGroup->setGeometry(8, 48, listWidth, std::max(24, ph - 56));
  const int x0 = listWidth + 16;
  const int gw = std::max(2 * kNameWidth, w - x0 - 8);
  // The totals grid is at least a header plus two rows plus 4 px; otherwise it takes two fifths of
  // the height below the captions.
  const int allHeight = std::max(kHeaderHeight + 2 * kRowHeight + 4, (ph - 60) * 2 / 5);
  Label6->move(x0, 8);
  SGAll->setGeometry(x0, 24, gw, allHeight);
  const int y1 = 24 + allHeight + 8;
  // The orders grid takes two fifths of the width, at least the name column plus 160. The
  // resources grid gets the rest minus an 8 px gap.
  const int subWidth = std::max(kNameWidth + 160, gw * 2 / 5);
  const int detailWidth = gw - subWidth - 8;
  const int gh = std::max(kHeaderHeight + kRowHeight, ph - y1 - 16 - 8);
  Label10->move(x0, y1);
  LblResourceCount->setGeometry(x0 + detailWidth - 80, y1, 80, 16);
  SGDetail->setGeometry(x0, y1 + 16, detailWidth, gh);
  Label5->move(x0 + detailWidth + 8, y1);
  LblOrderCount->setGeometry(x0 + gw - 80, y1, 80, 16);
  SGSubDetail->setGeometry(x0 + detailWidth + 8, y1 + 16, subWidth, gh);
}

void TFrmMain::resizeEvent(QResizeEvent* event) {
  TPluginForm::resizeEvent(event);
  PlaceControls();
  ArrangeGrids();
}

bool TFrmMain::eventFilter(QObject* watched, QEvent* event) {
  // A resize of any grid's viewport (a scroll bar coming or going) fits the bar columns again.
  // While SGSubDetail is null, nothing is arranged.
  if (event->type() == QEvent::Resize && SGSubDetail != nullptr)
    for (TStringGrid* grid : {SGAll, SGDetail, SGSubDetail})
      if (watched == grid->viewport()) ArrangeGrids();
  return TPluginForm::eventFilter(watched, event);
}

std::string TFrmMain::Caption(const QLabel* label) const { return label->text().toStdString(); }

// ---- Activation and reload

void TFrmMain::StampsMoved(const std::vector<std::string>& /*moved*/) {
  THoldonScope wait(holdon_);
  window()->activateWindow();
  // Any change to a watched stamp reloads everything, whichever stamp moved.
  Reload();
  SGAll->viewport()->update();
}

void TFrmMain::BtnShowClick() {
  // For an invalid period, the fault is shown and the stored bounds and the grids stay as they
  // were.
  if (const auto fault = report::GraphPeriodFault(Period())) return report::ShowPeriodFault(this, replace_, *fault);
  // The stored bounds change only here, after validation, and PeriodText reads them. Reload reads
  // the edits instead, so a reload from StampsMoved uses what the edits hold now while the header
  // still shows the period last accepted here.
  FPeriodFrom = TDateTimeEx::Parse(EdtFrom->text().toStdString());
  FPeriodTo = TDateTimeEx::Parse(EdtTo->text().toStdString());
  THoldonScope wait(holdon_);
  Reload();
  SGAll->viewport()->update();
  // The data as they stand now are shown: the next activation reloads only
  // for later changes.
  MarkStampsSeen();
}

bool TFrmMain::IsPeriodValid() const { return !report::GraphPeriodFault(Period()); }

void TFrmMain::Reload() {
  // With an invalid period nothing is cleared, so the previous grids stay.
  if (!IsPeriodValid()) return;
  ClearTotalGrid();
  ClearResourceGrid();
  ClearDetailGrid();
  const resamtrep::TPeriod period{TDateTimeEx::Parse(EdtFrom->text().toStdString()),
                                  TDateTimeEx::Parse(EdtTo->text().toStdString())};
  const int backDays = resamtrep::WindowDays(Store().FindValue("MRL_BACKDAYS"), 180);
  const int foreDays = resamtrep::WindowDays(Store().FindValue("MRL_FOREDAYS"), 365);
  resamtrep::LoadReportData(database_, data_, FPriceControl, period, backDays, foreDays);
  Recalculate();
  ArrangeGrids();
}

// The model has run (in the load); the steps after it, in their order, each
// reading what the one before left in the grids.
void TFrmMain::Recalculate() {
  // The order matters: SumResources takes its groups from SGAll's current row after FillTotalRows,
  // and SumOrders takes the resource in SGDetail's current row after FillResourceRows.
  FillGroupList();
  SumGroups();
  FillTotalRows();
  SumResources();
  FillResourceRows();
  SumOrders();
  FillOrderRows();
}

void TFrmMain::FillGroupList() {
  // A selection survives the rebuild by item text, so a group that no longer exists drops out.
  std::set<std::string> kept;
  for (int i = 0; i < LBGroup->count(); ++i)
    if (LBGroup->item(i)->isSelected()) kept.insert(LBGroup->item(i)->text().toStdString());
  LBGroup->clear();
  for (const auto& [group, resources] : FPriceControl.Price.Groups) LBGroup->addItem(Q(group));
  // On the first load, or while select-all is checked, only the check box is set here; the items
  // are not selected in this branch.
  if (FFirstLoad || TCSelectAll->Checked()) {
    TCSelectAll->SetChecked(true);
  } else {
    for (int i = 0; i < LBGroup->count(); ++i)
      LBGroup->item(i)->setSelected(kept.count(LBGroup->item(i)->text().toStdString()) > 0);
  }
  FFirstLoad = false;
}

std::vector<std::string> TFrmMain::SelectedGroups() const {
  std::vector<std::string> groups;
  for (int i = 0; i < LBGroup->count(); ++i)
    if (LBGroup->item(i)->isSelected()) groups.push_back(LBGroup->item(i)->text().toStdString());
  return groups;
}

// The total row chooses every group row; any other row its group.
std::vector<std::string> TFrmMain::ChosenGroups() const {
  std::vector<std::string> groups;
  // Row 1 is the total row and rows from 2 on are groups. With rows total, A and B, row 1 gives
  // {A, B} and row 3 gives {B}. With no group rows, row 1 gives an empty list.
  if (SGAll->Row() == 1) {
    for (int row = 2; row < SGAll->RowCount(); ++row) groups.push_back(SGAll->Cell(0, row));
  } else {
    groups.push_back(SGAll->Cell(0, SGAll->Row()));
  }
  return groups;
}

void TFrmMain::SumGroups() {
  // All three grids are cleared because the resource and order sums depend on the group sums.
  ClearTotalGrid();
  ClearResourceGrid();
  ClearDetailGrid();
  totals_.SumGroups(FPriceControl.Price, SelectedGroups());
  ++sumCount_;
}

void TFrmMain::FillTotalRows() {
  // Group rows go after the total row. The total row gets its height back only when at least one
  // group row was added, so with nothing selected it stays hidden.
  for (const std::string& group : totals_.TotalRows(SelectedGroups())) {
    SGAll->SetRowCount(SGAll->RowCount() + 1);
    SGAll->SetCell(0, SGAll->RowCount() - 1, group);
  }
  if (SGAll->RowCount() > 2) SGAll->SetRowHeight(1, SGAll->DefaultRowHeight());
}

void TFrmMain::SumResources() {
  ClearResourceGrid();
  totals_.SumResources(FPriceControl.Price, ChosenGroups());
  ++sumCount_;
}

void TFrmMain::FillResourceRows() {
  bool first = true;
  // The first resource reuses the hidden row 1 the clear left, and later ones append rows: three
  // resources give RowCount 4.
  for (const std::string& resource : totals_.ResourceRows(FPriceControl.Resources)) {
    if (!first) SGDetail->SetRowCount(SGDetail->RowCount() + 1);
    SGDetail->SetCell(0, SGDetail->RowCount() - 1, resource);
    first = false;
  }
  // Row 1 is shown again only when a resource was written into it.
  if (!SGDetail->Cell(0, 1).empty()) SGDetail->SetRowHeight(1, SGDetail->DefaultRowHeight());
}

void TFrmMain::SumOrders() {
  ClearDetailGrid();
  // The resource is the name in SGDetail's current row; on the hidden row this is an empty string.
  totals_.SumOrders(FPriceControl.Price, ChosenGroups(), SGDetail->Cell(0, SGDetail->Row()));
  ++sumCount_;
}

void TFrmMain::FillOrderRows() {
  bool first = true;
  for (const std::string& order : totals_.OrderRows()) {
    if (!first) SGSubDetail->SetRowCount(SGSubDetail->RowCount() + 1);
    SGSubDetail->SetCell(0, SGSubDetail->RowCount() - 1, order);
    first = false;
  }
  if (!SGSubDetail->Cell(0, 1).empty()) SGSubDetail->SetRowHeight(1, SGSubDetail->DefaultRowHeight());
}

void TFrmMain::ClearTotalGrid() {
  FClearing = true;
  // Row 0 is left alone and row 1 is hidden by height 0. The total caption goes back into row 1,
  // ready for when group rows appear.
  for (int row = 1; row < SGAll->RowCount(); ++row) SGAll->ClearRow(row);
  SGAll->SetRowCount(2);
  SGAll->SetRowHeight(1, 0);
  SGAll->SetCell(0, 1, Caption(LblAllRES_ID));
  FClearing = false;
}

void TFrmMain::ClearResourceGrid() {
  FClearing = true;
  for (int row = 1; row < SGDetail->RowCount(); ++row) SGDetail->ClearRow(row);
  SGDetail->SetRowCount(2);
  SGDetail->SetRowHeight(1, 0);
  FClearing = false;
}

void TFrmMain::ClearDetailGrid() {
  FClearing = true;
  // Row 0 is cleared too, unlike the other grids. The header is drawn from the period and the
  // scale, not from cell text.
  for (int row = 0; row < SGSubDetail->RowCount(); ++row) SGSubDetail->ClearRow(row);
  SGSubDetail->SetRowCount(2);
  SGSubDetail->SetRowHeight(1, 0);
  FClearing = false;
}

void TFrmMain::ArrangeGrids() {
  for (TStringGrid* grid : {SGAll, SGDetail, SGSubDetail}) {
    // The bar column fills the viewport past the name column: a 500 px viewport with a 240 px name
    // column gives 260, and it is never negative.
    grid->SetColWidth(1, std::max(0, grid->viewport()->width() - grid->ColWidth(0)));
    grid->SetRowHeight(0, kHeaderHeight);
  }
  ShowCounts();
}

void TFrmMain::ShowCounts() {
  auto count = [this](const TStringGrid* grid) {
    // A hidden row 1 counts as no rows. Otherwise a grid with RowCount 4 shows 3 followed by
    // LblCount's text.
    const int rows = grid->RowHeight(1) == 0 ? 0 : grid->RowCount() - 1;
    return Q(std::to_string(rows) + Caption(LblCount));
  };
  LblResourceCount->setText(count(SGDetail));
  LblOrderCount->setText(count(SGSubDetail));
}

// ---- Handlers

void TFrmMain::LBGroupClick() {
  SumGroups();
  FillTotalRows();
  SumResources();
  FillResourceRows();
  SumOrders();
  FillOrderRows();
  ArrangeGrids();
}

void TFrmMain::TCSelectAllClick() {
  const bool select = TCSelectAll->Checked();
  {
    // Selection signals are blocked while every item is set, and a single LBGroupClick afterwards
    // does the sums once.
    const QSignalBlocker quiet(LBGroup);
    for (int i = 0; i < LBGroup->count(); ++i) LBGroup->item(i)->setSelected(select);
  }
  LBGroup->viewport()->update();
  LBGroupClick();
}

void TFrmMain::SGAllClick() {
  // Nothing happens during a clear, or when there are no group rows under the total row.
  if (FClearing || SGAll->RowCount() <= 2) return;
  SumResources();
  FillResourceRows();
  SumOrders();
  FillOrderRows();
  ArrangeGrids();
}

void TFrmMain::SGDetailClick() {
  // A click on the hidden, empty row does nothing.
  if (FClearing || SGDetail->Cell(0, SGDetail->Row()).empty()) return;
  ClearDetailGrid();
  SumOrders();
  FillOrderRows();
  ArrangeGrids();
}

void TFrmMain::SpbAllClick() {
  // A basis change needs no new sums, only a repaint and a new scale.
  for (TStringGrid* grid : {SGAll, SGDetail, SGSubDetail}) grid->InvalidateGrid();
  ArrangeGrids();
}

TBasis TFrmMain::Basis() const {
  // Charge wins over Budget; with neither checked, the basis is All.
  if (SpbCharge->isChecked()) return TBasis::Charge;
  if (SpbBudget->isChecked()) return TBasis::Budget;
  return TBasis::All;
}

TCellLook TFrmMain::Look() const {
  TCellLook look;
  look.Budget = ShpBudget->Brush();
  look.Result = ShpResult->Brush();
  look.OutSide = ShpOutSide->Brush();
  look.Over = ShpOver->Brush();
  look.Captions[0] = Caption(Lbl01);
  look.Captions[1] = Caption(Lbl02);
  look.Captions[2] = Caption(Lbl03);
  look.Captions[3] = Caption(Lbl04);
  look.Unit = Caption(LblH);
  return look;
}

std::string TFrmMain::PeriodText() const {
  if (FPeriodFrom.DayNumber() == 0) return "";
  // The text is empty while FPeriodFrom has day number 0. The end bound is formatted with
  // FormatStringOrEmpty.
  return FPeriodFrom.FormatString(kPeriodPattern) + " ～ " + FPeriodTo.FormatStringOrEmpty(kPeriodPattern);
}

void TFrmMain::SGAllDrawCell(TStringGrid& grid, QPainter& painter, int col, int row, const QRect& rect,
                             unsigned state) {
  // The level follows the grid's address: any grid that is neither SGAll nor SGDetail is drawn as
  // the order grid.
  const int level = &grid == SGAll ? kTotalGrid : &grid == SGDetail ? kResourceGrid : kOrderGrid;
  const TBasis basis = Basis();
  // The scale is the level's maximum for the basis divided by 60: a maximum of 120000 gives 2000.
  const double axis = totals_.Maxima[level].Of(basis) / 60;
  const TCellLook look = Look();
  // Header cells read no cell text: column 1 draws the scale and column 0 the period.
  if (row == 0) {
    FillRectWithImage(painter, rect, ImgFixed);
    if (col == 1)
      DrawScaleHeaderCell(painter, rect, axis, look);
    else
      DrawPeriodHeader(painter, rect, PeriodText());
    return;
  }
  FillRectWithImage(painter, rect, (state & gdSelected) != 0 ? ImgSelect : ImgNormal);
  const std::string& key = grid.Cell(0, row);
  static const TPriceData zero;
  // The total row draws the grand total. An empty key (the hidden row) draws a static zero record,
  // and any other key is looked up in the map for its level.
  const TPriceData& record = level == kTotalGrid && row == 1 ? totals_.GrandTotal
                             : key.empty()                   ? zero
                             : level == kTotalGrid           ? TGraphTotals::Entry(totals_.GroupTotals, key)
                             : level == kResourceGrid        ? TGraphTotals::Entry(totals_.ResourceTotals, key)
                                                             : TGraphTotals::Entry(totals_.OrderTotals, key);
  if (col == 0) {
    TRowName name;
    if (level == kTotalGrid) {
      name.Centre = key;
    } else if (level == kResourceGrid) {
      name.Key = key;
      TM_RESOURCE_DATA resource;
      if (data_.Resources().Get(key, resource)) {
        name.Color = resource.DISP_CL;
        name.Remark = resource.REMARK;
      }
    } else {
      name.Key = key;
      TT_ORDER_DATA order;
      if (data_.Orders().Get(key, order)) name.Remark = order.PR_NM;
    }
    DrawNameCell(painter, rect, name, basis, look);
  } else {
    DrawBarCell(painter, rect, record, basis, axis, look);
  }
  // A dotted frame marks each cell of the current row, only in the grid that is the active control
  // and also has focus.
  if (ActiveControl() == &grid && grid.hasFocus() && row == grid.Row()) {
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
  }
}

void TFrmMain::LBGroupDrawItem(QPainter& painter, int index, const QRect& rect, bool selected, bool enabled) {
  QListWidgetItem* item = LBGroup->item(index);
  // An index with no item draws nothing.
  if (item == nullptr) return;
  DrawGroupItem(painter, rect, item->text().toStdString(), enabled, selected ? ImgSelect : ImgNormal);
}

}  // namespace mirelo::resamtgraph
