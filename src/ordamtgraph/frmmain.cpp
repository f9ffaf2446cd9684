/*
 * An order list on the left and two bar-chart grids on the right: the order's totals (SGAll) and
 * its per-resource amounts (SGSubDetail). Reload builds a query from the three search fields,
 * refills the list, keeps the selected order if it is still listed, and ends in SGT_ORDERClick,
 * which loads that order into data_ and amounts_. ShowOrderTotals and ShowDetail put a key in each
 * row and that row's TAmount as its object, and SGAllDrawCell paints bars from those objects
 * against a grid-wide maximum. quiet_ blocks the click handlers while the code itself changes
 * rows.
 */
#include "frmmain.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <algorithm>
#include <optional>

#include "components/activeedit.h"
#include "components/graphpanes.h"
#include "components/legendshape.h"
#include "components/stringgrid.h"
#include "core/commatext.h"
#include "core/numbertext.h"
#include "core/query.h"
#include "logic/orderload.h"
#include "widgets/formreplace.h"

namespace mirelo::ordamtgraph {

namespace {

QString Q(const char* text) { return QString::fromUtf8(text); }
QString Q(const std::string& text) { return QString::fromStdString(text); }

const std::vector<std::string> kStamps = {"M_RESOURCE_CHANGED", "M_RESGROUP_CHANGED", "M_CALENDAR_CHANGED",
                                          "M_RESCALENDAR_CHANGED", "T_ORDER_CHANGED", "T_ODRDETAIL_CHANGED",
                                          "T_MNFINFO_CHANGED", "T_MNFDATA_CHANGED"};
// Key of SGAll's fixed total row 1; ShowDetail treats it as all resources rather than one group.
constexpr const char* kTotalKey = "合計金額";
constexpr int kTopHeight = 57;
constexpr int kNameWidth = 240;
constexpr int kRowHeight = 60;
constexpr int kHeaderHeight = 30;
constexpr int kListRowHeight = 24;

double LargestOf(const TAmount& a) {
  return std::max({a.BudgetInput, a.BudgetCharge, a.ResultInput, a.ResultCharge});
}

}  // namespace

// Pictures load first because GraphPane and the lamps take ImgBack and the image lists;
// ApplyToForm comes only after every control is built.
TFrmMain::TFrmMain(QWidget* parent, const TClock& clock)
    : TPluginForm(parent, kStamps), clock_(clock), replace_(&Store()) {
  setObjectName("TFrmMain");
  setFont(FormFont("ＭＳ Ｐゴシック", 12));
  resize(780, 520);
  killers_.SetKill(this);
  LoadPictures();
  BuildDummy();
  BuildTop();
  BuildBack();
  ApplyToForm(replace_, this);

  const std::vector<std::string> headings = {"受注番号", "製品名", "備考", "状態", "工順\r\n作成"};
  SGT_ORDER->SetCell(0, 0, "");
  for (int col = 1; col <= 5; ++col) SGT_ORDER->SetCell(col, 0, replace_.Replace(headings[col - 1]));
  // Each grid always keeps data row 1. Height 0 hides it while empty, and Reload, ShowOrderTotals
  // and ShowDetail give it the default height once it has data.
  SGT_ORDER->SetRowHeight(1, 0);
  SGAll->SetRowHeight(0, kHeaderHeight);
  SGAll->SetCell(0, 1, kTotalKey);
  SGAll->SetObject(0, 1, &FTotalAmount);
  SGAll->SetRowHeight(1, 0);
  SGSubDetail->SetRowHeight(0, kHeaderHeight);
  SGSubDetail->SetRowHeight(1, 0);
  LblDbgAlt->hide();
  PlaceControls();
  LayoutColumns();
  SetActiveControl(EdtSearchWord);
}

// killers_ is reset first. The grids, whose lambdas capture this, are then deleted before the
// form's own members, and once SGSubDetail is null eventFilter skips the viewport checks.
TFrmMain::~TFrmMain() {
  killers_.ResetKill();
  // The grids' callbacks read the form: they go first.
  for (TStringGrid** grid : {&SGT_ORDER, &SGAll, &SGSubDetail}) {
    (*grid)->viewport()->removeEventFilter(this);
    delete *grid;
    *grid = nullptr;
  }
}

void TFrmMain::LoadPictures() {
  LoadGraphPictures(bitmaps_, ImgBack, ImgNormal, ImgSelect, ImgFixed);
  for (const char* name : {"ICON_SBULB", "ICON_YBULB", "ICON_BBULB", "ICON_GBULB", "ICON_FBULB"})
    bitmaps_.Get(ILSTS_FG, name);
  for (const char* name : {"ICON_RBULB", "ICON_BBULB", "ICON_GBULB", "ICON_FBULB"}) bitmaps_.Get(ILIND_FG, name);
}

// Hidden captions whose texts are only read back: Look takes Lbl01 to LblH for the bar captions
// and unit, and ShowDetail appends LblCount to the row count.
void TFrmMain::BuildDummy() {
  PnlDummy = HiddenPane(this);
  auto label = [this](const char* name, const char* text) { return HiddenCaption(PnlDummy, name, text); };
  Lbl01 = label("Lbl01", "予算(入力値)");
  Lbl02 = label("Lbl02", "実績(入力値)");
  Lbl03 = label("Lbl03", "予算(チャージ)");
  Lbl04 = label("Lbl04", "実績(チャージ)");
  LblH = label("LblH", "単位 : [\u00a5]");
  LblCount = label("LblCount", " 件");
}

// Builds the search bar. Every edit passes through eventFilter so that Enter can be caught; the
// range fields also take no input method and at most 20 characters.
void TFrmMain::BuildTop() {
  PnlTop = GraphPane(this, "PnlTop", ImgBack);
  auto label = [this](const char* name, const char* text) { return PaneCaption(PnlTop, name, text); };
  auto edit = [this](const char* name, const char* hint, bool ime) {
    auto* e = new TActiveEdit(PnlTop);
    e->setObjectName(name);
    e->setToolTip(Q(hint));
    e->setAttribute(Qt::WA_InputMethodEnabled, ime);
    if (!ime) e->setMaxLength(20);
    e->installEventFilter(this);
    return e;
  };
  Label21 = label("Label21", "受注番号、製品名、備考をあいまい検索できます。");
  EdtSearchWord = edit("EdtSearchWord", "探したい内容を入力してください", true);
  Label2 = label("Label2", "受注番号を範囲指定できます。");
  EdtODR_ID1 = edit("EdtODR_ID1", "入力した受注番号以降の受注番号を検索します", false);
  Label1 = label("Label1", "～");
  EdtODR_ID2 = edit("EdtODR_ID2", "入力した受注番号以前の受注番号を検索します", false);
  BtnShow = ShowButton(PnlTop);
  connect(BtnShow, &QPushButton::clicked, this, [this] { BtnShowClick(); });
  setTabOrder(EdtSearchWord, EdtODR_ID1);
  setTabOrder(EdtODR_ID1, EdtODR_ID2);
  setTabOrder(EdtODR_ID2, BtnShow);

  // All three basis buttons share SpbAllClick. Basis() is read at paint time, so a repaint is all
  // that a change needs.
  const TBasisButtons basis = BasisButtons(PnlTop, this, [this] { SpbAllClick(); });
  SpbAll = basis.All;
  SpbBudget = basis.Budget;
  SpbCharge = basis.Charge;
  LblDbgAlt = label("LblDbgAlt", "");
}

TStringGrid* TFrmMain::BarGrid(const char* name, const char* hint) {
  TStringGrid* grid = GraphGrid(PnlBack, this, name, hint, 2, kNameWidth, kRowHeight);
  grid->OnDrawCell = [this](TStringGrid& g, QPainter& p, int col, int row, const QRect& rect, TGridDrawState state) {
    SGAllDrawCell(g, p, col, row, rect, state);
  };
  return grid;
}

void TFrmMain::BuildBack() {
  PnlBack = GraphPane(this, "PnlBack", ImgBack);
  auto label = [](QWidget* parent, const char* name, const char* text) { return PaneCaption(parent, name, text); };

  LegendFrame = LegendBox(PnlBack);
  auto shape = [this](const char* name, TColor color, const char* captionName, const char* caption, int x, int y) {
    return LegendEntry(LegendFrame, name, color, captionName, caption, x, y);
  };
  ShpBudget = shape("ShpBudget", clAqua, "Label7", "予算", 6, 4);
  ShpResult = shape("ShpResult", clLime, "Label8", "予定作業", 6, 20);
  ShpOuter = shape("ShpOuter", clYellow, "Label9", "予定外作業", 130, 20);
  ShpOver = shape("ShpOver", clRed, "Label10", "損益", 130, 4);
  ShpUnder = shape("ShpUnder", clBlue, "Label11", "利益", 254, 4);

  SGT_ORDER = new TStringGrid(PnlBack);
  SGT_ORDER->setObjectName("SGT_ORDER");
  SGT_ORDER->setFont(FormFont("ＭＳ ゴシック", 12));
  SGT_ORDER->setToolTip(Q("クリックで選択できます"));
  SGT_ORDER->SetColCount(6);
  SGT_ORDER->SetRowCount(2);
  SGT_ORDER->SetFixedCols(0);
  SGT_ORDER->SetFixedRows(1);
  SGT_ORDER->SetDefaultColWidth(100);
  SGT_ORDER->SetDefaultRowHeight(kListRowHeight);
  SGT_ORDER->SetRowHeight(0, 32);
  SGT_ORDER->SetDefaultDrawing(false);
  // The list paints every cell itself, its viewport filter passes resizes on to LayoutColumns, and
  // clicks made while quiet_ is set are ignored.
  SGT_ORDER->SetOptions(goRowSelect | goThumbTracking);
  SGT_ORDER->viewport()->installEventFilter(this);
  SGT_ORDER->OnDrawCell = [this](TStringGrid&, QPainter& p, int col, int row, const QRect& rect,
                                 TGridDrawState state) { SGT_ORDERDrawCell(p, col, row, rect, state); };
  SGT_ORDER->OnClick = [this](TStringGrid&) {
    if (!quiet_) SGT_ORDERClick(true);
  };

  SGAll = BarGrid("SGAll", "全体の合計金額が表示されます");
  SGAll->OnClick = [this](TStringGrid&) {
    if (!quiet_) SGAllClick();
  };
  Label5 = UnderlinedCaption(PnlBack, "Label5", "詳細情報 (リソースは表示順で並んでいます)");
  LblDetailCount = CountLabel(PnlBack, "LblDetailCount", Qt::AlignRight);
  SGSubDetail = BarGrid("SGSubDetail", "リソース別の金額が表示されます");

  auto lamp = [this](const char* name, const TImageList& list, int index) {
    auto* l = new QLabel(PnlBack);
    l->setObjectName(name);
    l->setPixmap(list.Image(index));
    l->resize(20, 20);
    return l;
  };
  Label4 = label(PnlBack, "Label4", "[状態]");
  const char* statusNames[] = {"ImgSTS_FG0", "ImgSTS_FG1", "ImgSTS_FG2"};
  const char* statusLabels[] = {"LblSTS_FG0", "LblSTS_FG1", "LblSTS_FG2"};
  const char* statusTexts[] = {"未着手", "仕掛中", "完了"};
  for (int i = 0; i < 3; ++i) {
    ImgSTS_FG[i] = lamp(statusNames[i], ILSTS_FG, i);
    LblSTS_FG[i] = label(PnlBack, statusLabels[i], statusTexts[i]);
  }
  Label6 = label(PnlBack, "Label6", "[工順作成]");
  const char* routeNames[] = {"ImgIND_FG0", "ImgIND_FG1"};
  const char* routeLabels[] = {"LblIND_FG0", "LblIND_FG1"};
  const char* routeTexts[] = {"未作成", "作成済"};
  for (int i = 0; i < 2; ++i) {
    ImgIND_FG[i] = lamp(routeNames[i], ILIND_FG, i);
    LblIND_FG[i] = label(PnlBack, routeLabels[i], routeTexts[i]);
  }
}

// The list down the left with the legends below it; the total grid across
// the top right, the detail grid below it.
void TFrmMain::PlaceControls() {
  const int w = width(), h = height();
  PnlTop->setGeometry(0, 0, w, kTopHeight);
  Label21->move(8, 6);
  EdtSearchWord->setGeometry(8, 26, std::max(200, Label21->width()), 22);
  const int rangeLeft = EdtSearchWord->x() + EdtSearchWord->width() + 16;
  Label2->move(rangeLeft, 6);
  EdtODR_ID1->setGeometry(rangeLeft, 26, 150, 22);
  Label1->move(rangeLeft + 156, 29);
  EdtODR_ID2->setGeometry(rangeLeft + 156 + Label1->width() + 6, 26, 150, 22);
  const int buttons = EdtODR_ID2->x() + EdtODR_ID2->width() + 16;
  BtnShow->setGeometry(buttons, 24, 80, 26);
  SpbAll->setGeometry(buttons + 92, 24, 64, 26);
  SpbBudget->setGeometry(buttons + 156, 24, 64, 26);
  SpbCharge->setGeometry(buttons + 220, 24, 64, 26);

  const int ph = h - kTopHeight;
  PnlBack->setGeometry(0, kTopHeight, w, ph);
  LegendFrame->setGeometry(8, 6, 320, 38);
  const int legendTop = ph - 54;
  // The list takes 2/5 of the width, kept between 300 and 620: 780 gives 312 and 1920 gives 620.
  const int listWidth = std::clamp(w * 2 / 5, 300, 620);
  // The list stops 8 pixels above the status rows, but it is never shorter than two list rows.
  SGT_ORDER->setGeometry(8, 52, listWidth, std::max(kListRowHeight * 2, legendTop - 60));
  // Places a title, then image/label pairs from left to right. Each pair takes 22 pixels plus the
  // label's width plus a 12-pixel gap.
  auto row = [](QLabel* title, QLabel** images, QLabel** labels, int count, int y) {
    title->move(8, y + 3);
    int x = 8 + title->width() + 8;
    for (int i = 0; i < count; ++i) {
      images[i]->move(x, y);
      labels[i]->move(x + 22, y + 3);
      x += 22 + labels[i]->width() + 12;
    }
  };
  row(Label4, ImgSTS_FG, LblSTS_FG, 3, legendTop);
  row(Label6, ImgIND_FG, LblIND_FG, 2, legendTop + 24);

  const int x0 = 8 + listWidth + 8;
  const int gw = std::max(2 * kNameWidth, w - x0 - 8);
  // The total grid takes 2/5 of the space below the legend, but at least the header and two bar
  // rows. At the start size (a panel 463 high) that is max(154, 161) = 161.
  const int allHeight = std::max(kHeaderHeight + 2 * kRowHeight + 4, (ph - 60) * 2 / 5);
  SGAll->setGeometry(x0, 6, gw, allHeight);
  const int y1 = 6 + allHeight + 8;
  Label5->move(x0, y1);
  LblDetailCount->setGeometry(x0 + gw - 120, y1, 120, 16);
  SGSubDetail->setGeometry(x0, y1 + 18, gw, std::max(kHeaderHeight + kRowHeight, ph - y1 - 18 - 8));
}

void TFrmMain::resizeEvent(QResizeEvent* event) {
  TPluginForm::resizeEvent(event);
  PlaceControls();
  LayoutColumns();
}

bool TFrmMain::eventFilter(QObject* watched, QEvent* event) {
  // Enter in the search field or the range's end goes to the reload button;
  // the shared rule sees the key after this filter.
  if (event->type() == QEvent::KeyPress && (watched == EdtSearchWord || watched == EdtODR_ID2)) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      BtnShow->setFocus(Qt::TabFocusReason);
      // The Enter press is consumed, so the edit never sees it; focus moves to BtnShow instead.
      return true;
    }
  }
  // The null check covers the time before BuildBack has made all three grids and the time after
  // the destructor clears them.
  if (event->type() == QEvent::Resize && SGSubDetail != nullptr &&
      (watched == SGT_ORDER->viewport() || watched == SGAll->viewport() || watched == SGSubDetail->viewport()))
    LayoutColumns();
  return TPluginForm::eventFilter(watched, event);
}

