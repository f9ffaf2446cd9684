/*
 * Shows the routing of the selected job's lot: one grid column per step, in the order RoutingJobs
 * returns them, under a header row "工程 n". ShowRouting rebuilds jobs_ and the two caption lines,
 * then makes the given job's column current. LayoutColumns sizes the columns and the single step
 * row to the pane. Each paint reads jobs_ and the board data afresh. A click sends the step's job
 * back through the main form, unless its status is past in-progress. filling_ keeps ShowRouting
 * and clicks from running inside one another.
 */
#include "panels/routingpane.h"

#include <QFontMetrics>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

#include "board/routingsteps.h"
#include "components/stringgrid.h"
#include "core/textformat.h"
#include "frmmain.h"
#include "model/linknode.h"
#include "widgets/drawhelpers.h"

namespace mirelo {

TFrmB::TFrmB(TFrmMain& main) : TSidePanel(main, "TFrmB") {
  // TextOf reads these texts by label name. Lbl0000 takes the step number through %d, and
  // LblSPC_ID takes text through %s.
  AddTexts({{"Lbl0000", "工程 %d"},
            {"LblODR_ID", "受注番号 : "},
            {"LblDRW_ID", "図面番号 : "},
            {"LblNoDispatch", "(未割付)"},
            {"LblOver", "【完了】"},
            {"LblST_TM", "開始:"},
            {"LblED_TM", "終了:"},
            {"LblSPC_ID", "(%s)"}});
  QVBoxLayout* column = TightColumn(this);
  QWidget* top = BackStrip(this, "PnlTop", 33);
  const QFont fixedPitch = FormFont("ＭＳ ゴシック", 12);
  LblODR = new QLabel(top);
  LblODR->setObjectName("LblODR");
  LblODR->setFont(fixedPitch);
  // At 2000 px wide, a long caption is never cut off by the label's own width.
  LblODR->setGeometry(8, 3, 2000, 14);
  LblDRW = new QLabel(top);
  LblDRW->setObjectName("LblDRW");
  LblDRW->setFont(fixedPitch);
  LblDRW->setGeometry(8, 17, 2000, 14);
  column->addWidget(top);

  SGMain = new TStringGrid(this);
  SGMain->setObjectName("SGMain");
  // Row 0 is the fixed header and row 1 holds the steps; there are no fixed columns.
  SGMain->SetRowCount(2);
  SGMain->SetFixedRows(1);
  SGMain->SetFixedCols(0);
  SGMain->SetDefaultColWidth(160);
  SGMain->SetDefaultRowHeight(26);
  SGMain->SetOptions(goThumbTracking);
  SGMain->SetScrollBars(TScrollStyle::ssHorizontal);
  SGMain->SetDefaultDrawing(false);
  SGMain->OnDrawCell = [this](TStringGrid&, QPainter& p, int col, int row, const QRect& rect, unsigned state) {
    SGMainDrawCell(p, col, row, rect, state);
  };
  // Only an existing column whose step is selectable can become current.
  SGMain->OnSelectCell = [this](TStringGrid&, int col, int, bool& allowed) {
    allowed = col >= 0 && col < static_cast<int>(jobs_.size()) && RoutingStepSelectable(*jobs_[col]);
  };
  SGMain->OnClick = [this](TStringGrid&) { SGMainClick(); };
  column->addWidget(SGMain, 1);
  setFocusProxy(SGMain);

  Main().Bitmaps().Get(ILArrow, "BTN_RIGHT");
  FinishForm();
  ClearColumns();
  // Columns and the step row are laid out again whenever the grid is resized.
  FitOnResize(SGMain, [this] { LayoutColumns(); });
}

void TFrmB::SelectJob(QWidget* sender, TLinkNode* job) {
  if (sender != this) ShowRouting(job);
}

void TFrmB::RepaintPanel() { SGMain->InvalidateGrid(); }

// One column of zero width makes an empty routing show nothing.
void TFrmB::ClearColumns() {
  SGMain->ClearRow(1);
  SGMain->SetColCount(1);
  SGMain->SetColWidth(0, 0);
}

// Everything is cleared first, so a job with no routing leaves a blank pane. The column holding
// the given job becomes current.
void TFrmB::ShowRouting(TLinkNode* job) {
  if (filling_) return;
  filling_ = true;
  jobs_.clear();
  ClearColumns();
  LblODR->clear();
  LblDRW->clear();
  jobs_ = RoutingJobs(job);
  if (!jobs_.empty()) {
    const TRoutingCaptions captions =
        RoutingCaptions(Main().Board().Data(), *job, TextOf("LblODR_ID"), TextOf("LblDRW_ID"));
    LblODR->setText(QString::fromStdString(captions.order));
    LblDRW->setText(QString::fromStdString(captions.line));
    LayoutColumns();
    for (size_t i = 0; i < jobs_.size(); ++i)
      if (jobs_[i] == job) SGMain->SetCol(static_cast<int>(i));
  }
  SGMain->InvalidateGrid();
  filling_ = false;
}

void TFrmB::LayoutColumns() {
  const int n = static_cast<int>(jobs_.size());
  // With no steps, the grid falls back to the empty one-column state.
  if (n == 0) {
    ClearColumns();
    return;
  }
  SGMain->SetColCount(n);
  // Only the horizontal bar ever shows: measured from the grid's own size,
  // whether the bar is up yet or not.
  const int frame = 2 * SGMain->frameWidth();
  const int client = SGMain->width() - frame;
  const int width = RoutingColumnWidth(n, client);
  for (int col = 0; col < n; ++col) SGMain->SetColWidth(col, width);
  // The bar's height counts only when the columns overflow the client width. For example, 3
  // columns of 160 px against 400 px need the bar.
  const int bar = n * width > client ? SGMain->horizontalScrollBar()->sizeHint().height() : 0;
  // The step row fills the pane under the header.
  SGMain->SetRowHeight(1, std::max(0, SGMain->height() - frame - bar - SGMain->RowHeight(0)));
}

void TFrmB::SGMainClick() {
  if (filling_) return;
  const int col = SGMain->Col();
  // Clicks outside the steps and steps whose status is past in-progress change nothing.
  if (col < 0 || col >= static_cast<int>(jobs_.size())) return;
  TLinkNode* job = jobs_[static_cast<size_t>(col)];
  if (job->STS_FG > STS_IN_PROGRESS) return;
  // This panel is the sender, so its own SelectJob ignores the broadcast.
  Main().BroadcastSelection(this, job);
  Main().PullJobIntoView(job);
  Main().RepaintBoard();
}

void TFrmB::SGMainDrawCell(QPainter& p, int col, int row, const QRect& rect, unsigned state) {
  if (jobs_.empty() || col >= static_cast<int>(jobs_.size())) return;
  if (row == 0) {
    std::string title;
    try {
      // The step number starts at 1, so column 0 shows "工程 1". If the format fails, the raw text
      // is shown instead.
      title = Format(TextOf("Lbl0000"), {col + 1});
    } catch (const FormatError&) {
      title = TextOf("Lbl0000");
    }
    DrawFixedCell(p, rect, title);
    return;
  }
  DrawStep(p, col, rect, state);
  DrawArrows(p, col, rect);
}

void TFrmB::DrawStep(QPainter& p, int col, const QRect& rect, unsigned state) {
  const TLinkNode& job = *jobs_[static_cast<size_t>(col)];
  const TDatabaseData& data = Main().Board().Data();
  const bool selected = (state & gdSelected) != 0;
  // A step that cannot be selected is drawn silver and marked finished; the others are tiled with
  // the normal or selected image.
  const bool finished = !RoutingStepSelectable(job);
  const QRect r = rect.adjusted(4, 4, -4, -4);
  // The body area b starts one text line below the top, under the resource line.
  const QRect b = r.adjusted(0, QFontMetrics(p.font()).height(), 0, 0);

  p.save();
  p.setPen(ColorOf(clBlack));
  if (finished) {
    p.fillRect(rect, ColorOf(clSilver));
    p.setBrush(ColorOf(clSilver));
  } else {
    const QPixmap& image = Main().Image(selected ? TBoardImage::Select : TBoardImage::Normal);
    FillRectWithImage(p, rect, image);
    p.setBrush(QBrush(image));
  }
  p.drawRoundedRect(r.adjusted(-2, -2, 1, 1), 5, 5);
  p.restore();

  p.setPen(ColorOf(clBlack));
  const bool last = col == static_cast<int>(jobs_.size()) - 1;
  // Only the last column gets a solid right border; the others get a dotted one.
  DrawCellLines(p, rect, Qt::SolidLine, last ? Qt::SolidLine : Qt::DotLine);
  if (selected && SGMain->hasFocus()) {
    p.save();
    p.setPen(QPen(ColorOf(clBlack), 1, Qt::DotLine));
    p.drawRect(rect.adjusted(1, 1, -2, -2));
    p.restore();
  }

  TRoutingLabels labels;
  labels.noDispatch = TextOf("LblNoDispatch");
  labels.start = TextOf("LblST_TM");
  labels.end = TextOf("LblED_TM");
  labels.spcId = TextOf("LblSPC_ID");
  DrawTextTopLeft(p, r, RoutingResourceColor(data, job), RoutingResourceText(data, job, labels));
  DrawTextMultiLine(p, b, clBlack, RoutingBodyText(job, labels));

  // Marks sit in b's bottom-right corner. Image 0 means fixed and 1 means resource-fixed. Image 2
  // or 3, to its left, shows forward or backward. A finished step adds image 4 at the bottom left
  // with 【完了】 in red.
  const TImageList& pins = Main().PinImages();
  const int x = b.left() + b.width() - pins.Width();
  const int y = b.top() + b.height() - pins.Height();
  if (job.SC_FG.HasBit(SC_FIXED))
    pins.Draw(p, x, y, 0);
  else if (job.SC_FG.HasBit(SC_RESFIXED))
    pins.Draw(p, x, y, 1);
  pins.Draw(p, x - pins.Width(), y, job.SC_FG.HasBit(SC_FORWARD) ? 2 : 3);
  if (finished) {
    pins.Draw(p, b.left(), y - 3, 4);
    DrawTextBottomLeft(p, QRect(b.left() + pins.Width(), b.top(), b.width() - pins.Width(), b.height()), clRed,
                       TextOf("LblOver"));
  }
}

// Arrows sit on column borders, centred vertically and half on each side. Each column draws the
// arrow at its left edge unless it is first, and at its right edge unless it is last. Nothing is
// drawn when the arrow image list is empty.
void TFrmB::DrawArrows(QPainter& p, int col, const QRect& rect) {
  if (ILArrow.Count() == 0) return;
  const int y = rect.top() + (rect.height() - ILArrow.Height()) / 2;
  const int half = ILArrow.Width() / 2;
  if (col > 0) ILArrow.Draw(p, rect.left() - half, y, 0);
  if (col < static_cast<int>(jobs_.size()) - 1) ILArrow.Draw(p, rect.left() + rect.width() - half, y, 0);
}

}  // namespace mirelo
