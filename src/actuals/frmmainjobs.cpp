// The actual-results form at work: reloading on a change of the data, the
// filter's handlers, loading the work list into the job grid, and the job
// grid's and the resource list's events.
#include <QCalendarWidget>
#include <QDateEdit>
#include <QEvent>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>

#include "celltext.h"
#include "components/activeedit.h"
#include "components/transradio.h"
#include "core/civildate.h"
#include "core/noteboxcall.h"
#include "frmmain.h"
#include "inputpane.h"
#include "logic/loadsql.h"
#include "logic/resourcelist.h"
#include "components/ownerlistbox.h"
#include "widgets/paintbox.h"

namespace mirelo::actuals {

namespace {

// The form that EdtST_DTExit rewrites the filter's period dates into.
constexpr char kPeriodFormat[] = "yyyy'/'mm'/'dd";

// Turns the grid's coordinate into the cell position type that IsWorkClick takes.
TCellPos CellOf(const TGridCoord& c) { return {c.col, c.row}; }

}  // namespace

// Splits the day number into year, month and day through CivilOf, so the date can be given to a Qt
// picker.
QDate TFrmMain::QDateOf(TDateTimeEx t) {
  int year = 0, month = 0, day = 0;
  CivilOf(t.DayNumber(), year, month, day);
  return QDate(year, month, day);
}

// Keeps only the picker's date parts.
TDateTimeEx TFrmMain::DateOf(const QDate& date) { return TDateTimeEx::FromParts(date.year(), date.month(), date.day()); }

// ---- Reloading

void TFrmMain::StampsMoved(const std::vector<std::string>& /*moved*/) {
  // After another party's change, the resources are reloaded, the filter keeps the resource that
  // ResourceToLoad returns, the work filter is dropped, and jobs are reloaded only when the filter
  // is still valid.
  ReloadResources();
  filter_.RES_ID = resources_.ResourceToLoad(filter_.RES_ID);
  filter_.SPC_ID.clear();
  if (IsFilterValid()) LoadJobs();
}

void TFrmMain::ReloadResources() {
  // Passing the current selection lets the rebuilt list select the same resource again; the pane's
  // combo is then refilled from the new list.
  resources_ = ReadResourceList(database_, SelectedResource());
  LBResources->clear();
  for (const std::string& item : resources_.Items) LBResources->addItem(QString::fromStdString(item));
  if (resources_.Selected >= 0) LBResources->setCurrentRow(resources_.Selected);
  inputPane_->FillResources();
}

// Reads the first selected item's text; with no selection the result is empty, which
// BtnReloadClick rejects.
std::string TFrmMain::SelectedResource() const {
  const QList<QListWidgetItem*> selected = LBResources->selectedItems();
  if (selected.isEmpty()) return std::string();
  return TResourceItem::FromText(selected.front()->text().toStdString()).RES_ID;
}

bool TFrmMain::IsFilterValid() const { return actuals::IsFilterValid(filter_); }

// ---- Loading

void TFrmMain::LoadJobs() {
  // The hold-on display covers the whole reload.
  THoldonScope wait(holdon_);
  if (!window()->isActiveWindow()) window()->activateWindow();
  // The grids hold the rows as cell objects: they let go before the rows go.
  jobGrid_->Clear(*SGJob);
  TJobGridControl::ClearRows(*SGData);
  inputPane_->ClearInput();
  works_.Clear();
  TOrderLineSet lines;
  std::string error;
  LoadDataModel(database_, data_, filter_, lines, error);
  // Stamps are marked as seen after the load, so this reload is not counted as a later change.
  MarkStampsSeen();
  // With no order lines both grids stay cleared.
  if (!lines.empty()) {
    works_.Build(filter_, lines);
    ShowJobs();
  }
  SGJob->viewport()->update();
  // Puts the easy-mode buttons and pending_ back to their start, as EndToggles does.
  SpbDetail->setEnabled(true);
  BtnSave->setEnabled(false);
  BtnCancel->setEnabled(false);
  pending_.clear();
}

// Fill uses the filter's work id. Focus then goes to the first data row, whose work becomes
// current_.
void TFrmMain::ShowJobs() {
  jobGrid_->Fill(*SGJob, works_, filter_.SPC_ID);
  FocusWork(1, std::string());
  ShowCurrentWork();
}

void TFrmMain::ShowCurrentWork() {
  // Results are loaded for current_, and the pane is cleared before being filled from that work.
  works_.LoadResults(current_.SPC_ID);
  TJobGridControl::ClearRows(*SGData);
  FillResultRows();
  inputPane_->ClearInput();
  inputPane_->SetInputFromWork(current_, true);
}

// Returns without change for the header row, an out-of-range row, a row with no lot, or no work to
// pick. Otherwise WorkToFocus gives an index after the fixed columns, and that work is copied into
// current_.
void TFrmMain::FocusWork(int row, const std::string& spcId) {
  if (row <= 0 || row >= SGJob->RowCount()) return;
  const auto* lot = static_cast<const TDrwData*>(SGJob->Object(0, row));
  if (lot == nullptr) return;
  const int k = WorkToFocus(*lot, spcId);
  if (k < 0) return;
  const int col = SGJob->FixedCols() + k;
  const auto* work = static_cast<const TSpcData*>(SGJob->Object(col, row));
  if (work == nullptr) return;
  current_ = *work;
  SGJob->FocusCell(col, row);
}

int TFrmMain::JobRowCount() const {
  return VisibleRowCount(SGJob->RowCount(), SGJob->FixedRows(), SGJob->RowHeight(SGJob->FixedRows()));
}

// pending_ holds each id at most once: a changed work is added and a work changed back is removed,
// so toggling twice leaves it out.
void TFrmMain::MarkPending(const std::string& spcId, bool changed) {
  auto it = std::find(pending_.begin(), pending_.end(), spcId);
  if (changed && it == pending_.end()) pending_.push_back(spcId);
  if (!changed && it != pending_.end()) pending_.erase(it);
}

TMessage TFrmMain::BuildQueryError(const std::string& error, const std::string& subject) const {
  return QueryErrorMessage(replace_, error, subject);
}

void TFrmMain::ShowInfo(const TMessage& message, QWidget* focus) {
  TNoteboxCall& box = NoteboxCall();
  box.Clear();
  for (const TMessageLine& line : message) box.AddLine(line.Text, line.Color);
  box.InfoMessage(this, box.GetText());
  // Focus moves only after the box closes, so it lands on the field the message is about.
  if (focus != nullptr) focus->setFocus(Qt::OtherFocusReason);
}

// ---- The filter

void TFrmMain::BtnReloadClick() {
  // The period is checked before the resource. The first failure shows a message, focuses the
  // control at fault and loads nothing.
  const std::string start = EdtST_DT->text().toStdString();
  const std::string end = EdtED_DT->text().toStdString();
  if (IsPeriodSwapped(start, end)) {
    ShowInfo(PeriodSwappedMessage(replace_), EdtST_DT);
    return;
  }
  const std::string resource = SelectedResource();
  if (resource.empty()) {
    ShowInfo(NoResourceMessage(replace_), LBResources);
    return;
  }
  filter_.ST_DT = TDateTimeEx::Parse(start);
  filter_.ED_DT = TDateTimeEx::Parse(end);
  filter_.StsMode = StsModeOf(RBtnStsEnd->Checked(), RBtnStsAll->Checked());
  filter_.RES_ID = resource;
  filter_.SPC_ID.clear();
  LoadJobs();
}

// Both handlers go through the reload button, so they share its checks.
void TFrmMain::LBResourcesClick() { BtnReload->click(); }

void TFrmMain::RBtnSts01Click() { BtnReload->click(); }

void TFrmMain::EdtST_DTExit(TActiveEdit* edit) {
  edit->setText(QString::fromStdString(dateParser_.Reformat(edit->text().toStdString(), false, kPeriodFormat)));
}

void TFrmMain::DtpST_DTChange(QDateEdit* picker, TActiveEdit* edit) {
  edit->setText(picker->date().toString("yyyy/MM/dd"));
}

void TFrmMain::DtpST_DTCloseUp(TActiveEdit* edit) { edit->setFocus(Qt::OtherFocusReason); }

void TFrmMain::DtpST_DTEnter(QDateEdit* picker, TActiveEdit* edit) {
  const std::string text = edit->text().toStdString();
  // An empty edit seeds the picker with today's date; text that cannot be parsed leaves the picker
  // unchanged.
  const TDateTimeEx date = text.empty() ? clock_.Now() : dateParser_.TextToDate(text, false);
  if (date.IsEmpty()) return;
  // As a picker set by code: no change event.
  const QSignalBlocker quiet(picker);
  picker->setDate(QDateOf(date));
}

// Gives the filter's pickers the same focus-in seeding as the input pane.
bool TFrmMain::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    if (watched == DtpST_DT) DtpST_DTEnter(DtpST_DT, EdtST_DT);
    if (watched == DtpED_DT) DtpST_DTEnter(DtpED_DT, EdtED_DT);
  }
  // The vertical scroll bar comes and goes with the rows: the columns follow.
  if (event->type() == QEvent::Resize && SGData != nullptr && watched == SGData->viewport()) ArrangeDataColumns();
  return TPluginForm::eventFilter(watched, event);
}

