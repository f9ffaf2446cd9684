// shopgen: the SQL of a realistic shop, for mkdata to run after the schema
// and first rows. Tests and benchmarks make a shop in-process and hand the
// text to mirelo::test::MakeDataFile; the program shopgen writes it to its
// standard output. Qt-free; the same parameters give the same text, byte for
// byte.
//
// The shop: 30 resources (three outside), groups of one to five members
// sharing members, dated charge history with day and night frames, a company
// calendar with holidays over the history and the board's 546 days (today
// - 180 .. today + 365), per-date frames in those 546 days; open orders of
// `jobs` released jobs (RLT_FG 0 on unfinished order lines: what the plan
// query loads) whose due dates crowd into a few weeks, a fifth of them fixed
// or in progress, a tenth of the link groups spanning lots; and years of
// finished past orders with about 7.5 actual results per open job, statuses
// and flags rolled up as the actual-results roll-up keeps them.
#pragma once
#include <cstdint>
#include <string>

namespace mirelo::shopgen {

struct TShopParams {
  int jobs = 20000;
  uint64_t seed = 1;
  std::string today = "20261214";  // "yyyymmdd": the present day of the shop
  bool history = true;             // false: no finished past orders and no actual results
};

// "" when the parameters can make a shop, else why not (in Japanese, for the
// program's users): jobs 1 .. 200,000, today a valid "yyyymmdd" day.
std::string CheckParams(const TShopParams& params);

// The SQL text of the shop (SQLite's own dialect). Throws
// std::invalid_argument for parameters that CheckParams refuses.
std::string GenerateShop(const TShopParams& params);

}  // namespace mirelo::shopgen