std::string TFrmMain::Caption(const QLabel* label) const { return label->text().toStdString(); }

// ---- Activation and reload

void TFrmMain::StampsMoved(const std::vector<std::string>& /*moved*/) {
  // The hold lasts for the whole reload and ends with the scope. activateWindow brings the form's
  // window forward first.
  THoldonScope wait(holdon_);
  window()->activateWindow();
  Reload();
  SGAll->viewport()->update();
}

void TFrmMain::BtnShowClick() {
  THoldonScope wait(holdon_);
  Reload();
  SGAll->viewport()->update();
}

// The bar grids are cleared first. The list is then rebuilt with quiet_ set, so its ClearRow and
// SetRow calls do not run SGT_ORDERClick. The single SGT_ORDERClick(false) at the end loads the
// chosen order without a second hold.
void TFrmMain::Reload() {
  ClearTotalGrid();
  ClearDetailGrid();
  const std::string sql = MakeOrderSearchSql(EdtSearchWord->text().toStdString(), EdtODR_ID1->text().toStdString(),
                                             EdtODR_ID2->text().toStdString());
  // The selected order number is read before the rows are cleared. After the reload, an order that
  // moved to row 7 is selected again there; otherwise row 1 is selected.
  const std::string remembered = SGT_ORDER->Cell(1, SGT_ORDER->Row());
  quiet_ = true;
  for (int row = 1; row < SGT_ORDER->RowCount(); ++row) SGT_ORDER->ClearRow(row);
  SGT_ORDER->SetRowCount(2);
  SGT_ORDER->SetRowHeight(1, 0);
  // The rows are read first and put into the grid at once: thousands of
  // orders grow the grid once, not row by row.
  std::vector<std::vector<std::string>> rows;
  TQuery query(&database_);
  // A failed query leaves rows empty: the list keeps only its hidden blank row 1, and
  // SGT_ORDERClick then sees an empty order number.
  if (query.OpenRecordSet(sql))
    for (; !query.IsEOF(); query.MoveNext())
      rows.push_back({"1", query.Fetch("ODR_ID"), query.Fetch("PR_NM"), query.Fetch("REMARK"), query.Fetch("STS_FG"),
                      query.Fetch("IND_FG")});
  int noted = 0;
  if (!rows.empty()) {
    SGT_ORDER->SetRowCount(static_cast<int>(rows.size()) + 1);
    SGT_ORDER->SetRowHeight(1, SGT_ORDER->DefaultRowHeight());
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    if (noted == 0 && !remembered.empty() && rows[i][1] == remembered) noted = row;
    // Column 0 holds "1" and LayoutColumns sizes it to 0. Columns 1 to 5 follow the headings:
    // ODR_ID, PR_NM, REMARK, STS_FG, IND_FG.
    SGT_ORDER->SetRowTexts(row, rows[i]);
  }
  SGT_ORDER->SetRow(noted != 0 ? noted : 1);
  quiet_ = false;
  SGT_ORDER->InvalidateGrid();
  SGT_ORDERClick(false);
}

