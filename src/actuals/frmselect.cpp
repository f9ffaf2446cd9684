// The work-number dialog as its description gives it, and SelectWork.
#include "frmselect.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>

#include "frmmain.h"
#include "model/databasedata.h"
#include "widgets/drawhelpers.h"
#include "widgets/enterkeyrule.h"
#include "widgets/formreplace.h"
#include "widgets/paintbox.h"

namespace mirelo::actuals {

namespace {

// Client size of the dialog. Build places every widget relative to it. For example, the grid is
// 783 − 16 = 767 wide and 576 − 72 − 80 = 424 tall, which leaves room above it for the captions
// and below it for the legend and buttons.
constexpr int kWidth = 783;
constexpr int kHeight = 576;

// Every caption and hint in this file goes through this, so its Japanese text is read as UTF-8.
QString Q(const char* text) { return QString::fromUtf8(text); }

// Moves the label to (x, y) and sizes it to its text. With bold, only the label's own font copy is
// made bold, so the dialog font stays as it is.
QLabel* Label(QWidget* parent, const char* name, int x, int y, const char* caption, bool bold = false) {
  auto* label = new QLabel(Q(caption), parent);
  label->setObjectName(name);
  if (bold) {
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
  }
  label->move(x, y);
  label->adjustSize();
  return label;
}

// All buttons share one bottom strip at y = 576 − 40 = 536, each 100×28. With the callers' x
// values they span 451–551, 563–663 and 675–775, which gives 12 px gaps and an 8 px right margin.
QPushButton* Button(QWidget* parent, const char* name, int x, const char* caption, const char* hint) {
  auto* button = new QPushButton(Q(caption), parent);
  button->setObjectName(name);
  button->setGeometry(x, kHeight - 40, 100, 28);
  button->setToolTip(Q(hint));
  return button;
}

}  // namespace

// ApplyToForm and ConnectEvents both work on the widgets and jobGrid_ that Build creates, so Build
// must come first.
TFrmSelect::TFrmSelect(TFrmMain& owner, const TJoken& filter)
    : QDialog(&owner), filter_(filter), replace_(&owner.Store()) {
  setObjectName("TFrmSelect");
  setWindowTitle(Q("作業番号の選択"));
  setFont(FormFont("ＭＳ Ｐゴシック", 12));
  resize(kWidth, kHeight);
  Build(owner);
  ApplyToForm(replace_, this);
  ConnectEvents();
  TEnterKeyRule::Install(this);
}

// SGJob is deleted here, before the members go. QDialog would delete its children only after
// jobGrid_, lamps_ and the pixmaps are destroyed, while the grid's callbacks still hold this.
TFrmSelect::~TFrmSelect() { delete SGJob; }

// Images are loaded before jobGrid_ is made, because it keeps a reference to lamps_ and copies of
// the pictures. The five lamps are appended in order, and the legend uses indices 0 to 2.
void TFrmSelect::Build(TFrmMain& owner) {
  const TResourceBitmap& bitmaps = owner.Bitmaps();
  bitmaps.Get(ImgBack, "TOP_BACK");
  bitmaps.Get(ImgNormal, "GRID_NORMAL");
  bitmaps.Get(ImgSelect, "GRID_SELECT");
  bitmaps.Get(ImgFixed, "GRID_FIXED");
  bitmaps.Get(ImgCurrent, "GANTT_FUTURE");
  for (const char* name : {"ICON_SBULB", "ICON_YBULB", "ICON_BBULB", "ICON_GBULB", "ICON_FBULB"})
    bitmaps.Get(lamps_, name);

  // Created first, so every later widget stacks above the tiled background.
  auto* back = new TPaintBox(this);
  back->setObjectName("PaintBox1");
  back->setGeometry(0, 0, kWidth, kHeight);
  back->SetOnPaint([this](QPainter& p, const QRect& clip) { TileBitmap(p, clip, ImgBack); });
  Label(this, "Label1", 8, 8, "作業番号を選択して、「選択」ボタンを押してください。", true);
  // Kept for Fill, which shows it only when the grid has more than one lot row.
  LblCntInfo = Label(this, "LblCntInfo", 8, 26,
                     "新規作業の場合は、どの工順の作業かを選択し、「新規作業」ボタンを押してください。", true);
  Label(this, "Label4", 8, 52, "作業情報一覧");
  SpbInfo = new QToolButton(this);
  SpbInfo->setObjectName("SpbInfo");
  SpbInfo->setText(Q("情報表示"));
  SpbInfo->setToolTip(Q("作業情報の表示／非表示を切り替えます"));
  // The checked state is read on every mouse move to decide whether work hints appear.
  SpbInfo->setCheckable(true);
  SpbInfo->setChecked(true);
  SpbInfo->setGeometry(kWidth - 88, 46, 80, 24);

  SGJob = new TStringGrid(this);
  SGJob->setObjectName("SGJob");
  SGJob->setToolTip(Q("ダブルクリックで選択できます"));
  SGJob->setFont(FormFont("ＭＳ ゴシック", 12));
  SGJob->setGeometry(8, 72, kWidth - 16, kHeight - 72 - 80);
  TJobGridControl::Setup(*SGJob);
  // Tracking lets OnMouseMove fire without a pressed button, which the hover hint needs.
  SGJob->viewport()->setMouseTracking(true);

  auto* legend = new QWidget(this);
  legend->setGeometry(8, kHeight - 72, 260, 22);
  Label(legend, "Label18", 0, 4, "[状態]");
  const char* captions[] = {"未着手", "仕掛中", "完了"};
  // Lamp i sits at x = 40 + 70·i (40, 110, 180), and its caption sits 22 px to the right of it.
  for (int i = 0; i < 3; ++i) {
    auto* image = new QLabel(legend);
    image->setObjectName(QString("ImgSTS_FG%1").arg(i));
    image->setGeometry(40 + 70 * i, 0, 20, 20);
    image->setPixmap(lamps_.Image(i));
    Label(legend, "LblSTS_FG", 62 + 70 * i, 4, captions[i]);
  }
  BtnNewSpc = Button(this, "BtnNewSpc", kWidth - 332, "新規作業", "予定外作業の実績として登録します");
  BtnSpc = Button(this, "BtnSpc", kWidth - 220, "選択", "選択した作業の実績として登録します");
  BtnCancel = Button(this, "BtnCancel", kWidth - 108, "取消", "作業番号の選択を中止します");
  // Stays disabled until OnSelectCell moves the current cell onto a cell with a work mark.
  BtnSpc->setEnabled(false);

  // jobGrid_ keeps references to lamps_, replace_ and filter_. These are declared before it, so
  // they are destroyed after it.
  jobGrid_ = std::make_unique<TJobGridControl>(TJobGridControl::TPictures{ImgNormal, ImgSelect, ImgFixed, ImgCurrent},
                                               "%.2f[H]", "mm'/'dd' 'hh':'nn", lamps_, replace_, filter_);
  // Only the headers show until Fill, because Clear leaves a zero-width work column and a
  // zero-height data row.
  jobGrid_->Clear(*SGJob);
}

void TFrmSelect::ConnectEvents() {
  connect(BtnSpc, &QPushButton::clicked, this, [this] { BtnSpcClick(); });
  connect(BtnNewSpc, &QPushButton::clicked, this, [this] { BtnNewSpcClick(); });
  connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
  connect(SpbInfo, &QToolButton::clicked, this, [this] {
    SGJob->setToolTip(QString());
    QToolTip::hideText();
  });
  SGJob->OnDrawCell = [this](TStringGrid& grid, QPainter& p, int col, int row, const QRect& rect,
                             TGridDrawState state) {
    // selection_.WorkClicked decides whether the selected cell gets the selection picture, so
    // nothing looks selected until a work is clicked.
    jobGrid_->DrawCell(grid, p, col, row, rect, state, focusWidget(), selection_.WorkClicked);
  };
  SGJob->OnSelectCell = [this](TStringGrid& grid, int col, int row, bool& allowed) {
    // The same test decides whether a cell may become current and whether "選択" is enabled, so the
    // two always agree.
    allowed = IsWorkText(grid.Cell(col, row));
    BtnSpc->setEnabled(allowed);
  };
  SGJob->OnMouseDown = [this](TStringGrid& grid, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    const TGridCoord c = grid.MouseToCell(QPoint(x, y));
    mouseDownCell_ = {c.col, c.row};
  };
  SGJob->OnMouseUp = [this](TStringGrid& grid, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    const TGridCoord c = grid.MouseToCell(QPoint(x, y));
    const TCellPos up{c.col, c.row};
    // A click counts only when press and release fall on the same non-fixed cell. Pressing on
    // (1,2) and releasing on (2,2) is ignored.
    if (!(up == mouseDownCell_) || up.Col < grid.FixedCols() || up.Row < grid.FixedRows()) return;
    if (selection_.Click(grid.Object(up.Col, up.Row) != nullptr && IsWorkText(grid.Cell(up.Col, up.Row))))
      grid.SetCell(up.Col, up.Row, grid.Cell(up.Col, up.Row));
  };
  SGJob->OnMouseMove = [this](TStringGrid& grid, Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y) {
    jobGrid_->ShowWorkHint(grid, x, y, SpbInfo->isChecked());
  };
}

// An empty spcId asks for no particular work.
void TFrmSelect::Fill(const TWorkManager& works) {
  jobGrid_->Fill(*SGJob, works, std::string());
  LblCntInfo->setVisible(LotRows() > 1);
  const int first = SGJob->FixedCols();
  // Focuses column FixedCols of row 1 only when that cell holds a work mark. An empty list leaves
  // the current cell where it is.
  if (SGJob->RowCount() > 1 && IsWorkText(SGJob->Cell(first, 1))) SGJob->FocusCell(first, 1);
}

// Gives nullptr for a current cell without a work mark, so the selection_ calls below receive null
// rather than a stale object.
const TSpcData* TFrmSelect::CurrentWork() const {
  if (!IsWorkText(SGJob->Cell(SGJob->Col(), SGJob->Row()))) return nullptr;
  return static_cast<const TSpcData*>(SGJob->Object(SGJob->Col(), SGJob->Row()));
}

int TFrmSelect::LotRows() const { return SGJob->RowCount() - SGJob->FixedRows(); }

void TFrmSelect::BtnSpcClick() {
  // The dialog closes only when selection_ accepts; otherwise it stays open.
  if (selection_.Choose(CurrentWork())) accept();
}

void TFrmSelect::BtnNewSpcClick() {
  if (selection_.NewWork(CurrentWork(), LotRows())) accept();
}

void TFrmSelect::BtnCancelClick() {
  // Recorded before reject so Selection() holds the cancelled result once exec returns.
  selection_.Cancel();
  reject();
}

int SelectWork(TFrmMain& owner, const std::string& odrId, const std::string& drwId, int& cntId, std::string& spcId,
               const TJoken& filter) {
  // data is declared before works, which is built over it, so it outlives works.
  TDatabaseData data;
  TWorkManager works(owner.Database(), data);
  LoadOrderLineWorks(owner.Database(), data, works, SelectionFilter(filter), odrId, drwId);
  // With no rows the dialog is never shown. The result is 1 with an empty work number and lot 0.
  if (works.Rows.empty()) {
    spcId.clear();
    cntId = 0;
    return 1;
  }
  TFrmSelect dialog(owner, SelectionFilter(filter));
  dialog.Fill(works);
  // The exec return value is not used. The outcome is read from Selection(), which the button
  // handlers set.
  dialog.exec();
  spcId = dialog.Selection().SelSPC_ID;
  cntId = dialog.Selection().SelCNT_ID;
  return dialog.Selection().ResultCode;
}

}  // namespace mirelo::actuals
