/*
 * Backs the job properties dialog. ShowJobProperties fills the view from the job, its order and
 * order line, and the link group's totals. CheckProperties vets the typed input, field by field,
 * before ApplyProperties is called. ApplyProperties writes the remark, the time per piece and the
 * flags, then hands resource and start day to the move callback. When the callback refuses, it
 * puts the old piece times back. Typed hours and minutes are digit strings read by DigitsValue.
 */
#include "board/jobproperties.h"

#include <cstdint>
#include <utility>

#include "model/databasedata.h"
#include "model/datetimecomp.h"
#include "model/linknode.h"
#include "model/linknodelist.h"
#include "model/linknodemanager.h"

namespace mirelo {

namespace {

// Digits as a number, capped far above any limit checked here; 0 for an
// empty or unreadable text.
int64_t DigitsValue(const std::string& text) {
  // For example, "12a" gives 0, and a twelve-digit text stops at 1,000,000,000, so hours x 60
  // stays far inside int64.
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
    if (value > 1'000'000'000) return 1'000'000'000;
  }
  return value;
}

int64_t InputMinutes(const TPropertiesInput& input) {
  // For example, hours "2" and minutes "90" give 210; minutes above 59 are simply added.
  return DigitsValue(input.hours) * 60 + DigitsValue(input.minutes);
}

TPropertiesCheck Refuse(TPropertiesField field, std::string title, std::vector<std::string> lines) {
  return {field, std::move(title), std::move(lines)};
}

// The fix rule on one job's flags; true when they changed.
bool ApplyFix(TLinkNode& job, TFixState fix) {
  // The whole flag word is compared afterwards to tell whether anything changed.
  const uint32_t before = job.SC_FG.Value();
  switch (fix) {
    case TFixState::None:
      job.SC_FG.ResetBit(SC_FIXED);
      job.SC_FG.ResetBit(SC_RESFIXED);
      break;
    case TFixState::ResourceFixed:
      // Touched only when the job is fixed or not resource fixed; either way it ends resource
      // fixed without the fixed bit.
      if (job.SC_FG.HasBit(SC_FIXED) || !job.SC_FG.HasBit(SC_RESFIXED)) {
        job.SC_FG.ResetBit(SC_FIXED);
        job.SC_FG.SetBit(SC_RESFIXED);
      }
      break;
    case TFixState::Fixed:
      // Fixed always implies resource fixed, so both bits are set.
      if (!job.SC_FG.HasBit(SC_FIXED)) {
        job.SC_FG.SetBit(SC_FIXED);
        job.SC_FG.SetBit(SC_RESFIXED);
      }
      break;
  }
  return job.SC_FG.Value() != before;
}

bool ApplyDirection(TLinkNode& job, bool forward) {
  const uint32_t before = job.SC_FG.Value();
  if (forward)
    job.SC_FG.SetBit(SC_FORWARD);
  else
    job.SC_FG.ResetBit(SC_FORWARD);
  return job.SC_FG.Value() != before;
}

bool ApplyAttention(TLinkNode& job, bool attention, const std::string& remark) {
  const int flag = attention ? 1 : 0;
  // Computed before the assignments, against the job's old values.
  const bool changed = job.ATT_FG != flag || job.ATT_RMK != remark;
  job.ATT_FG = flag;
  job.ATT_RMK = remark;
  return changed;
}

// Runs `apply` on the job alone, or on every open step of its lot from the
// first one on (the job included).
template <class Apply>
bool OnJobOrLot(TLinkNode* job, bool wholeLot, Apply apply) {
  if (!wholeLot) return apply(*job);
  bool changed = false;
  // `apply` is called before `||`, so every job of the lot gets the change even after one has
  // reported it.
  for (TLinkNode* p = job->SequenceHead(); p != nullptr; p = p->Next) changed = apply(*p) || changed;
  // A finished job stands outside the open sequence.
  if (job->STS_FG >= STS_FINISHED) changed = apply(*job) || changed;
  return changed;
}

}  // namespace

TPropertiesView ShowJobProperties(const TDatabaseData& data, TLinkNode* job) {
  TPropertiesView v;
  if (job == nullptr) return v;
  const TLinkerManager& linker = data.LinkNodeManager.Linker;
  if (const TT_ORDER_DATA* order = data.Orders().Find(job->ODR_ID)) {
    v.ODR_ID = order->ODR_ID;
    v.PR_NM = order->PR_NM;
  }
  int quantity = 0;
  if (const TT_ODRDETAIL_DATA* line = data.OdrDetails().Find(job->ODR_ID, job->DRW_ID)) {
    v.DRW_ID = line->DRW_ID;
    v.PT_NM = line->PT_NM;
    quantity = line->QTY_CT;
  }
  // Reads "total pieces/order quantity"; the quantity is 0 when the order line is missing.
  v.count = std::to_string(linker.TotalCount(job)) + "/" + std::to_string(quantity);
  v.SPC_ID = job->SPC_ID;
  v.REMARK = job->REMARK;
  v.RES_ID = job->RES_ID;
  v.start = job->ST_TM.YYYYMMDDSep();
  const int total = linker.TotalMinutes(job);
  // For example, 135 minutes show as 2 hours and 15 minutes.
  v.hours = total / 60;
  v.minutes = total % 60;
  // Fixed is tested first because a fixed job carries both bits.
  if (job->SC_FG.HasBit(SC_FIXED))
    v.fix = TFixState::Fixed;
  else if (job->SC_FG.HasBit(SC_RESFIXED))
    v.fix = TFixState::ResourceFixed;
  v.forward = job->SC_FG.HasBit(SC_FORWARD);
  v.attention = job->ATT_FG != 0;
  v.ATT_RMK = job->ATT_RMK;
  // Only a job with a resource can have properties applied.
  v.canApply = !job->RES_ID.empty();
  return v;
}

int TypedMinutes(const TPropertiesInput& input) {
  const int64_t minutes = InputMinutes(input);
  // Needed because the digit cap still allows about 61 billion minutes.
  return minutes > INT32_MAX ? INT32_MAX : static_cast<int>(minutes);
}

TPropertiesCheck CheckProperties(const TPropertiesInput& input, const TLinkNodeManager& jobs, TLinkNode* job,
                                 TDateTimeEx first, TDateTimeEx last) {
  // The checks run in order and the first failure returns the field it names with its message
  // lines.
  if (input.RES_ID.empty()) return Refuse(TPropertiesField::Resource, "予定リソース", {"選択されていません。"});
  const TDateTimeEx start(input.start);
  if (start.IsEmpty()) return Refuse(TPropertiesField::Start, "予定開始日", {"正しい日付を入力してください。"});
  // Day numbers are compared, so the time of day is ignored; `first` and `last` are both allowed.
  if (start.DayNumber() < first.DayNumber() || start.DayNumber() > last.DayNumber())
    return Refuse(TPropertiesField::Start, "予定開始日", {"範囲外の日付が指定されています。"});
  const int64_t minutes = InputMinutes(input);
  if (minutes >= kMaxProcessingMinutes)
    return Refuse(TPropertiesField::Time, "総加工時間", {"加工時間が大きすぎます。", "適切な時間を入力してください。"});
  // Refused only when the time changes and the group holds no pieces, since a time per piece
  // cannot be derived from a count of 0.
  if (job != nullptr && minutes != jobs.Linker.TotalMinutes(job) && jobs.Linker.TotalCount(job) <= 0)
    return Refuse(TPropertiesField::Time, "総加工時間",
                  {"数量が0のため加工時間を変更できません。", "数量を確認してください。"});
  return {};
}

TApplyOutcome ApplyProperties(TLinkNodeManager& jobs, TLinkNode* job, const TPropertiesInput& input,
                              const TMoveJob& move) {
  TApplyOutcome out;
  if (job == nullptr) return out;
  bool timeOnly = false;
  bool moving = false;

  if (input.REMARK != job->REMARK) {
    job->REMARK = input.REMARK;
    out.changed = true;
  }

  // The group's time per piece as it was, for a refused move.
  TLinkNodeList group;
  // The old times are recorded before anything changes, so a refused move can restore them.
  jobs.Linker.Collect(job, group);
  std::vector<std::pair<TLinkNode*, int>> oldTimes;
  for (TLinkNode* member : group) oldTimes.emplace_back(member, member->MNF_TM);
  const int total = TypedMinutes(input);
  const int count = jobs.Linker.TotalCount(job);
  if (total != jobs.Linker.TotalMinutes(job) && count > 0) {
    // Integer division: 100 minutes over 3 pieces gives 33 each (99 in all); a total below the
    // count gives 0 and leaves the times alone.
    const int perPiece = total / count;
    if (perPiece > 0) {
      for (TLinkNode* member : group) member->MNF_TM = perPiece;
      out.changed = moving = timeOnly = true;
    }
  }

  const bool newResource = input.RES_ID != job->RES_ID;
  if (newResource) {
    out.changed = moving = true;
    // A resource or day change clears timeOnly, so a real move ends fixed below even when the time
    // also changed.
    timeOnly = false;
  }
  const TDateTimeEx typed = TDateTimeEx(input.start).DayStart();
  TDateTimeEx start = job->ST_TM;
  // Only the day counts: on the same day ST_TM keeps its time, on a new day the job starts at
  // midnight.
  if (typed.DayNumber() != job->ST_TM.DayNumber()) {
    out.changed = moving = true;
    timeOnly = false;
    start = typed;
  }

  const auto fix = [&input](TLinkNode& j) { return ApplyFix(j, input.fix); };
  const auto direction = [&input](TLinkNode& j) { return ApplyDirection(j, input.forward); };
  const auto attention = [&input](TLinkNode& j) { return ApplyAttention(j, input.attention, input.ATT_RMK); };
  // The flags are applied whether or not the job moves, and before the move, so Propagate sees
  // them.
  out.changed = OnJobOrLot(job, input.fixToLot, fix) || out.changed;
  out.changed = OnJobOrLot(job, input.directionToLot, direction) || out.changed;
  out.changed = OnJobOrLot(job, input.attentionToLot, attention) || out.changed;

  if (!moving) return out;
  // A new resource starts in lane 0; the same resource keeps the job's lane.
  const int dnFg = newResource ? 0 : job->DN_FG;
  // An empty callback counts as a refusal.
  if (move && move(job, input.RES_ID, dnFg, start)) {
    out.moved = true;
    if (!timeOnly) {
      job->SC_FG.SetBit(SC_FIXED);
      job->SC_FG.SetBit(SC_RESFIXED);
    }
    jobs.Linker.Propagate(job);
  } else {
    out.refused = true;
    // Only the piece times are restored; remark and flags keep their new values.
    for (const auto& [member, minutes] : oldTimes) member->MNF_TM = minutes;
  }
  return out;
}

std::string ReformatStart(const std::string& text, const TClock& clock) {
  // The typed start, rewritten as yyyy/mm/dd by TDateTimeComp with the given clock.
  return TDateTimeComp(clock).Reformat(text, false, "yyyy'/'mm'/'dd");
}

}  // namespace mirelo
