/*
 * Implements the step pane's rules as pure functions over the typed texts. CheckStepInput tests
 * its conditions in a fixed order and stops at the first failure. StepCheckMessage and
 * StepCheckFocus both map that single result, so each enum value must be handled in both. The time
 * helpers convert between hour and minute texts and minutes, and between per-part and total times.
 */
#include "logic/stepinput.h"

#include "core/noteboxcall.h"
#include "core/numbertext.h"
#include "core/textformat.h"

namespace mirelo::routemaker {

namespace {
const char* const kSeparator = " → ";
}

int MinutesOf(const std::string& hours, const std::string& minutes) {
  // Example: "1" and "30" give 90, and "x" and "30" give 30.
  return TextToIntDef(hours, 0) * 60 + TextToIntDef(minutes, 0);
}

THourMinute SplitMinutes(long long minutes) {
  // Example: 125 gives {"2", "5"}, 60 gives {"1", ""}, and 0 leaves both empty.
  auto text = [](long long v) { return v == 0 ? std::string() : std::to_string(v); };
  return {text(minutes / 60), text(minutes % 60)};
}

bool PerPartOfTotal(int total, int quantity, int& perPart) {
  if (quantity <= 0) return false;
  // The remainder is dropped: 100 over 3 gives 33, and TotalOfPerPart turns that back into 99.
  perPart = total / quantity;
  return true;
}

bool TotalOfPerPart(int perPart, int quantity, long long& total) {
  if (quantity <= 0) return false;
  total = static_cast<long long>(quantity) * perPart;
  return true;
}

TStepCheck CheckStepInput(const TStepInput& input) {
  if (!input.GroupChosen) return TStepCheck::NoGroup;
  if (input.Hours.empty() && input.Minutes.empty()) return TStepCheck::NoTime;
  // With -1 as the default, negative and unreadable text both fail. An empty field skips this
  // check and reads as 0 below.
  if (!input.Hours.empty() && TextToIntDef(input.Hours, -1) < 0) return TStepCheck::BadHours;
  if (!input.Minutes.empty() && TextToIntDef(input.Minutes, -1) < 0) return TStepCheck::BadMinutes;
  const long long hours = TextToIntDef(input.Hours, 0), minutes = TextToIntDef(input.Minutes, 0);
  // Fields were typed but sum to 0, for example "0" and "", which is distinct from NoTime yet
  // shares its message.
  if (hours + minutes == 0) return TStepCheck::ZeroTime;
  // Formed in 64 bits: 9999 h 9999 min of 9999 parts does not fit 32.
  if (input.CheckTotal && (hours * 60 + minutes) * input.Quantity > kMaxTotalMinutes) return TStepCheck::TooLarge;
  return TStepCheck::Ok;
}

TMessage StepCheckMessage(const TReplaceStrings& replace, TStepCheck check) {
  switch (check) {
    case TStepCheck::Ok:
      return {};
    case TStepCheck::NoGroup:
      return FieldMessage(replace, "リソースグループ", "選択されていません。");
    case TStepCheck::NoTime:
    case TStepCheck::ZeroTime:
      return FieldMessage(replace, "単加工時間", "入力が行われていません。");
    case TStepCheck::BadHours:
    case TStepCheck::BadMinutes:
      return FieldMessage(replace, "単加工時間", "入力された値が不正です。");
    case TStepCheck::TooLarge: {
      TMessage message = FieldMessage(replace, "単加工時間", "総加工時間(単加工時間×加工数量)が大きくなりすぎます。");
      message.push_back({replace.Replace("適切な値を入力してください。"), TNoteboxCall::clBlack});
      return message;
    }
  }
  return {};
}

const char* StepCheckFocus(TStepCheck check) {
  switch (check) {
    case TStepCheck::NoGroup:
      return "LBGroups";
    case TStepCheck::BadMinutes:
      return "EdtMNF_TMTime";
    case TStepCheck::Ok:
      return "";
    default:
      // NoTime, BadHours, ZeroTime and TooLarge all focus the hour edit.
      return "EdtMNF_TMHour";
  }
}

std::string PatternContent(const TReplaceStrings& replace, const std::vector<std::string>& groups) {
  const std::string separator = replace.Replace(kSeparator);
  std::string joined;
  for (const std::string& group : groups) joined += separator + group;
  // The loop puts a separator before every group, so erasing the first occurrence drops the
  // leading one: {A, B} gives "A → B". With no groups, the result is empty.
  if (const size_t at = joined.find(kSeparator); at != std::string::npos) joined.erase(at, std::string(kSeparator).size());
  return replace.Replace("パターンの内容：") + joined;
}

std::string PatternProgress(const TReplaceStrings& replace, int total, int left) {
  // Example: total 5 with 5 left gives "1 / 5", and with 1 left gives "5 / 5".
  return Format(replace.Replace("パターン追加状況 %d / %d"), {total - left + 1, total});
}

}  // namespace mirelo::routemaker
