/*
 * Runs a panel that edits a day's operating-time frames held in a TFrameList. The panel has a kind
 * combo box, start and end time edits, five buttons and a four-column grid listing the frames. The
 * editor filters focus events of the controls: leaving a time edit parses what was typed and
 * records in startTag_ and endTag_ whether each time falls on the next day. Add and modify check
 * the inputs, merge the frame into the list and rebuild the grid, while delete and stop ask first.
 * While the grid is enabled the panel browses; while it is disabled it is in modify mode.
 */
#include "components/frameeditor.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "components/activeedit.h"
#include "components/gridhelpers.h"
#include "components/stringgrid.h"
#include "components/transcheck.h"
#include "core/commatext.h"
#include "core/noteboxcall.h"
#include "model/frameedit.h"
#include "widgets/dberrorbox.h"
#include "widgets/drawhelpers.h"

namespace mirelo {
namespace {

// Converters between std::string and QString, using UTF-8 through Qt's fromStdString and
// toStdString.
QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

// Appended to both time edits' tool tips after their own first line.
const char kTimeHintTail[] =
    "\n    (入力例) 8：30 ⇒ 0830、8:30、など\n翌日の場合は、24時間を加えた時間を入力してください。\n"
    "    (入力例) 5：30 ⇒ 2930、29:30、など";

}  // namespace

TFrameEditor::TFrameEditor(const TFrameEditorControls& controls, TFrameEditorOptions options, const TFrameUnit& unit,
                           const TReplaceStrings& replace, TFrameList& frames, QObject* parent)
    : QObject(parent),
      c_(controls),
      options_(std::move(options)),
      unit_(unit),
      replace_(replace),
      frames_(frames),
      grid_(controls.SGTime) {
  // An invalid colour in the options falls back to a system colour.
  if (!options_.ActiveColor.isValid()) options_.ActiveColor = ColorOf(clInfoBk);
  if (!options_.NormalColor.isValid()) options_.NormalColor = ColorOf(clWindow);

  // The two kind items are added only when the combo box is empty, so items set on the form are
  // kept.
  if (c_.CBKbn->count() == 0) c_.CBKbn->addItems({Q(replace_.Replace("基本")), Q(replace_.Replace("夜間"))});
  c_.CBKbn->setToolTip(Q(replace_.Replace("稼働時間の区分を選択してください")));
  for (TActiveEdit* edit : {c_.EdtST_TM, c_.EdtED_TM}) {
    // Five characters hold both the four-digit form and the form with a colon, such as 29:30.
    edit->setMaxLength(5);
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
  }
  c_.EdtST_TM->setToolTip(Q("稼動時間の開始時刻を入力してください" + std::string(kTimeHintTail)));
  c_.EdtED_TM->setToolTip(Q("稼動時間の終了時刻を入力してください" + std::string(kTimeHintTail)));
  // The hidden label's text is the format HourFormat hands to HourText; an empty text gets a
  // two-decimal default.
  if (c_.LblHourFormat->text().isEmpty()) c_.LblHourFormat->setText("%.2f[H]");
  c_.LblHourFormat->hide();
  c_.BtnTimeStop->setToolTip(Q(replace_.Replace("稼動停止にします")));
  c_.BtnTimeAdd->setToolTip(Q(replace_.Replace("稼動時間を追加します")));
  c_.BtnTimeMod->setToolTip(Q(replace_.Replace("選択中の稼働時間を修正します")));
  c_.BtnTimeDel->setToolTip(Q(replace_.Replace("選択中の稼動時間を削除します")));
  c_.BtnTimeCan->setToolTip(Q(replace_.Replace("稼動時間の入力を取り消します")));

  TStringGrid& grid = *c_.SGTime;
  // Columns are number, kind, time range and hours, with one fixed title row. Row select makes a
  // click pick the whole row.
  grid.SetColCount(4);
  grid.SetRowCount(2);
  grid.SetFixedCols(0);
  grid.SetFixedRows(1);
  grid.SetDefaultRowHeight(22);
  grid.SetOptions(goFixedVertLine | goFixedHorzLine | goRowSelect);
  // Default drawing is off, so SGTimeDrawCell paints every cell.
  grid.SetDefaultDrawing(false);
  grid.setToolTip(
      Q(replace_.Replace("クリックでコピーできます。修正/削除の場合は該当する行をダブルクリックしてください。")));
  const char* titles[] = {"No.", "区分", "稼働時間帯", "時間"};
  for (int col = 0; col < 4; ++col) grid.SetCell(col, 0, replace_.Replace(titles[col]));
  // These handlers capture this; the destructor clears them.
  grid.OnClick = [this](TStringGrid&) { SGTimeClick(); };
  grid.OnDblClick = [this](TStringGrid&) { SGTimeDblClick(); };
  grid.OnDrawCell = [this](TStringGrid&, QPainter& p, int col, int row, const QRect& rect, TGridDrawState state) {
    SGTimeDrawCell(p, col, row, rect, state);
  };
  grid.OnEnter = [this](TStringGrid& g) { CBKbnEnter(&g); };

  // Focus changes of these controls reach eventFilter.
  for (QWidget* w : std::initializer_list<QWidget*>{c_.CBKbn, c_.EdtST_TM, c_.EdtED_TM, c_.BtnTimeStop, c_.BtnTimeAdd,
                                                    c_.BtnTimeMod, c_.BtnTimeDel, c_.BtnTimeCan})
    w->installEventFilter(this);
  connect(c_.BtnTimeAdd, &QPushButton::clicked, this, [this] { BtnTimeAddClick(); });
  connect(c_.BtnTimeMod, &QPushButton::clicked, this, [this] { BtnTimeModClick(); });
  connect(c_.BtnTimeDel, &QPushButton::clicked, this, [this] { BtnTimeDelClick(); });
  connect(c_.BtnTimeCan, &QPushButton::clicked, this, [this] { BtnTimeCanClick(); });
  connect(c_.BtnTimeStop, &QPushButton::clicked, this, [this] { BtnTimeStopClick(); });
  // Any click handler OutSide already has is kept and run first, then the kind combo is updated.
  if (options_.OutSide) {
    auto before = options_.OutSide->OnClick;
    options_.OutSide->OnClick = [this, before](TTransCheck& box) {
      if (before) before(box);
      CBOutSideClick();
    };
  }
  // The editor starts with an empty list, empty inputs and the grid enabled for browsing.
  ClearFrames();
  BtnTimeCanClick();
}

TFrameEditor::~TFrameEditor() {
  // The grid may outlive the editor (its handlers must not call back here),
  // or go first when both are children of the form.
  if (!grid_) return;
  grid_->OnClick = nullptr;
  grid_->OnDblClick = nullptr;
  grid_->OnDrawCell = nullptr;
  grid_->OnEnter = nullptr;
}

// Modify mode is nothing but a disabled grid: SGTimeDblClick disables it and BtnTimeCanClick
// enables it again.
bool TFrameEditor::ModifyMode() const { return !c_.SGTime->isEnabled(); }
bool TFrameEditor::Outsourced() const { return options_.OutSide && options_.OutSide->Checked(); }
std::string TFrameEditor::HourFormat() const { return S(c_.LblHourFormat->text()); }

// Always returns false, so every event still reaches the watched control. Focus-in refreshes the
// buttons; focus-out restores the combo's colour or reparses a time edit.
bool TFrameEditor::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    CBKbnEnter(static_cast<QWidget*>(watched));
  } else if (event->type() == QEvent::FocusOut) {
    if (watched == c_.CBKbn) CBKbnExit();
    if (watched == c_.EdtST_TM || watched == c_.EdtED_TM) EdtST_TMExit(static_cast<TActiveEdit*>(watched));
  }
  return false;
}

