/*
 * A load graph form with period edits, a Show button and a colour legend on the top pane, and
 * below them a totals grid, a per-resource grid and a detail grid of the clicked resource. Hidden
 * labels hold texts that are read back through Caption as the words drawn in cells and counts.
 * Reload, run by Show and by StampsMoved, loads the model for the edits' period, fills the
 * resource grid, computes loads and shows the current resource's jobs. The grids draw themselves
 * through SGAllDrawCell and SGDetailDrawCell, reading model_ and data_. Layout is redone on form
 * resizes, and column widths on any grid viewport resize.
 */
#include "frmmain.h"

#include <QDateEdit>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>

#include "components/activeedit.h"
#include "components/flashlabel.h"
#include "components/graphpanes.h"
#include "components/legendshape.h"
#include "components/stringgrid.h"
#include "core/commatext.h"
#include "model/entrytexts.h"
#include "reportframe/periodedits.h"
#include "widgets/formreplace.h"
#include "widgets/japaneseqt.h"

namespace mirelo::loadgraph {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The change stamps handed to the base form, whose moves arrive in StampsMoved.
const std::vector<std::string> kStamps = {"M_RESOURCE_CHANGED", "M_RESGROUP_CHANGED", "M_CALENDAR_CHANGED",
                                          "M_RESCALENDAR_CHANGED", "T_ORDER_CHANGED", "T_ODRDETAIL_CHANGED",
                                          "T_MNFINFO_CHANGED", "T_MNFDATA_CHANGED"};
// Pattern of the period shown in the grids' header cell.
constexpr const char* kPeriodPattern = "yyyy'/'m'/'d";
// Width of a grid's name column; the bottom grids are never made narrower than two of these.
constexpr int kNameWidth = 240;
constexpr int kRowHeight = 60;
constexpr int kDetailWidth = 64;
constexpr int kDetailRowHeight = 32;
constexpr int kHeaderHeight = 32;
constexpr int kTopHeight = 41;

}  // namespace

// Pictures are loaded before the panes that paint ImgBack, and Period() exists only after
// BuildTop. FPeriodFrom and FPeriodTo start at today through MonthPeriodEnd(today) and change only
// in BtnShowClick.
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

  const TDateTimeEx today = clock_.Now().DayStart();
  const TDateTimeEx end = MonthPeriodEnd(today).DayStart();
  report::ShowGraphPeriod(Period(), today, end);
  FPeriodFrom = today;
  FPeriodTo = end;
  ClearGrids();
  PlaceControls();
  AdjustColumns();
  SetActiveControl(EdtFrom);
}

TFrmMain::~TFrmMain() {
  killers_.ResetKill();
  // The grids' callbacks read the form: they go first.
  for (TStringGrid* grid : {SGAll, SGResource, SGDetail}) grid->viewport()->removeEventFilter(this);
  // Nulling SGDetail makes eventFilter skip column work for any event that still arrives.
  for (TStringGrid** grid : {&SGAll, &SGResource, &SGDetail}) {
    delete *grid;
    *grid = nullptr;
  }
}

// Texts read back through Caption: the count suffix, the detail captions, and the ratio format
// that Look passes to the bar drawing.
void TFrmMain::BuildDummy() {
  PnlDummy = HiddenPane(this);
  auto label = [this](const char* name, const char* text) { return HiddenCaption(PnlDummy, name, text); };
  LblAllRES_ID = label("LblAllRES_ID", "全リソース");
  LblTime = label("LblTime", "能力");
  LblLoad = label("LblLoad", "負荷");
  LblH = label("LblH", "単位 : [H]");
  LblRatio = label("LblRatio", "負荷率 %.2n");
  LblODR_ID = label("LblODR_ID", "受注番号");
  LblPR_NM = label("LblPR_NM", "製品名");
  LblDRW_ID = label("LblDRW_ID", "図面番号");
  LblPT_NM = label("LblPT_NM", "部品名");
  LblLoadTime = label("LblLoadTime", "時間[H]");
  LblCount = label("LblCount", " 件");
}

