// The step matrix: cells painted from the routing model, the arrows of each
// lot's chain, the headers, selection by clicks and the matrix's keys.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "components/transradio.h"
#include "frmmain.h"
#include "model/flagtexts.h"
#include "widgets/drawhelpers.h"

namespace mirelo::routemaker {

namespace {

// Insets in pixels: the larger one places the arrows, so they sit between boxes drawn with the
// smaller one.
constexpr int kBoxShrink = 5;
constexpr int kArrowShrink = 6;

}  // namespace

bool TFrmMain::ChartFocused() const { return CGMain->hasFocus(); }

// Splits the cell across the step's part count with PartSpan and returns the box of one part,
// shrunk on every side. For example, shrink 5 on a 40 px high cell leaves a box 30 px high.
QRect TFrmMain::PartBox(const QRect& cell, int lot, int step, int part, int shrink) const {
  const TSpan span = PartSpan(cell.left(), cell.width(), manager_.PartCount(lot, step), part);
  return QRect(span.Left, cell.top(), span.Width, cell.height()).adjusted(shrink, shrink, -shrink, -shrink);
}

// Paints one lot-and-step cell: the background first, then a framed box for each part with its
// text and status lamp. Cells with day number 0 or no row get only the back image.
void TFrmMain::CGMainGanttPaint(QPainter& p, const std::string& row, TDateTimeEx date, const QRect& rect) {
  const bool enabled = CGMain->isEnabled();
  const QColor ink = ColorOf(enabled ? clBlack : clGray);
  p.save();
  p.setPen(ink);
  if (date.DayNumber() == 0 || row.empty()) {
    FillRectWithImage(p, rect, ImgBack);
    p.restore();
    return;
  }
  FillRectWithImage(p, rect, ImgNormal);
  const int step = StepOfDate(date.Days());
  const int lot = LotOfRow(row);
  const bool focused = ChartFocused();
  // With the focus on the chart the selected step is marked in every lot.
  if (focused && selected_ != nullptr && selected_->MNF_ID == step) FillRectWithImage(p, rect, ImgSelect);
  // Nothing is drawn for the step when part 0 is missing.
  if (manager_.FindNode(lot, step, 0) != nullptr) {
    const int parts = manager_.PartCount(lot, step);
    const std::string hourFormat = LblHourFormat->text().toStdString();
    for (int i = 0; i < parts; ++i) {
      const QRect box = PartBox(rect, lot, step, i, kBoxShrink);
      const TLinkNode2* job = manager_.FindNode(lot, step, i);
      if (job == nullptr) continue;
      if (!focused) FillRectWithImage(p, box, job == selected_ ? ImgSelect : ImgNormal);
      QPen frame(ink, 1, Qt::SolidLine);
      // A placeholder's frame is gray and dashed. Selection adds 2 px to the width, and the red
      // for an unplanned job replaces only the colour.
      if (job->Placeholder) frame = QPen(ColorOf(clGray), 1, Qt::DashDotLine);
      if (job == selected_) frame.setWidth(frame.width() + 2);
      if (IsUnplanned(*job)) frame.setColor(ColorOf(clRed));
      p.setBrush(Qt::NoBrush);
      p.setPen(frame);
      p.drawRect(box.adjusted(0, 0, -1, -1));
      p.setPen(ink);
      if (job->Placeholder) continue;
      const int lampHeight = ILSTS_FG.Height();
      // The bottom of each box is kept for the lamp strip: the lamp height plus 2 px.
      const QRect textArea = box.adjusted(0, 0, 0, -(lampHeight + 2));
      const QRect strip(box.left(), textArea.bottom() + 1, box.width(), box.bottom() - textArea.bottom());
      const TDrawTextParams params{0, 5, 5, 0};
      DrawTextVCentered(p, textArea, JobText(manager_, *job, hourFormat, replace_), params,
                        DT_WORD_ELLIPSIS | DT_NOPREFIX);
      // STS_FG values 0 to 2 pick their own lamp; any other value picks the image second from
      // last.
      const int lamp = job->STS_FG >= 0 && job->STS_FG <= 2 ? job->STS_FG : ILSTS_FG.Count() - 2;
      p.drawPixmap(strip.left(), strip.top() + (strip.height() - lampHeight) / 2, ILSTS_FG.Image(lamp));
      DrawTextVCentered(p, strip.adjusted(ILSTS_FG.Width(), 0, 0, 0), GetStsFgText(job->STS_FG, replace_, true), params,
                        DT_WORD_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
    }
  }
  p.setPen(ink);
  DrawCellLines(p, rect, Qt::DotLine, Qt::DotLine);
  p.restore();
}

// Runs after the cells are painted and walks each chain from its head along Next. It draws an
// arrow between the boxes of each pair of consecutive jobs. A job's row is its head's CNT_ID, or
// its own CNT_ID when it has no head.
void TFrmMain::CGMainGanttAfterPaint(QPainter& p) {
  TLinkNode2Manager::TNodeList heads;
  manager_.GetChainHeads(heads);
  const QPixmap arrow = ILICON.Image(0);
  for (const TLinkNode2* job : heads) {
    QRect prev;
    for (; job != nullptr; job = job->Next) {
      const std::string row = std::to_string(job->Head != nullptr ? job->Head->CNT_ID : job->CNT_ID);
      const QRect cell = CGMain->GanttRect(row, TDateTimeEx::FromDayNumber(job->MNF_ID + kMatrixLeftDate),
                                           TDateTimeEx::FromDayNumber(job->MNF_ID + kMatrixLeftDate + 1));
      const QRect box = PartBox(cell, job->CNT_ID, job->MNF_ID, job->DTL_ID, kArrowShrink);
      if (job->Prev != nullptr && !prev.isNull()) {
        // In the middle of the gap, at the height of the predecessor's box.
        const int right = prev.left() + prev.width();
        // For example, a predecessor ending at 100, a box starting at 140 and a 16 px arrow give x
        // = 100 + (24 >> 1) = 112.
        const int x = right + ((box.left() - right - arrow.width()) >> 1);
        const int y = prev.top() + ((prev.height() - arrow.height()) >> 1);
        p.drawPixmap(x, y, arrow);
      }
      prev = box;
    }
  }
}

// The top-left corner and the row headers (below) carry no text: only the header image and solid
// lines.
void TFrmMain::CGMainGanttCornerPaint(QPainter& p, const QRect& rect) {
  FillRectWithImage(p, rect, ImgFixed);
  DrawCellLines(p, rect, Qt::SolidLine, Qt::SolidLine);
}

void TFrmMain::CGMainGanttRowPaint(QPainter& p, const std::string& row, const QRect& rect) {
  if (row.empty()) {
    FillRectWithImage(p, rect, ImgBack);
    return;
  }
  FillRectWithImage(p, rect, ImgFixed);
  DrawCellLines(p, rect, Qt::SolidLine, Qt::SolidLine);
}

// Column headers show the step caption; columns with day number 0 are left as background.
void TFrmMain::CGMainGanttColPaint(QPainter& p, TDateTimeEx date, const QRect& rect) {
  p.save();
  p.setPen(ColorOf(CGMain->isEnabled() ? clBlack : clGray));
  if (date.DayNumber() != 0) {
    FillRectWithImage(p, rect, ImgFixed);
    DrawTextVCentered(p, rect, StepCaption(date.Days()), {},
                      DT_WORD_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    DrawCellLines(p, rect, Qt::SolidLine, Qt::SolidLine);
  } else {
    FillRectWithImage(p, rect, ImgBack);
  }
  p.restore();
}

// The step is the day number minus kMatrixLeftDate. JobAt picks the part whose span holds x within
// the clicked cell.
void TFrmMain::CGMainGanttMouseDown(int x, int /*y*/, const std::string& row, TDateTimeEx at) {
  const int day = at.DayNumber();
  const int step = day - kMatrixLeftDate;
  const int lot = LotOfRow(row);
  const QRect cell = CGMain->GanttRect(row, TDateTimeEx::FromDayNumber(day), TDateTimeEx::FromDayNumber(day + 1));
  TLinkNode2* job = JobAt(manager_, lot, step, CGMain->GanttColCount(), cell.left(), cell.width(), x);
  // A click on an empty place keeps the selection.
  if (job != nullptr) selected_ = job;
  // The repaint and the pane refresh run even when the selection is kept.
  SelectionChanged();
  CGMain->GanttRepaintMain();
  RefreshInputPane();
}

void TFrmMain::CGMainGanttClick() { CGMain->setFocus(); }

void TFrmMain::CGMainGanttDblClick() { StartEditing(); }

// Browse and append modes only set the comment. In modify mode the move and delete buttons also
// follow what the selected step allows; the other modes leave the buttons as they are.
void TFrmMain::ShowMatrixComment() {
  if (!Editing()) {
    LblGanttComment->setText(QString::fromStdString(MatrixComment(TMatrixMode::Browse, false, false, replace_)));
  } else if (TransAppend->Checked()) {
    LblGanttComment->setText(QString::fromStdString(MatrixComment(TMatrixMode::Append, false, false, replace_)));
  } else {
    const bool movable = selected_ != nullptr && manager_.IsStepMovable(*selected_);
    const bool deletable = selected_ != nullptr && manager_.CanDeleteStep(selected_->MNF_ID);
    LblGanttComment->setText(QString::fromStdString(MatrixComment(TMatrixMode::Modify, movable, deletable, replace_)));
    BtnMovePrev->setEnabled(movable);
    BtnMoveNext->setEnabled(movable);
    BtnDelete->setEnabled(deletable);
  }
}

// Clears the modify comment on every key. It returns false, so the key goes on, when a line edit
// has the focus, so that arrows and Delete still edit text there.
bool TFrmMain::FormKeyDown(int key) {
  LblModifyComment->clear();
  if (qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr) return false;
  // Steps move and go in modify mode only: appending leaves the keys alone.
  if (!Editing() || !TransModify->Checked() || selected_ == nullptr) return false;
  QPushButton* button = key == Qt::Key_Left    ? BtnMovePrev
                        : key == Qt::Key_Right ? BtnMoveNext
                        : key == Qt::Key_Delete ? BtnDelete
                                                : nullptr;
  // Any key other than Left, Right or Delete passes on untouched.
  if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Delete) return false;
  bool swallowed = false;
  // A key acts only through a visible, enabled button, so it obeys the same rules as a click. The
  // focus is then put back on the widget that had it.
  if (button != nullptr && button->isVisible() && button->isEnabled()) {
    QWidget* active = QApplication::focusWidget();
    button->click();
    if (active != nullptr) active->setFocus();
    swallowed = true;
  }
  // Passes the selected step's date to GanttPullCol and repaints, whether or not a button was
  // pressed.
  if (selected_ != nullptr) CGMain->GanttPullCol(TDateTimeEx::FromDayNumber(selected_->MNF_ID + kMatrixLeftDate));
  CGMain->GanttRepaintMain();
  RefreshInputPane();
  return swallowed;
}

}  // namespace mirelo::routemaker
