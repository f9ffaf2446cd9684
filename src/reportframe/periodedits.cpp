/*
 * Builds and wires the period row shared by the report graphs. BuildGraphPeriod creates the
 * widgets at (0, 0), PlaceGraphPeriod lays them out, and ShowGraphPeriod fills them. A
 * TPeriodEdits ties each day edit to its flashing label and picker: text changes drive the
 * flashing, and its event filter turns leaving an edit into EditLeft and entering a picker into
 * PickerEntered. Before reloading, GraphPeriodFault checks the typed days and ShowPeriodFault
 * reports the first problem it finds.
 */
#include "reportframe/periodedits.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <algorithm>

#include "components/activeedit.h"
#include "components/flashlabel.h"
#include "core/noteboxcall.h"
#include "core/replacestrings.h"
#include "model/entrytexts.h"
#include "widgets/drawhelpers.h"
#include "widgets/japaneseqt.h"

namespace mirelo::report {

namespace {

// A stored colour value (blue in the high byte) as a colour.
QColor StoredColor(int value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

// Keeps only the calendar day: the time of day in the parts is dropped.
QDate DateOf(TDateTimeEx t) {
  const DateTimeParts p = t.Parts();
  return QDate(p.year, p.month, p.day);
}

}  // namespace

QLabel* Caption(QWidget* parent, const char* name, const char* text, int x, int y, bool bold) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName(name);
  // The bold font is set before adjustSize so that the size is measured with the wider bold
  // glyphs.
  if (bold) {
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
  }
  label->move(x, y);
  label->adjustSize();
  return label;
}

TFlashLabel* FlashCaption(QWidget* parent, const char* name, const char* text, int x, int y) {
  auto* label = new TFlashLabel(parent);
  label->setObjectName(name);
  label->setText(QString::fromUtf8(text));
  label->move(x, y);
  label->adjustSize();
  TPeriodEdits::SetupFlashLabel(label);
  // Called after SetupFlashLabel so that a new caption starts steady until its edit's text
  // changes.
  label->SetFlash(false);
  return label;
}

TActiveEdit* Edit(QWidget* parent, const char* name, int maxLength, bool ime, const char* hint, int x, int y,
                  int width) {
  auto* edit = new TActiveEdit(parent);
  edit->setObjectName(name);
  edit->setMaxLength(maxLength);
  edit->setAttribute(Qt::WA_InputMethodEnabled, ime);
  edit->setToolTip(QString::fromUtf8(hint));
  // The height is always 20, which matches the row heights used by PlaceGraphPeriod.
  edit->setGeometry(x, y, width, 20);
  return edit;
}

TGraphPeriod BuildGraphPeriod(QWidget* pane, const TClock& clock, QObject* owner) {
  auto edit = [pane](const char* name, const char* hint) {
    auto* e = new TActiveEdit(pane);
    e->setObjectName(name);
    e->setFont(FormFont("ＭＳ ゴシック", 12));
    // Ten characters is exactly the length of "yyyy/mm/dd", the form EditLeft rewrites to.
    e->setMaxLength(10);
    e->setAttribute(Qt::WA_InputMethodEnabled, false);
    e->setToolTip(QString::fromUtf8(hint) + QString::fromUtf8(kDateHint));
    return e;
  };
  auto picker = [pane](const char* name, const char* hint) {
    auto* p = new QDateEdit(pane);
    p->setObjectName(name);
    SetCalendarPopup(p);
    p->setDisplayFormat("yyyy/MM/dd");
    // With click focus, tabbing skips the pickers and moves from edit to edit.
    p->setFocusPolicy(Qt::ClickFocus);
    p->setToolTip(QString::fromUtf8(hint));
    return p;
  };
  // Every widget starts at (0, 0) and is only positioned by PlaceGraphPeriod. The creation order
  // below is also the default tab order.
  TGraphPeriod g;
  g.Label3 = Caption(pane, "Label3", "集計期間", 0, 0);
  g.FLFrom = FlashCaption(pane, "FLFrom", "開始日(集計に含まれます)", 0, 0);
  g.FLTo = FlashCaption(pane, "FLTo", "終了日(集計に含まれます)", 0, 0);
  g.EdtFrom = edit("EdtFrom", "集計開始日を入力してください。");
  g.DtpFrom = picker("DtpFrom", "集計開始日をカレンダーで選択できます");
  g.Label1 = Caption(pane, "Label1", "～", 0, 0);
  g.EdtTo = edit("EdtTo", "集計終了日を入力してください。");
  g.DtpTo = picker("DtpTo", "集計終了日をカレンダーで選択できます");
  g.Edits = std::make_unique<TPeriodEdits>(g.EdtFrom, g.EdtTo, g.FLFrom, g.FLTo, clock, true, owner);
  // Attached after construction, so the filter installed on the pickers sees focus-in and can call
  // PickerEntered.
  g.Edits->AttachPickers(g.DtpFrom, g.DtpTo);
  return g;
}

void ShowGraphPeriod(const TGraphPeriod& period, TDateTimeEx first, TDateTimeEx last) {
  {
    // The blockers end with this block, so the edits' setText calls below still emit textChanged
    // and stop their labels flashing.
    const QSignalBlocker quietStart(period.DtpFrom), quietEnd(period.DtpTo);
    period.DtpFrom->setDate(DateOf(first));
    period.DtpTo->setDate(DateOf(last));
  }
  period.EdtFrom->setText(QString::fromStdString(first.FormatString(TPeriodEdits::kDayPattern)));
  period.EdtTo->setText(QString::fromStdString(last.FormatString(TPeriodEdits::kDayPattern)));
}

int PlaceGraphPeriod(const TGraphPeriod& period) {
  period.Label3->move(8, 14);
  period.FLFrom->move(64, 1);
  period.EdtFrom->setGeometry(64, 17, 84, 20);
  period.DtpFrom->setGeometry(148, 17, 21, 20);
  period.Label1->move(176, 20);
  // The end part starts 8 pixels right of the start label, but never left of 196. For example, a
  // start label 150 wide gives 64 + 150 + 8 = 222; one 100 wide gives 196.
  const int toLeft = std::max(196, period.FLFrom->x() + period.FLFrom->width() + 8);
  period.FLTo->move(toLeft, 1);
  period.EdtTo->setGeometry(toLeft, 17, 84, 20);
  // The picker sits directly right of the 84-wide edit.
  period.DtpTo->setGeometry(toLeft + 84, 17, 21, 20);
  return toLeft;
}

std::optional<TPeriodFault> GraphPeriodFault(const TGraphPeriod& period) {
  const std::string from = period.EdtFrom->text().toStdString();
  const std::string to = period.EdtTo->text().toStdString();
  // The empty checks come first, so the start day is reported before the end day.
  if (from.empty()) return TPeriodFault{"開始日", "入力が行われていません。", period.EdtFrom};
  if (to.empty()) return TPeriodFault{"終了日", "入力が行われていません。", period.EdtTo};
  // Days are compared by day number, so an end equal to the start passes.
  if (TDateTimeEx::Parse(to).DayNumber() < TDateTimeEx::Parse(from).DayNumber())
    return TPeriodFault{"開始日 または 終了日", "終了日に開始日以前の日付が入力されています。", period.EdtTo};
  return std::nullopt;
}

void ShowPeriodFault(QWidget* form, const TReplaceStrings& replace, const TPeriodFault& fault) {
  TNoteboxCall& box = NoteboxCall();
  // Cleared so that GetText returns only this fault's lines.
  box.Clear();
  box.AddLine(replace.Replace(fault.Title), TNoteboxCall::clRed);
  // A blank line separates the red title from the black text.
  box.AddLine("", TNoteboxCall::clBlack);
  box.AddLine(replace.Replace(fault.Text), TNoteboxCall::clBlack);
  box.InfoMessage(form, box.GetText());
  fault.Focus->setFocus(Qt::OtherFocusReason);
}

void TPeriodEdits::SetupFlashLabel(TFlashLabel* label) {
  static constexpr int kColors[TFlashLabel::kColorCount] = {0xFF0000,  16719904, 16728128, 16736352,
                                                            16744576, 16752800, 16761024, 16769248};
  label->SetInterval(100);
  label->SetReverse(true);
  // Entry n goes to flash colour n + 1, so colours 1 to kColorCount are set and slot 0 is left as
  // it was.
  for (int n = 0; n < TFlashLabel::kColorCount; ++n) label->SetFlashColor(n + 1, StoredColor(kColors[n]));
}

TPeriodEdits::TPeriodEdits(TActiveEdit* start, TActiveEdit* end, TFlashLabel* startLabel, TFlashLabel* endLabel,
                           const TClock& clock, bool watchLeaving, QObject* parent)
    : QObject(parent),
      start_(start),
      end_(end),
      startLabel_(startLabel),
      endLabel_(endLabel),
      clock_(clock),
      parser_(clock) {
  for (TActiveEdit* edit : {start_, end_}) {
    // One slot per edit, with the edit captured, so a single handler serves both edits.
    connect(edit, &TActiveEdit::textChanged, this, [this, edit] { EditChanged(edit); });
    if (watchLeaving) edit->installEventFilter(this);
  }
}

void TPeriodEdits::AttachPickers(QDateEdit* startPicker, QDateEdit* endPicker) {
  startPicker_ = startPicker;
  endPicker_ = endPicker;
  for (auto [picker, edit] : {std::pair{startPicker, start_}, std::pair{endPicker, end_}}) {
    SetCalendarPopup(picker);
    // The pair members are copied into named captures because the lambda uses them as its own
    // values.
    connect(picker, &QDateEdit::dateChanged, this, [this, picker = picker, edit = edit] { PickerChanged(picker, edit); });
    // Moves focus back to the edit when a day is picked in the calendar. Leaving the edit later
    // then runs EditLeft as it would for a typed day.
    auto closeUp = [edit = edit] { edit->setFocus(Qt::OtherFocusReason); };
    connect(picker->calendarWidget(), &QCalendarWidget::clicked, this, closeUp);
    connect(picker->calendarWidget(), &QCalendarWidget::activated, this, closeUp);
    picker->installEventFilter(this);
  }
}

// Any edit other than start_ maps to the end label. EditChanged allows either label to be null.
TFlashLabel* TPeriodEdits::LabelOf(TActiveEdit* edit) const { return edit == start_ ? startLabel_ : endLabel_; }

void TPeriodEdits::EditChanged(TActiveEdit* edit) {
  if (TFlashLabel* label = LabelOf(edit)) label->SetFlash(edit->text().isEmpty());
}

std::string TPeriodEdits::Reformat(const std::string& text) const {
  return parser_.Reformat(text, false, kDayPattern);
}

void TPeriodEdits::EditLeft(TActiveEdit* edit) {
  const QString text = QString::fromStdString(Reformat(edit->text().toStdString()));
  // setText is skipped when the text is unchanged, so no extra textChanged is emitted.
  if (text != edit->text()) edit->setText(text);
  // Only the start edit drives the other edit. An empty or unparseable start leaves the end edit
  // as it is.
  if (edit != start_ || text.isEmpty()) return;
  // Overwritten on every leaving with a day, also an unchanged one.
  const TDateTimeEx first = TDateTimeEx::Parse(text.toStdString()).DayStart();
  end_->setText(QString::fromStdString(MonthPeriodEnd(first).DayStart().YYYYMMDDSep()));
}

void TPeriodEdits::PickerEntered(QDateEdit* picker, TActiveEdit* edit) {
  const std::string text = edit->text().toStdString();
  // An empty edit opens the picker on today from the injected clock. A text that does not parse
  // leaves the picker's own date.
  const TDateTimeEx date = text.empty() ? clock_.Now() : parser_.TextToDate(text, false);
  if (date.IsEmpty()) return;
  // Blocked so that dateChanged does not call PickerChanged and rewrite the user's typed text in
  // the picker's format.
  const QSignalBlocker quiet(picker);
  picker->setDate(DateOf(date));
}

void TPeriodEdits::PickerChanged(QDateEdit* picker, TActiveEdit* edit) {
  // Writing the edit emits textChanged, so the label stops flashing once a day is picked.
  edit->setText(picker->date().toString("yyyy/MM/dd"));
}

bool TPeriodEdits::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    // Leaving the edit, not the window or into a pop-up of it.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // A window switch or a pop-up taking focus is not treated as leaving, so the text is not
    // reformatted mid-edit.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
    if (watched == start_ || watched == end_) EditLeft(static_cast<TActiveEdit*>(watched));
  } else if (event->type() == QEvent::FocusIn) {
    if (watched == startPicker_ && startPicker_) PickerEntered(startPicker_, start_);
    if (watched == endPicker_ && endPicker_) PickerEntered(endPicker_, end_);
  }
  // The event always goes on to the base filter, so the edits and pickers still get their own
  // focus handling.
  return QObject::eventFilter(watched, event);
}

}  // namespace mirelo::report
