/*
 * Computes the load table: per resource and per month of the period, the minutes of the loaded
 * jobs that fall in that month, with one row per job and month. ComputeLoadTable walks each order
 * line's job chain from its last job back to its first. A job with a resource is split over the
 * months of its planned span; a job with only a group is placed backward from a cursor on the
 * frames of the group's first resource. The cursor carries the point where each earlier job must
 * end. Operating boundaries, month bounds and the actuals of T_MNFDATA are cached in members that
 * ComputeLoadTable resets; actuals are read lazily on first use.
 */
#include "logic/loadtable.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <limits>

#include "core/asciicase.h"
#include "core/commatext.h"
#include "core/numbertext.h"
#include "core/query.h"
#include "core/sqlhelpers.h"
#include "core/textformat.h"
#include "model/databasedata.h"
#include "model/entrytexts.h"
#include "model/framesearch.h"
#include "model/linknodelist.h"

namespace mirelo::loadrep {

namespace {

// Instants compare as their "yyyymmddhhnn" texts, no date as the empty
// text before every other.
int64_t Key(TDateTimeEx t) { return t.IsEmpty() ? std::numeric_limits<int64_t>::min() : t.MinuteKey(); }

// On equal keys both return a.
TDateTimeEx Later(TDateTimeEx a, TDateTimeEx b) { return Key(b) > Key(a) ? b : a; }
TDateTimeEx Earlier(TDateTimeEx a, TDateTimeEx b) { return Key(b) < Key(a) ? b : a; }

// A month absent from the split counts 0 minutes.
int64_t MinutesOf(const TMonthSplit& split, const std::string& month) {
  auto it = split.find(month);
  return it == split.end() ? 0 : it->second;
}

}  // namespace

// "yyyymm", the first six characters of the yyyymmdd text.
std::string MonthKey(TDateTimeEx t) { return t.YYYYMMDD().substr(0, 6); }

std::string TLoadRow::CommaText() const {
  // Fields in a fixed order, numbers as decimal text.
  return ToCommaText({ODR_ID, PR_NM, CST_NM, DRW_ID, PT_NM, std::to_string(QTY_CT), PAY_DT, std::to_string(CNT_ID),
                      std::to_string(MNF_ID), std::to_string(DTL_ID), REMARK, std::to_string(MNF_CT),
                      std::to_string(TotalMinutes), std::to_string(SplitMonths), std::to_string(STS_FG), SPC_ID,
                      std::to_string(DN_FG), LastActualEnd, std::to_string(Minutes)});
}

TLoadTable::TLoadTable(TDatabase& database, TDatabaseData& data) : database_(database), data_(data) {}

const std::vector<TLoadMonth>* TLoadTable::Find(const std::string& resId) const {
  auto it = resourceIndex_.find(resId);
  return it == resourceIndex_.end() ? nullptr : &ResourceMonths[it->second];
}

bool TLoadTable::ComputeLoadTable() {
  // Every result and cache of the previous run is cleared, and actuals are marked unread so they
  // are fetched again for the jobs now loaded.
  MonthKeys.clear();
  ResourceIds.clear();
  ResourceMonths.clear();
  resourceIndex_.clear();
  boundaries_.clear();
  monthBounds_.clear();
  actuals_.clear();
  actualsRead_ = false;
  actualsFailed_ = false;
  CurrentMonth = MonthKey(Today);

  TDateTimeEx month = Period.PeriodStart;
  // Each key is computed from the period's first month, not from the previous key: MonthCount 4
  // gives four consecutive "yyyymm" keys.
  for (int i = 0; i < Period.MonthCount; ++i, month = IncMonth(Period.PeriodStart, i)) MonthKeys.push_back(MonthKey(month));
  data_.GetResourceList(ResourceIds);
  // One vector of months per resource, in ResourceIds' order; resourceIndex_ maps RES_ID to its
  // position.
  ResourceMonths.assign(ResourceIds.size(), std::vector<TLoadMonth>(MonthKeys.size()));
  for (size_t i = 0; i < ResourceIds.size(); ++i) resourceIndex_.emplace(ResourceIds[i], i);

  try {
    const std::string today = Today.YYYYMMDD();
    TLinkNodeList heads;
    data_.LinkNodeManager.FullSequences.GetHeads(heads);
    for (TLinkNode* head : heads) {
      TT_ODRDETAIL_DATA line;
      // Chains whose order line is not loaded are skipped.
      if (!data_.OdrDetails().Get(head->ODR_ID, head->DRW_ID, line)) continue;
      // Backward placement starts at the beginning of the day after the due date, so the frames of
      // the due day itself can take the last job.
      TDateTimeEx cursor = TDateTimeEx::FromDayNumber(line.PAY_DT.DayNumber() + 1);
      TLinkNode* last = head;
      bool noGroup = head->RESGRP_ID.empty();
      // The loop both finds the chain's last job and notes whether any job lacks RESGRP_ID; such a
      // chain is skipped entirely.
      for (; last->FullNext != nullptr; last = last->FullNext) noGroup = noGroup || last->FullNext->RESGRP_ID.empty();
      if (noGroup) continue;
      // Due dates are compared by day, whichever form they were stored in.
      const bool overdue = line.PAY_DT.IsEmpty() || today > line.PAY_DT.YYYYMMDD();
      const TLoadRow lineRow = LineRow(*head);
      // Jobs are visited last to first. A planned job moves the cursor to its own start, a placed
      // unplanned job to where its minutes began; once the cursor is empty, the earlier jobs of
      // the chain are dropped.
      for (TLinkNode* job = last; job != nullptr && !cursor.IsEmpty(); job = job->FullPrev) {
        TMonthSplit split;
        std::string resId;
        if (!job->RES_ID.empty()) {
          resId = job->RES_ID;
          SplitPlannedJob(*job, cursor, split);
        } else {
          resId = SplitUnplannedJob(*job, cursor, split, overdue);
        }
        // Jobs with no resource found, or one not in ResourceIds, add nothing.
        if (resId.empty() || resourceIndex_.count(resId) == 0) continue;
        AddRow(*job, resId, split, lineRow);
      }
    }
  } catch (const std::exception&) {
    // Any exception fails the table; the months filled so far are left as they are.
    return false;
  }
  return true;
}

// The fields of the job's order and line, shared by the jobs of the line.
TLoadRow TLoadTable::LineRow(const TLinkNode& job) const {
  TLoadRow row;
  row.ODR_ID = job.ODR_ID;
  // A missing order or line leaves those fields empty.
  if (const TT_ORDER_DATA* order = data_.Orders().Find(job.ODR_ID)) {
    row.PR_NM = order->PR_NM;
    row.CST_NM = order->CST_NM;
  }
  row.DRW_ID = job.DRW_ID;
  if (const TT_ODRDETAIL_DATA* line = data_.OdrDetails().Find(job.ODR_ID, job.DRW_ID)) {
    row.PT_NM = line->PT_NM;
    row.QTY_CT = line->QTY_CT;
    row.PAY_DT = line->PAY_DT.YYYYMMDDSep();
  }
  return row;
}

void TLoadTable::AddRow(const TLinkNode& job, const std::string& resId, const TMonthSplit& split,
                        const TLoadRow& lineRow) {
  // Copied into every month but the last, which takes the row itself.
  size_t lastMonth = MonthKeys.size();
  // lastMonth is the last period month with positive minutes; a job with none in the period adds
  // neither a row nor minutes.
  for (size_t i = 0; i < MonthKeys.size(); ++i)
    if (MinutesOf(split, MonthKeys[i]) > 0) lastMonth = i;
  if (lastMonth == MonthKeys.size()) return;
  std::vector<TLoadMonth>& months = ResourceMonths[resourceIndex_.at(resId)];
  // Rows of the chain's own line reuse the fields looked up once per chain.
  TLoadRow row = job.ODR_ID == lineRow.ODR_ID && job.DRW_ID == lineRow.DRW_ID ? lineRow : LineRow(job);
  row.CNT_ID = job.CNT_ID;
  row.MNF_ID = job.MNF_ID;
  row.DTL_ID = job.DTL_ID;
  row.REMARK = job.REMARK;
  row.MNF_CT = job.MNF_CT;
  // Multiplied in 64 bits: MNF_TM per piece times MNF_CT.
  row.TotalMinutes = int64_t(job.MNF_TM) * job.MNF_CT;
  // Counts every entry of the split, not only the period's months.
  row.SplitMonths = static_cast<int>(split.size());
  row.STS_FG = job.STS_FG;
  row.SPC_ID = job.SPC_ID;
  row.DN_FG = job.DN_FG;
  row.LastActualEnd = LastActualEnd(job);
  // Each month with minutes adds them to its total and gets its own row carrying that month's
  // minutes, so a job appears once per month it touches.
  for (size_t i = 0; i < MonthKeys.size(); ++i) {
    const int64_t m = MinutesOf(split, MonthKeys[i]);
    if (m <= 0) continue;
    months[i].Minutes += m;
    row.Minutes = m;
    if (i == lastMonth)
      months[i].Rows.push_back(std::move(row));
    else
      months[i].Rows.push_back(row);
  }
}

const TLoadTable::TMonthBounds& TLoadTable::MonthBounds(const std::string& resId, int kind) {
  // The cache holds for one period, compared by day numbers and month count; a different period
  // clears it.
  if (boundsPeriod_.PeriodStart.DayNumber() != Period.PeriodStart.DayNumber() ||
      boundsPeriod_.PeriodEnd.DayNumber() != Period.PeriodEnd.DayNumber() ||
      boundsPeriod_.MonthCount != Period.MonthCount) {
    monthBounds_.clear();
    boundsPeriod_ = Period;
  }
  auto [it, added] = monthBounds_.try_emplace({resId, kind});
  TMonthBounds& b = it->second;
  if (!added) return b;
  // cut is the operating end on the day before the period, last the end on the period's final day.
  // Per month, first is the start of the first frame on or after its first day and lastOfMonth the
  // end of the last frame through its last day; the key comes from first, so a month whose first
  // frame lies later takes that later month's key.
  b.cut = OperatingBoundary(resId, kind, Period.PeriodStart.AddDays(-1), false);
  b.last = OperatingBoundary(resId, kind, Period.PeriodEnd, false);
  for (int i = 0; i < Period.MonthCount; ++i) {
    const TDateTimeEx f = IncMonth(Period.PeriodStart, i);
    const TDateTimeEx l = IncMonth(f, 1).AddDays(-1);
    b.first.push_back(OperatingBoundary(resId, kind, f, true));
    b.lastOfMonth.push_back(OperatingBoundary(resId, kind, l, false));
    b.key.push_back(MonthKey(b.first.back()));
  }
  return b;
}

void TLoadTable::SplitPlannedJob(const TLinkNode& job, TDateTimeEx& cursor, TMonthSplit& split) {
  const std::string& res = job.RES_ID;
  const int kind = job.DN_FG;
  const TMonthBounds& b = MonthBounds(res, kind);
  const TDateTimeEx cut = b.cut;
  split.clear();
  // The cursor moves to this job's start so the earlier job ends there, even when this job adds
  // nothing.
  cursor = job.ST_TM;
  // A job starting after the period's last operating end, or on a chain with no frame through it
  // (an empty last), gets no minutes.
  if (Key(b.last) < Key(job.ST_TM)) return;

  int64_t carry = 0;
  // Work planned before the period but not yet done is carried: the operating minutes planned
  // before cut minus the actual minutes begun before it, never negative. Planned 300 and actual
  // 120 give a carry of 180.
  if (Key(job.ST_TM) < Key(cut)) {
    const int64_t actual = ActualMinutesBefore(job, cut);
    const int64_t planned = data_.TimeManager.OperatingMinutes(res, kind, job.ST_TM, Earlier(job.ED_TM, cut));
    carry = std::max<int64_t>(planned - actual, 0);
  }
  const int64_t start = Key(job.ST_TM), end = Key(job.ED_TM);
  for (int i = 0; i < Period.MonthCount; ++i) {
    const size_t n = static_cast<size_t>(i);
    const TDateTimeEx first = b.first[n];
    const TDateTimeEx lastm = b.lastOfMonth[n];
    const bool current = MonthKeys[n] == CurrentMonth;
    // Months the job's span overlaps, inclusive at both ends, get the operating minutes of the
    // overlap. The current month also takes the carry, alone when the span misses it; a carry is
    // dropped when the current month is outside the period.
    if (Key(first) <= end && start <= Key(lastm)) {
      int64_t m = data_.TimeManager.OperatingMinutes(res, kind, Later(first, job.ST_TM), Earlier(lastm, job.ED_TM));
      if (current && carry > 0) m += carry;
      if (m > 0) split[b.key[n]] = m;
    } else if (current && carry > 0) {
      split[b.key[n]] = carry;
    }
  }
}

std::string TLoadTable::SplitUnplannedJob(TLinkNode& job, TDateTimeEx& cursor, TMonthSplit& split, bool overdue) {
  std::vector<std::string> keys;
  TM_RESGRPDETAIL_DATA member;
  // The resource is the group's first detail key; a group without details gives an empty RES_ID
  // and the caller skips the job.
  if (!data_.ResGrpPriorities().GetDetailKeys(job.RESGRP_ID, keys) ||
      !data_.ResGrpPriorities().Get(job.RESGRP_ID, keys.front(), member))
    return {};
  const std::string resId = member.RES_ID;
  const int64_t minutes = int64_t(job.MNF_TM) * job.MNF_CT;
  // Overdue jobs put all their minutes into the current month and leave the cursor as it was, so
  // the next earlier job is placed back from the same point.
  if (overdue) {
    split[CurrentMonth] = minutes;
    return resId;
  }
  TTimeNode* chain = data_.TimeManager.GetChain(resId, job.DN_FG);
  // Without a chain of the job's kind the kind 0 chain is used and job.DN_FG is rewritten to 0,
  // which AddRow then copies into the row.
  if (chain == nullptr && job.DN_FG != 0) {
    job.DN_FG = 0;
    chain = data_.TimeManager.GetChain(resId, 0);
  }
  // With no chain at all the resource comes back with an empty split, so AddRow adds no row.
  if (chain == nullptr) return resId;

  // The search ends on the first day back with frames of either kind; the
  // walk starts from the first of them.
  const int32_t firstDay = Period.PeriodStart.DayNumber();
  const TTimeNode* start = nullptr;
  while (start == nullptr) {
    const std::vector<TTimeNode*>& frames = data_.TimeManager.GetFramesOfDay(resId, cursor);
    if (!frames.empty()) {
      start = frames.front();
      break;
    }
    // Steps back one day at a time; passing the period's first day empties the cursor and so ends
    // the chain's walk.
    cursor = TDateTimeEx::FromDayNumber(cursor.DayNumber() - 1);
    if (cursor.DayNumber() < firstDay) {
      cursor = TDateTimeEx();
      return resId;
    }
  }
  // With no frame before the cursor, or only the chain head, nothing can be placed and the cursor
  // is emptied.
  const TTimeNode* frame = FindFrameBefore(start, cursor);
  if (frame == nullptr || frame->IsHead()) {
    cursor = TDateTimeEx();
    return resId;
  }
  AllocateBackward(frame, cursor, split, minutes);

  int64_t earlier = 0;
  for (auto& [month, value] : split) {
    // Months before the current one are zeroed and their sum added to the current month; stopping
    // at the first month not before CurrentMonth relies on the split's keys ascending. 100 minutes
    // in an earlier month and 50 in the current give 0 and 150.
    if (month >= CurrentMonth) break;
    earlier += value;
    value = 0;
  }
  if (earlier > 0) split[CurrentMonth] = MinutesOf(split, CurrentMonth) + earlier;
  return resId;
}

// Free minutes inside a frame are the minutes between the two instants (a
// frame may end at midnight). The walk stops at the chain's head.
void TLoadTable::AllocateBackward(const TTimeNode* frame, TDateTimeEx& cursor, TMonthSplit& split,
                                  int64_t minutes) const {
  // Frames are visited backward; frames starting on a day after the cursor's day are skipped.
  for (const TTimeNode* p = frame; p != nullptr && !p->IsHead(); p = p->Prev()) {
    if (cursor.DayNumber() < p->Start().DayNumber()) continue;
    if (minutes <= 0) return;
    const TDateTimeEx start = p->Start(), end = p->GetEndTime();
    // When the cursor falls strictly inside the frame only the part before it is free, else the
    // whole length. Frame 08:00 to 17:00, cursor 12:00 and 90 minutes: 240 free, 90 credited,
    // cursor 10:30.
    const int64_t avail =
        (Key(start) < Key(cursor) && Key(cursor) < Key(end)) ? MinutesBetween(start, cursor) : p->Length();
    // Credited to the month of the frame's Day, so a night frame past midnight counts where its
    // day belongs.
    int64_t& v = split[MonthKey(p->Day)];
    if (avail >= minutes) {
      cursor = start.AddMinutes(avail - minutes);
      v += minutes;
      minutes = 0;
    } else {
      // The frame is used up: the cursor goes to its start and the rest moves to earlier frames;
      // minutes still left at the chain's head are not placed.
      cursor = start;
      v += avail;
      minutes -= avail;
    }
  }
}

TDateTimeEx TLoadTable::OperatingBoundary(const std::string& resId, int kind, TDateTimeEx day, bool startMode) {
  const TTimeNode* head = data_.TimeManager.GetChain(resId, kind);
  // Without a chain the day itself is the boundary.
  if (head == nullptr) return day;
  const int32_t d = day.DayNumber();
  // Memo key: chain head, day number and mode; ComputeLoadTable clears boundaries_.
  const auto key = std::make_tuple(static_cast<const void*>(head), d, startMode);
  auto memo = boundaries_.find(key);
  if (memo != boundaries_.end()) return memo->second;
  TDateTimeEx result = day;
  if (startMode) {
    // No frame on or after the day: the day itself, so that such a month
    // counts no minutes instead of failing the table.
    for (const TTimeNode* n = head->Next(); n != nullptr; n = n->Next())
      if (n->Day.DayNumber() >= d) {
        result = n->Start();
        break;
      }
  } else {
    const TTimeNode* found = head;
    // End mode takes the end of the last frame whose Day is on or before d, stopping at the first
    // later one; with none, the empty date, which Key orders before every instant.
    for (const TTimeNode* n = head->Next(); n != nullptr && n->Day.DayNumber() <= d; n = n->Next()) found = n;
    result = found->IsHead() ? TDateTimeEx() : found->GetEndTime();
  }
  boundaries_.emplace(key, result);
  return result;
}

int64_t TLoadTable::MonthOperatingMinutes(const std::string& resId, const std::string& month) {
  if (data_.Resources().Find(resId) == nullptr) return 0;
  // Kinds 0 and 1 summed; a resource not in the master counts 0.
  return MonthKindMinutes(resId, month, 0) + MonthKindMinutes(resId, month, 1);
}

int64_t TLoadTable::MonthKindMinutes(const std::string& resId, const std::string& month, int kind) {
  if (data_.TimeManager.GetChain(resId, kind) == nullptr) return 0;
  // month is "yyyymm"; minutes run from the first frame start on or after its first day to the
  // last frame end through the MonthPeriodEnd day, 0 when the text does not parse or first is not
  // before last.
  const TDateTimeEx f = TDateTimeEx::Parse(month + "01");
  if (f.IsEmpty()) return 0;
  const TDateTimeEx l = MonthPeriodEnd(f);
  const TDateTimeEx first = OperatingBoundary(resId, kind, f, true);
  const TDateTimeEx last = OperatingBoundary(resId, kind, l, false);
  if (Key(first) < Key(last)) return data_.TimeManager.OperatingMinutes(resId, kind, first, last);
  return 0;
}

// The actuals of the loaded jobs, a thousand jobs a statement through the
// table's key, instead of the years of history: the latest end and the
// started minutes of each job are what one query per job would give. Keyed
// as the key column compares (letters of either case alike).
void TLoadTable::ReadActuals() {
  // Marked read first, so a failed read is not retried until ComputeLoadTable resets the flags.
  actualsRead_ = true;
  std::vector<std::string> ids;
  // IDs are upper-cased, sorted and deduplicated; 2500 distinct IDs give statements of 1000, 1000
  // and 500.
  for (const auto& [key, job] : data_.LinkNodeManager.Jobs()) ids.push_back(AsciiUpper(job->SPC_ID));
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  constexpr size_t kChunk = 1000;
  TQuery q(&database_);
  for (size_t at = 0; at < ids.size(); at += kChunk) {
    std::string sql = "SELECT SPC_ID, ST_TM, ED_TM, MNF_SM FROM T_MNFDATA WHERE SPC_ID IN (";
    for (size_t i = at; i < std::min(ids.size(), at + kChunk); ++i) {
      if (i > at) sql += ", ";
      sql += QuoteSql(ids[i]);
    }
    sql += ")";
    // A failing statement marks the actuals failed and stops; rows of earlier statements stay.
    if (!q.OpenRecordSet(sql)) {
      actualsFailed_ = true;
      return;
    }
    for (; !q.IsEOF(); q.MoveNext()) {
      TActuals& a = actuals_[AsciiUpper(q.Fetch("SPC_ID"))];
      const std::string end = q.Fetch("ED_TM");
      // The latest end is kept by text comparison; rows lacking a start or a sum add no minutes.
      if (end > a.lastEnd) a.lastEnd = end;
      const std::string start = q.Fetch("ST_TM");
      const std::string sum = q.Fetch("MNF_SM");
      if (!start.empty() && !sum.empty()) a.rows.push_back({start, TextToIntDef(sum, 0)});
    }
  }
}

std::string TLoadTable::LastActualEnd(const TLinkNode& job) {
  if (!actualsRead_) ReadActuals();
  // A failed read shows a single space, a job without actuals the empty text.
  if (actualsFailed_) return " ";
  auto it = actuals_.find(AsciiUpper(job.SPC_ID));
  return it == actuals_.end() ? std::string() : it->second.lastEnd;
}

// Compared with the cut instant itself: actuals of the cut's own day were
// worked before it as well.
int64_t TLoadTable::ActualMinutesBefore(const TLinkNode& job, TDateTimeEx cut) {
  if (!actualsRead_) ReadActuals();
  auto it = actuals_.find(AsciiUpper(job.SPC_ID));
  if (it == actuals_.end() || cut.IsEmpty()) return 0;
  const std::string bound = cut.YYYYMMDDHHNN();
  int64_t sum = 0;
  // Start texts are compared with the cut's yyyymmddhhnn text; a negative sum is returned as 0.
  for (const TActual& a : it->second.rows)
    if (a.start < bound) sum += a.minutes;
  return std::max<int64_t>(sum, 0);
}

std::string PadLeft(const std::string& text, int width) {
  const int length = static_cast<int>(text.size());
  // Longer text is returned uncut; "1.50" at width 6 gives "  1.50".
  return length >= width ? text : std::string(width - length, ' ') + text;
}

std::string HoursText(int64_t minutes) {
  char buffer[64];
  // Hours with two decimals: 90 minutes give "1.50".
  std::snprintf(buffer, sizeof buffer, "%2.2f", double(minutes) / 60.0);
  return buffer;
}

// Maps a column caption to the row's text; an unknown caption gives a single space.
std::string CellText(const std::string& caption, const TLoadRow& row) {
  if (caption == "受注番号") return row.ODR_ID;
  if (caption == "図面番号") return row.DRW_ID;
  if (caption == "取引先") return row.CST_NM;
  if (caption == "製品名") return row.PR_NM;
  if (caption == "部品名") return row.PT_NM;
  if (caption == "備考") return row.REMARK;
  if (caption == "完了期限") {
    const TDateTimeEx due = TDateTimeEx::Parse(row.PAY_DT);
    // The due date as month and day; an unparsable date gives the empty text.
    return due.IsEmpty() ? std::string() : due.FormatString("m'月'd'日'");
  }
  if (caption == "数量") return std::to_string(row.MNF_CT) + "/" + std::to_string(row.QTY_CT);
  if (caption == "加工時間(H)") {
    const std::string h = PadLeft(HoursText(row.Minutes), 6);
    // This month's hours, then the job's total when it spans two or more months, else six spaces:
    // Minutes 90, TotalMinutes 300 over two months give "  1.50/  5.00".
    if (row.SplitMonths < 2) return h + "/      ";
    return h + "/" + PadLeft(HoursText(row.TotalMinutes), 6);
  }
  if (caption == "ステータス") return std::to_string(row.STS_FG);
  return " ";
}

}  // namespace mirelo::loadrep