void TFrameEditor::ShowOpeHour(int minutes) {
  c_.LblOpeHour->setText(Q(HourText(HourFormat(), minutes)));
  // opeMinutes_ keeps the length shown, and CheckFrameInput validates it.
  opeMinutes_ = minutes;
}

void TFrameEditor::SetDayLabel(QLabel* label, const QString& text, int tag) {
  // An empty time clears the label; otherwise a nonzero tag picks the next-day text and zero picks
  // the same-day text.
  label->setText(text.isEmpty() ? QString() : Q(tag != 0 ? "翌日" : "当日"));
}

void TFrameEditor::EdtST_TMExit(TActiveEdit* edit) {
  const bool isStart = edit == c_.EdtST_TM;
  int& tag = isStart ? startTag_ : endTag_;
  // Only what was typed is read again: a time shown with its tag (a copied
  // frame, a time read before) keeps the day it stands for.
  if (edit->isModified()) {
    int nextDay = 0;
    // ParseTime normalises the text and reports the next-day flag. Clearing the modified flag
    // stops a later exit from reparsing the normalised text.
    edit->setText(Q(unit_.ParseTime(S(edit->text()), nextDay)));
    edit->setModified(false);
    tag = nextDay;
  }
  TTimeInputs inputs{S(c_.EdtST_TM->text()), S(c_.EdtED_TM->text()), startTag_, endTag_};
  bool endMoved = false;
  // TypedFrameLength may move the end to the next day and change inputs.EndTag. So the end tag is
  // copied back and its label redrawn even when the start edit was the one left.
  const int minutes = TypedFrameLength(inputs, S(options_.TypingDate->text()), endMoved);
  endTag_ = inputs.EndTag;
  if (endMoved) c_.LblEDKbn->setText(Q(endTag_ != 0 ? "翌日" : "当日"));
  SetDayLabel(isStart ? c_.LblSTKbn : c_.LblEDKbn, edit->text(), tag);
  ShowOpeHour(minutes);
}

