// The data file at a shop's size: 100,000 jobs read through TQuery (every
// column by name) and 20,000 jobs saved in one transaction through the
// library's exports (one INSERT text per job, as the planning board sends
// them), each beside the same statements run directly on the engine's C API.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/database.h"
#include "datafile.h"
#include "core/dbsettings.h"
#include "model/linknodemanager.h"
#include "core/query.h"
#include "core/sqlhelpers.h"
#include "testsupport.h"

namespace {

// 1000 order lines with 100 jobs each (10 lots of 10 steps) to read, and 200
// further lines whose 20,000 jobs the save benchmarks insert.
const char kFixture[] = R"(
INSERT INTO T_ORDER (ODR_ID, PR_NM, PAY_DT, BUD_CT, STS_FG)
  WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999)
  SELECT printf('R%04d', i), '製品' || i, '200612310000', 100000, 0 FROM n;
INSERT INTO T_ORDER (ODR_ID, PR_NM, PAY_DT, BUD_CT, STS_FG)
  WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 199)
  SELECT printf('W%04d', i), '製品' || i, '200612310000', 100000, 0 FROM n;
INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, PAY_DT, QTY_CT, STS_FG)
  SELECT ODR_ID, 'D-1', '部品', '200612300000', 50, 0 FROM T_ORDER;
INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID, RES_ID,
                       ST_TM, ED_TM, DN_FG, SC_FG, STS_FG, ARV_FG, MAN_CT, ATT_FG, ATT_RMK, REMARK,
                       CR_DT, CR_USR, UD_DT, UD_MOD, UD_FNC, UD_USR)
  WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99999)
  SELECT printf('R%04d', i / 100), 'D-1', (i % 100) / 10 + 1, i % 10, 0, printf('06-%06d', i),
         printf('{%08X-0000-0000-0000-000000000000}', i), 5, 12, 'G' || (i % 10), 'R' || (i % 20),
         printf('2006%02d%02d0800', 1 + i % 12, 1 + i % 28), printf('2006%02d%02d1000', 1 + i % 12, 1 + i % 28),
         0, 0, 0, 0, 1, 0, NULL, '備考 ' || i,
         '2006/01/05 08:30:00', '!QUORNSYS!', '2006/01/05 08:30:00', 'mirelo::sclasses',
         'TLinkNodeManager::Save', '!QUORNSYS!'
  FROM n;
)";

// The board's own plan query.
const char* const kPlanQuery = mirelo::TLinkNodeManager::kPlanQuery;

const char* const kColumns[] = {"ODR_ID", "DRW_ID", "CNT_ID",    "MNF_ID", "DTL_ID", "SPC_ID", "LNK_ID",
                                "MNF_CT", "MNF_TM", "RESGRP_ID", "RES_ID", "ST_TM",  "ED_TM",  "DN_FG",
                                "SC_FG",  "STS_FG", "REMARK",    "ARV_FG", "MAN_CT", "ATT_FG", "ATT_RMK"};

const char kInsert[] =
    "INSERT INTO T_MNFINFO(ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID, "
    "RES_ID, ST_TM, ED_TM, DN_FG, SC_FG, STS_FG, ARV_FG, MAN_CT, ATT_FG, ATT_RMK, REMARK, CR_DT, CR_USR, UD_DT, "
    "UD_MOD, UD_FNC, UD_USR) VALUES (%s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, "
    "%s, %s, <CR_DT>, <CR_USR>, <UD_DT>, <UD_MOD>, <UD_FNC>, <UD_USR>)";

const char kDeleteSaved[] = "DELETE FROM T_MNFINFO WHERE ODR_ID LIKE 'W%'";

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "bench_dbbridge: %s\n", what.c_str());
  std::exit(1);
}

struct Fixture {
  std::string file;
  std::string password;
  mirelo::TDatabase db;
  sqlite3* raw = nullptr;
  std::vector<std::string> inserts;

