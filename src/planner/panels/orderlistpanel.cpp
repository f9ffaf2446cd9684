/*
 * Lists the orders loaded on the board, one row per entry of list_, with order and drawing numbers
 * followed by status, allocation and due lamps. A search edit moves to the first match. Clicking a
 * row broadcasts that lot's head job to the other panels, pulls it into view and repaints the
 * board. busy_ makes the grid's own row changes during reloads and moves come back as nothing. The
 * grid always keeps a non-fixed row 1, given zero height when the list is empty.
 */
#include "panels/orderlistpanel.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include "components/activeedit.h"
#include "components/stringgrid.h"
#include "frmmain.h"
#include "model/databasedata.h"
#include "model/linknode.h"
#include "model/sequencemanager.h"
#include "widgets/drawhelpers.h"
#include "widgets/paintbox.h"

namespace mirelo {

namespace {

constexpr int kRowHeight = 26;

// A lot's number on the cell's upper line and its name (when there is one)
// right-aligned on the lower, both at the size TwoLines gives for the
// painter's font.
void DrawNumberAndName(QPainter& p, const QRect& rect, const std::string& number, const std::string* name) {
  const QFont font = p.font();
  // A point-sized font reports no pixel size, so QFontInfo supplies the size it actually resolves
  // to.
  const int size = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
  const auto sized = [&font](int px) {
    QFont f(font);
    f.setPixelSize(px);
    return f;
  };
  // TwoLines measures candidate sizes through the callback and returns the size to draw at along
  // with both line bands.
  const TTwoLines lines = TwoLines(rect.top(), rect.top() + rect.height(), kScreenInset.y, size,
                                   [&sized](int px) { return QFontMetrics(sized(px)).height(); });
  const auto line = [&rect](int top, int bottom) { return QRect(rect.left(), top, rect.width(), bottom - top); };
  const TInset across(kScreenInset.x, 0);
  p.setFont(sized(lines.size));
  DrawTextTopLeft(p, line(lines.upperTop, lines.upperBottom), clBlack, number, across);
  if (name != nullptr) DrawTextBottomRight(p, line(lines.lowerTop, lines.lowerBottom), clBlack, *name, across);
  // The caller's font is put back so later cells draw at their usual size.
  p.setFont(font);
}

}  // namespace

TFrm2::TFrm2(TFrmMain& main) : TSidePanel(main, "TFrm2") {
  AddTexts({{"Lbl0000", "受注番号"},       {"Lbl0100", "図面番号"},      {"Lbl0200", "状態"},
            {"Lbl0300", "割付"},           {"Lbl0400", "期限"},          {"LblNone", "(未着手)"},
            {"LblInTrans", "(仕掛中)"},     {"LblOver", "(完了)"},        {"LblNoDispatch", "(未割付)"},
            {"LblDispatch", "(割付済)"},    {"LblInPayDate", "(順守)"},   {"LblOutPayDate", "(遅れ)"},
            {"LblCount", " 件"},           {"LblPR_NM", "製品名"},       {"LblPT_NM", "部品名"}});
  QVBoxLayout* column = TightColumn(this);
  BuildTop();
  // PnlTop is found by name after BuildTop created it.
  column->addWidget(findChild<QWidget*>("PnlTop"));

  SGMain = new TStringGrid(this);
  SGMain->setObjectName("SGMain");
  SGMain->setToolTip("現在読み込まれている受注の一覧が表示されます");
  SGMain->SetColCount(5);
  // Two rows from the start, the title and one body row, with the body row hidden at zero height
  // until there is data.
  SGMain->SetRowCount(2);
  SGMain->SetFixedRows(1);
  SGMain->SetFixedCols(0);
  SGMain->SetDefaultColWidth(32);
  SGMain->SetDefaultRowHeight(kRowHeight);
  SGMain->SetOptions(goRowSelect | goThumbTracking);
  SGMain->SetDefaultDrawing(false);
  SGMain->OnDrawCell = [this](TStringGrid&, QPainter& p, int col, int row, const QRect& rect, unsigned state) {
    // SGMainDrawCell draws every cell.
    SGMainDrawCell(p, col, row, rect, state);
  };
  SGMain->OnClick = [this](TStringGrid&) { SGMainClick(); };
  // Which numbers are left out depends on the row at the top.
  SGMain->OnTopLeftChanged = [this](TStringGrid& grid) { grid.InvalidateGrid(); };
  column->addWidget(SGMain, 1);

  BuildLegend();
  column->addWidget(findChild<QWidget*>("PnlBottom"));

  FinishForm();
  SGMain->SetRowTexts(0, {TextOf("Lbl0000"), TextOf("Lbl0100"), TextOf("Lbl0200"), TextOf("Lbl0300"),
                          TextOf("Lbl0400")});
  SGMain->SetRowHeight(1, 0);
  // Shows the count text for zero until the first reload.
  LblDetailCount->setText(QString::fromStdString(OrderCountText(0, TextOf("LblCount"))));
  FitOnResize(SGMain, [this] { FitColumns(); });
  connect(EdtFind, &QLineEdit::textChanged, this, [this] { EdtFindChange(); });
}

void TFrm2::BuildTop() {
  QWidget* top = BackStrip(this, "PnlTop", 49);
  StripLabel(top, "Label1", "検索する受注番号/図面番号を入力してください", QRect(8, 4, 260, 14));
  LblDetailCount = new QLabel(top);
  LblDetailCount->setObjectName("LblDetailCount");
  LblDetailCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  EdtFind = new TActiveEdit(top);
  EdtFind->setObjectName("EdtFind");
  EdtFind->setAttribute(Qt::WA_InputMethodEnabled, false);
  EdtFind->SetActiveColor(ColorOf(clInfoBk));
  EdtFind->SetActiveFontColor(ColorOf(clBlack));
  EdtFind->setGeometry(8, 22, 180, 21);
  LblDetailCount->setGeometry(192, 24, 97, 16);
  // Focus given to the panel goes to the search edit.
  setFocusProxy(EdtFind);
}

void TFrm2::BuildLegend() {
  QWidget* bottom = BackStrip(this, "PnlBottom", 93);
  struct TBox {
    const char* title;
    const char* shape;
    const char* titleName;
    struct {
      const char* box;
      const char* label;
      const char* caption;
      int lamp;
    } lamps[2];
  };
  const TBox boxes[] = {
      {"[状態]", "Shape1", "Label2", {{"PBFlag1", "Label3", "未着手", 0}, {"PBFlag2", "Label4", "仕掛中", 1}}},
      {"[割付]", "Shape2", "Label5", {{"PBFlag3", "Label6", "未割付", 0}, {"PBFlag4", "Label7", "割付済", 1}}},
      {"[期限]", "Shape3", "Label8", {{"PBFlag5", "Label9", "順守", 0}, {"PBFlag6", "Label10", "遅れ", 4}}}};
  // Three boxes 93 px wide placed every 97 px: x 4, 101 and 198.
  int x = 4;
  for (const TBox& box : boxes) {
    auto* frame = new QFrame(bottom);
    frame->setObjectName(box.shape);
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(x, 4, 93, 85);
    auto* title = new QLabel(box.title, bottom);
    title->setObjectName(box.titleName);
    title->setGeometry(x + 6, 8, 80, 14);
    int y = 26;
    for (const auto& lamp : box.lamps) {
      auto* paint = new TPaintBox(bottom);
      paint->setObjectName(lamp.box);
      paint->setGeometry(x + 6, y, 20, 20);
      // The lamp index is copied so the paint lambda does not refer to the loop's array.
      const int index = lamp.lamp;
      paint->SetOnPaint([this, paint, index](QPainter& p, const QRect&) {
        DrawFlagIcon(p, paint->rect(), Main().FlagImages(), index);
      });
      auto* caption = new QLabel(lamp.caption, bottom);
      caption->setObjectName(lamp.label);
      caption->setGeometry(x + 30, y + 3, 60, 14);
      // The two lamps of a box sit at y 26 and 54.
      y += 28;
    }
    x += 97;
  }
}

void TFrm2::resizeEvent(QResizeEvent* event) {
  TSidePanel::resizeEvent(event);
  // Keeps the count label 105 px from the right edge but never left of x 192; at width 400 it sits
  // at 295. The null test covers resizes before BuildTop ran.
  if (LblDetailCount != nullptr)
    LblDetailCount->setGeometry(std::max(192, width() - 105), 24, 97, 16);
}

void TFrm2::FitColumns() {
  // Columns 2 to 4 keep their widths; the two id columns share what is left.
  const int rest = SGMain->viewport()->width() - SGMain->ColWidth(2) - SGMain->ColWidth(3) - SGMain->ColWidth(4);
  // An odd remainder loses a pixel: 205 px gives two columns of 102.
  const int half = std::max(0, rest / 2);
  SGMain->SetColWidth(0, half);
  SGMain->SetColWidth(1, half);
}

void TFrm2::ReloadPanel() {
  // busy_ is set for the whole reload, so SGMainClick and SelectJob ignore anything raised while
  // the grid changes.
  busy_ = true;
  const TDatabaseData& data = Main().Board().Data();
  list_.Build(data);
  std::string remembered;
  // The selected job's key is taken before the list is rebuilt, so its row can be found again
  // afterwards.
  if (TLinkNode* selected = Main().Params().SelectedJob()) remembered = TSequenceManager::MakeKey(*selected);
  // At least two rows, so the body row exists even when the list is empty.
  SGMain->SetRowCount(std::max(2, list_.Count() + 1));
  SGMain->SetRowHeight(1, list_.Count() == 0 ? 0 : kRowHeight);
  LblDetailCount->setText(QString::fromStdString(OrderCountText(list_.Count(), TextOf("LblCount"))));
  FitColumns();
  const int index = remembered.empty() ? -1 : list_.Find(remembered);
  // When the job is no longer listed, the grid's current row is left as it is.
  if (index >= 0) SGMain->SetRow(index + 1);
  SGMain->InvalidateGrid();
  busy_ = false;
}

void TFrm2::RepaintPanel() { SGMain->InvalidateGrid(); }

void TFrm2::SelectJob(QWidget* sender, TLinkNode* job) {
  // Ignores a missing job, a selection this panel sent, and any selection arriving during its own
  // updates.
  if (job == nullptr || sender == this || busy_) return;
  MoveToLotOf(job);
}

void TFrm2::MoveToLotOf(TLinkNode* job) {
  busy_ = true;
  const int index = list_.Find(TSequenceManager::MakeKey(*job));
  if (index >= 0) SGMain->SetRow(index + 1);
  busy_ = false;
}

void TFrm2::SGMainClick() {
  if (busy_) return;
  const int index = SGMain->Row() - 1;
  // The hidden row 1 of an empty list, and any row past the list, are ignored.
  if (index < 0 || index >= list_.Count()) return;
  TLinkNode* head = Main().Board().Data().LinkNodeManager.ActiveSequences.Find(list_.Rows()[index].key);
  // A key with no active sequence selects nothing.
  if (head == nullptr) return;
  Main().BroadcastSelection(this, head);
  Main().PullJobIntoView(head);
  Main().RepaintBoard();
}

void TFrm2::EdtFindChange() {
  // No match leaves the current row where it is.
  const int index = list_.Search(EdtFind->text().toStdString());
  if (index < 0) return;
  // Finding the row that is current already selects its lot all the same.
  if (SGMain->Row() == index + 1)
    SGMainClick();
  else
    SGMain->SetRow(index + 1);
}

void TFrm2::SGMainDrawCell(QPainter& p, int col, int row, const QRect& rect, unsigned state) {
  if (row == 0) {
    FillRectWithImage(p, rect, Main().Image(TBoardImage::Fixed));
    p.setPen(ColorOf(clBlack));
    DrawCellLines(p, rect, Qt::SolidLine, Qt::SolidLine);
    const std::string& title = SGMain->Cell(col, 0);
    // The two id columns show the number title at the top left and the name title at the bottom
    // right.
    if (col <= 1) {
      DrawTextTopLeft(p, rect, clBlack, title);
      DrawTextBottomRight(p, rect, clBlack, TextOf(col == 0 ? "LblPR_NM" : "LblPT_NM"));
    } else {
      DrawTextMiddleCenter(p, rect, clBlack, title);
    }
    return;
  }
  const bool selected = (state & gdSelected) != 0;
  // The due column gets solid lines; the other columns get dotted ones.
  DrawValueBack(p, rect, selected, (state & gdFocused) != 0, col == 4 ? Qt::SolidLine : Qt::DotLine);
  const int index = row - 1;
  if (index >= list_.Count()) return;
  const TOrderListRow& r = list_.Rows()[static_cast<size_t>(index)];
  switch (col) {
    case 0:
    case 1:
      DrawIdCell(p, col, index, rect, selected);
      break;
    case 2:
      DrawFlagIcon(p, rect, Main().FlagImages(), TOrderList::StatusLamp(r));
      break;
    case 3:
      DrawFlagIcon(p, rect, Main().FlagImages(), TOrderList::AllocationLamp(r));
      break;
    default:
      DrawFlagIcon(p, rect, Main().FlagImages(), TOrderList::DueLamp(r));
      break;
  }
}

void TFrm2::DrawIdCell(QPainter& p, int col, int index, const QRect& rect, bool selected) {
  // ShowsIds decides from the top visible row and the selection whether this row repeats a number,
  // and whether to draw the ids at all.
  if (!list_.ShowsIds(index, col, SGMain->TopRow() - 1, selected)) return;
  const TOrderListRow& r = list_.Rows()[static_cast<size_t>(index)];
  const TDatabaseData& data = Main().Board().Data();
  // The name stays null when the order or order line is not in the data, and only the number is
  // drawn.
  const std::string* name = nullptr;
  if (col == 0) {
    if (const TT_ORDER_DATA* order = data.Orders().Find(r.ODR_ID)) name = &order->PR_NM;
  } else if (const TT_ODRDETAIL_DATA* line = data.OdrDetails().Find(r.ODR_ID, r.DRW_ID)) {
    name = &line->PT_NM;
  }
  DrawNumberAndName(p, rect, col == 0 ? r.ODR_ID : r.DRW_ID, name);
}

}  // namespace mirelo
