/*
 * Holds the per-index settings key and default colour of the board colours, and the code of
 * TGanttParams built on them. The constructor copies the defaults. ReadSettings then overwrites
 * days and colours from the settings and places the day span around today. SelectJob replaces the
 * selection and refills the related list from the head of the job's lot.
 */
#include "board/ganttparams.h"

#include "core/numbertext.h"
#include "model/linknode.h"

namespace mirelo {

namespace {

// A settings key with the colour kept when that setting gives no readable number.
struct TColorSetting {
  const char* key;
  int32_t color;
};

// Index 0 is no colour; 1 to 13 as TBoardColor.
constexpr TColorSetting kColors[TGanttParams::kColorCount + 1] = {
    {"", 0},
    {"MRL_GANTT_COLOR_NORMAL", 8388608},
    {"MRL_GANTT_COLOR_INTRANS", 8421376},
    {"MRL_GANTT_COLOR_OUTLIMIT", 255},
    {"MRL_GANTT_COLOR_SELECT", 65535},
    {"MRL_GANTT_COLOR_LINKED", 16711935},
    {"MRL_GANTT_COLOR_TARGET", 16776960},
    {"MRL_GANTT_COLOR_NOTARGET", 8421504},
    {"MRL_GANTT_COLOR_DFRAME", 16777215},
    {"MRL_GANTT_COLOR_NFRAME", 12632256},
    {"MRL_GANTT_COLOR_LINE", 16711935},
    {"MRL_GANTT_COLOR_NEWORDER", 128},
    {"MRL_GANTT_COLOR_MARK", 32896},
    {"MRL_GANTT_COLOR_SEQERR", 8421376},
};

// A day count of the settings: a negative one would give the board no
// columns at all, so it keeps the default like a malformed one.
int DaysSetting(const std::string& text, int def) {
  // For example, "-3" reads as -3 and is turned back into `def`; an empty or malformed text
  // already gives `def` here.
  const int days = TextToIntDef(text, def);
  return days < 0 ? def : days;
}

}  // namespace

TGanttParams::TGanttParams() {
  // Index 0 keeps the zero of the array's value-initialisation.
  for (int i = 1; i <= kColorCount; ++i) colors_[i] = kColors[i].color;
}

const char* TGanttParams::ColorKey(int i) { return i >= 1 && i <= kColorCount ? kColors[i].key : ""; }

int32_t TGanttParams::DefaultColor(int i) { return i >= 1 && i <= kColorCount ? kColors[i].color : 0; }

void TGanttParams::ReadSettings(const std::function<std::string(const std::string&)>& value, TDateTimeEx now) {
  BackDays = DaysSetting(value("MRL_BACKDAYS"), kDefaultBackDays);
  ForeDays = DaysSetting(value("MRL_FOREDAYS"), kDefaultForeDays);
  // Each colour falls back to its own default, whatever happens to the others.
  for (int i = 1; i <= kColorCount; ++i) colors_[i] = TextToIntDef(value(kColors[i].key), kColors[i].color);
  Today = now.DayStart();
  // The span uses the day counts just read, so they must be set first; with 180 and 365, SpanStart
  // is 180 days before today and ColumnCount gives 546.
  SpanStart = Today.AddDays(-BackDays);
  SpanEnd = Today.AddDays(ForeDays);
}

void TGanttParams::SetColor(int i, int32_t color) {
  if (i >= 1 && i <= kColorCount) colors_[i] = color;
}

void TGanttParams::SelectJob(TLinkNode* job) {
  selected_ = job;
  // Cleared first so that no job of an earlier lot lingers; a null job leaves the list empty.
  related_.Clear();
  // Collection starts at SequenceHead, so the list also holds the jobs of the lot before the
  // selected one.
  if (job != nullptr) job->SequenceHead()->CollectSequence(related_);
}

}  // namespace mirelo