  Fixture() {
    std::string error;
    file = mirelo::test::MakeDataFile("bench-dbbridge", {kFixture}, &error);
    if (file.empty()) Fail(error);
    mirelo::TDbSettings settings;
    if (!settings.Read(mirelo::test::TestBinDir(), error)) Fail(error);
    password = settings.password;
    error = db.OpenDatabase(file);
    if (!error.empty()) Fail(error);
    // The direct connection is opened as the library opens its own.
    std::string path = mirelo::test::TestBinDir() + file;
    if (sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK ||
        sqlite3_key(raw, password.data(), static_cast<int>(password.size())) != SQLITE_OK)
      Fail("cannot open " + path);
    RawExec("PRAGMA foreign_keys=ON; PRAGMA cache_size=-16384");
    mirelo::TAuditInfo audit{"!QUORNSYS!", "mirelo::sclasses", "TLinkNodeManager::Save", "2006/01/05 08:30:00",
                             "2006/01/05 08:30:00"};
    const std::string format = mirelo::ReplaceAuditPlaceholders(kInsert, audit);
    using mirelo::QuoteSql;
    for (int i = 0; i < 20000; ++i) {
      char odr[8], spc[16], lnk[48], st[16], ed[16];
      std::snprintf(odr, sizeof odr, "W%04d", i / 100);
      std::snprintf(spc, sizeof spc, "07-%06d", i);
      std::snprintf(lnk, sizeof lnk, "{%08X-1111-2222-3333-444444444444}", i);
      std::snprintf(st, sizeof st, "2007%02d%02d0800", 1 + i % 12, 1 + i % 28);
      std::snprintf(ed, sizeof ed, "2007%02d%02d1130", 1 + i % 12, 1 + i % 28);
      inserts.push_back(mirelo::Format(
          format, {QuoteSql(odr), QuoteSql("D-1"), std::to_string((i % 100) / 10 + 1), std::to_string(i % 10), "0",
                   QuoteSql(spc), QuoteSql(lnk), "5", "12", QuoteSql("G" + std::to_string(i % 10)),
                   QuoteSql("R" + std::to_string(i % 20)), QuoteSql(st), QuoteSql(ed), "0", "0", "0", "0", "1", "0",
                   QuoteSql(""), QuoteSql("備考 " + std::to_string(i))}));
    }
  }
  ~Fixture() {
    sqlite3_close(raw);
    db.ForceCloseDatabase();
  }

  void RawExec(const char* sql) {
    if (sqlite3_exec(raw, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sqlite3_errmsg(raw));
  }
};

Fixture& F() {
  static Fixture f;
  return f;
}

void BM_ReadJobs_TQuery(benchmark::State& state) {
  Fixture& f = F();
  size_t rows = 0;
  for (auto _ : state) {
    mirelo::TQuery q(&f.db);
    if (!q.OpenRecordSet(kPlanQuery)) Fail(q.GetLastError());
    rows = 0;
    for (; !q.IsEOF(); q.MoveNext(), ++rows)
      for (const char* column : kColumns) {
        std::string value = q.Fetch(column);
        benchmark::DoNotOptimize(value);
      }
  }
  if (rows != 100000) Fail("read " + std::to_string(rows) + " jobs");
  state.counters["jobs"] = static_cast<double>(rows);
}

void BM_ReadJobs_SqliteApi(benchmark::State& state) {
  Fixture& f = F();
  size_t rows = 0;
  for (auto _ : state) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(f.raw, kPlanQuery, -1, &stmt, nullptr) != SQLITE_OK) Fail(sqlite3_errmsg(f.raw));
    rows = 0;
    for (; sqlite3_step(stmt) == SQLITE_ROW; ++rows)
      for (int c = 0; c < 21; ++c) {
        const unsigned char* text = sqlite3_column_text(stmt, c);
        std::string value = text ? std::string(reinterpret_cast<const char*>(text),
                                               static_cast<size_t>(sqlite3_column_bytes(stmt, c)))
                                 : std::string();
        benchmark::DoNotOptimize(value);
      }
    sqlite3_finalize(stmt);
  }
  if (rows != 100000) Fail("read " + std::to_string(rows) + " jobs");
  state.counters["jobs"] = static_cast<double>(rows);
}

void BM_SaveJobs_Exports(benchmark::State& state) {
  Fixture& f = F();
  for (auto _ : state) {
    if (!f.db.BeginTrans()) Fail("begin");
    mirelo::TQuery q(&f.db);
    for (const std::string& sql : f.inserts)
      if (!q.ExecuteSQL(sql)) Fail(q.GetLastError());
    q.CheckIndex();
    if (!f.db.CommitTrans()) Fail("commit");
    state.PauseTiming();
    f.RawExec(kDeleteSaved);
    state.ResumeTiming();
  }
  state.counters["jobs"] = static_cast<double>(f.inserts.size());
}

void BM_SaveJobs_SqliteApi(benchmark::State& state) {
  Fixture& f = F();
  for (auto _ : state) {
    f.RawExec("BEGIN IMMEDIATE");
    for (const std::string& sql : f.inserts) {
      sqlite3_stmt* stmt = nullptr;
      if (sqlite3_prepare_v2(f.raw, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK ||
          sqlite3_step(stmt) != SQLITE_DONE)
        Fail(sqlite3_errmsg(f.raw));
      sqlite3_finalize(stmt);
    }
    f.RawExec("COMMIT");
    state.PauseTiming();
    f.RawExec(kDeleteSaved);
    state.ResumeTiming();
  }
  state.counters["jobs"] = static_cast<double>(f.inserts.size());
}

}  // namespace

BENCHMARK(BM_ReadJobs_TQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadJobs_SqliteApi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveJobs_Exports)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveJobs_SqliteApi)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