// byClick decides whether this call holds holdon_ itself; Reload's callers already hold it.
void TFrmMain::SGT_ORDERClick(bool byClick) {
  const std::string odrId = SGT_ORDER->Cell(1, SGT_ORDER->Row());
  // An empty list selects no order: nothing to load, the grids stay empty.
  if (odrId.empty()) {
    ShowOrderTotals(odrId);
    ShowDetail(odrId, kTotalKey);
    LayoutColumns();
    return;
  }
  // 180 and 365 are the defaults passed to TextToIntDef for the two day-window settings.
  const int backDays = TextToIntDef(Store().FindValue("MRL_BACKDAYS"), 180);
  const int foreDays = TextToIntDef(Store().FindValue("MRL_FOREDAYS"), 365);
  std::optional<THoldonScope> wait;
  if (byClick) wait.emplace(holdon_);
  // When loading fails the method returns at once: the stamps stay unmarked and the grids keep
  // what they showed before.
  if (!LoadOrder(database_, data_, amounts_, odrId, clock_.Now(), backDays, foreDays)) return;
  MarkStampsSeen();
  ShowOrderTotals(odrId);
  ShowDetail(odrId, kTotalKey);
  LayoutColumns();
}

void TFrmMain::ShowOrderTotals(const std::string& odrId) {
  ClearTotalGrid();
  // Row 1 shows FTotalAmount, a copy of the order total. Rows from 2 on are the order's groups, in
  // the order FGroups iterates, each with its amount from amounts_ as the row object.
  const TAmountOrder* order = odrId.empty() ? nullptr : amounts_.FindOrder(odrId);
  if (order == nullptr) {
    SGAll->SetRowHeight(1, 0);
    SGAll->SetCell(0, 0, "");
    SGAll->SetCell(1, 0, "");
    return;
  }
  SGAll->SetRowHeight(1, SGAll->DefaultRowHeight());
  FTotalAmount.Assign(order->FTotal);
  for (const auto& [key, amount] : order->FGroups) {
    const int row = SGAll->RowCount();
    SGAll->SetRowCount(row + 1);
    SGAll->SetCell(0, row, key);
    SGAll->SetObject(0, row, amount.get());
  }
  SGAll->SetCell(0, 0, odrId);
  SGAll->SetCell(1, 0, SGT_ORDER->Cell(2, SGT_ORDER->Row()));
  SGAll->InvalidateGrid();
}

