// The preview's handlers: zoom, keys, wheel, panning, and the date edits
// with their pickers.
#include <QApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>
#include <cstdlib>

#include "components/activeedit.h"
#include "model/entrytexts.h"
#include "reportframe/frmreport.h"
#include "reportframe/zoomfit.h"
#include "widgets/paintbox.h"

namespace mirelo::report {

namespace {

// FormMouseWheel scrolls only once the summed deltas reach this amount.
constexpr int kNotch = 120;  // wheel delta of one notch
// Each full notch triggers this many single steps of the scroll bar, so a delta of 240 gives 6
// steps.
constexpr int kLinesPerNotch = 3;

}  // namespace

// ---- Zoom

QSize TReportForm::ClientFor(QSize box) const {
  // The viewport's size as if no scroll bars took room. ClientLeft gets it with the box's size and
  // the bars' hinted thicknesses.
  const QSize area = ScbMain->maximumViewportSize();
  const TBoxSize client =
      ClientLeft({area.width(), area.height()}, {box.width(), box.height()},
                 ScbMain->verticalScrollBar()->sizeHint().width(), ScbMain->horizontalScrollBar()->sizeHint().height());
  return {client.width, client.height};
}

// scrollHome is true only when the zoom mode changes. A resize of the scroll area passes false and
// keeps the scroll position.
void TReportForm::ApplyZoom(bool scrollHome) {
  if (scrollHome) {
    ScbMain->verticalScrollBar()->setValue(0);
    ScbMain->horizontalScrollBar()->setValue(0);
  }
  const TBoxSize page{layout_.PageWidth(), layout_.PageHeight()};
  // FitTwice gets the mode, the page's size, the paint box's present size and a callback that
  // gives the client area for a trial box size.
  const TBoxSize box = FitTwice(ZoomMode, page, {PbMain->width(), PbMain->height()}, [this](TBoxSize b) {
    const QSize client = ClientFor({b.width, b.height});
    return TBoxSize{client.width(), client.height()};
  });
  PbMain->resize(box.width, box.height);
  PbMain->update();
}

void TReportForm::SpbHeightClick(QToolButton* sender) {
  // A sender that is none of the three buttons keeps the present mode, and so returns at the next
  // check.
  int mode = ZoomMode;
  if (sender == SpbHeight) mode = kFitHeight;
  else if (sender == SpbWidth) mode = kFitWidth;
  else if (sender == SpbFull) mode = kActualSize;
  // Clicking the button of the mode already in use does nothing, not even a scroll back to the
  // top-left.
  if (mode == ZoomMode) return;
  ZoomMode = mode;
  ApplyZoom(true);
}

// ---- Keys, wheel and panning

void TReportForm::FormKeyDown(int key) {
  // No page turning while a pan is in progress.
  if (Dragging) return;
  // The keys act only through enabled page buttons, so the buttons' own handlers make the page
  // change.
  if (key == Qt::Key_PageUp && BtnBeforePage->isEnabled()) BtnBeforePage->click();
  if (key == Qt::Key_PageDown && BtnNextPage->isEnabled()) BtnNextPage->click();
}

void TReportForm::ScrollLines(bool horizontal, bool back, int lines) {
  QScrollBar* bar = horizontal ? ScbMain->horizontalScrollBar() : ScbMain->verticalScrollBar();
  // triggerAction steps by the bar's single step and keeps the value inside the bar's range.
  for (int i = 0; i < lines; ++i)
    bar->triggerAction(back ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
}

bool TReportForm::FormMouseWheel(const QPoint& globalPos, int delta, bool shift) {
  // Only a wheel over the scroll area is handled; false lets the event go on.
  if (!QRect(ScbMain->mapToGlobal(QPoint(0, 0)), ScbMain->size()).contains(globalPos)) return false;
  // During a pan the wheel is swallowed without scrolling.
  if (Dragging) return true;
  // Finer wheels (touch pads) send parts of a notch: a notch's worth scrolls.
  wheelRest_ += delta;
  // With deltas of 50, 50 and 50, the third makes 150; one notch back scrolls 3 lines and leaves
  // 30 for the next event.
  while (std::abs(wheelRest_) >= kNotch) {
    // A positive delta scrolls back, toward the top or the left.
    const bool back = wheelRest_ > 0;
    ScrollLines(shift, back, kLinesPerNotch);
    // The remainder keeps its sign, so a part of a notch carries over.
    wheelRest_ += back ? -kNotch : kNotch;
  }
  return true;
}

void TReportForm::PbMainMouseDown(Qt::MouseButton button, int x, int y) {
  // Only the left button starts a pan. The press point is the reference that PbMainDragOver
  // measures moves from.
  if (button != Qt::LeftButton) return;
  DragStartX = x;
  DragStartY = y;
  PbMainStartDrag();
}

void TReportForm::PbMainStartDrag() {
  Dragging = true;
  // Nothing accepts the pan as a drop: the no-drop cursor shows throughout.
  defaultCursor_ = PbMain->cursor();
  PbMain->setCursor(noDropCursor_);
}

void TReportForm::PbMainDragOver(int x, int y) {
  // Positions at or beyond the paint box's left or top edge are ignored.
  if (x <= 0 || y <= 0) return;
  QScrollBar* h = ScbMain->horizontalScrollBar();
  QScrollBar* v = ScbMain->verticalScrollBar();
  // The scroll values move against the mouse. A move 10 right of the start point lowers the
  // horizontal value by 10, so the page follows the mouse.
  h->setValue(h->value() - (x - DragStartX));
  v->setValue(v->value() - (y - DragStartY));
}

void TReportForm::PbMainEndDrag() {
  Dragging = false;
  PbMain->setCursor(defaultCursor_);
}

// ---- Date edits

TDateTimeEx TReportForm::ParseDate(std::string_view text, bool /*leaving*/) const {
  return ReportTextToDate(text, false, clock_);
}

// Serves both pickers with their own edits. An empty edit shows today by the form's clock; a text
// with no valid day (day number not above zero) leaves the picker as it is.
void TReportForm::DtpST_DTEnter(QDateEdit* picker, TActiveEdit* edit) {
  const std::string text = edit->text().toStdString();
  const TDateTimeEx date = text.empty() ? clock_.Now() : ParseDate(text, false);
  if (date.DayNumber() <= 0) return;
  const DateTimeParts parts = date.Parts();
  // Set by the program: no change event.
  const QSignalBlocker quiet(picker);
  picker->setDate(QDate(parts.year, parts.month, parts.day));
}

void TReportForm::DtpST_DTChange(QDateEdit* picker, TActiveEdit* edit) {
  // The picker's date goes into the edit as a four-digit year, then a two-digit month and day,
  // separated by slashes.
  edit->setText(picker->date().toString("yyyy/MM/dd"));
}

void TReportForm::DtpST_DTCloseUp(TActiveEdit* edit) { edit->setFocus(Qt::OtherFocusReason); }

void TReportForm::EdtST_DTExit(TActiveEdit* edit) {
  // On leaving, the text is parsed and written back in kDateEditFormat. Text that gives no valid
  // day is cleared; DateEditLeft then gets the edit.
  const TDateTimeEx date = ParseDate(edit->text().toStdString(), true);
  edit->setText(QString::fromStdString(date.DayNumber() > 0 ? date.FormatString(kDateEditFormat) : std::string()));
  DateEditLeft(edit);
}

// ---- Events of the form and its controls

bool TReportForm::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      // As a form that previews the keys of its controls: each key once, at
      // the control that has the focus, and passed on.
      auto* widget = qobject_cast<QWidget*>(watched);
      // Only the focus widget triggers FormKeyDown, so a key seen by several watched widgets acts
      // once. The event is not consumed.
      if (widget != nullptr && widget == QApplication::focusWidget() && (widget == this || isAncestorOf(widget)))
        FormKeyDown(static_cast<QKeyEvent*>(event)->key());
      break;
    }
    case QEvent::Wheel: {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (widget == nullptr || (widget != ScbMain && !ScbMain->isAncestorOf(widget))) break;
      auto* wheel = static_cast<QWheelEvent*>(event);
      const QPoint angle = wheel->angleDelta();
      // The vertical delta comes first; a wheel that turns only sideways uses x.
      const int delta = angle.y() != 0 ? angle.y() : angle.x();
      // Shift sends the scroll to the horizontal bar.
      if (FormMouseWheel(wheel->globalPosition().toPoint(), delta, wheel->modifiers() & Qt::ShiftModifier)) {
        wheel->accept();
        // Handled wheel events stop here, so the scroll area does not scroll them a second time.
        return true;
      }
      break;
    }
    case QEvent::MouseButtonPress:
      if (watched == PbMain) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        PbMainMouseDown(mouse->button(), mouse->position().toPoint().x(), mouse->position().toPoint().y());
      }
      break;
    case QEvent::MouseMove:
      if (watched == PbMain && Dragging) {
        const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
        PbMainDragOver(p.x(), p.y());
      }
      break;
    case QEvent::MouseButtonRelease:
      if (watched == PbMain && Dragging && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        PbMainEndDrag();
      break;
    case QEvent::Resize:
      // A resize of the scroll area refits the page and keeps the scroll position.
      if (watched == ScbMain) ApplyZoom(false);
      break;
    case QEvent::FocusIn: {
      // The picker or the edit inside it, whichever the focus event reaches.
      auto* widget = qobject_cast<QWidget*>(watched);
      if (widget == nullptr) break;
      if (widget == DtpST_DT || DtpST_DT->isAncestorOf(widget)) DtpST_DTEnter(DtpST_DT, EdtST_DT);
      // The ED_DT pair goes through the same enter handler, with its own picker and edit.
      if (widget == DtpED_DT || DtpED_DT->isAncestorOf(widget)) DtpST_DTEnter(DtpED_DT, EdtED_DT);
      break;
    }
    case QEvent::FocusOut: {
      // Leaving the control, not the window or into a pop-up of it.
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
      if (watched == BtnDmyBefore || watched == BtnDmyNext || watched == BtnDmyPrint)
        static_cast<QWidget*>(watched)->setEnabled(false);
      if (watched == EdtST_DT) EdtST_DTExit(EdtST_DT);
      if (watched == EdtED_DT) EdtST_DTExit(EdtED_DT);
      break;
    }
    default: break;
  }
  // Every event except a consumed wheel goes on to the base class's filter.
  return TPluginForm::eventFilter(watched, event);
}

}  // namespace mirelo::report
