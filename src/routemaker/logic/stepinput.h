// The step input pane's rules without widgets: the times typed as hours and
// minutes, their conversion between a part and the whole quantity, the
// checks of an input with the message and the control each failure points
// at, and the content text of a routing pattern.
#pragma once
#include <string>
#include <vector>

#include "core/replacestrings.h"
#include "model/messagelines.h"

namespace mirelo::routemaker {

// Hours × 60 + minutes, each text read with 0 for an empty or unreadable one.
int MinutesOf(const std::string& hours, const std::string& minutes);

// A time for the hour and minute edits: decimal texts, empty for 0.
struct THourMinute {
  std::string Hours;
  std::string Minutes;
};
THourMinute SplitMinutes(long long minutes);

// The per-part time from a total over `quantity` (integer division); the
// total from a per-part time. Nothing to convert for a quantity of 0 or
// below (false).
bool PerPartOfTotal(int total, int quantity, int& perPart);
bool TotalOfPerPart(int perPart, int quantity, long long& total);

// The largest total (per-part time × quantity) a step may carry, in minutes.
constexpr long long kMaxTotalMinutes = 180000;

enum class TStepCheck { Ok, NoGroup, NoTime, BadHours, BadMinutes, ZeroTime, TooLarge };

struct TStepInput {
  bool GroupChosen = false;
  std::string Hours;    // per-part hours as typed
  std::string Minutes;  // per-part minutes as typed
  // The quantity the total is checked with; the check is skipped without.
  bool CheckTotal = false;
  int Quantity = 0;
};

// The first check the input fails, in the order the pane checks them.
TStepCheck CheckStepInput(const TStepInput& input);
// Its box (red field line, black text lines) and the control to focus.
TMessage StepCheckMessage(const TReplaceStrings& replace, TStepCheck check);
const char* StepCheckFocus(TStepCheck check);

// "パターンの内容：" and the groups joined by " → ", through the replacement.
std::string PatternContent(const TReplaceStrings& replace, const std::vector<std::string>& groups);
// "パターン追加状況 %d / %d": the step now entered of `total`.
std::string PatternProgress(const TReplaceStrings& replace, int total, int left);

}  // namespace mirelo::routemaker