// Look takes the legend shapes' brushes, so the bars are drawn in the legend's colours.
void TFrmMain::BuildTop() {
  PnlTop = GraphPane(this, "PnlTop", ImgBack);
  Period() = report::BuildGraphPeriod(PnlTop, clock_, this);

  BtnShow = ShowButton(PnlTop);
  connect(BtnShow, &QPushButton::clicked, this, [this] { BtnShowClick(); });

  // PlaceControls finds these caption labels by the names given here.
  auto shape = [this](const char* name, TColor color, const char* captionName, const char* caption) {
    auto* s = new TLegendShape(PnlTop, QBrush(ColorOf(color)));
    s->setObjectName(name);
    s->resize(33, 9);
    PaneCaption(PnlTop, captionName, caption);
    return s;
  };
  ShpTime = shape("ShpTime", clAqua, "Label6", "能力");
  ShpLoad = shape("ShpLoad", clLime, "Label7", "負荷");
  ShpRemain = shape("ShpRemain", clYellow, "Label8", "余力");
}

// SGAll and SGResource share one cell painter, which tells them apart by the grid's address.
void TFrmMain::BuildBack() {
  PnlBack = GraphPane(this, "PnlBack", ImgBack);
  auto underlined = [this](const char* name, const char* text) { return UnderlinedCaption(PnlBack, name, text); };
  auto count = [this](const char* name, Qt::Alignment align) { return CountLabel(PnlBack, name, align); };
  auto grid = [this](const char* name, const char* hint, int cols, int colWidth, int rowHeight) {
    return GraphGrid(PnlBack, this, name, hint, cols, colWidth, rowHeight);
  };
  auto bars = [this](TStringGrid& g, QPainter& p, int col, int row, const QRect& rect, TGridDrawState state) {
    SGAllDrawCell(g, p, col, row, rect, state);
  };
  Label2 = underlined("Label2", "全リソースの負荷集計");
  SGAll = grid("SGAll", "全リソースの負荷が表示されます", 2, kNameWidth, kRowHeight);
  SGAll->OnDrawCell = bars;
  Label5 = underlined("Label5", "リソースごとの負荷集計");
  LblResourceCount = count("LblResourceCount", Qt::AlignRight);
  SGResource = grid("SGResource", "リソース単位の集計を表示します。クリックで詳細情報を表示します", 2, kNameWidth,
                    kRowHeight);
  SGResource->OnDrawCell = bars;
  SGResource->OnClick = [this](TStringGrid&) { SGResourceClick(); };
  Label4 = underlined("Label4", "選択されたリソースに割当てられている作業一覧");
  LblResourceName = count("LblResourceName", Qt::AlignLeft);
  LblDetailCount = count("LblDetailCount", Qt::AlignRight);
  SGDetail = grid("SGDetail", "選択されたリソースの負荷の詳細を表示します", 3, kDetailWidth, kDetailRowHeight);
  SGDetail->OnDrawCell = [this](TStringGrid& g, QPainter& p, int col, int row, const QRect& rect,
                                TGridDrawState state) { SGDetailDrawCell(g, p, col, row, rect, state); };
}

