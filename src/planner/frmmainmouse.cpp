// The mouse work on the planning board: CGMain's pointer and drag events.
// The form gathers the pointer's place, asks boardgestures.h what lies there
// and what a gesture does, and then refreshes the panels, takes the undo
// snapshot and repaints; the hints' texts come from jobinfotext.h.
#include <QEvent>
#include <QPointer>
#include <QToolButton>
#include <functional>

#include "board/boardgestures.h"
#include "board/jobinfotext.h"
#include "boardhint.h"
#include "components/gantt.h"
#include "frmmain.h"
#include "frmspanfix.h"
#include "model/databasedata.h"
#include "core/noteboxcall.h"
#include "model/linknode.h"

namespace mirelo {

namespace {

// Calls `gone` when the pointer leaves the watched widget or it is hidden.
class TLeaveWatch : public QObject {
 public:
  TLeaveWatch(QObject* parent, std::function<void()> gone) : QObject(parent), gone_(std::move(gone)) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Leave || event->type() == QEvent::Hide) gone_();
    return false;
  }

 private:
  std::function<void()> gone_;
};

}  // namespace

void TFrmMain::SetupMouse() {
  TCustomGantt& g = *CGMain;
  g.OnGanttMouseDown = [this](TPaintBox&, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y,
                              const std::string& r, TDateTimeEx t) { CGMainGanttMouseDown(button, x, y, r, t); };
  g.OnGanttMouseMove = [this](TPaintBox&, Qt::MouseButtons buttons, Qt::KeyboardModifiers, int x, int y,
                              const std::string& r, TDateTimeEx t) { CGMainGanttMouseMove(buttons, x, y, r, t); };
  g.OnGanttMouseUp = [this](TPaintBox&, Qt::MouseButton, Qt::KeyboardModifiers, int, int, const std::string&,
                            TDateTimeEx) { CGMainGanttMouseUp(); };
  g.OnGanttOutRangeMouseMove = [this](TPaintBox&, Qt::MouseButtons buttons, Qt::KeyboardModifiers, int x, int y) {
    CGMainGanttOutRangeMouseMove(buttons, x, y);
  };
  g.OnGanttOtherMouseMove = [this](QWidget&, Qt::MouseButtons, Qt::KeyboardModifiers, int, int) {
    CGMainGanttOtherMouseMove();
  };
  g.OnGanttMouseWheel = [this](TCustomGantt&) { CGMainGanttMouseWheel(); };
  g.OnGanttStartDrag = [this](TPaintBox&, QObject*&) { CGMainGanttStartDrag(); };
  g.OnGanttDragOver = [this](TPaintBox&, QObject*, int x, int y, TDragState, bool& accept, const std::string& r,
                             TDateTimeEx t, const QRect& rect) { CGMainGanttDragOver(x, y, accept, r, t, rect); };
  g.OnGanttDragDrop = [this](TPaintBox&, QObject*, int x, int y, const std::string& r, TDateTimeEx t) {
    CGMainGanttDragDrop(x, y, r, t);
  };
  g.OnGanttEndDrag = [this](TPaintBox&, QObject*, int, int, const std::string&, TDateTimeEx) {
    CGMainGanttEndDrag();
  };
  hint_ = new TBoardHint(this);
  // The hint goes with the pointer off the board and with the board. The
  // watch lives with the hint and touches nothing else: the board hides
  // while the form is taken down.
  g.GanttMainBox()->installEventFilter(new TLeaveWatch(hint_, [hint = QPointer<TBoardHint>(hint_)] {
    if (hint) hint->HideHint();
  }));
  connect(SpbToolTip, &QToolButton::toggled, this, [this](bool on) {
    if (!on) HideHint();
  });
  ExecuteSpanFix = [](TFrmMain& form) { return mirelo::ExecuteSpanFix(form); };
}

// ---- What lies under the pointer

TLinkNode* TFrmMain::JobAt(int y, TDateTimeEx t, const std::string& resource) {
  return mirelo::JobAt(board_.Data(), CGMain->GetGanttRowHeight(), y, PointerMinute(t), resource);
}

int TFrmMain::SplitCountAt(TLinkNode* job, TDateTimeEx t, int y) {
  return job != nullptr ? mirelo::SplitCountAt(board_.Data(), CGMain->GetGanttRowHeight(), *job, PointerMinute(t), y)
                        : 0;
}

const THintLabels& TFrmMain::HintLabels() {
  if (!hintLabels_) hintLabels_ = std::make_unique<THintLabels>(THintLabels::Read([this](const char* name) {
      return TextOf(name);
    }));
  return *hintLabels_;
}

std::string TFrmMain::JobInfoText(TLinkNode* job, int level) {
  return job != nullptr ? mirelo::JobInfoText(board_.Data(), *job, level, HintLabels()) : std::string();
}

void TFrmMain::ShowHintAt(const std::string& text, int x, int y) {
  hint_->ShowAt(QString::fromStdString(text), CGMain->GanttToScreen(x, y));
}

void TFrmMain::HideHint() { hint_->HideHint(); }

// ---- Pointer events

