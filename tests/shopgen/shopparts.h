// The steps of making a shop, in the order GenerateShop runs them. The open
// orders and the history draw from random streams of their own and place
// their work on timelines of their own (the history ends before the recent
// past begins), so that each part is the same whether the other is written
// or not.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "shopgen/shopwork.h"

namespace mirelo::shopgen {

// The recent past: running, stalled and lately finished work of the open
// orders lies in today - kRecentDays .. today; the history ends before it.
inline constexpr int kRecentDays = 60;

// Product, customer, amounts and remark of an order whose lines are made.
void FillOrder(TShopWork& work, TOrder& order);

// Open orders and their lines, lots and jobs with due dates clustered around
// the masters' peaks: exactly `jobs` released jobs (RLT_FG 0), plus the
// flagged and held jobs of a few lines whose routing lost a group.
void MakeOpenOrders(TShopWork& work, int jobs);
// Work of the open orders in the recent past (finished steps, running and
// stalled jobs with their actuals), fixed jobs from today on, the forward
// and resource-fixed settings, and unplanned work: a fifth of the released
// jobs ends up fixed or in progress.
void ScheduleOpenOrders(TShopWork& work, TTimelines& timelines, int jobs);

// Finished past orders with enough work for about `actuals` actual results;
// returns them (dates are given by ScheduleHistory).
std::vector<int> MakeHistoryOrders(TShopWork& work, int64_t actuals);
// The first day the history needs, for the calendar and the resource history.
int32_t HistoryFirstDay(const TShop& shop, const TShopMasters& masters, const std::vector<int>& orders);
// Dates, placements, statuses and actuals of the history orders, released
// evenly from HistoryFirstDay on; an order that cannot be finished before
// the recent past is dropped, and so are the oldest orders beyond `actuals`
// actual results.
void ScheduleHistory(TShopWork& work, TTimelines& timelines, const std::vector<int>& orders, int64_t actuals);

// Statuses and IND_FG rolled up from the jobs, order numbers and job numbers.
// Returns the job-number seed (two-digit year, last counter).
std::pair<std::string, std::string> FinishShop(TShop& shop, const TShopMasters& masters);

// The SQL of the whole shop; the history orders and every actual left out
// without history.
std::string WriteShopSql(const TShop& shop, const TShopMasters& masters, const std::pair<std::string, std::string>& seed,
                         bool history, const std::string& header);

}  // namespace mirelo::shopgen