void TFrmMain::ShowDetail(const std::string& odrId, const std::string& key) {
  ClearDetailGrid();
  // The total key lists every resource of the order; any other key lists only that group's
  // resources.
  const TAmountRows& rows = key == kTotalKey ? amounts_.ResourceRows(odrId) : amounts_.ResourceRowsOfGroup(odrId, key);
  if (rows.empty()) {
    SGSubDetail->SetCell(0, 0, "");
    SGSubDetail->SetCell(1, 0, key);
    LblDetailCount->setText(Q("0" + Caption(LblCount)));
    return;
  }
  int row = 0;
  for (const auto& [resId, amount] : rows) {
    ++row;
    if (row > 1) SGSubDetail->SetRowCount(row + 1);
    // FDetailMax collects the largest amount over all rows and becomes the common scale for the
    // detail bars.
    FDetailMax = std::max(FDetailMax, LargestOf(*amount));
    std::string text;
    if (!resId.empty()) {
      TM_RESOURCE_DATA resource;
      data_.Resources().Get(resId, resource);
      // Id and remark are packed into one cell. SGAllDrawCell splits them back with FromCommaText
      // and looks the resource up again for its colour.
      text = ToCommaText({resId, resource.REMARK});
    }
    SGSubDetail->SetCell(0, row, text);
    SGSubDetail->SetObject(0, row, const_cast<TAmount*>(amount));
  }
  SGSubDetail->SetCell(0, 0, odrId);
  SGSubDetail->SetCell(1, 0, key);
  // Row 1 is shown and counted only when its cell has text. With three resources RowCount is 4,
  // and the label reads 3 followed by LblCount's text.
  if (!SGSubDetail->Cell(0, 1).empty()) {
    SGSubDetail->SetRowHeight(1, SGSubDetail->DefaultRowHeight());
    LblDetailCount->setText(Q(std::to_string(SGSubDetail->RowCount() - 1) + Caption(LblCount)));
  } else {
    LblDetailCount->setText(Q("0" + Caption(LblCount)));
  }
  SGSubDetail->InvalidateGrid();
}