void TFrmMain::CGMainGanttMouseDown(Qt::MouseButton button, int x, int y, const std::string& resource, TDateTimeEx t) {
  if (button != Qt::LeftButton) return;
  HideHint();
  TLinkNode* job = JobAt(y, t, resource);
  board_.Params.SelectJob(job);
  if (job != nullptr) {
    // A board that is not loaded only selects: its hand modes are off.
    const TBoardMode mode = board_.Loaded() ? Mode() : TBoardMode::None;
    const TClickOutcome outcome = ClickJob(board_, mode, job, t, y, CGMain->GetGanttRowHeight());
    if (outcome.drag) CGMain->GanttBeginDrag(false, 5);
    ShowHandError(mode, outcome.error);
    if (outcome.changed) PushUndo();
    if (outcome.deselect) BroadcastSelection(this, nullptr);
  }
  ReloadPanels();
  CGMain->setFocus(Qt::MouseFocusReason);
  RepaintBoard();
  RepaintPanels();
  if (board_.Params.SelectedJob() == nullptr) panning_.Start(x, y);
}

void TFrmMain::CGMainGanttMouseMove(Qt::MouseButtons buttons, int x, int y, const std::string& resource,
                                    TDateTimeEx t) {
  CrossOff();
  if (Pan(buttons, x, y)) return;
  TLinkNode* job = JobAt(y, t, resource);
  if (job == nullptr || !SpbToolTip->isChecked()) {
    HideHint();
    return;
  }
  const TDateTimeEx at = PointerMinute(t);
  switch (Mode()) {
    case TBoardMode::CountSplit:
      ShowHintAt(QuantitySplitHint(board_.Data(), *job, SplitCountAt(job, at, y), HintLabels()), x, y);
      break;
    case TBoardMode::TimeSplit:
      ShowHintAt(TimeSplitHint(board_.Data(), *job, at, HintLabels()), x, y);
      break;
    case TBoardMode::Merge:
      ShowHintAt(MergeHint(board_.Data(), *job, HintLabels()), x, y);
      break;
    default:
      ShowHintAt(JobInfoText(job, 0), x, y);
  }
}

void TFrmMain::CGMainGanttMouseUp() { panning_.Stop(); }

void TFrmMain::CGMainGanttOutRangeMouseMove(Qt::MouseButtons buttons, int x, int y) {
  CrossOff();
  HideHint();
  Pan(buttons, x, y);
}

void TFrmMain::CGMainGanttOtherMouseMove() { HideHint(); }

void TFrmMain::CGMainGanttMouseWheel() { RepaintBoard(); }

// The board follows a drag of empty board; false, ending the panning, when
// the left button is not held.
bool TFrmMain::Pan(Qt::MouseButtons buttons, int x, int y) {
  if (!panning_.Active() || !buttons.testFlag(Qt::LeftButton)) {
    panning_.Stop();
    return false;
  }
  const TScrollStep step = panning_.MoveTo(x, y, CGMain->GetGanttRowHeight());
  ScrollBy(step);
  if (step.horz != 0 || step.vert != 0) CGMain->GanttRepaintAll();
  return true;
}

void TFrmMain::ScrollBy(const TScrollStep& step) {
  if (step.horz != 0) CGMain->GanttHorzBar()->setValue(CGMain->GanttHorzBar()->value() + step.horz);
  if (step.vert != 0) CGMain->GanttVertBar()->setValue(CGMain->GanttVertBar()->value() + step.vert);
}

void TFrmMain::CrossOff() {
  cross_->DoDrawCross(-1, -1);
  cross_->HorzLine = false;
  cross_->VertLine = false;
}

// ---- Dragging a job

void TFrmMain::CGMainGanttStartDrag() {
  HideHint();
  edgeScroll_.Reset();
}

void TFrmMain::CGMainGanttDragOver(int x, int y, bool& accept, const std::string& resource, TDateTimeEx t,
                                   const QRect& rect) {
  if (!cross_->HorzLine) cross_->HorzLine = cross_->VertLine = true;
  cross_->CrossOff();
  // The cross is drawn over the chart, where the main box starts past the
  // headers.
  cross_->OffsetX = CGMain->GanttMainBox()->x();
  cross_->OffsetY = CGMain->GanttMainBox()->y();
  ScrollBy(edgeScroll_.Over(x, y, {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()}));
  cross_->DoDrawCross(x, y);
  accept = !resource.empty() && !t.IsEmpty();
}

void TFrmMain::CGMainGanttDragDrop(int, int y, const std::string& resource, TDateTimeEx t) {
  const int lane = DropLane(board_.Data(), CGMain->GetGanttRowHeight(), y, resource);
  const TDropFix fix = SpbAfterFixed->isChecked() ? TDropFix::ResourceAndTime : TDropFix::Resource;
  std::string error;
  DropJob(board_, board_.Params.SelectedJob(), resource, lane, t, fix, error);
  ShowHandError(TBoardMode::Move, error);
  ReloadPanels();
  PushUndo();
  RepaintBoard();
  RepaintPanels();
}

void TFrmMain::CGMainGanttEndDrag() { CrossOff(); }

// A hand operation that failed because the data file could not give what
// it needed (job numbers, the highest lot) says why; refusals say nothing.
void TFrmMain::ShowHandError(TBoardMode mode, const std::string& error) {
  if (error.empty()) return;
  const char* title = mode == TBoardMode::Move    ? "作業を移動できませんでした。"
                      : mode == TBoardMode::Merge ? "分割を解除できませんでした。"
                                                  : "作業を分割できませんでした。";
  ShowMessage(TBox::Warn,
              {{title, TNoteboxCall::clRed}, {"", TNoteboxCall::clBlack}, {error, TNoteboxCall::clBlack, false}});
}

}  // namespace mirelo
