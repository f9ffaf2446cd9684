/*
 * Builds the resource amount model for a period of days. Calculate clears it, lists the in-house
 * resources and notes the unplanned jobs and each order's budget. It then spreads every planned
 * in-house job over its resource's frames through AddPlan, and adds every actual row through
 * AddActual. Both add into Price.Groups[TTL_ID][RES_ID][ODR_ID] and into the order's Price.Orders
 * entry. DistributeBudget then fills the input blocks, and AddToTotals sums finished cells.
 */
#include "model/resourceprice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/database.h"
#include "core/query.h"
#include "core/readrows.h"
#include "core/sqlhelpers.h"
#include "model/databasedata.h"

namespace mirelo {

TPriceBlock& TPriceBlock::operator+=(const TPriceBlock& o) {
  Total += o.Total;
  InPeriod += o.InPeriod;
  BeforePeriod += o.BeforePeriod;
  UnplannedTotal += o.UnplannedTotal;
  UnplannedInPeriod += o.UnplannedInPeriod;
  UnplannedBeforePeriod += o.UnplannedBeforePeriod;
  return *this;
}

TPriceData& TPriceData::operator+=(const TPriceData& o) {
  ChargeBudget += o.ChargeBudget;
  ChargeResult += o.ChargeResult;
  InputBudget += o.InputBudget;
  InputResult += o.InputResult;
  return *this;
}

namespace {

// The orders with an actual starting in the period; all three loaders share it, so they cover one
// set.
std::string ResultOrderIds(TDateTimeEx from, TDateTimeEx to) {
  return "SELECT DISTINCT ODR_ID FROM T_MNFDATA WHERE (ST_TM BETWEEN " + QuoteSql(from.YYYYMMDDHHNN()) + " AND " +
         QuoteSql(to.YYYYMMDDHHNN()) + ")";
}

// The three members of one half of a block.
struct THalf {
  // References into one block: writes through a half land in that block, so a half must not
  // outlive it.
  double& total;
  double& inPeriod;
  double& before;
};

THalf Planned(TPriceBlock& b) { return {b.Total, b.InPeriod, b.BeforePeriod}; }
THalf Unplanned(TPriceBlock& b) { return {b.UnplannedTotal, b.UnplannedInPeriod, b.UnplannedBeforePeriod}; }

// The budget half (T, I, B) with the result half beside it (rI, rB).
struct TPair {
  THalf plan;
  THalf result;
};

// True when the whole part is zero, so a leftover such as 0.4 or -0.7 counts as no amount.
bool IsWholeZero(double v) { return std::trunc(v) == 0; }

}  // namespace

std::string ResultOrderSql(TDateTimeEx from, TDateTimeEx to) {
  return "SELECT ODR_ID, PR_NM, PAY_DT, BUD_CT, CST_NM, INC_DT, QTY_CT, AMT_CT, STS_FG, REMARK FROM T_ORDER "
         "WHERE ODR_ID IN (" +
         ResultOrderIds(from, to) + ")";
}

std::string ResultOrderLineSql(TDateTimeEx from, TDateTimeEx to) {
  return "SELECT ODR_ID, DRW_ID, PT_NM, PAY_DT, QTY_CT, COM_DT, IND_FG, STS_FG, REMARK FROM T_ODRDETAIL "
         "WHERE ODR_ID IN (" +
         ResultOrderIds(from, to) + ")";
}

std::string ResultJobSql(TDateTimeEx from, TDateTimeEx to) {
  return "SELECT ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID, RES_ID, ST_TM, "
         "ED_TM, DN_FG, SC_FG, STS_FG, REMARK, ARV_FG, MAN_CT, ATT_FG, ATT_RMK FROM T_MNFINFO WHERE ODR_ID IN (" +
         ResultOrderIds(from, to) + ") ORDER BY ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID";
}

int ReadResultOrder(TDatabaseData& data, TDatabase& database, TDateTimeEx from, TDateTimeEx to) {
  return data.ReadOrder(database, ResultOrderSql(from, to), ResultOrderLineSql(from, to));
}

bool LoadResultOrders(TLinkNodeManager& jobs, TDatabase& database, TDateTimeEx from, TDateTimeEx to,
                      std::string* error) {
  return jobs.Read(database, ResultJobSql(from, to), true, error);
}

void GetInHouseResourceList(const TDatabaseData& data, std::vector<std::string>& list) {
  list.clear();
  for (const auto& [position, resource] : data.InHouseResources()) list.push_back(resource.RES_ID);
}

void TPriceControl::Clear() {
  Price.Budgets.clear();
  Price.Orders.clear();
  Price.Groups.clear();
  Resources.clear();
  UnplannedJobs.clear();
}

void TPriceControl::Calculate(TDatabase& database, TDatabaseData& data, TDateTimeEx from, TDateTimeEx to) {
  Clear();
  GetInHouseResourceList(data, Resources);
  if (Resources.empty()) return;

  std::string error;
  {
    TQuery query(&database);
    // Read over the whole table, not the period; such jobs are left out of the plan below, and
    // their actuals fill unplanned halves.
    ReadRows(query, "SELECT SPC_ID FROM T_MNFINFO WHERE RLT_FG IN (1, 3)", error,
             [&](const TQuery& q) { UnplannedJobs.insert(q.Fetch("SPC_ID")); });
  }

  for (const auto& [id, order] : data.Orders()) Price.Budgets[id] = static_cast<double>(order.BUD_CT);

  for (const auto& [key, job] : data.LinkNodeManager.Jobs()) {
    const TM_RESOURCE_DATA* resource = data.Resources().Find(job->RES_ID);
    if (!resource || resource->OUT_FG != 0 || UnplannedJobs.count(job->SPC_ID) != 0) continue;
    TPriceData p;
    AddPlan(data, *job, p, from, to);
    Price.Orders[job->ODR_ID] += p;
  }

  const std::string f = QuoteSql(from.YYYYMMDDHHNN());
  const std::string t = QuoteSql(to.YYYYMMDDHHNN());
  TQuery query(&database);
  // Every actual row of those orders, also before and after the period, so the before-period
  // halves fill.
  ReadRows(query,
           "SELECT ST_TM, ODR_ID, DRW_ID, RES_ID, MNF_SM, SPC_ID, REMARK FROM T_MNFDATA WHERE (ODR_ID IN "
           "(SELECT DISTINCT ODR_ID FROM T_MNFDATA WHERE (ST_TM BETWEEN " +
               f + " AND " + t + "))) ORDER BY ODR_ID, ST_TM, DRW_ID, RES_ID",
           error, [&](const TQuery& q) {
             const TM_RESOURCE_DATA* resource = data.Resources().Find(q.Fetch("RES_ID"));
             if (!resource || resource->OUT_FG != 0) return;
             TPriceData p;
             AddActual(data, q, p, from, to);
             Price.Orders[q.Fetch("ODR_ID")] += p;
           });

  // Runs last: the shares divide by each order's planned total, complete only once every job has
  // been added.
  DistributeBudget();
}

void TPriceControl::AddPlan(TDatabaseData& data, TLinkNode& job, TPriceData& out, TDateTimeEx from,
                            TDateTimeEx to) {
  TTimeNode* head = data.TimeManager.GetChain(job.RES_ID, job.DN_FG);
  if (!head) return;
  // A job without a start is walked from the first loaded frame, as the
  // amount table by order spreads it; the head itself holds no time.
  TTimeNode* frame = head->FindAtOrAfter(job.ST_TM);
  if (frame == head) frame = head->Next();
  if (!frame) return;

  double factor = 1.0;
  // RES_AV is taken in ten-thousandths, so 5000 gives 0.5; a resource not listed in the job's
  // group keeps 1.0.
  if (const TM_RESGRPDETAIL_DATA* member = data.ResGrpDetails().Find(job.RESGRP_ID, job.RES_ID))
    factor = static_cast<double>(member->RES_AV) / 10000.0;
  int64_t remaining = data.LinkNodeManager.Linker.RequiredMinutes(&job, factor);

  const int32_t fromDay = from.DayNumber();
  const int32_t toDay = to.DayNumber();
  const std::string jobStart = job.ST_TM.YYYYMMDDHHNN();
  for (; frame; frame = frame->Next()) {
    TPriceData p;
    int64_t length = frame->Length();
    // A frame starting before the job loses the minutes before the job's start, by minute of day:
    // a 480-minute frame from 08:00 with a job from 10:30 keeps 330.
    if (frame->Start().YYYYMMDDHHNN() < jobStart)
      length -= job.ST_TM.MinuteOfDay() - frame->Start().MinuteOfDay();
    const int64_t used = std::min(length, remaining);
    // Amounts stay at 60 x yen: 330 minutes at a charge of 3000 give 990000, that is 16500 yen.
    const double amount = static_cast<double>(used * static_cast<int64_t>(frame->RES_CG));
    remaining -= used;
    const int32_t day = frame->Day.DayNumber();
    // Days before from count before the period, days before to count in it, and later days count
    // in Total only.
    if (day < fromDay)
      p.ChargeBudget.BeforePeriod += amount;
    else if (day < toDay)
      p.ChargeBudget.InPeriod += amount;
    p.ChargeBudget.Total += amount;
    Price.Groups[frame->TTL_ID][job.RES_ID][job.ODR_ID] += p;
    out += p;
    // The walk ends once the required minutes are used up; when the frames run out first, the rest
    // is never counted.
    if (remaining <= 0) break;
  }
}

void TPriceControl::AddActual(const TDatabaseData& data, const TQuery& query, TPriceData& out, TDateTimeEx from,
                              TDateTimeEx to) {
  const TDateTimeEx day = TDateTimeEx::Parse(query.Fetch("ST_TM")).DayStart();
  // Rows on or after the day of to are dropped entirely, unlike the plan, whose later days still
  // reach Total.
  if (day.DayNumber() >= to.DayNumber()) return;
  const std::string order = query.Fetch("ODR_ID");
  const std::string resourceId = query.Fetch("RES_ID");
  const std::string job = query.Fetch("SPC_ID");
  const int64_t minutes = ColumnInt(query, "MNF_SM");
  const TM_RESOURCE_DATA* resource = data.Resources().Find(resourceId);
  if (!resource || resource->OUT_FG != 0) return;

  // With no history for that day the charge stays 0 and the group key empty, so the row makes a
  // zero cell.
  int charge = 0;
  std::string group;
  if (const TM_RESDETAIL_DATA* history = data.DayResDetails().Find(resourceId, day.YYYYMMDD())) {
    charge = history->RES_CG;
    group = history->TTL_ID;
  }
  const double amount = static_cast<double>(minutes * static_cast<int64_t>(charge));
  TPriceData p;
  THalf half = UnplannedJobs.count(job) == 0 ? Planned(p.ChargeResult) : Unplanned(p.ChargeResult);
  if (day.DayNumber() < from.DayNumber())
    half.before += amount;
  else
    half.inPeriod += amount;
  half.total += amount;
  Price.Groups[group][resourceId][order] += p;
  out += p;
}

void TPriceControl::DistributeBudget() {
  for (auto& [group, resources] : Price.Groups) {
    for (auto& [resource, orders] : resources) {
      for (auto& [order, cell] : orders) {
        auto budget = Price.Budgets.find(order);
        if (budget == Price.Budgets.end()) continue;
        auto planned = Price.Orders.find(order);
        if (planned == Price.Orders.end()) continue;
        const double planTotal = planned->second.ChargeBudget.Total;
        // Orders without a budget, without a plan or with a plan of zero or less are skipped,
        // their input blocks left as they were.
        if (planTotal <= 0) continue;
        auto spread = [&](const TPriceBlock& charge, TPriceBlock& input) {
          // Each value takes its part of the order's planned total times the budget, kept at 60 x
          // yen: 1500000 of a 6000000 plan with budget 100000 gives 1500000, that is 25000 yen.
          auto share = [&](double v) { return v / planTotal * budget->second * 60; };
          input.Total = share(charge.Total);
          input.InPeriod = share(charge.InPeriod);
          input.BeforePeriod = share(charge.BeforePeriod);
          input.UnplannedTotal = share(charge.UnplannedTotal);
          input.UnplannedInPeriod = share(charge.UnplannedInPeriod);
          input.UnplannedBeforePeriod = share(charge.UnplannedBeforePeriod);
        };
        spread(cell.ChargeBudget, cell.InputBudget);
        // Results are measured against the plan total too, so a cell worked past its plan gets
        // more than its plan's share.
        spread(cell.ChargeResult, cell.InputResult);
      }
    }
  }
}

void TPriceControl::AddToTotals(TPriceData& total1, TPriceData& total2, const TPriceData& cell) {
  TPriceData v = cell;
  if (!IsWholeZero(v.ChargeBudget.Total)) {
    // Pairs 0 and 1 are the planned halves of the charge and input blocks, 2 and 3 the unplanned
    // ones, each bound by reference into the copy v.
    TPair pairs[4] = {{Planned(v.ChargeBudget), Planned(v.ChargeResult)},
                      {Planned(v.InputBudget), Planned(v.InputResult)},
                      {Unplanned(v.ChargeBudget), Unplanned(v.ChargeResult)},
                      {Unplanned(v.InputBudget), Unplanned(v.InputResult)}};
    for (TPair& pair : pairs) {
      double& T = pair.plan.total;
      double& I = pair.plan.inPeriod;
      double& B = pair.plan.before;
      const double rB = pair.result.before;
      // With T 100, B 10 and rB 30: d1 is 70, d2 is 20, so B becomes 30. With rB 95, d1 is 5, so B
      // only reaches 15. With rB at or past T, B becomes T.
      if (B < rB) {
        const double d1 = T - rB;
        const double d2 = rB - B;
        if (d1 > 0)
          B += std::min(d1, d2);
        else
          B = T;
        if (I + B >= T) I = T - B;
      }
    }
    for (TPair& pair : pairs) {
      double& T = pair.plan.total;
      double& I = pair.plan.inPeriod;
      const double rB = pair.result.before;
      const double rI = pair.result.inPeriod;
      if (I < rI) {
        const double d1 = T - (I + rB);
        const double d2 = rI - I;
        if (d1 > 0) I += std::min(d1, d2);
      }
    }
    // Only the charge result's in-period values decide, and the test is exact, unlike the
    // whole-part tests above.
    if (v.ChargeResult.InPeriod == 0 && v.ChargeResult.UnplannedInPeriod == 0) v = TPriceData();
  } else {
    TPriceBlock* blocks[4] = {&v.ChargeBudget, &v.ChargeResult, &v.InputBudget, &v.InputResult};
    const bool noUnplanned = std::all_of(std::begin(blocks), std::end(blocks), [](const TPriceBlock* b) {
      return IsWholeZero(b->UnplannedTotal) && IsWholeZero(b->UnplannedInPeriod) &&
             IsWholeZero(b->UnplannedBeforePeriod);
    });
    // The planned halves move to the unplanned halves only when no unplanned value in any block
    // has a whole part; otherwise the copy is added as it is.
    if (noUnplanned) {
      for (TPriceBlock* b : blocks) {
        b->UnplannedTotal = b->Total;
        b->UnplannedInPeriod = b->InPeriod;
        b->UnplannedBeforePeriod = b->BeforePeriod;
        b->Total = b->InPeriod = b->BeforePeriod = 0;
      }
    }
  }
  total1 += v;
  total2 += v;
}

}  // namespace mirelo