void TFrameEditor::ShowMessage(const TMessage& message, QWidget* focus) {
  TNoteboxCall& box = NoteboxCall();
  box.Clear();
  for (const TMessageLine& line : message) box.AddLine(line.Text, line.Color);
  // All lines go into one info box over the grid's window; then focus moves to the control to
  // correct.
  box.InfoMessage(c_.SGTime->window(), box.GetText());
  if (focus) focus->setFocus(Qt::OtherFocusReason);
}

bool TFrameEditor::Ask(const TMessage& message) {
  TNoteboxCall& box = NoteboxCall();
  box.Clear();
  for (const TMessageLine& line : message) box.AddLine(line.Text, line.Color);
  // True only when the dialog returns 6.
  return box.SelMessage2(c_.SGTime->window(), box.GetText()) == 6;
}

bool TFrameEditor::CheckFrameInput(TOpeFrame& frame) {
  const TTimeInputs inputs{S(c_.EdtST_TM->text()), S(c_.EdtED_TM->text()), startTag_, endTag_};
  if (auto refusal = mirelo::CheckFrameInput(replace_, c_.CBKbn->currentIndex(), inputs, opeMinutes_)) {
    // The refusal names the control to focus: the combo, the end edit, or else the start edit.
    QWidget* focus = refusal->Focus == TFrameInput::Kind  ? static_cast<QWidget*>(c_.CBKbn)
                     : refusal->Focus == TFrameInput::End ? c_.EdtED_TM
                                                          : c_.EdtST_TM;
    ShowMessage(refusal->Message, focus);
    return false;
  }
  const std::string date = S(options_.FrameDate->text());
  // The frame takes the kind index, the date from FrameDate, and both times from the edits
  // combined with their day tags.
  frame = TOpeFrame(c_.CBKbn->currentIndex(), TDateTimeEx::Parse(date),
                    TOpeFrame::TimeFromEdit(date, inputs.Start, startTag_),
                    TOpeFrame::TimeFromEdit(date, inputs.End, endTag_));
  return true;
}

bool TFrameEditor::MergeFrame(int& index, TOpeFrame& frame) {
  // An index of -1 asks for a new frame. An empty conflict list counts as success; otherwise the
  // conflicts are reported and focus goes to the start edit.
  const std::vector<int> conflicts = mirelo::MergeFrame(frames_, index, frame, frames_.Clock());
  if (conflicts.empty()) return true;
  ShowMessage(FrameConflictMessage(frames_, conflicts, replace_, HourFormat()), c_.EdtST_TM);
  return false;
}