// Row 1 of SGAll carries kTotalKey, so clicking it shows all resources again; a group row narrows
// the detail to its key.
void TFrmMain::SGAllClick() {
  ShowDetail(SGT_ORDER->Cell(1, SGT_ORDER->Row()), SGAll->Cell(0, SGAll->Row()));
  LayoutColumns();
}

void TFrmMain::SpbAllClick() {
  SGAll->InvalidateGrid();
  SGSubDetail->InvalidateGrid();
  LayoutColumns();
}

void TFrmMain::ClearTotalGrid() {
  quiet_ = true;
  for (int row = 2; row < SGAll->RowCount(); ++row) SGAll->ClearRow(row);
  SGAll->SetRowCount(2);
  quiet_ = false;
}

void TFrmMain::ClearDetailGrid() {
  quiet_ = true;
  // Unlike the total grid, this one also clears its header row, and FDetailMax restarts at 0 for
  // the next ShowDetail.
  for (int row = 0; row < SGSubDetail->RowCount(); ++row) SGSubDetail->ClearRow(row);
  SGSubDetail->SetRowCount(2);
  SGSubDetail->SetRowHeight(1, 0);
  FDetailMax = 0;
  quiet_ = false;
}

// Bar column 1 fills whatever the viewport leaves after column 0. List widths come from digit
// strings in the list's font. Columns 1 and 2 get 20 digits and columns 4 and 5 the lamp width.
// Column 3 takes the rest, from 4 to 10 digits. Leftover width is split between columns 2 and 3,
// with the odd pixel going to 3, and each is capped at 30 digits.
void TFrmMain::LayoutColumns() {
  for (TStringGrid* grid : {SGAll, SGSubDetail})
    grid->SetColWidth(1, std::max(0, grid->viewport()->width() - grid->ColWidth(0)));
  const QFontMetrics m(SGT_ORDER->font());
  auto text = [&m](const char* t) { return m.horizontalAdvance(Q(t)); };
  const int w4 = text("0123") + 4;
  const int w10 = text("0123456789") + 4;
  const int w20 = text("01234567890123456789");
  const int w30 = text("012345678901234567890123456789") + 4;
  const int wi = text(" ● ") + 4;
  const int client = SGT_ORDER->viewport()->width();
  SGT_ORDER->SetColWidth(0, 0);
  SGT_ORDER->SetColWidth(1, w20 + 4);
  SGT_ORDER->SetColWidth(2, w20 + 4);
  SGT_ORDER->SetColWidth(4, wi);
  SGT_ORDER->SetColWidth(5, wi);
  const int fixed = 2 * (w20 + 4) + 2 * wi;
  const int rest = client - fixed;
  // If a digit is 7 pixels and the lamp column 20, a 600-pixel list has 328 fixed and column 3
  // gets min(74, 272) = 74. The spare 198 then gives column 2 min(214, 243) = 214 and column 3
  // min(214, 173) = 173.
  SGT_ORDER->SetColWidth(3, rest < w4 ? w4 : std::min(w10, rest));
  const int spare = client - fixed - SGT_ORDER->ColWidth(3);
  if (spare < 0) return;
  SGT_ORDER->SetColWidth(2, std::min(w30, SGT_ORDER->ColWidth(2) + spare / 2));
  SGT_ORDER->SetColWidth(3, std::min(w30, SGT_ORDER->ColWidth(3) + spare / 2 + spare % 2));
}

