/*
 * Works out which job, lane and split count lie under the pointer on the planning board, turns
 * pointer drags into scroll steps, and applies clicks and drops to the board through its engine.
 * Every position lookup starts from the pointer's offset within its row (Mod). That offset is then
 * read in one of two ways. For an outside resource (OUT_FG non-zero), the row is cut into equal
 * lanes taken from the day's lane list. For any other resource, the row is cut into an upper half
 * and a lower half. ClickJob and DropJob change the plan, and the caller must then act on the
 * outcome: take an undo snapshot, select a job, or show an error.
 */
#include "board/boardgestures.h"

#include <algorithm>

#include "board/planboard.h"
#include "engine/fixtoggles.h"
#include "engine/schedulingengine.h"
#include "model/databasedata.h"
#include "model/linknode.h"

namespace mirelo {

namespace {

// The offset within the row is kept non-negative for negative y as well, e.g. y -5 with rowHeight
// 20: -5 % 20 is -5, which becomes 15.
int Mod(int y, int rowHeight) {
  const int m = y % rowHeight;
  return m < 0 ? m + rowHeight : m;
}

const TM_RESOURCE_DATA* ResourceOf(const TDatabaseData& data, const std::string& resource) {
  return data.Resources().Find(resource);
}

}  // namespace

TDateTimeEx PointerMinute(TDateTimeEx t) { return TSchedulingEngine::WholeMinute(t); }

TLinkNode* JobAt(TDatabaseData& data, int rowHeight, int y, TDateTimeEx t, const std::string& resource) {
  const TM_RESOURCE_DATA* res = ResourceOf(data, resource);
  if (res == nullptr || rowHeight <= 0) return nullptr;
  const int inRow = Mod(y, rowHeight);
  TLinkNodeManager& jobs = data.LinkNodeManager;
  // In-house row: offsets 0 to 9 of a 20-pixel row give lane 0 (half 10), and offsets 10 to 19
  // give lane 1.
  if (res->OUT_FG == 0) {
    const int half = rowHeight / 2;
    if (half <= 0) return nullptr;
    return jobs.ResourceNodes.FindAt(resource, inRow / half, t);
  }
  const TAccumManager::TLaneList* list = jobs.Accum.GetDayJobs(resource, t);
  const int n = jobs.Accum.GetLanes(resource);
  // Each lane is rowHeight / n pixels high, e.g. 30 / 3 = 10, so offset 25 is lane 2. Leftover
  // pixels at the bottom of the row can give a lane past the list's end, which is caught below.
  if (list == nullptr || n <= 0 || rowHeight / n <= 0) return nullptr;
  const size_t lane = static_cast<size_t>(inRow / (rowHeight / n));
  if (lane >= list->size() || (*list)[lane] == nullptr) return nullptr;
  TLinkNode* job = (*list)[lane];
  // A lane entry is only a hit when the job's span covers t itself.
  return job->Contains(t) ? job : nullptr;
}

int SplitCountAt(const TDatabaseData& data, int rowHeight, const TLinkNode& job, TDateTimeEx t, int y) {
  const TM_RESOURCE_DATA* res = ResourceOf(data, job.RES_ID);
  if (res == nullptr || rowHeight <= 0) return 0;
  // The product count * offset is taken in 64 bits so that large quantities do not overflow before
  // the division.
  const int64_t count = job.MNF_CT;
  int inRow = Mod(y, rowHeight);
  if (res->OUT_FG != 0) {
    const TAccumManager& accum = data.LinkNodeManager.Accum;
    const int n = accum.GetLanes(job.RES_ID);
    const int h = n > 0 ? rowHeight / n : 0;
    const TAccumManager::TLaneList* list = accum.GetDayJobs(job.RES_ID, t);
    if (list == nullptr || h == 0) return 0;
    const auto found = std::find(list->begin(), list->end(), &job);
    if (found == list->end()) return 0;
    const int k = static_cast<int>(found - list->begin());
    // The job's lane index k is its position in the day's list, and the offset is measured from
    // the top of that lane, e.g. count 100, h 10, k 1, inRow 15: 100 * 5 / 10 = 50.
    return static_cast<int>(count * (inRow - h * k) / h);
  }
  // Ensures half is at least 1 before it is used as a divisor.
  if (rowHeight <= 1) return 0;
  const int half = rowHeight / 2;
  // A night job sits in the lower half, so its offset is counted from the middle, e.g. rowHeight
  // 20, inRow 13: 13 - 10 = 3, and with count 50 that gives 50 * 3 / 10 = 15.
  if (job.DN_FG == 1) inRow -= half;
  return static_cast<int>(count * inRow / half);
}

int DropLane(const TDatabaseData& data, int rowHeight, int y, const std::string& resource) {
  const TM_RESOURCE_DATA* res = ResourceOf(data, resource);
  if (res == nullptr || res->OUT_FG != 0 || rowHeight / 2 <= 0) return 0;
  // The min keeps the extra bottom pixel of an odd row in lane 1, e.g. rowHeight 21, half 10,
  // offset 20 gives 2, clamped to 1.
  return std::min(1, Mod(y, rowHeight) / (rowHeight / 2));
}

void TPanning::Start(int x, int y) {
  active_ = true;
  x_ = x;
  y_ = y;
}

TScrollStep TPanning::MoveTo(int x, int y, int rowHeight) {
  TScrollStep step;
  if (!active_) return step;
  // The start point moves only when a step is taken, so slow motion adds up. For example, from x_
  // 100 a move to 40 is 60 > 48, which gives horz 1 and a new start of 40.
  if (x_ - x > kStep) {
    step.horz = 1;
    x_ = x;
  } else if (x - x_ > kStep) {
    step.horz = -1;
    x_ = x;
  }
  // Moving up by more than a row height gives vert 1. Moving down by the same amount gives -1.
  if (y_ - y > rowHeight) {
    step.vert = 1;
    y_ = y;
  } else if (y - y_ > rowHeight) {
    step.vert = -1;
    y_ = y;
  }
  return step;
}

TScrollStep TEdgeScroll::Over(int x, int y, TGanttBox box) {
  TScrollStep step;
  // The first two calls return no step, and the third call resets the counter and checks the
  // edges.
  if (++counter_ < kEvery) return step;
  counter_ = 0;
  if (x < box.left + kMargin) step.horz = -1;
  // In a box narrower than twice the margin both tests can pass, and the later one wins (+1). The
  // vertical tests behave the same way.
  if (x > box.right - kMargin) step.horz = 1;
  if (y < box.top + kMargin) step.vert = -1;
  if (y > box.bottom - kMargin) step.vert = 1;
  return step;
}

bool DropJob(TPlanBoard& board, TLinkNode* job, const std::string& resource, int lane, TDateTimeEx at, TDropFix fix,
             std::string& error) {
  // Cleared first so that a null job or a refused move never leaves an earlier message behind.
  error.clear();
  if (job == nullptr) return false;
  TDatabaseData& data = board.Data();
  if (!board.MoveJob(nullptr, job, resource, lane, PointerMinute(at))) {
    error = board.Engine().HandError();
    return false;
  }
  // The resource is fixed after every successful drop, while the time fix is set or cleared
  // according to fix.
  job->SC_FG.SetBit(SC_RESFIXED);
  if (fix == TDropFix::ResourceAndTime)
    job->SC_FG.SetBit(SC_FIXED);
  else
    job->SC_FG.ResetBit(SC_FIXED);
  // Runs after the flags are set, so that the link group receives the final flags along with the
  // new allocation.
  data.LinkNodeManager.Linker.Propagate(job);
  return true;
}

TClickOutcome ClickJob(TPlanBoard& board, TBoardMode mode, TLinkNode* job, TDateTimeEx t, int y, int rowHeight) {
  TClickOutcome outcome;
  if (job == nullptr) return outcome;
  TDatabaseData& data = board.Data();
  TSchedulingEngine& engine = board.Engine();
  TLinkNodeManager& jobs = data.LinkNodeManager;
  const TDateTimeEx at = PointerMinute(t);
  switch (mode) {
    case TBoardMode::Move:
      outcome.drag = true;
      break;
    case TBoardMode::CountSplit: {
      // The split count is taken at the whole-minute instant, the same one used for the time
      // split.
      const TQuantitySplit split = TSchedulingEngine::QuantitySplitAt(data, job, SplitCountAt(data, rowHeight, *job, at, y));
      // A refusal leaves changed false and error empty.
      if (split.refusal != TSplitRefusal::None) break;
      outcome.changed = outcome.reselect = engine.SplitByQuantity(nullptr, data, job, split.first, split.second);
      if (!outcome.changed) outcome.error = engine.HandError();
      break;
    }
    case TBoardMode::TimeSplit:
      outcome.changed = outcome.reselect = engine.SplitByTime(nullptr, data, at, job);
      if (!outcome.changed) outcome.error = engine.HandError();
      break;
    case TBoardMode::Merge:
      outcome.changed = outcome.deselect = engine.MergeJob(nullptr, data, job);
      if (!outcome.changed) outcome.error = engine.HandError();
      break;
    case TBoardMode::ResourceFix:
      outcome.changed = ToggleResourceFix(jobs, job);
      break;
    case TBoardMode::Fix:
      outcome.changed = ToggleFix(jobs, job);
      break;
    case TBoardMode::Forward:
      outcome.changed = ToggleForward(jobs, job);
      break;
    case TBoardMode::None:
      break;
  }
  // Every case that reports a change, including each toggle, marks the board changed.
  if (outcome.changed) board.MarkChanged();
  // A merge may have deleted the job; a split refills its lot.
  if (outcome.deselect) board.Params.SelectJob(nullptr);
  if (outcome.reselect) board.Params.SelectJob(job);
  return outcome;
}

}  // namespace mirelo
