// The master and order cache at a shop's size, read through dbbridge.so from
// a generated data file: resources, groups and open orders loaded and the
// operating time of 30 resources built over the board's 546 days (180 back,
// 365 ahead), the opening of the file not counted; and the build alone over
// tables already read.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/database.h"
#include "model/databasedata.h"
#include "datafile.h"

namespace {

// 30 resources (two outside), each with two history entries (one before the
// range, one inside it) of three day frames and a night frame across
// midnight (two rows); 546 calendar days of which 20 are holidays; 200
// per-date rows on 100 days; 35 groups; 300 orders of 3 lines.
const char kFixture[] = R"(
INSERT INTO M_RESOURCE (RES_ID, OUT_FG, DISP_ID, DISP_CL, REMARK)
  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30)
  SELECT printf('R%02d', i), CASE WHEN i > 28 THEN 1 ELSE 0 END, i, 0, '資源' || i FROM n;
INSERT INTO M_RESDETAIL (RES_ID, APP_DT, RES_CG, TTL_ID)
  SELECT RES_ID, '20230101', 1000 + DISP_ID, 'T' || (DISP_ID % 3) FROM M_RESOURCE
  UNION ALL SELECT RES_ID, '20240901', 1100 + DISP_ID, 'T' || (DISP_ID % 3) FROM M_RESOURCE;
INSERT INTO M_RESFRAME (RES_ID, APP_DT, ST_TM, DN_FG, OPE_LN)
  WITH f(hhnn, dn, len, next) AS (VALUES ('0800', 0, 240, 0), ('1300', 0, 240, 0), ('1800', 0, 120, 0),
                                         ('2200', 1, 120, 0), ('0000', 1, 300, 1))
  SELECT RES_ID, APP_DT, strftime('%Y%m%d', substr(APP_DT, 1, 4) || '-' || substr(APP_DT, 5, 2) || '-' ||
         substr(APP_DT, 7, 2), '+' || next || ' days') || hhnn, dn, len FROM M_RESDETAIL, f;
INSERT INTO M_CALENDAR (REC_DT, HOL_FG)
  WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 545)
  SELECT strftime('%Y%m%d', '2024-01-03', '+' || i || ' days'),
         CASE WHEN i % 27 = 10 AND i < 540 THEN 1 ELSE 0 END FROM n;
INSERT INTO M_RESCALENDAR (HOL_DT)
  WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99)
  SELECT strftime('%Y%m%d', '2024-01-03', '+' || (i * 5) || ' days') FROM n;
INSERT INTO M_RESCALDETAIL (RES_ID, HOL_DT, ST_TM, DN_FG, OPE_LN)
  WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99),
       f(hhnn, len) AS (VALUES ('0800', 300), ('1400', 180))
  SELECT printf('R%02d', i % 30 + 1), strftime('%Y%m%d', '2024-01-03', '+' || (i * 5) || ' days'),
         strftime('%Y%m%d', '2024-01-03', '+' || (i * 5) || ' days') || hhnn, 0, len FROM n, f;
INSERT INTO M_RESGROUP (RESGRP_ID, REMARK) SELECT 'G' || RES_ID, REMARK FROM M_RESOURCE;
INSERT INTO M_RESGROUP (RESGRP_ID, REMARK)
  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5) SELECT 'M' || i, '組' || i FROM n;
INSERT INTO M_RESGRPDETAIL (RESGRP_ID, RES_ID, RES_AV, RES_PR)
  SELECT 'G' || RES_ID, RES_ID, 1.0, 1 FROM M_RESOURCE
  UNION ALL SELECT 'M' || ((DISP_ID - 1) / 6 + 1), RES_ID, 0.8, DISP_ID FROM M_RESOURCE;
INSERT INTO T_ORDER (ODR_ID, PR_NM, PAY_DT, BUD_CT, QTY_CT, STS_FG)
  WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299)
  SELECT printf('24-%04d', i), '製品' || i, strftime('%Y%m%d', '2024-07-01', '+' || (i % 200) || ' days'),
         100000, 10, i % 3 FROM n;
INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, PAY_DT, QTY_CT, COM_DT, STS_FG)
  WITH l(k) AS (VALUES (1), (2), (3))
  SELECT ODR_ID, 'D-' || k, '部品' || k, PAY_DT, 10, '20240601', (STS_FG + k) % 3 FROM T_ORDER, l;
)";

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "bench_cache: %s\n", what.c_str());
  std::exit(1);
}

const mirelo::TDateTimeEx kFrom = mirelo::TDateTimeEx::FromParts(2024, 1, 3);  // 2024-07-01 minus 180 days
const mirelo::TDateTimeEx kTo = mirelo::TDateTimeEx::FromParts(2025, 7, 1);    // plus 365 days

struct Fixture {
  mirelo::TDatabase db;
  Fixture() {
    std::string error;
    std::string file = mirelo::test::MakeDataFile("bench-cache", {kFixture}, &error);
    if (file.empty()) Fail(error);
    error = db.OpenDatabase(file);
    if (!error.empty()) Fail(error);
  }
  ~Fixture() { db.ForceCloseDatabase(); }
};

Fixture& F() {
  static Fixture f;
  return f;
}

size_t CountFrames(mirelo::TDatabaseData& data) {
  std::vector<std::string> resources;
  data.GetResourceList(resources);
  size_t frames = 0;
  for (const std::string& res : resources)
    for (int dn : {0, 1})
      if (mirelo::TTimeNode* head = data.TimeManager.GetChain(res, dn))
        for (mirelo::TTimeNode* n = head->Next(); n; n = n->Next()) ++frames;
  return frames;
}

void Check(mirelo::TDatabaseData& data, benchmark::State& state) {
  if (kTo.DayNumber() - kFrom.DayNumber() + 1 != 546) Fail("the range is not 546 days");
  if (data.Resources().Count() != 30 || data.DayResDetails().Count() != 30 || data.Holidays().Count() != 20 ||
      data.Orders().Count() != 200)
    Fail("unexpected data: " + data.LastError());
  state.counters["frames"] = static_cast<double>(CountFrames(data));
  state.counters["history_days"] = static_cast<double>(30 * 546);
}

// Everything a reload reads before the jobs: resources, groups, open orders,
// then the operating time.
void BM_LoadCacheAndBuildTime(benchmark::State& state) {
  Fixture& f = F();
  auto data = std::make_unique<mirelo::TDatabaseData>();
  for (auto _ : state) {
    if (!data->ReadResource(f.db) || !data->ReadResGroup(f.db) || !data->ReadOrder(f.db) ||
        !data->BuildTime(f.db, kFrom, kTo))
      Fail(data->LastError());
  }
  Check(*data, state);
}

// The operating-time build alone.
void BM_BuildTime(benchmark::State& state) {
  Fixture& f = F();
  auto data = std::make_unique<mirelo::TDatabaseData>();
  if (!data->ReadResource(f.db) || !data->ReadResGroup(f.db) || !data->ReadOrder(f.db)) Fail(data->LastError());
  for (auto _ : state)
    if (!data->BuildTime(f.db, kFrom, kTo)) Fail(data->LastError());
  Check(*data, state);
}

// The same build over the tables already read (BuildOperatingTime alone):
// the difference to BM_BuildTime is the reading of the calendars and the
// history from the data file.
void BM_BuildTimeFromTables(benchmark::State& state) {
  Fixture& f = F();
  auto data = std::make_unique<mirelo::TDatabaseData>();
  if (!data->ReadResource(f.db) || !data->BuildTime(f.db, kFrom, kTo) || !data->ReadOrder(f.db))
    Fail(data->LastError());
  for (auto _ : state)
    if (!data->BuildTime(kFrom, kTo)) Fail(data->LastError());
  Check(*data, state);
}

}  // namespace

BENCHMARK(BM_LoadCacheAndBuildTime)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildTime)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildTimeFromTables)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