// ---- Painting

TBasis TFrmMain::Basis() const {
  if (SpbCharge->isChecked()) return TBasis::Charge;
  if (SpbBudget->isChecked()) return TBasis::Budget;
  return TBasis::All;
}

TCellLook TFrmMain::Look() const {
  TCellLook look;
  look.Budget = ShpBudget->Brush();
  look.Result = ShpResult->Brush();
  look.Outer = ShpOuter->Brush();
  look.Over = ShpOver->Brush();
  look.Under = ShpUnder->Brush();
  look.Captions[0] = Caption(Lbl01);
  look.Captions[1] = Caption(Lbl02);
  look.Captions[2] = Caption(Lbl03);
  look.Captions[3] = Caption(Lbl04);
  look.Unit = Caption(LblH);
  return look;
}

double TFrmMain::TotalMax() const { return SGAll->RowHeight(1) != 0 ? LargestOf(FTotalAmount) : 0; }

void TFrmMain::SGT_ORDERDrawCell(QPainter& painter, int col, int row, const QRect& rect, unsigned state) {
  TOrderListCell cell;
  cell.col = col;
  cell.row = row;
  cell.lastCol = SGT_ORDER->ColCount() - 1;
  cell.text = SGT_ORDER->Cell(col, row);
  cell.selected = (state & gdSelected) != 0;
  // The selected row gets a focus frame whenever the list is the active control, not only on the
  // focused cell.
  cell.focusFrame = (state & gdFocused) != 0 || (cell.selected && ActiveControl() == SGT_ORDER);
  cell.enabled = SGT_ORDER->isEnabled();
  const TOrderListLook look{ImgFixed, ImgNormal, ImgSelect, &ILSTS_FG, &ILIND_FG};
  DrawOrderListCell(painter, rect, cell, look);
}