// Focuses the kind combo, or the start edit while the combo is disabled for outsourced work.
void TFrameEditor::FocusKind() {
  (c_.CBKbn->isEnabled() ? static_cast<QWidget*>(c_.CBKbn) : c_.EdtST_TM)->setFocus(Qt::OtherFocusReason);
}

// The grid is rebuilt and the key's row focused before the reset re-enables it; then focus is set
// and the owner is told.
void TFrameEditor::AfterChange(const std::string& key) {
  RefreshTimeGrid(key);
  BtnTimeCanClick();
  FocusKind();
  if (options_.FramesChanged) options_.FramesChanged();
}

void TFrameEditor::BtnTimeAddClick() {
  TOpeFrame frame;
  int index = -1;
  if (!CheckFrameInput(frame) || !MergeFrame(index, frame)) return;
  // The sort key finds the new frame's row after the list is sorted.
  AfterChange(frame.SortKey());
}

void TFrameEditor::BtnTimeModClick() {
  // Grid row 1 holds frame 0 because row 0 is the title row.
  int index = c_.SGTime->Row() - 1;
  // The title row or an empty grid gives an index out of range, and nothing happens.
  if (index < 0 || index >= frames_.Count()) return;
  TOpeFrame frame;
  if (!CheckFrameInput(frame) || !MergeFrame(index, frame)) return;
  AfterChange(frame.SortKey());
}

void TFrameEditor::BtnTimeDelClick() {
  const int index = c_.SGTime->Row() - 1;
  if (index < 0 || index >= frames_.Count()) return;
  const TMessage question = {
      {replace_.Replace("稼働時間 : ") + frames_.GetFrame(index).RangeText(), TNoteboxCall::clRed},
      {replace_.Replace("を削除します。よろしいですか？"), TNoteboxCall::clBlack}};
  if (!Ask(question)) return;
  frames_.Delete(index);
  AfterChange("");
}

void TFrameEditor::BtnTimeStopClick() {
  // The owner may supply its own question.
  const TMessage question = options_.StopQuestion
                                ? options_.StopQuestion()
                                : TMessage{{replace_.Replace("稼動時間"), TNoteboxCall::clRed},
                                           {replace_.Replace("をすべて削除し、停止にします。"), TNoteboxCall::clBlack},
                                           {replace_.Replace("よろしいですか？"), TNoteboxCall::clBlack}};
  if (!Ask(question)) return;
  // Stop leaves exactly one default-constructed frame in the list and focuses its row by its sort
  // key.
  frames_.Clear();
  frames_.Add(TOpeFrame());
  AfterChange(TOpeFrame().SortKey());
}

void TFrameEditor::BtnTimeCanClick() {
  // Returns to browsing: the grid is enabled, kind 0 is selected, edits and tags are cleared, the
  // length is 0, and columns and buttons are refreshed.
  c_.SGTime->setEnabled(true);
  c_.SGTime->viewport()->update();
  c_.CBKbn->setCurrentIndex(0);
  for (TActiveEdit* edit : {c_.EdtST_TM, c_.EdtED_TM}) {
    edit->clear();
    edit->setModified(false);
  }
  startTag_ = endTag_ = 0;
  c_.LblSTKbn->clear();
  c_.LblEDKbn->clear();
  ShowOpeHour(0);
  SetColWidthsTime();
  SetButtons();
}

void TFrameEditor::SetButtons() {
  // An owner hook, when set, replaces the default button rules.
  if (options_.SetButtonStates)
    options_.SetButtonStates();
  else
    UpdateEditorButtons();
}

void TFrameEditor::UpdateEditorButtons() {
  // Browsing allows stop and add, modify mode allows modify and delete, and cancel is always
  // enabled.
  const bool browsing = c_.SGTime->isEnabled();
  c_.BtnTimeStop->setEnabled(browsing);
  c_.BtnTimeAdd->setEnabled(browsing);
  c_.BtnTimeMod->setEnabled(!browsing);
  c_.BtnTimeDel->setEnabled(!browsing);
  c_.BtnTimeCan->setEnabled(true);
}

