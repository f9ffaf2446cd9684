/*
 * Covers the widget-free steps of editing a frame. TypedFrameLength turns the typed times into
 * minutes and corrects the end's day tag. CheckFrameInput refuses an input with a message and a
 * focus target. MergeFrame puts an accepted frame into the list, or returns the conflicting
 * indexes, which FrameConflictMessage turns into text.
 */
#include "model/frameedit.h"

#include "core/noteboxcall.h"
#include "core/textformat.h"

namespace mirelo {

// 90 minutes give 1.5, which "%.2f[H]" writes as "1.50[H]".
std::string HourText(const std::string& hourFormat, int minutes) { return Format(hourFormat, {minutes / 60.0}); }

std::string FrameKindName(const TReplaceStrings& replace, int dnFg) {
  return replace.Replace(dnFg == 1 ? "夜間" : "基本");
}

int TypedFrameLength(TTimeInputs& inputs, const std::string& dateText, bool& endMoved) {
  endMoved = false;
  if (inputs.Start.empty() || inputs.End.empty()) return 0;
  const TDateTimeEx start = TOpeFrame::TimeFromEdit(dateText, inputs.Start, inputs.StartTag);
  TDateTimeEx end = TOpeFrame::TimeFromEdit(dateText, inputs.End, inputs.EndTag);
  // Start 22:00 and end 02:00, both with tag 0: the end moves a day on, giving 1440 - 1320 + 120 =
  // 240 minutes.
  if (start > end) {
    ++inputs.EndTag;
    endMoved = true;
    end = end.AddDays(1);
  }
  if (start.DayNumber() == end.DayNumber()) return end.MinuteOfDay() - start.MinuteOfDay();
  int minutes = 1440 - start.MinuteOfDay() + end.MinuteOfDay();
  // Start 08:00 with tag 0 and end 09:00 with tag 1 give 1440 - 480 + 540 = 1500; the tag goes
  // back and 60 minutes remain.
  if (minutes > 1440) {
    --inputs.EndTag;
    endMoved = true;
    minutes -= 1440;
  }
  return minutes;
}

std::optional<TFrameRefusal> CheckFrameInput(const TReplaceStrings& replace, int kindIndex, const TTimeInputs& inputs,
                                             int minutes) {
  // The first line becomes the field message; each further line is replaced and follows in black.
  auto refuse = [&](const char* field, std::vector<const char*> lines, TFrameInput focus) {
    TFrameRefusal r{FieldMessage(replace, field, lines.front()), focus};
    for (size_t i = 1; i < lines.size(); ++i) r.Message.push_back({replace.Replace(lines[i]), TNoteboxCall::clBlack});
    return r;
  };
  if (kindIndex < 0) return refuse("稼働時間区分", {"選択が行われていません。"}, TFrameInput::Kind);
  if (inputs.Start.empty()) return refuse("稼働開始時刻", {"入力が行われていません。"}, TFrameInput::Start);
  if (inputs.End.empty()) return refuse("稼働終了時刻", {"入力が行われていません。"}, TFrameInput::End);
  if (minutes <= 0)
    return refuse("稼働時間", {"入力された稼動時間は 0.00[H]です。", "0.00[H]の稼働時間は入力できません。"},
                  TFrameInput::Start);
  // 1440 minutes, a full day, still passes.
  if (minutes >= 1441)
    return refuse("稼働時間", {"入力された稼働時間が長すぎます。", "24.00[H] 以内になるように入力してください。"},
                  TFrameInput::Start);
  return std::nullopt;
}

std::vector<int> MergeFrame(TFrameList& list, int& index, TOpeFrame& frame, const TClock& clock) {
  TOpeFrame merged = frame;
  std::vector<int> merges, conflicts;
  for (int i = 0; i < list.Count(); ++i) {
    if (i == index) continue;
    const TOpeFrame other = list.GetFrame(i);
    // A frame of length 0 (the stop frame, without a date) is dropped below;
    // merging with it would leave a frame without a date.
    if (other.Length() == 0) continue;
    // Testing against merged rather than frame lets a frame that joins two neighbours of its kind
    // pull in both.
    if (!TOpeFrame::Overlaps(merged, other, true, clock)) continue;
    if (other.DN_FG == frame.DN_FG) {
      merged = TOpeFrame::Merge(other, merged);
      merges.push_back(i);
    } else {
      conflicts.push_back(i);
    }
  }
  // Conflicts are gathered before any change, so a refusal leaves the list as it was.
  if (!conflicts.empty()) return conflicts;

  if (index < 0)
    list.Add(merged);
  else
    list.Replace(index, merged);
  // Replace keeps the place and Add appends, so the merge indexes still hold; deleting from the
  // highest index keeps the lower ones valid.
  for (auto it = merges.rbegin(); it != merges.rend(); ++it) list.Delete(*it);
  for (int i = list.Count() - 1; i >= 0; --i)
    if (list.GetFrame(i).Length() == 0) list.Delete(i);
  frame = merged;
  int found = -1;
  // The deletions shift places, so the index is found again by the frame's sort key.
  if (list.Find(frame.SortKey(), found)) index = found;
  return {};
}

TMessage FrameConflictMessage(const TFrameList& list, const std::vector<int>& conflicts, const TReplaceStrings& replace,
                              const std::string& hourFormat) {
  TMessage message =
      FieldMessage(replace, "稼働時間帯の重複", "稼働時間区分の違う、以下の稼動時間帯と重複しています。");
  for (int i : conflicts) {
    const TOpeFrame f = list.GetFrame(i);
    message.push_back({Format("    No.%2d   %s   %s   %s", {i + 1, FrameKindName(replace, f.DN_FG), f.RangeText(),
                                                            HourText(hourFormat, f.Length())}),
                       TNoteboxCall::clBlack});
  }
  message.push_back({replace.Replace("稼働時間帯が重複しないように入力して下さい。"), TNoteboxCall::clBlack});
  return message;
}

}  // namespace mirelo