void TFrmMain::SGAllDrawCell(TStringGrid& grid, QPainter& painter, int col, int row, const QRect& rect,
                             unsigned state) {
  const bool total = &grid == SGAll;
  // Each grid has one axis, so all its bars share a scale: the total amount for SGAll and
  // FDetailMax for the detail grid.
  const double axis = total ? TotalMax() : FDetailMax;
  const TCellLook look = Look();
  if (row == 0) {
    FillRectWithImage(painter, rect, ImgFixed);
    if (col == 1)
      DrawScaleHeaderCell(painter, rect, axis, look);
    else if (total)
      DrawOrderHeaderCell(painter, rect, replace_.Replace("[受注番号] "), grid.Cell(0, 0),
                          replace_.Replace("   [製品名] "), grid.Cell(1, 0));
    else
      DrawCellLines(painter, rect, Qt::SolidLine, Qt::SolidLine);
    return;
  }
  FillRectWithImage(painter, rect, (state & gdSelected) != 0 ? ImgSelect : ImgNormal);
  const TBasis basis = Basis();
  TAmount amount;
  if (const auto* object = static_cast<const TAmount*>(grid.Object(0, row))) amount.Assign(*object);
  if (col == 1) {
    // The bars are drawn as finished when column 4 (the status) of the selected list row reads 2.
    const bool finished = TextToIntDef(SGT_ORDER->Cell(4, SGT_ORDER->Row()), 0) == 2;
    DrawAmountBarCell(painter, rect, amount, basis, axis, finished, look);
  } else {
    TRowName name;
    if (total) {
      name.Centre = grid.Cell(0, row);
    } else {
      // Detail cells hold "id,remark" as comma text, and the resource's DISP_CL colours the name
      // cell when the id is found.
      const std::vector<std::string> items = FromCommaText(grid.Cell(0, row));
      if (!items.empty()) name.Number = items[0];
      if (items.size() > 1) name.Name = items[1];
      TM_RESOURCE_DATA resource;
      if (!name.Number.empty() && data_.Resources().Get(name.Number, resource)) name.Color = resource.DISP_CL;
    }
    DrawAmountNameCell(painter, rect, name, basis, look);
  }
  if (ActiveControl() == &grid && row == grid.Row()) {
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
  }
}

}  // namespace mirelo::ordamtgraph