// The total across the top; the resources and the detail of the one clicked
// side by side below it.
void TFrmMain::PlaceControls() {
  // Worked at the initial 688 by 452: gw is 672; the resource grid keeps its minimum of 480, since
  // three fifths of 664 is 398; the detail grid starts at 496 and is 192 wide. The totals grid is
  // 96 high, y1 is 128 and both lower grids are 257 high.
  const int w = width(), h = height();
  PnlTop->setGeometry(0, 0, w, kTopHeight);
  const int toLeft = report::PlaceGraphPeriod(Period());
  // The Show button sits 12 after the later of the From edits' end plus 105 and the To label's
  // right edge; the legend starts 88 after it, or at 248 from the right edge when the form is
  // wide.
  const int button = std::max(toLeft + 105, FLTo->x() + FLTo->width()) + 12;
  BtnShow->setGeometry(button, 13, 75, 25);
  int x = std::max(button + 88, w - 3 * 80 - 8);
  for (TLegendShape* s : {ShpTime, ShpLoad, ShpRemain}) {
    s->move(x, 19);
    x += 80;
  }
  PnlTop->findChild<QLabel*>("Label6")->move(ShpTime->x() + 38, 16);
  PnlTop->findChild<QLabel*>("Label7")->move(ShpLoad->x() + 38, 16);
  PnlTop->findChild<QLabel*>("Label8")->move(ShpRemain->x() + 38, 16);

  const int ph = h - kTopHeight;
  PnlBack->setGeometry(0, kTopHeight, w, ph);
  const int gw = std::max(2 * kNameWidth, w - 16);
  Label2->move(8, 8);
  const int allHeight = kHeaderHeight + kRowHeight + 4;
  SGAll->setGeometry(8, 24, gw, allHeight);
  const int y1 = 24 + allHeight + 8;
  const int resourceWidth = std::max(2 * kNameWidth, (gw - 8) * 3 / 5);
  const int detailLeft = 8 + resourceWidth + 8;
  const int detailWidth = std::max(3 * kDetailWidth, gw - resourceWidth - 8);
  const int gh = std::max(kHeaderHeight + kRowHeight, ph - y1 - 18 - 8);
  Label5->move(8, y1);
  LblResourceCount->setGeometry(8 + resourceWidth - 80, y1, 80, 16);
  SGResource->setGeometry(8, y1 + 18, resourceWidth, gh);
  Label4->move(detailLeft, y1);
  LblResourceName->setGeometry(detailLeft + Label4->width() + 8, y1, std::max(0, detailWidth - Label4->width() - 96),
                               16);
  LblDetailCount->setGeometry(detailLeft + detailWidth - 80, y1, 80, 16);
  SGDetail->setGeometry(detailLeft, y1 + 18, detailWidth, gh);
}

void TFrmMain::resizeEvent(QResizeEvent* event) {
  TPluginForm::resizeEvent(event);
  PlaceControls();
  AdjustColumns();
}

bool TFrmMain::eventFilter(QObject* watched, QEvent* event) {
  // Until SGDetail exists the loop would read a null grid, so early resizes are passed on without
  // adjusting.
  if (event->type() == QEvent::Resize && SGDetail != nullptr)
    for (TStringGrid* grid : {SGAll, SGResource, SGDetail})
      if (watched == grid->viewport()) AdjustColumns();
  return TPluginForm::eventFilter(watched, event);
}

std::string TFrmMain::Caption(const QLabel* label) const { return label->text().toStdString(); }

// ---- Activation and reload

void TFrmMain::StampsMoved(const std::vector<std::string>& /*moved*/) {
  // Reloads under the wait indicator without marking the stamps seen, unlike BtnShowClick.
  THoldonScope wait(holdon_);
  window()->activateWindow();
  Reload();
}

void TFrmMain::BtnShowClick() {
  // An invalid period shows its problem and returns before FPeriodFrom and FPeriodTo change, so
  // the header keeps the last shown period.
  if (const auto fault = report::GraphPeriodFault(Period())) return report::ShowPeriodFault(this, replace_, *fault);
  FPeriodFrom = TDateTimeEx::Parse(EdtFrom->text().toStdString());
  FPeriodTo = TDateTimeEx::Parse(EdtTo->text().toStdString());
  THoldonScope wait(holdon_);
  Reload();
  RepaintGrids();
  // The data as they stand now are shown: the next activation reloads only
  // for later changes.
  MarkStampsSeen();
}

bool TFrmMain::IsPeriodValid() const { return !report::GraphPeriodFault(Period()); }

// An invalid period leaves the grids as they are. Row 1 of both load grids is hidden when no
// resource was loaded, since the grids always keep a header row and one body row.
void TFrmMain::Reload() {
  if (!IsPeriodValid()) return;
  ClearGrids();
  const TDateTimeEx first = TDateTimeEx::Parse(EdtFrom->text().toStdString());
  const TDateTimeEx last = TDateTimeEx::Parse(EdtTo->text().toStdString());
  model_.LoadPeriod(data_, database_, first, last);
  ++loadCount_;
  const int rows = static_cast<int>(model_.Resources.size());
  for (TStringGrid* grid : {SGAll, SGResource}) grid->SetRowHeight(1, rows == 0 ? 0 : grid->DefaultRowHeight());
  LblResourceCount->setText(Q(std::to_string(rows) + Caption(LblCount)));
  CalcLoads(first, last);
  // Shows the detail of whichever resource row is current after the refill.
  SGResourceClick();
}