// ---- Modes

bool TFrmMain::EasyMode() const { return SpbEasy->isChecked(); }

// Every switch empties pending_, then the buttons and both sides of the layout follow the new
// mode.
void TFrmMain::SpbEasyClick() {
  const bool easy = EasyMode();
  BtnSave->setVisible(easy);
  BtnCancel->setVisible(easy);
  pending_.clear();
  UpdateEasyButtons();
  ArrangeLeft();
  ArrangeRight();
}

void TFrmMain::SpbInfoClick() {
  SGJob->setToolTip(QString());
  QToolTip::hideText();
}

// ---- Painting

void TFrmMain::PBLTBackPaint(QPainter& p, const QRect& clip) { TileBitmap(p, clip, ImgBack); }

// Each item draws the resource id on the top half and its remark, indented by a full-width space,
// on the bottom half. Outside resources get a lamp at the right, and a black line separates the
// items.
void TFrmMain::LBResourcesDrawItem(QPainter& p, int index, const QRect& rect, bool selected, bool enabled) {
  FillRectWithImage(p, rect, selected ? ImgSelect : ImgNormal);
  const TResourceItem item = TResourceItem::FromText(LBResources->item(index)->text().toStdString());
  const TColor color = enabled ? item.Color() : clGray;
  const int left = rect.x() + 2, right = rect.x() + rect.width() - 2, middle = rect.y() + rect.height() / 2;
  DrawCellLine(p, QRect(QPoint(left, rect.y()), QPoint(right - 1, middle - 1)), color, item.RES_ID);
  DrawCellLine(p, QRect(QPoint(left, middle), QPoint(right - 1, rect.bottom())), color, "　" + item.REMARK);
  if (item.IsOutside())
    lamps_.Draw(p, rect.x() + rect.width() - rect.height(), rect.y() + (rect.height() - lamps_.Height()) / 2,
                kLampOutside);
  p.setPen(ColorOf(clBlack));
  p.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
}

