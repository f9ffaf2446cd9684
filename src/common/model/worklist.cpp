// The records of the work list: one work, one lot row, and the newest-actual
// rule they share. The list itself is in workmanager.cpp.
#include "model/worklist.h"

#include <algorithm>
#include <unordered_map>

#include "core/commatext.h"
#include "core/numbertext.h"
#include "core/query.h"
#include "core/readrows.h"
#include "core/sqlhelpers.h"
#include "model/actualsql.h"
#include "model/databasedata.h"
#include "model/linknode.h"
#include "model/worklistrows.h"

namespace mirelo {

using namespace actualsql;

namespace {

// Mode 0 accepts statuses below STS_FINISHED and mode 1 only STS_FINISHED itself. Any other mode
// value accepts every status, so an out-of-range mode acts like mode 2.
bool FitsMode(int stsMode, int status) {
  switch (stsMode) {
    case 0:
      return status < STS_FINISHED;
    case 1:
      return status == STS_FINISHED;
    default:
      return true;
  }
}

// The start part of a sort key. Not allocated, it is twelve blanks rather
// than nothing: blanks sort before every digit, so such rows come first;
// an empty part would let the job number decide, and "26-AAAB" sorts after
// every start of the 2000s.
std::string StartKey(TDateTimeEx start) { return start.IsEmpty() ? std::string(12, ' ') : start.YYYYMMDDHHNN(); }

}  // namespace

// Folds one actual into the sums, comparing times as fetched text. When count_ is 0, every bound
// is seeded from this row. The newest actual is the one with the greatest start; on equal starts
// the row read first stays, because only a strictly greater start replaces it.
void TActualSums::Add(const TQuery& row) {
  const std::string start = row.Fetch("ST_TM");
  std::string end = row.Fetch("ED_TM");
  const int minutes = ColumnInt(row, "MNF_SM");
  if (count_ == 0 || start < first_) first_ = start;
  if (count_ == 0 || start > newestStart_) {
    newestStart_ = start;
    newestEnd_ = end;
    newestStatus_ = ColumnInt(row, "STS_FG");
    newestMinutes_ = minutes;
  }
  // An actual without an end counts with its start for the latest end. For example, an end E1 and
  // a later start S2 with no end give last_ = S2.
  if (end.empty()) end = start;
  if (count_ == 0 || end > last_) last_ = end;
  minutes_ += minutes;
  ++count_;
}

void TActualSums::ApplyTo(TSpcData& work) const {
  work.ActStart = TDateTimeEx::Parse(first_);
  work.ActEnd = TDateTimeEx::Parse(last_);
  work.ActMinutes = minutes_;
  work.ActCount = count_;
  // Without actuals, ActLast is the empty instant rather than anything derived from the empty
  // newest fields.
  work.ActLast = count_ > 0 ? LastActualTime(newestStatus_, TDateTimeEx::Parse(newestStart_),
                                             TDateTimeEx::Parse(newestEnd_), newestMinutes_)
                            : TDateTimeEx();
}

void SetResource(TSpcData& work, const TDatabaseData& data) {
  // An empty RES_ID skips the lookup. An unknown resource falls back the same way, to the
  // window-text colour and an empty name.
  const TM_RESOURCE_DATA* resource = work.RES_ID.empty() ? nullptr : data.Resources().Find(work.RES_ID);
  work.ResColor = resource ? resource->DISP_CL : kWindowTextColor;
  work.ResName = resource ? resource->REMARK : std::string();
}

TDateTimeEx LastActualTime(int stsFg, TDateTimeEx start, TDateTimeEx end, int minutes) {
  // In progress, the start is returned even when an end is stored. Otherwise, for example, no end
  // with start 10:00 and 45 minutes gives 10:45.
  if (stsFg == STS_IN_PROGRESS) return start;
  if (!end.IsEmpty()) return end;
  return start.AddMinutes(minutes);
}

// ---- TSpcData

void TSpcData::Assign(const TLinkNode& job) {
  ODR_ID = job.ODR_ID;
  DRW_ID = job.DRW_ID;
  CNT_ID = job.CNT_ID;
  MNF_ID = job.MNF_ID;
  DTL_ID = job.DTL_ID;
  SPC_ID = job.SPC_ID;
  LNK_ID = job.LNK_ID;
  MNF_CT = job.MNF_CT;
  MNF_TM = job.MNF_TM;
  RESGRP_ID = job.RESGRP_ID;
  RES_ID = job.RES_ID;
  ST_TM = job.ST_TM;
  ED_TM = job.ED_TM;
  DN_FG = job.DN_FG;
  STS_FG = job.STS_FG;
  ARV_FG = job.ARV_FG;
  MAN_CT = job.MAN_CT;
  ATT_FG = job.ATT_FG;
  ATT_RMK = job.ATT_RMK;
  REMARK = job.REMARK;
  KeySPC_ID = SPC_ID;
  NewSTS_FG = STS_FG;
}

std::string TSpcData::MakeUpdateSQL(TDateTimeEx now) const {
  // An empty text tells the caller there is nothing to save for this work.
  if (NewSTS_FG == STS_FG) return std::string();
  const TAuditInfo audit = TAuditInfo::Make("TSpcData::MakeUpdateSQL", "aclasses", now);
  return FormatAuditSql(kWorkStatusUpdate, audit, {NewSTS_FG, QuoteSql(SPC_ID)});
}

void TSpcData::LoadLastActual(TDatabase& database) {
  TQuery q(&database);
  if (!q.OpenRecordSet(Format(kLastActual, {QuoteSql(SPC_ID)}))) return;
  // Only the first row the query returns is used; no row leaves ActLast empty.
  ActLast = q.IsEOF() ? TDateTimeEx()
                      : LastActualTime(ColumnInt(q, "STS_FG"), ColumnTime(q, "ST_TM"), ColumnTime(q, "ED_TM"),
                                       ColumnInt(q, "MNF_SM"));
}

// ---- TDrwData

bool TDrwData::Build(const TJoken& filter, const TT_ORDER_DATA& order, const TLinkNode& first,
                     const TT_ODRDETAIL_DATA& line, const TDatabaseData& data) {
  ODR_ID = order.ODR_ID;
  PR_NM = order.PR_NM;
  DRW_ID = line.DRW_ID;
  PT_NM = line.PT_NM;
  FirstSPC_ID = first.SPC_ID;
  STS_FG = line.STS_FG;
  SortKey.clear();
  Works.clear();
  // A row built again holds works again, whatever a deletion left.
  Removed = false;
  const bool byResource = !filter.RES_ID.empty();
  const TSpcData* key = nullptr;
  for (const TLinkNode* job = &first; job; job = job->FullNext) {
    auto work = std::make_unique<TSpcData>();
    work->Assign(*job);
    SetResource(*work, data);
    work->Marked = !filter.SPC_ID.empty() && filter.SPC_ID == job->SPC_ID;
    // A work of the filter's resource is marked only when its status fits the mode. The first such
    // work in process order becomes the key.
    if (byResource && filter.RES_ID == job->RES_ID && FitsMode(filter.StsMode, job->STS_FG)) {
      work->Marked = true;
      if (!key) key = work.get();
    }
    Works.push_back(std::move(work));
  }
  // Without a resource filter, the fallback is the first work. With one, it is the first Marked
  // work, which can be a work marked only through filter.SPC_ID, so that row still shows.
  if (!key) {
    for (const auto& work : Works) {
      if (!byResource || work->Marked) {
        key = work.get();
        break;
      }
    }
  }
  // For example, an unallocated key work S1 gives twelve blanks followed by S1.
  if (key) SortKey = StartKey(key->ST_TM) + key->SPC_ID;
  return key != nullptr || !byResource;
}

void TDrwData::Refresh(TDatabase& database, bool statusOnly) {
  const std::string odr = QuoteSql(ODR_ID), drw = QuoteSql(DRW_ID);
  TQuery q(&database);
  // The line status changes only when its row is found; a failed or empty query keeps the old
  // value.
  if (q.OpenRecordSet(Format(kLineStatus, {odr, drw})) && !q.IsEOF()) STS_FG = ColumnInt(q, "STS_FG");
  if (statusOnly) return;
  // Both read before anything changes: a query that fails changes nothing.
  std::unordered_map<std::string, int> statuses;
  std::unordered_map<std::string, TActualSums> sums;
  std::string error;
  const bool read = ReadRows(q, Format(kLineWorkStatuses, {odr, drw}), error,
                             [&](const TQuery& job) {
                               // Several job rows with one SPC_ID keep the highest status.
                               auto [it, added] = statuses.emplace(job.Fetch("SPC_ID"), ColumnInt(job, "STS_FG"));
                               if (!added) it->second = std::max(it->second, ColumnInt(job, "STS_FG"));
                             }) &&
                    ReadRows(q, Format(kLineActuals, {odr, drw}), error,
                             [&](const TQuery& actual) { sums[actual.Fetch("SPC_ID")].Add(actual); });
  if (!read) return;
  for (const auto& work : Works) {
    auto status = statuses.find(work->SPC_ID);
    // A work the status query did not return keeps its status, sums and Changed flag.
    if (status == statuses.end()) continue;
    work->STS_FG = work->NewSTS_FG = status->second;
    auto found = sums.find(work->SPC_ID);
    (found == sums.end() ? TActualSums() : found->second).ApplyTo(*work);
    work->Changed = false;
  }
}

// ---- TResultData

void TResultData::Fetch(const TQuery& q) {
  RES_ID = q.Fetch("RES_ID");
  RESGRP_ID = q.Fetch("RESGRP_ID");
  REMARK = q.Fetch("REMARK");
  ST_TM = ColumnTime(q, "ST_TM");
  ED_TM = ColumnTime(q, "ED_TM");
  MNF_CT = ColumnInt(q, "MNF_CT");
  MNF_SM = ColumnInt(q, "MNF_SM");
  STS_FG = ColumnInt(q, "STS_FG");
}

// ---- Keys

std::string OrderLineKey(std::string_view odrId, std::string_view drwId) {
  return ToCommaText({std::string(odrId), std::string(drwId)});
}

std::string MakeRowKey(std::string_view odrId, std::string_view drwId, std::string_view firstSpcId) {
  // A left-justified width of 25 pads each id, so "A1" becomes A1 plus 23 blanks; ids of 25
  // characters or more are not cut.
  return Format("%-25s%-25s%s", {odrId, drwId, firstSpcId});
}

}  // namespace mirelo
