// The two day edits of a period (first and last day, both included) as the
// amount table by resource, the amount graph by resource and the load graph
// share them: the label over an edit flashes while the edit is empty,
// leaving an edit rewrites it "yyyy/mm/dd" (a text that is no date becomes
// empty), leaving the start edit with a day sets the end edit to the end of
// the month-long period that starts there, and the pickers beside the edits
// follow and set them.
#pragma once
#include <QObject>
#include <memory>
#include <optional>
#include <string>

#include "core/clock.h"
#include "model/datetimecomp.h"

class QDateEdit;
class QLabel;
class QWidget;

namespace mirelo {

class TActiveEdit;
class TReplaceStrings;
class TFlashLabel;

namespace report {

// The example of the typed forms that the date edits' hints end with.
inline constexpr const char* kDateHint = "(入力例) 2006年1月1日 ⇒ 060101、06/1/1、20060101、など";

// A caption of a report's filter pane at (x, y), sized to its text.
QLabel* Caption(QWidget* parent, const char* name, const char* text, int x, int y, bool bold = false);
// The caption over a period edit: set up as SetupFlashLabel does, not flashing.
TFlashLabel* FlashCaption(QWidget* parent, const char* name, const char* text, int x, int y);
// A text edit of a report's filter pane at (x, y), 20 pixels high, with its
// length limit, input method on or off, and hint.
TActiveEdit* Edit(QWidget* parent, const char* name, int maxLength, bool ime, const char* hint, int x, int y,
                  int width);

class TPeriodEdits : public QObject {
 public:
  static constexpr const char* kDayPattern = "yyyy'/'mm'/'dd";

  // The labels' flashing: interval 100, forth and back, blue going lighter.
  static void SetupFlashLabel(TFlashLabel* label);

  // Watches the edits' changes and, with watchLeaving, their leaving (a
  // frame that runs its own leaving handler calls EditLeft from it). The
  // clock gives today for the typed forms without a year and must outlive
  // this object.
  TPeriodEdits(TActiveEdit* start, TActiveEdit* end, TFlashLabel* startLabel, TFlashLabel* endLabel,
               const TClock& clock = SystemClock(), bool watchLeaving = true, QObject* parent = nullptr);
  // The pickers beside the edits, for a screen whose frame has none of its
  // own: entering one takes the edit's day (today for an empty edit),
  // changing it writes the edit, closing its calendar focuses the edit.
  void AttachPickers(QDateEdit* startPicker, QDateEdit* endPicker);

  // The handlers.
  void EditChanged(TActiveEdit* edit);
  void EditLeft(TActiveEdit* edit);
  void PickerEntered(QDateEdit* picker, TActiveEdit* edit);
  void PickerChanged(QDateEdit* picker, TActiveEdit* edit);

  // The typed day as the edit shows it after leaving; "" for no date.
  std::string Reformat(const std::string& text) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TFlashLabel* LabelOf(TActiveEdit* edit) const;

  TActiveEdit* start_;
  TActiveEdit* end_;
  TFlashLabel* startLabel_;
  TFlashLabel* endLabel_;
  QDateEdit* startPicker_ = nullptr;
  QDateEdit* endPicker_ = nullptr;
  const TClock& clock_;
  TDateTimeComp parser_;
};

// The period row the graphs share, made in its tab order: the caption
// "集計期間", the flashing labels, the first day's edit and picker, "～", the
// last day's edit and picker, tied by a TPeriodEdits owned by `owner`.
struct TGraphPeriod {
  QLabel* Label3 = nullptr;
  TFlashLabel* FLFrom = nullptr;
  TFlashLabel* FLTo = nullptr;
  TActiveEdit* EdtFrom = nullptr;
  QDateEdit* DtpFrom = nullptr;
  QLabel* Label1 = nullptr;
  TActiveEdit* EdtTo = nullptr;
  QDateEdit* DtpTo = nullptr;
  std::unique_ptr<TPeriodEdits> Edits;
};
TGraphPeriod BuildGraphPeriod(QWidget* pane, const TClock& clock, QObject* owner);

// The days shown: the pickers set quietly (their change would rewrite the
// edits), the edits "yyyy/mm/dd".
void ShowGraphPeriod(const TGraphPeriod& period, TDateTimeEx first, TDateTimeEx last);
// The row laid out along the top of its pane; returns the left of the last
// day's edit, where the row's right part starts.
int PlaceGraphPeriod(const TGraphPeriod& period);
// What 再読込 refuses in the typed period: the message and the edit to
// focus. None when both days are typed and the last is not before the first.
struct TPeriodFault {
  const char* Title;
  const char* Text;
  QWidget* Focus;
};
std::optional<TPeriodFault> GraphPeriodFault(const TGraphPeriod& period);
// The fault's note over `form`, its texts replaced, then the focus on its edit.
void ShowPeriodFault(QWidget* form, const TReplaceStrings& replace, const TPeriodFault& fault);

}  // namespace report
}  // namespace mirelo
