/*
 * Works out order charges and money amounts per order, resource and group. Calculate first lays
 * each planned job of the filtered orders over its resource's operating-time frames, then adds the
 * actual rows read from the database, then spreads each order's budget by a rate. Every piece goes
 * through TAmountManager::Add, which finds or makes the order, which finds or makes its resource
 * and group totals, each level remembering the last one found. data_, filter_ and rltFlags_ serve
 * only during Calculate; MakeRows and the row methods afterwards expose the kept totals through
 * FRows.
 */
#include "model/orderamount.h"

#include <cstdio>

#include "core/commatext.h"
#include "core/database.h"
#include "core/numbertext.h"
#include "core/query.h"
#include "core/sqlhelpers.h"
#include "core/textformat.h"
#include "model/databasedata.h"
#include "model/framesearch.h"
#include "model/linknode.h"
#include "model/linknodelist.h"
#include "model/statusrollup.h"
#include "model/timenode.h"

namespace mirelo {

namespace {

// The RLT_FG bit marking a job unplanned: its pieces get no budget charge and its actual rows
// count as unplanned work.
constexpr int kUnplannedBit = TRltFlgControl::UnplannedFlag(0);

// Looks the group up under key, making a TAmount named after it on first use; the map holds
// unique_ptrs, so the returned reference stays put as further groups are added.
TAmount& FindOrMake(TAmountGroups& groups, const std::string& key) {
  auto& slot = groups[key];
  if (!slot) slot = std::make_unique<TAmount>(key);
  return *slot;
}

// The same, remembering the last group found: the pieces of a job come one
// after the other, mostly in one group.
TAmount& FindOrMake(TAmountGroups& groups, const std::string& key, TAmount*& last) {
  // The cached group is trusted only when its Key matches the wanted one.
  if (last == nullptr || last->Key != key) last = &FindOrMake(groups, key);
  return *last;
}

// Every row of any job with at least one row starting inside the window (BETWEEN includes both
// ends), so a job crossing a window edge comes in whole; ordered by order, job and start.
const char kResultSql[] =
    "SELECT SPC_ID, ST_TM, ODR_ID, DRW_ID, RES_ID, MNF_SM, REMARK, STS_FG FROM T_MNFDATA WHERE (SPC_ID IN (SELECT "
    "DISTINCT SPC_ID FROM T_MNFDATA WHERE (ST_TM BETWEEN %s AND %s))) ORDER BY ODR_ID, SPC_ID, ST_TM";
// The same rows for some of the orders, read from the orders' own results:
// the window's actuals are only looked up per job, not all read.
const char kFewOrdersResultSql[] =
    "SELECT SPC_ID, ST_TM, ODR_ID, DRW_ID, RES_ID, MNF_SM, REMARK, STS_FG FROM T_MNFDATA D WHERE (ODR_ID IN (%s)) "
    "AND EXISTS (SELECT * FROM T_MNFDATA W WHERE (W.SPC_ID = D.SPC_ID) AND (W.ST_TM BETWEEN %s AND %s)) "
    "ORDER BY ODR_ID, SPC_ID, ST_TM";
// Up to this many orders (the graph's one, the amount table's unfinished
// orders of a shop) are listed in the statements; more read every order.
constexpr size_t kFewOrders = 2000;

// Orders up to kFewOrders read their own rows only: the others would be
// dropped after a long read. Empty for more orders.
std::string FewOrdersList(const std::set<std::string, std::less<>>& orders) {
  // No orders, or more than kFewOrders, gives empty, which the callers take as reading every
  // order; filter_ then drops the others in memory.
  if (orders.empty() || orders.size() > kFewOrders) return {};
  std::string ids;
  // Each id through QuoteSql, joined by commas in the set's sorted order.
  for (const std::string& id : orders) ids += (ids.empty() ? "" : ", ") + QuoteSql(id);
  return ids;
}

// The result flags of every job at once, not one statement per job.
const char kRltFlagSql[] = "SELECT SPC_ID, RLT_FG FROM T_MNFINFO";

}  // namespace

// Zeroes the eight amounts but keeps Key, so a cleared total still names its order, resource or
// group.
void TAmount::Clear() {
  BudgetCharge = PlannedWorkCharge = UnplannedWorkCharge = ResultCharge = 0;
  BudgetInput = ResultInput = PlannedWorkInput = UnplannedWorkInput = 0;
}

void TAmount::Assign(const TAmount& other) {
  // Key is saved around the copy so the target keeps its own name while taking every amount of
  // other.
  const std::string key = Key;
  *this = other;
  Key = key;
}

void TAmount::AddWork(const TODRAmount& work) {
  // Adds one piece's minute-based charges (minutes times RES_CG); the inputs stay untouched until
  // ApplyRate.
  BudgetCharge += work.BudgetChargeMin;
  PlannedWorkCharge += work.PlannedWorkChargeMin;
  UnplannedWorkCharge += work.UnplannedWorkChargeMin;
}

void TAmount::ApplyRate(double rate) {
  // All three charges are read before any is overwritten, since the inputs need the minute values;
  // a second call would scale the converted charges again.
  const long double b = BudgetCharge, p = PlannedWorkCharge, u = UnplannedWorkCharge;
  BudgetInput = double(b * rate * kPerMinute);
  ResultInput = double((p + u) * rate * kPerMinute);
  PlannedWorkInput = double(p * rate * kPerMinute);
  UnplannedWorkInput = double(u * rate * kPerMinute);
  BudgetCharge = double(b * kPerMinute);
  ResultCharge = double((p + u) * kPerMinute);
  PlannedWorkCharge = double(p * kPerMinute);
  UnplannedWorkCharge = double(u * kPerMinute);
}

TAmountResource::TAmountResource(const TODRAmount& work)
    : FRES_ID(work.RES_ID), FREMARK(work.RES_REMARK), FDISP_ID(work.DISP_ID), FTotal(work.RES_ID) {}

void TAmountResource::Add(const TODRAmount& work) {
  // Pieces without a group count only in the resource total.
  if (!work.TTL_ID.empty()) FindOrMake(FGroups, work.TTL_ID, lastGroup_).AddWork(work);
  FTotal.AddWork(work);
}

void TAmountResource::ApplyRate(double rate) {
  FTotal.ApplyRate(rate);
  for (auto& [key, group] : FGroups) group->ApplyRate(rate);
}

TAmountOrder::TAmountOrder(const TODRAmount& work)
    : FODR_ID(work.ODR_ID), FPR_NM(work.PR_NM), FBudget(work.BUD_CT), FSTS_FG(work.STS_FG), FTotal(work.ODR_ID) {}

std::string TAmountOrder::ResourceKey(const TODRAmount& work) {
  char disp[16];
  // DISP_ID zero-padded to four digits, then RES_ID: 12 and R01 give "0012R01", so resources sort
  // by display order first.
  std::snprintf(disp, sizeof disp, "%.4d", work.DISP_ID);
  return disp + work.RES_ID;
}

void TAmountOrder::Add(const TODRAmount& work) {
  // The resource of the last piece when its key would be the same.
  if (lastResource_ == nullptr || lastDispId_ != work.DISP_ID || lastResId_ != work.RES_ID) {
    auto& slot = FResources[ResourceKey(work)];
    // The first piece of a resource names it: RES_ID, remark and DISP_ID.
    if (!slot) slot = std::make_unique<TAmountResource>(work);
    lastResource_ = slot.get();
    lastDispId_ = work.DISP_ID;
    lastResId_ = work.RES_ID;
  }
  lastResource_->Add(work);
  if (!work.TTL_ID.empty()) FindOrMake(FGroups, work.TTL_ID, lastGroup_).AddWork(work);
  FTotal.AddWork(work);
}

double TAmountOrder::ApplyBudget() {
  double rate = 0;
  // Budget per converted budget charge: with budget 600 and a total budget charge of 120 minute
  // units, a resource with 30 gets 30/120 of 600, 150, whatever kPerMinute is. Without any budget
  // charge the rate is 0.
  if (FTotal.BudgetCharge > 0) rate = double(FBudget / (FTotal.BudgetCharge * kPerMinute));
  FTotal.ApplyRate(rate);
  // Set directly so the total shows the budget exactly, also when the rate is 0.
  FTotal.BudgetInput = FBudget;
  for (auto& [key, resource] : FResources) resource->ApplyRate(rate);
  for (auto& [key, group] : FGroups) group->ApplyRate(rate);
  return rate;
}

void TAmountManager::Clear() {
  FRows.clear();
  FSpcInfo.clear();
  // Reset before the orders are freed so it never points into a freed order.
  lastOrder_ = nullptr;
  FOrders.clear();
}

void TAmountManager::Add(const TODRAmount& work) {
  // Same last-found reuse as for resources, here by ODR_ID.
  if (lastOrder_ == nullptr || lastOrder_->FODR_ID != work.ODR_ID) {
    auto& slot = FOrders[work.ODR_ID];
    if (!slot) slot = std::make_unique<TAmountOrder>(work);
    lastOrder_ = slot.get();
  }
  lastOrder_->Add(work);
}

const TFrameIndex& TAmountManager::FrameIndexOf(const TTimeNode* chain) {
  // One index per chain, made on first use and kept until Calculate clears frameIndexes_; the key
  // is the chain's address.
  auto& index = frameIndexes_[chain];
  if (!index) index = std::make_unique<TFrameIndex>(chain);
  return *index;
}

const TAmountOrder* TAmountManager::FindOrder(const std::string& odrId) const {
  auto it = FOrders.find(odrId);
  return it == FOrders.end() ? nullptr : it->second.get();
}

bool TAmountManager::FindSpcInfo(const std::string& spcId, TSpcInfo& info) const {
  auto it = FSpcInfo.find(spcId);
  if (it == FSpcInfo.end()) return false;
  info = it->second;
  return true;
}

bool TAmountManager::Calculate(TDatabase& database, TDatabaseData& data, TDateTimeEx from, TDateTimeEx to,
                               bool addSelected) {
  Clear();
  // Indexes are keyed by chain address and built from that chain's frames, so none survives from
  // an earlier run.
  frameIndexes_.clear();
  data_ = &data;
  filter_ = {FOrderFilter.begin(), FOrderFilter.end()};
  rltFlags_.clear();
  {
    TQuery q(&database);
    // Result flags of the filtered jobs; a flag that does not read as a number counts as 0.
    if (q.OpenRecordSet(RltFlagSql(FOrderFilter))) {
      for (; !q.IsEOF(); q.MoveNext()) rltFlags_[q.Fetch("SPC_ID")] = TextToIntDef(q.Fetch("RLT_FG"), 0);
    }
  }

  TLinkNodeList heads;
  data.LinkNodeManager.FullSequences.GetHeads(heads);
  for (TLinkNode* head : heads) {
    TLinkNode* last = head;
    while (last->FullNext != nullptr) last = last->FullNext;
    // Only orders in the filter, known in Orders and with a detail line for the drawing are laid
    // out.
    if (filter_.count(head->ODR_ID) == 0) continue;
    const TT_ORDER_DATA* order = data.Orders().Find(head->ODR_ID);
    if (order == nullptr) continue;
    TT_ODRDETAIL_DATA line;
    if (!data.OdrDetails().Get(head->ODR_ID, head->DRW_ID, line)) continue;
    // FWork carries the order's fields into every piece of its jobs; AddJob and SetCharge fill the
    // rest.
    FWork.Clear();
    FWork.ODR_ID = head->ODR_ID;
    FWork.DRW_ID = head->DRW_ID;
    FWork.PR_NM = order->PR_NM;
    FWork.BUD_CT = order->BUD_CT;
    FWork.STS_FG = order->STS_FG;
    // The backward cursor starts at midnight after PAY_DT, so the last group jobs are laid to end
    // by the end of that day.
    TDateTimeEx cursor = TDateTimeEx::FromDayNumber(line.PAY_DT.DayNumber() + 1);
    // Jobs go from last to first: a job with its own resource sets the cursor to its start, so
    // group jobs before it are laid backward to end there, each moving the cursor to where it
    // began.
    for (TLinkNode* job = last; job != nullptr; job = job->FullPrev) AddJob(*job, cursor);
  }

  // The actual rows need no frame indexes, so they are freed here.
  frameIndexes_.clear();
  AddResults(database, from, to);
  ApplyBudgets();

  if (addSelected) {
    FWork.Clear();
    // The selection gets an order entry even without pieces: one order under its id, several under
    // their comma text.
    FWork.ODR_ID = FOrderFilter.size() == 1 ? FOrderFilter.front() : ToCommaText(FOrderFilter);
    if (FOrders.count(FWork.ODR_ID) == 0) Add(FWork);
  }
  // data_ points into the caller's data only during Calculate.
  data_ = nullptr;
  rltFlags_.clear();
  return true;
}

void TAmountManager::AddJob(const TLinkNode& job, TDateTimeEx& cursor) {
  const TDatabaseData& data = *data_;
  const TM_RESOURCE_DATA* resource = nullptr;
  const bool own = !job.RES_ID.empty();
  // A job without RES_ID takes its resource group's first member, in detail-key order, that is a
  // known inside resource (OUT_FG 0).
  if (!own) {
    std::vector<std::string> members;
    if (!data.ResGrpDetails().GetDetailKeys(job.RESGRP_ID, members)) return;
    for (const std::string& member : members) {
      TM_RESGRPDETAIL_DATA detail;
      if (!data.ResGrpDetails().Get(job.RESGRP_ID, member, detail)) continue;
      const TM_RESOURCE_DATA* r = data.Resources().Find(member);
      if (r != nullptr && r->OUT_FG == 0) {
        resource = r;
        break;
      }
    }
  } else {
    resource = data.Resources().Find(job.RES_ID);
    // Outside resources carry no amounts.
    if (resource != nullptr && resource->OUT_FG != 0) resource = nullptr;
  }
  if (resource == nullptr) return;
  const TTimeNode* chain = data.TimeManager.GetChain(resource->RES_ID, job.DN_FG);
  // A resource without a chain of the job's kind, or a job without a result flag, adds nothing and
  // gets no FSpcInfo, so AddResults drops its actual rows too.
  if (chain == nullptr) return;
  auto flag = rltFlags_.find(job.SPC_ID);
  if (flag == rltFlags_.end()) return;

  // Keeps the flag and the planned resource for the planned/unplanned test in AddResults.
  FSpcInfo[job.SPC_ID] = TSpcInfo{flag->second, resource->RES_ID};
  FWork.RES_ID = resource->RES_ID;
  FWork.DISP_ID = resource->DISP_ID;
  FWork.RES_REMARK = resource->REMARK;
  FWork.RLT_FG = flag->second;
  // Unit time times count: 15 minutes by 4 gives 60 minutes to lay over the frames.
  const int minutes = job.MNF_TM * job.MNF_CT;
  if (own) {
    // Own jobs run forward from their ST_TM; group jobs run backward to end at the cursor.
    SpreadForward(FrameIndexOf(chain).At(job.ST_TM), job.ST_TM, minutes);
    cursor = job.ST_TM;
  } else {
    SpreadBackward(FrameIndexOf(chain).Before(cursor), cursor, minutes);
  }
}

void TAmountManager::SetCharge(const TTimeNode* frame, int piece) {
  // Each piece is booked to the frame's group and rate; pieces of an unplanned job get no budget
  // charge.
  FWork.TTL_ID = frame->TTL_ID;
  FWork.RES_CG = frame->RES_CG;
  FWork.BudgetChargeMin = (FWork.RLT_FG & kUnplannedBit) != 0 ? 0.0 : double(piece) * FWork.RES_CG;
  Add(FWork);
}

// The free minutes of a frame are measured between instants, not as
// minute-of-day differences: a frame may end at midnight. Frames are skipped
// by the day the job starts on, so a night running past midnight goes on in
// its frame after midnight, which belongs to the day before.
void TAmountManager::SpreadForward(const TTimeNode* frame, TDateTimeEx t, int minutes) {
  const int32_t startDay = t.DayNumber();
  for (; frame != nullptr; frame = frame->Next()) {
    if (frame->Day.DayNumber() < startDay) continue;
    // Checked after the day skip and before booking, so zero or negative minutes book nothing.
    if (minutes <= 0) return;
    const TDateTimeEx start = frame->Start(), end = frame->GetEndTime();
    // Frame 08:00–12:00 with t 10:30 gives 90; a 120-minute job books 90 here and 30 in the next
    // frame, whose full length counts since t (12:00) is not inside it.
    const int available = (start < t && t < end) ? int(MinutesBetween(t, end)) : frame->Length();
    int piece;
    if (minutes <= available) {
      piece = minutes;
      minutes = 0;
    } else {
      piece = available;
      minutes -= available;
      t = end;
    }
    SetCharge(frame, piece);
  }
}

// Lays minutes backward from t through Prev, skipping frames of days after t's; t ends where the
// laid work begins, which the caller keeps as the next cursor.
void TAmountManager::SpreadBackward(const TTimeNode* frame, TDateTimeEx& t, int minutes) {
  for (; frame != nullptr; frame = frame->Prev()) {
    if (frame->Day.DayNumber() > t.DayNumber()) continue;
    if (minutes <= 0) return;
    const TDateTimeEx start = frame->Start(), end = frame->GetEndTime();
    const int available = (start < t && t < end) ? int(MinutesBetween(start, t)) : frame->Length();
    int piece;
    if (minutes <= available) {
      piece = minutes;
      // t becomes the job's start: frame 13:00–17:00 with t 15:00 has 120, so 90 minutes leave t
      // at 13:30; 200 minutes book 120, set t to 13:00 and leave 80 for earlier frames.
      t = start.AddMinutes(available - piece);
      minutes = 0;
    } else {
      piece = available;
      t = start;
      minutes -= available;
    }
    SetCharge(frame, piece);
  }
}

std::string TAmountManager::RltFlagSql(const std::vector<std::string>& orders) {
  const std::string ids = FewOrdersList({orders.begin(), orders.end()});
  // Few orders limit the flag read to their jobs; otherwise every job's flag is read.
  return ids.empty() ? std::string(kRltFlagSql) : std::string(kRltFlagSql) + " WHERE (ODR_ID IN (" + ids + "))";
}

std::string TAmountManager::ResultSql(const std::vector<std::string>& orders, TDateTimeEx from, TDateTimeEx to) {
  // Window ends as quoted "yyyymmddhhnn" texts; the arguments fill the statement's %s places in
  // order.
  const std::string f = QuoteSql(from.YYYYMMDDHHNN()), t = QuoteSql(to.YYYYMMDDHHNN());
  const std::string ids = FewOrdersList({orders.begin(), orders.end()});
  return ids.empty() ? Format(kResultSql, {f, t}) : Format(kFewOrdersResultSql, {ids, f, t});
}

void TAmountManager::AddResults(TDatabase& database, TDateTimeEx from, TDateTimeEx to) {
  const TDatabaseData& data = *data_;
  TQuery q(&database);
  // A statement that fails to open leaves only the amounts of the job pass.
  if (!q.OpenRecordSet(ResultSql(FOrderFilter, from, to))) return;
  for (; !q.IsEOF(); q.MoveNext()) {
    TSpcInfo info;
    // Only rows of jobs placed in the job pass, of filtered and known orders and of inside
    // resources count.
    if (!FindSpcInfo(q.Fetch("SPC_ID"), info)) continue;
    const std::string odrId = q.Fetch("ODR_ID");
    if (filter_.count(odrId) == 0) continue;
    const TT_ORDER_DATA* order = data.Orders().Find(odrId);
    if (order == nullptr) continue;
    const std::string resId = q.Fetch("RES_ID");
    const TM_RESOURCE_DATA* resource = data.Resources().Find(resId);
    if (resource == nullptr || resource->OUT_FG != 0) continue;
    FWork.Clear();
    FWork.ODR_ID = odrId;
    FWork.DRW_ID = q.Fetch("DRW_ID");
    FWork.RES_ID = resId;
    FWork.RLT_FG = info.RLT_FG;
    FWork.RES_REMARK = resource->REMARK;
    FWork.DISP_ID = resource->DISP_ID;
    FWork.PR_NM = order->PR_NM;
    FWork.BUD_CT = order->BUD_CT;
    FWork.STS_FG = order->STS_FG;
    TM_RESDETAIL_DATA history;
    // Group and rate come from the history entry in force on the row's start day; without one they
    // stay as FWork.Clear left them.
    if (data.DayResDetails().Get(resId, TDateTimeEx::Parse(q.Fetch("ST_TM")).YYYYMMDD(), history)) {
      FWork.TTL_ID = history.TTL_ID;
      FWork.RES_CG = history.RES_CG;
    }
    // MNF_SM, 0 when unreadable, times the rate.
    const double charge = double(TextToIntDef(q.Fetch("MNF_SM"), 0)) * FWork.RES_CG;
    // Unplanned when the job is flagged so, or when the work was done on another resource than
    // planned: planned on R1, done on R2.
    if ((info.RLT_FG & kUnplannedBit) != 0 || resId != info.RES_ID)
      FWork.UnplannedWorkChargeMin = charge;
    else
      FWork.PlannedWorkChargeMin = charge;
    Add(FWork);
  }
}

void TAmountManager::ApplyBudgets() {
  // Runs after both passes, since it converts every charge gathered so far.
  for (auto& [key, order] : FOrders) order->ApplyBudget();
}

const TAmountRows& TAmountManager::MakeRows() {
  // Rows point into the order objects and stay valid until the next Calculate or Clear; FRows is
  // shared, so each call replaces the last call's rows. All order totals come first (type 2), then
  // per order its resources (0) and groups (1).
  FRows.clear();
  for (const auto& [key, order] : FOrders)
    FRows.emplace_back(ToCommaText({order->FODR_ID, "2", order->FPR_NM, std::to_string(order->FSTS_FG), "2"}),
                       &order->FTotal);
  for (const auto& [key, order] : FOrders) {
    for (const auto& [rkey, res] : order->FResources)
      FRows.emplace_back(
          ToCommaText({order->FODR_ID, "0", res->FRES_ID, res->FREMARK.empty() ? "    " : res->FREMARK, "0"}),
          &res->FTotal);
    for (const auto& [gkey, group] : order->FGroups)
      FRows.emplace_back(ToCommaText({order->FODR_ID, "1", gkey, "", "1"}), group.get());
  }
  return FRows;
}

const TAmountRows& TAmountManager::ResourceRows(const std::string& odrId) {
  FRows.clear();
  // Only the named order's resources, each under its RES_ID; empty for an unknown order.
  if (const TAmountOrder* order = FindOrder(odrId))
    for (const auto& [key, res] : order->FResources) FRows.emplace_back(res->FRES_ID, &res->FTotal);
  return FRows;
}

const TAmountRows& TAmountManager::ResourceRowsOfGroup(const std::string& odrId, const std::string& ttlId) {
  FRows.clear();
  // The order's resources that have pieces in group ttlId, each with its amount for that group.
  if (const TAmountOrder* order = FindOrder(odrId))
    for (const auto& [key, res] : order->FResources) {
      auto it = res->FGroups.find(ttlId);
      if (it != res->FGroups.end()) FRows.emplace_back(res->FRES_ID, it->second.get());
    }
  return FRows;
}

}  // namespace mirelo