// Column 0 of rows 1 to n gets the resource ids, and the row count is n + 1 for the header; with
// no resources the grid keeps its two cleared rows.
void TFrmMain::CalcLoads(TDateTimeEx firstDay, TDateTimeEx lastDay) {
  model_.CalcLoads(data_, firstDay, lastDay);
  if (!model_.Resources.empty()) {
    SGResource->SetRowCount(static_cast<int>(model_.Resources.size()) + 1);
    for (size_t i = 0; i < model_.Resources.size(); ++i)
      SGResource->SetCell(0, static_cast<int>(i) + 1, model_.Resources[i]);
  }
  AdjustColumns();
}

void TFrmMain::ClearGrids() {
  LblResourceName->clear();
  LblDetailCount->clear();
  LblResourceCount->clear();
  for (TStringGrid* grid : {SGAll, SGResource}) {
    for (int row = 1; row < grid->RowCount(); ++row) grid->ClearRow(row);
    grid->SetRowCount(2);
  }
  ClearDetail();
}

// The detail keeps two rows with row 1 hidden until ShowJobs finds a job.
void TFrmMain::ClearDetail() {
  for (int row = 1; row < SGDetail->RowCount(); ++row) SGDetail->ClearRow(row);
  SGDetail->SetRowCount(2);
  SGDetail->SetRowHeight(1, 0);
}

void TFrmMain::AdjustColumns() {
  for (TStringGrid* grid : {SGAll, SGResource}) {
    // The second column takes whatever the viewport leaves after column 0, never below 0.
    grid->SetColWidth(1, std::max(0, grid->viewport()->width() - grid->ColWidth(0)));
    grid->SetRowHeight(0, kHeaderHeight);
  }
  AdjustDetailColumns();
}

void TFrmMain::AdjustDetailColumns() {
  // The first two detail columns share what column 2 leaves: a 200-wide viewport with a 64-wide
  // column 2 gives 68 each.
  const int half = std::max(0, SGDetail->viewport()->width() - SGDetail->ColWidth(2)) / 2;
  SGDetail->SetColWidth(0, half);
  SGDetail->SetColWidth(1, half);
  SGDetail->SetRowHeight(0, kHeaderHeight);
}

void TFrmMain::RepaintGrids() {
  SGAll->InvalidateGrid();
  SGResource->InvalidateGrid();
}

void TFrmMain::SGResourceClick() {
  ClearDetail();
  const std::string& id = SGResource->Cell(0, SGResource->Row());
  const TM_RESOURCE_DATA* resource = data_.Resources().Find(id);
  // An empty or unknown id returns with the detail left cleared.
  if (id.empty() || resource == nullptr) return;
  LblResourceName->setText(Q(resource->REMARK.empty() ? id : id + "(" + resource->REMARK + ")"));
  ShowJobs(id);
}

void TFrmMain::ShowJobs(const std::string& RES_ID) {
  std::vector<std::string> lines;
  model_.Jobs.GetJobs(RES_ID, lines);
  // The grid already has row 1, so it grows only for a second line or more.
  if (lines.size() > 1) SGDetail->SetRowCount(static_cast<int>(lines.size()) + 1);
  for (size_t k = 0; k < lines.size(); ++k) {
    std::vector<std::string> items = FromCommaText(lines[k]);
    items.resize(3);
    SGDetail->SetRowTexts(static_cast<int>(k) + 1, items);
  }
  // The count and row 1's visibility follow whether the first cell of row 1 is filled.
  if (SGDetail->Cell(0, 1).empty()) {
    LblDetailCount->setText(Q("0" + Caption(LblCount)));
    SGDetail->SetRowHeight(1, 0);
  } else {
    LblDetailCount->setText(Q(std::to_string(SGDetail->RowCount() - 1) + Caption(LblCount)));
    SGDetail->SetRowHeight(1, SGDetail->DefaultRowHeight());
  }
  AdjustDetailColumns();
}

