// TSchedulingEngine: its state, its log and the helpers every operation
// shares (members of a group, chains, required minutes, the present moment).
#include "engine/schedulingengine.h"

#include "engine/enginehooks.h"
#include "model/databasedata.h"
#include "model/linknode.h"
#include "model/linknodemanager.h"
#include "model/timenode.h"

namespace mirelo {

namespace {

constexpr int kLogCapacity = 5'120'000;

// An empty ST_TM answers false whatever the flags. Otherwise the job must be time-fixed or in
// progress to keep its start.
bool KeepsOwnStart(const TLinkNode& job) {
  if (job.ST_TM.IsEmpty()) return false;
  return job.SC_FG.HasBit(SC_FIXED) || job.STS_FG == STS_IN_PROGRESS;
}

}  // namespace

// A value outside the listed cases gets an empty text.
const char* AllocFailReasonText(TAllocFailReason reason) {
  switch (reason) {
    case TAllocFailReason::NoOrderLine:
      return "受注明細が見つかりません。";
    case TAllocFailReason::NoMember:
      return "割付できるリソースがありません。";
    case TAllocFailReason::NoOperatingTime:
      return "空いている稼働時間がありません。";
    case TAllocFailReason::LinkedLotFailed:
      return "リンクされたロットを割付できません。";
    case TAllocFailReason::LinkCycle:
      return "リンクが循環しています。";
  }
  return "";
}

// The log is sized and opened here and closed only in the destructor, so it stays open for the
// engine's whole life.
TSchedulingEngine::TSchedulingEngine(const TClock& clock) : clock_(clock) {
  log_.SetCapacity(kLogCapacity);
  log_.Open();
}

TSchedulingEngine::~TSchedulingEngine() { log_.Close(); }

// The hooks see each line before the log does. With no hooks set, only the log gets it.
void TSchedulingEngine::WriteLog(void* /*owner*/, std::string_view text) {
  if (hooks_) hooks_->Log(text);
  log_.Write(text);
}

TLinkNode* TSchedulingEngine::StartHolder(const TLinkNodeManager& jobs, TLinkNode* job) {
  TLinkNode* holder = nullptr;
  // The group's jobs come in the order they were added, which is key order.
  jobs.Linker.ForEachMember(job, [&holder](TLinkNode* member) {
    if (!holder && KeepsOwnStart(*member)) holder = member;
  });
  // The job itself is checked only after every member, so the first member in key order that keeps
  // its start wins.
  if (!holder && KeepsOwnStart(*job)) holder = job;
  return holder;
}

TDateTimeEx TSchedulingEngine::EarliestStart(const TT_ODRDETAIL_DATA& line, TDateTimeEx now) {
  // Compares whole days only. A COM_DT of tomorrow is returned as it is, while a COM_DT of today
  // 15:00 gives `now` even when now is 09:00.
  return line.COM_DT.DayNumber() > now.DayNumber() ? line.COM_DT : now;
}

TDateTimeEx TSchedulingEngine::WholeMinute(TDateTimeEx t) {
  return TDateTimeEx::FromMs(t.MinuteKey() * TDateTimeEx::kMsPerMinute);
}

// During a run every call sees the same moment now_. Between runs the clock is read afresh and cut
// to the minute.
TDateTimeEx TSchedulingEngine::Now() const { return run_ ? now_ : WholeMinute(clock_.Now()); }

const std::vector<TSchedulingEngine::TMember>& TSchedulingEngine::Candidates(TDatabaseData& data,
                                                                             const TLinkNode& job) {
  auto fill = [&data](TMember& m) {
    m.Chains[0] = data.TimeManager.GetChain(m.RES_ID, 0);
    m.Chains[1] = data.TimeManager.GetChain(m.RES_ID, 1);
  };
  // A resource-fixed job tries only its own resource. Without a group row for it, the job counts
  // with kUnit availability.
  if (job.SC_FG.HasBit(SC_RESFIXED) && !job.RES_ID.empty()) {
    scratch_.resize(1);
    TMember& own = scratch_[0];
    own.RES_ID = job.RES_ID;
    const TM_RESGRPDETAIL_DATA* row = data.ResGrpDetails().Find(job.RESGRP_ID, job.RES_ID);
    own.RES_AV = row ? row->RES_AV : TM_RESGRPDETAIL_DATA::kUnit;
    fill(own);
    return scratch_;
  }
  // Groups are cached only while a run works on this same cache. Otherwise members are rebuilt
  // into scratch_, so the returned reference holds only until the next call.
  if (run_ == &data) {
    auto found = groups_.find(job.RESGRP_ID);
    if (found != groups_.end()) return found->second;
  }
  std::vector<TMember> members;
  if (const auto* byPriority = data.ResGrpPriorities().Find(job.RESGRP_ID)) {
    for (const auto& [priority, row] : *byPriority) {
      TMember m;
      m.RES_ID = row.RES_ID;
      m.RES_AV = row.RES_AV;
      fill(m);
      members.push_back(std::move(m));
    }
  }
  if (run_ == &data) return groups_.emplace(job.RESGRP_ID, std::move(members)).first->second;
  scratch_ = std::move(members);
  return scratch_;
}

TTimeNode* TSchedulingEngine::ChainFor(TDatabaseData& data, const TMember& member, int& dnFg, bool fallback) {
  auto chainOf = [&](int dn) {
    return dn == 0 || dn == 1 ? member.Chains[dn] : data.TimeManager.GetChain(member.RES_ID, dn);
  };
  TTimeNode* chain = chainOf(dnFg);
  // Falls back only from a non-day kind. For example, dnFg 1 on a member without a night chain
  // becomes 0 and gets the day chain.
  if (!chain && fallback && dnFg != 0) {
    dnFg = 0;
    chain = member.Chains[0];
  }
  return chain;
}

int TSchedulingEngine::RequiredMinutes(const TDatabaseData& data, TLinkNode* job, int64_t rav) {
  // The factor as the nearest double of the stored decimal, as reading the
  // column as a real gives it.
  return data.LinkNodeManager.Linker.RequiredMinutes(job, static_cast<double>(rav) / 10000.0);
}

}  // namespace mirelo