// Called on grid entry and on focus-in of every watched control; only the combo box is recoloured.
void TFrameEditor::CBKbnEnter(QWidget* sender) {
  SetButtons();
  if (sender == c_.CBKbn) {
    QPalette palette = c_.CBKbn->palette();
    palette.setColor(QPalette::Base, options_.ActiveColor);
    palette.setColor(QPalette::Button, options_.ActiveColor);
    c_.CBKbn->setPalette(palette);
  }
}

void TFrameEditor::CBKbnExit() {
  QPalette palette = c_.CBKbn->palette();
  palette.setColor(QPalette::Base, options_.NormalColor);
  palette.setColor(QPalette::Button, options_.NormalColor);
  c_.CBKbn->setPalette(palette);
}

// Copies the clicked frame into the inputs. The edits stay unmodified, so leaving them keeps the
// frame's day offsets as tags instead of reparsing. When outsourced, kind 0 is forced.
void TFrameEditor::SGTimeClick() {
  const int index = c_.SGTime->Row() - 1;
  if (index < 0 || index >= frames_.Count()) return;
  const TOpeFrame frame = frames_.GetFrame(index);
  c_.CBKbn->setCurrentIndex(Outsourced() ? 0 : frame.DN_FG);
  c_.EdtST_TM->setText(Q(frame.StartTime.FormatString("hh:nn")));
  c_.EdtED_TM->setText(Q(frame.EndTime.FormatString("hh:nn")));
  c_.EdtST_TM->setModified(false);
  c_.EdtED_TM->setModified(false);
  startTag_ = frame.StartDayOffset();
  endTag_ = frame.EndDayOffset();
  c_.LblSTKbn->setText(Q(startTag_ > 0 ? "翌日" : "当日"));
  c_.LblEDKbn->setText(Q(endTag_ > 0 ? "翌日" : "当日"));
  ShowOpeHour(frame.Length());
}

// The current grid row stays the frame that BtnTimeModClick and BtnTimeDelClick act on.
void TFrameEditor::SGTimeDblClick() {
  const int index = c_.SGTime->Row() - 1;
  if (index < 0 || index >= frames_.Count()) return;
  c_.SGTime->setEnabled(false);
  c_.SGTime->viewport()->update();
  SetButtons();
  FocusKind();
}

void TFrameEditor::RefreshTimeGrid(const std::string& key) {
  TStringGrid& grid = *c_.SGTime;
  // The row is made current by code: that is no click of the user's.
  auto click = std::move(grid.OnClick);
  grid.OnClick = nullptr;
  GridReset(grid);
  // Sorting happens only when there are two or more frames. Each frame's RowText is split at
  // commas into a row, and the key's row is index + 1.
  if (frames_.Count() >= 2) frames_.Sort();
  for (const auto& [frameKey, frame] : frames_.Frames)
    grid.SetRowTexts(AddGridRow(grid), FromCommaText(frame.RowText()));
  int index = -1;
  if (!key.empty() && frames_.Find(key, index)) grid.FocusCell(grid.FixedCols(), index + 1);
  grid.OnClick = std::move(click);
  grid.viewport()->update();
}

void TFrameEditor::ClearFrames() {
  TStringGrid& grid = *c_.SGTime;
  // OnClick is detached while the grid is emptied, as in RefreshTimeGrid.
  auto click = std::move(grid.OnClick);
  grid.OnClick = nullptr;
  GridReset(grid);
  grid.OnClick = std::move(click);
  frames_.Clear();
}

bool TFrameEditor::LoadFrames(TDatabase& database, const std::string& resId, const std::string& dateText,
                              std::string& error) {
  // On failure the list is emptied, error holds the message and the grid stays empty.
  ClearFrames();
  BtnTimeCanClick();
  // The date text is parsed and passed on in YYYYMMDD form.
  if (!frames_.LoadFromDb(database, resId, TDateTimeEx::Parse(dateText).YYYYMMDD(), error)) {
    frames_.Clear();
    return false;
  }
  TStringGrid& grid = *c_.SGTime;
  for (const auto& [key, frame] : frames_.Frames) grid.SetRowTexts(AddGridRow(grid), FromCommaText(frame.RowText()));
  SetColWidthsTime();
  return true;
}