TCellLook TFrmMain::Look() const {
  TCellLook look;
  look.Time = ShpTime->Brush();
  look.Load = ShpLoad->Brush();
  look.Remain = ShpRemain->Brush();
  look.TimeCaption = Caption(LblTime);
  look.LoadCaption = Caption(LblLoad);
  look.Unit = Caption(LblH);
  look.Ratio = Caption(LblRatio);
  return look;
}

std::string TFrmMain::PeriodText() const {
  // A from-date with day number 0 gives no period text.
  if (FPeriodFrom.DayNumber() == 0) return "";
  return FPeriodFrom.FormatString(kPeriodPattern) + " ～ " + FPeriodTo.FormatStringOrEmpty(kPeriodPattern);
}

void TFrmMain::SGAllDrawCell(TStringGrid& grid, QPainter& painter, int col, int row, const QRect& rect,
                             unsigned state) {
  const bool all = &grid == SGAll;
  // SGAll's axis is the total capacity, and every resource row shares the largest capacity, so
  // their bars use one scale; both are divided by 60.
  const double axis = (all ? model_.Totals.Capacity : model_.Totals.MaxCapacity) / 60.0;
  const TCellLook look = Look();
  if (row == 0) {
    FillRectWithImage(painter, rect, ImgFixed);
    if (col == 1)
      DrawScaleHeaderCell(painter, rect, axis, look);
    else
      DrawPeriodHeader(painter, rect, PeriodText());
    return;
  }
  FillRectWithImage(painter, rect, (state & gdSelected) != 0 ? ImgSelect : ImgNormal);
  const std::string& id = grid.Cell(0, row);
  if (col == 0) {
    TRowName name;
    if (all) {
      name.Centre = Caption(LblAllRES_ID);
    } else {
      name.Key = id;
      if (const TM_RESOURCE_DATA* resource = data_.Resources().Find(id)) {
        name.Color = resource->DISP_CL;
        name.Remark = resource->REMARK;
      }
    }
    DrawLoadNameCell(painter, rect, name, look);
  } else if (all) {
    DrawLoadBarCell(painter, rect, model_.Totals.Capacity, model_.Totals.Load, axis, look);
  } else {
    DrawLoadBarCell(painter, rect, model_.CapacityOf(id), model_.LoadOf(id), axis, look);
  }
  // A dotted focus box goes on the current row only while this grid is the active control and has
  // focus.
  if (ActiveControl() == &grid && grid.hasFocus() && row == grid.Row()) {
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
  }
}

void TFrmMain::SGDetailDrawCell(TStringGrid& grid, QPainter& painter, int col, int row, const QRect& rect,
                                unsigned state) {
  if (row == 0) {
    FillRectWithImage(painter, rect, ImgFixed);
    TDetailCaptions captions;
    captions.ODR_ID = Caption(LblODR_ID);
    captions.PR_NM = Caption(LblPR_NM);
    captions.DRW_ID = Caption(LblDRW_ID);
    captions.PT_NM = Caption(LblPT_NM);
    captions.LoadTime = Caption(LblLoadTime);
    DrawDetailHeader(painter, rect, col, captions);
    return;
  }
  FillRectWithImage(painter, rect, (state & gdSelected) != 0 ? ImgSelect : ImgNormal);
  const std::string& text = grid.Cell(col, row);
  std::string name;
  // Column 0 holds the order id, whose product name is looked up; column 1 holds the drawing id,
  // looked up with the row's order id to find the part name. The last column is flagged to
  // DrawDetailCell.
  if (col == 0) {
    if (const TT_ORDER_DATA* order = data_.Orders().Find(text)) name = order->PR_NM;
  } else if (col == 1) {
    TT_ODRDETAIL_DATA line;
    if (data_.OdrDetails().Get(grid.Cell(0, row), text, line)) name = line.PT_NM;
  }
  DrawDetailCell(painter, rect, col, col == grid.ColCount() - 1, text, name);
}

}  // namespace mirelo::loadgraph
