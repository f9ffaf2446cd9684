// The board's process-properties panel without its widgets: what it shows
// for a job, the checks of what the planner typed, and the apply, which
// writes the changes into the job and its lot and moves the job through
// the engine's move (handed in, so that tests and the board share this
// code). Texts of the messages are here, before the terminology
// replacement that the panel applies.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/datetimeex.h"

namespace mirelo {

class TDatabaseData;
class TLinkNode;
class TLinkNodeManager;

// The fix state buttons: none, resource fixed, resource and time fixed.
enum class TFixState { None, ResourceFixed, Fixed };

// What the panel shows for a job.
struct TPropertiesView {
  std::string ODR_ID, PR_NM, DRW_ID, PT_NM;
  std::string count;  // N/Q: the link group's pieces and the line's quantity
  std::string SPC_ID, REMARK, RES_ID;
  std::string start;  // "yyyy/mm/dd"; "" without a start
  int hours = 0, minutes = 0;  // the link group's total minutes
  TFixState fix = TFixState::None;
  bool forward = false;
  bool attention = false;
  std::string ATT_RMK;
  bool canApply = false;  // the job has a resource
};
TPropertiesView ShowJobProperties(const TDatabaseData& data, TLinkNode* job);

// What the planner set on the panel.
struct TPropertiesInput {
  std::string REMARK;
  std::string RES_ID;  // "" when none is selected
  std::string start;   // the start day as typed
  std::string hours, minutes;  // digits; empty counts 0
  TFixState fix = TFixState::None;
  bool forward = false;
  bool attention = false;
  std::string ATT_RMK;
  bool fixToLot = false;  // the fix state also on every open step of the lot
  bool directionToLot = false;
  bool attentionToLot = false;
};

// The control a refusal sends the planner back to.
enum class TPropertiesField { None, Resource, Start, Time };

struct TPropertiesCheck {
  TPropertiesField field = TPropertiesField::None;
  std::string title;               // the field's label, shown in red
  std::vector<std::string> lines;  // the message, black
  bool ok() const { return field == TPropertiesField::None; }
};

// The total time may not reach 366 days of 8 hours: 2928 hours.
inline constexpr int kMaxProcessingMinutes = 366 * 480;

// The checks in order, the first failure returned: a resource chosen, a
// start that is a date within the board's days first..last, a total time
// below 2928 h, and no time change on a link group of no pieces (whose time
// per piece cannot be worked out).
TPropertiesCheck CheckProperties(const TPropertiesInput& input, const TLinkNodeManager& jobs, TLinkNode* job,
                                 TDateTimeEx first, TDateTimeEx last);

// The engine's move of a placed job: to resource `resId`, lane `dnFg`, at
// the first free minute from `start`. False when it was refused, with the
// job's (and its group's) resource and times as they were.
using TMoveJob = std::function<bool(TLinkNode* job, const std::string& resId, int dnFg, TDateTimeEx start)>;

struct TApplyOutcome {
  bool changed = false;  // anything was written: the board refreshes
  bool moved = false;    // the job was placed anew
  bool refused = false;  // the move was refused: the job keeps its place
};

// Applies a checked input to the job (TPropertiesInput as the panel gathered
// it). A new resource or start day moves the job and fixes it (resource and
// time); a new total time alone moves it and leaves its fix state; a
// refused move gives the link group its time per piece back (the engine
// gives back resource and times) while the remark, flags and attention
// stay. A job whose resource is unchanged keeps its lane; a new resource
// takes the day lane.
TApplyOutcome ApplyProperties(TLinkNodeManager& jobs, TLinkNode* job, const TPropertiesInput& input,
                              const TMoveJob& move);

// The parts of the total time as typed; 0 for empty or unreadable.
int TypedMinutes(const TPropertiesInput& input);

// The start text reformatted on leaving the edit: "yyyy/mm/dd" for a date
// that the date reader takes (without rolling a year-less date forward),
// else "".
std::string ReformatStart(const std::string& text, const TClock& clock);

}  // namespace mirelo
