#include "shopgen/shopgen.h"

#include <algorithm>
#include <stdexcept>

#include "core/civildate.h"
#include "shopgen/shopparts.h"

namespace mirelo::shopgen {

namespace {

constexpr int kMaxJobs = 200000;
// Actual results per open job in the history (about 150,000 at 20,000 jobs).
constexpr int64_t kActualsPerJobTimes10 = 75;

bool ParseDay(const std::string& text, int32_t& day) {
  if (text.size() != 8 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  const int y = std::stoi(text.substr(0, 4)), m = std::stoi(text.substr(4, 2)), d = std::stoi(text.substr(6, 2));
  if (y < 1950 || !IsValidDate(y, m, d)) return false;
  day = DayNumberOf(y, m, d);
  return true;
}

// Separate random streams for the open orders and the history.
uint64_t StreamSeed(uint64_t seed, uint64_t stream) { return seed * 0x9E3779B97F4A7C15ull + stream; }

}  // namespace

std::string CheckParams(const TShopParams& params) {
  if (params.jobs < 1 || params.jobs > kMaxJobs) return "作業数は 1 から 200000 までで指定してください。";
  int32_t day = 0;
  if (!ParseDay(params.today, day)) return "本日の日付は yyyymmdd の形で、1950 年以降の正しい日付を指定してください。";
  return std::string();
}

std::string GenerateShop(const TShopParams& params) {
  const std::string problem = CheckParams(params);
  if (!problem.empty()) throw std::invalid_argument(problem);
  int32_t today = 0;
  ParseDay(params.today, today);

  // The structures need the routings and the calendar rules only; the first
  // day of the frames comes from the history's size.
  const TShopMasters draft(today, today - 180);
  TShop shop;
  // About five past jobs and nine actual results per open job at most.
  shop.jobs.reserve(static_cast<size_t>(params.jobs) * 6 + 1000);
  shop.links.reserve(shop.jobs.capacity());
  shop.lots.reserve(static_cast<size_t>(params.jobs) * 2 + 100);
  shop.actuals.reserve(static_cast<size_t>(params.jobs) * 10 + 1000);
  TShopRandom openRandom(StreamSeed(params.seed, 1));
  TShopRandom historyRandom(StreamSeed(params.seed, 2));
  TShopWork open(shop, draft, openRandom);
  MakeOpenOrders(open, params.jobs);
  TShopWork past(shop, draft, historyRandom);
  const int64_t actuals = int64_t(params.jobs) * kActualsPerJobTimes10 / 10;
  const std::vector<int> history = MakeHistoryOrders(past, actuals);

  const int32_t firstDay = std::min(today - 180, HistoryFirstDay(shop, draft, history) - 30);
  const TShopMasters masters(today, firstDay);
  const TFrameSet frames(masters);
  TShopWork finalPast(shop, masters, historyRandom);
  TTimelines pastTimelines(masters, frames);
  ScheduleHistory(finalPast, pastTimelines, history, actuals);
  TShopWork finalOpen(shop, masters, openRandom);
  TTimelines openTimelines(masters, frames);
  ScheduleOpenOrders(finalOpen, openTimelines, params.jobs);

  // The calendar and the resource history as written begin shortly before
  // the oldest order kept; their frames on every day in use stay the same.
  int32_t firstInUse = today - 180;
  for (const TOrder& o : shop.orders)
    if (!o.dropped) firstInUse = std::min(firstInUse, (o.inc ? o.inc : o.pay) - 30);
  const TShopMasters written(today, firstInUse);
  const auto seed = FinishShop(shop, written);
  const std::string header = "shopgen --jobs " + std::to_string(params.jobs) + " --seed " + std::to_string(params.seed) +
                             " --today " + params.today + (params.history ? "" : " --no-history");
  return WriteShopSql(shop, written, seed, params.history, header);
}

}  // namespace mirelo::shopgen
