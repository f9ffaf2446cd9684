// The frame editors' decisions without widgets: the length of the frame
// being typed, the input checks, and how a new or changed frame goes into
// the list (merged with the frames of its kind it meets, refused when it
// overlaps a frame of the other kind).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/replacestrings.h"
#include "model/framelist.h"
#include "model/messagelines.h"

namespace mirelo {

// Hours of a frame length: the hour format ("%.2f[H]") of minutes / 60.
std::string HourText(const std::string& hourFormat, int minutes);
// The frames of a day span 24 hours at the most (CheckFrameInput and the
// screens' saves): so do the hours of a frame and of a day's frames.
inline constexpr int kFrameDayMinutes = 24 * 60;
// "基本" or "夜間", replaced.
std::string FrameKindName(const TReplaceStrings& replace, int dnFg);

// The two typed times ("hh:nn" or "") with their day tags (1 = next day).
struct TTimeInputs {
  std::string Start, End;
  int StartTag = 0, EndTag = 0;
};

// The length of the frame being typed on the reference date ("yyyy/mm/dd"),
// 0 while a time is missing. An end before the start moves to the next day,
// and a span past 24 hours back to the start's day: EndTag follows, and
// endMoved says that it changed.
int TypedFrameLength(TTimeInputs& inputs, const std::string& dateText, bool& endMoved);

// Which input a refused check sends the focus to.
enum class TFrameInput { Kind, Start, End };

struct TFrameRefusal {
  TMessage Message;
  TFrameInput Focus = TFrameInput::Start;
};

// The checks of a typed frame, in order: a kind, both times, a length above
// 0 and not above 1440 minutes. Empty when the frame may be built.
std::optional<TFrameRefusal> CheckFrameInput(const TReplaceStrings& replace, int kindIndex, const TTimeInputs& inputs,
                                             int minutes);

// Puts a frame into the list: index -1 adds it, else it replaces the frame
// there. Frames of its kind that it meets (touching counts) are merged into
// it and removed; frames of length 0 (the stop frame) go. When it overlaps
// frames of the other kind, nothing changes and their indexes come back.
// On success frame is the frame as stored and index its place.
std::vector<int> MergeFrame(TFrameList& list, int& index, TOpeFrame& frame, const TClock& clock);

// The refusal of MergeFrame: one line per conflicting frame.
TMessage FrameConflictMessage(const TFrameList& list, const std::vector<int>& conflicts, const TReplaceStrings& replace,
                              const std::string& hourFormat);

}  // namespace mirelo