bool TFrameEditor::SaveFrames(TDatabase& database, const std::string& resId, const std::string& dateText) {
  std::string error;
  if (frames_.SaveResFrames(database, resId, dateText, error)) return true;
  // The database error text is shown in a box before returning false.
  ShowDbErrorText(c_.SGTime->window(), error, replace_, "指定された適用日");
  return false;
}

void TFrameEditor::SetColWidthsTime() {
  TStringGrid& grid = *c_.SGTime;
  const int width = grid.viewport()->width();
  const int no = 32, kind = 48;
  // Number and kind columns have fixed widths. The hours column fits a full day's length, at least
  // 72. The range column takes the rest less four grid lines, at least 120: a 400-pixel viewport
  // with 1-pixel lines gives 400-32-48-72-4 = 244.
  const int hours = std::max(72, TextCellWidth(grid.font(), HourText(HourFormat(), kFrameDayMinutes), kNumberInset));
  grid.SetColWidth(0, no);
  grid.SetColWidth(1, kind);
  grid.SetColWidth(3, hours);
  grid.SetColWidth(2, std::max(120, width - no - kind - hours - 4 * grid.GridLineWidth()));
}

// Outsourced work forces kind 0, disables the combo and hides the night label when there is one.
void TFrameEditor::CBOutSideClick() {
  const bool outsourced = Outsourced();
  if (outsourced) c_.CBKbn->setCurrentIndex(0);
  c_.CBKbn->setEnabled(!outsourced);
  if (c_.LblNight) c_.LblNight->setVisible(!outsourced);
}

void TFrameEditor::SGTimeDrawCell(QPainter& painter, int col, int row, const QRect& rect, unsigned state) {
  TStringGrid& grid = *c_.SGTime;
  // Text turns grey while the grid is disabled, which is modify mode.
  const TColor text = grid.isEnabled() ? clBlack : clGrayText;
  const std::string& cell = grid.Cell(col, row);
  painter.save();
  // Title rows get the fixed image, centred text and solid grey lines, and nothing else.
  if (row < grid.FixedRows()) {
    FillRectWithImage(painter, rect, options_.ImgFixed);
    DrawTextMiddleCenter(painter, rect, text, cell);
    painter.setPen(ColorOf(clGray));
    DrawCellLines(painter, rect, Qt::SolidLine, Qt::SolidLine);
    painter.restore();
    return;
  }
  const bool selected = (state & gdSelected) != 0;
  FillRectWithImage(painter, rect, selected ? options_.ImgSelect : options_.ImgNormal);
  switch (col) {
    case 0:
      // Column 0 shows the row number instead of cell text, so frame 0 shows as 1.
      DrawTextMiddleRight(painter, rect, text, std::to_string(row));
      break;
    case 1:
      // A cell of "1" shows kind 1; any other text shows kind 0.
      DrawTextMiddleCenter(painter, rect, text, FrameKindName(replace_, cell == "1" ? 1 : 0));
      break;
    case 2:
      DrawTextMiddleCenter(painter, rect, text, cell);
      break;
    default:
      // The hours cell holds minutes as text, turned into hour text; an empty cell draws nothing.
      if (!cell.empty())
        DrawTextMiddleRight(painter, rect, text, HourText(HourFormat(), std::atoi(cell.c_str())), kNumberInset);
      break;
  }
  // A dotted rectangle marks the focused cell, or selected cells while the grid has focus.
  if ((state & gdFocused) != 0 || (selected && grid.hasFocus())) {
    painter.setPen(QPen(ColorOf(clBlack), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -2, -2));
  }
  painter.setPen(ColorOf(clGray));
  // The last column ends with a solid line; the others are divided by dotted vertical lines.
  DrawCellLines(painter, rect, Qt::SolidLine, col == grid.ColCount() - 1 ? Qt::SolidLine : Qt::DotLine);
  painter.restore();
}

}  // namespace mirelo
