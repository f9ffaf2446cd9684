// The mouse work of the planning board without its widgets: which job and
// lane lie under the pointer, how many pieces a quantity split at a point
// gives, how dragging empty board and hovering near the edges during a drag
// scroll, and the gestures themselves (a click in each mode, a drop) as
// operations on the board. Pointer coordinates are main-box pixels; the row
// height is the chart's.
#pragma once
#include <string>

#include "board/boardpaint.h"
#include "components/ganttmap.h"
#include "core/datetimeex.h"

namespace mirelo {

class TDatabaseData;
class TLinkNode;
class TPlanBoard;

// The instant under the pointer as the board uses it: to the whole minute
// (seconds and milliseconds dropped).
TDateTimeEx PointerMinute(TDateTimeEx t);

// The job under the pointer at y, on `resource`'s row at the instant t, or
// null. An outside resource's row is split into its lanes (the lanes of the
// day of t); any other row into the day lane (upper half) and the night lane
// (lower half). The job must span t (whole minutes).
TLinkNode* JobAt(TDatabaseData& data, int rowHeight, int y, TDateTimeEx t, const std::string& resource);

// The pieces the first lot of a quantity split at y would keep: from 0 at
// the top of the job's lane to the job's own quantity (MNF_CT) at its
// bottom, rounded down. 0 for a job whose resource is unknown.
int SplitCountAt(const TDatabaseData& data, int rowHeight, const TLinkNode& job, TDateTimeEx t, int y);

// The lane a drop at y on `resource` lands on: 0 (day) in the upper half of
// an in-house resource's row, 1 (night) in the lower half; 0 on an outside
// or unknown resource.
int DropLane(const TDatabaseData& data, int rowHeight, int y, const std::string& resource);

// Scroll steps of the chart's bars: +1 later days (lower rows), -1 earlier.
struct TScrollStep {
  int horz = 0;
  int vert = 0;
  bool operator==(const TScrollStep&) const = default;
};

// Dragging empty board with the left button: the board follows the pointer
// one scroll unit per more than 48 px sideways (dragging to the left shows
// later days) and one row per more than a row height up or down.
class TPanning {
 public:
  static constexpr int kStep = 48;

  bool Active() const { return active_; }
  void Start(int x, int y);
  void Stop() { active_ = false; }
  // The steps for a move to (x, y); the start point follows each step.
  TScrollStep MoveTo(int x, int y, int rowHeight);

 private:
  bool active_ = false;
  int x_ = 0;
  int y_ = 0;
};

// Scrolling while a drag hovers near an edge of the main box: every third
// drag-over scrolls one step towards each edge the pointer is within 30 px
// of (or beyond).
class TEdgeScroll {
 public:
  static constexpr int kMargin = 30;
  static constexpr int kEvery = 3;

  void Reset() { counter_ = 0; }
  TScrollStep Over(int x, int y, TGanttBox box);

 private:
  int counter_ = 0;
};

// What the group-4 buttons fix after a successful drop: the resource only
// (SpbAfterResource), or resource and time (SpbAfterFixed).
enum class TDropFix { Resource, ResourceAndTime };

// A drop of `job` on `resource`, lane `lane`, at the pointer's instant: the
// engine's move to the first free operating minute at or after it (pushing
// what it then overlaps); moved, the job is fixed as `fix` says and its link
// group takes its allocation and flags. True when moved; `error` says why
// when the move failed for a reason to show (the engine's HandError), and
// is empty after a plain refusal.
bool DropJob(TPlanBoard& board, TLinkNode* job, const std::string& resource, int lane, TDateTimeEx at, TDropFix fix,
             std::string& error);

// What a left click on a job did in the board's mode.
struct TClickOutcome {
  bool drag = false;      // move mode: the job is to be dragged
  bool changed = false;   // the plan changed: an undo snapshot is due
  bool reselect = false;  // the same job is selected again (its lot refilled)
  bool deselect = false;  // the job is gone (merged): nothing is selected
  // Why a split or merge failed, to be shown (the engine's HandError: the
  // data file could not give job numbers or lots); empty after a refusal.
  std::string error;
};

// A left click on `job` at (t, y) in the mode: a quantity split at the
// pointer's count (none at 0 or the whole quantity), a time split at t, a
// merge, or one of the three fixing toggles (each of the
// toggles is always a change). Refusals change nothing. After a split the
// job is selected again (its lot refilled); after a merge, which may have
// deleted it, nothing is.
TClickOutcome ClickJob(TPlanBoard& board, TBoardMode mode, TLinkNode* job, TDateTimeEx t, int y, int rowHeight);

}  // namespace mirelo