// ---- The job grid

void TFrmMain::SGJobDrawCell(QPainter& p, int col, int row, const QRect& rect, TGridDrawState state) {
  jobGrid_->DrawCell(*SGJob, p, col, row, rect, state, ActiveControl(), true);
}

// Only cells whose text is a work's text can be selected.
void TFrmMain::SGJobSelectCell(int col, int row, bool& allowed) { allowed = IsWorkText(SGJob->Cell(col, row)); }

// Kept for SGJobMouseUp, which counts a click only when the press and the release both fall on the
// same work cell, as IsWorkClick decides.
void TFrmMain::SGJobMouseDown(int x, int y) { mouseDownCell_ = CellOf(SGJob->MouseToCell(QPoint(x, y))); }

void TFrmMain::SGJobMouseMove(int x, int y) { jobGrid_->ShowWorkHint(*SGJob, x, y, SpbInfo->isChecked()); }

void TFrmMain::SGJobMouseUp(int x, int y) {
  const TCellPos up = CellOf(SGJob->MouseToCell(QPoint(x, y)));
  if (!IsWorkClick(mouseDownCell_, up, SGJob->FixedCols(), SGJob->FixedRows(), SGJob->Cell(up.Col, up.Row))) return;
  const auto* work = static_cast<const TSpcData*>(SGJob->Object(up.Col, up.Row));
  // In easy mode a click toggles the work's status, which is saved with
  // the others; in detail mode the work becomes the current one.
  if (work == nullptr) return;
  if (EasyMode()) {
    ToggleWork(up.Col, up.Row);
    return;
  }
  current_ = *work;
  ShowCurrentWork();
}

}  // namespace mirelo::actuals
