// The data file at a shop's size: 100,000 jobs read through TQuery (every
// column by name) beside the SQLite C API, and 20,000 jobs saved in one
// transaction three ways within each iteration, in turn: through the
// library's exports (one INSERT text per job, as the planning board sends
// them), through the C API with the same texts, and through one prepared
// statement with bound values, the best the engine can do.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/database.h"
#include "datafile.h"
#include "core/dbsettings.h"
#include "model/jobcolumns.h"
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

using mirelo::kJobColumns;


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
  sqlite3_stmt* insert = nullptr;  // the insert with a parameter per job column
  std::vector<std::unique_ptr<mirelo::TLinkNode>> jobs;
  std::vector<std::string> inserts;  // the insert text of each job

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
    RawExec("PRAGMA cipher_page_size = 4096; PRAGMA foreign_keys=ON; PRAGMA cache_size=-65536");
    mirelo::TAuditInfo audit{"!QUORNSYS!", "mirelo::sclasses", "TLinkNodeManager::Save", "2006/01/05 08:30:00",
                             "2006/01/05 08:30:00"};
    const std::string format = mirelo::ReplaceAuditPlaceholders(mirelo::JobInsertTemplate("%s"), audit);
    const std::string prepared = mirelo::ReplaceAuditPlaceholders(mirelo::JobInsertTemplate("?"), audit);
    if (sqlite3_prepare_v2(raw, prepared.c_str(), -1, &insert, nullptr) != SQLITE_OK) Fail(sqlite3_errmsg(raw));
    for (int i = 0; i < 20000; ++i) {
      char odr[8], spc[16], lnk[48], st[16], ed[16];
      std::snprintf(odr, sizeof odr, "W%04d", i / 100);
      std::snprintf(spc, sizeof spc, "07-%06d", i);
      std::snprintf(lnk, sizeof lnk, "{%08X-1111-2222-3333-444444444444}", i);
      std::snprintf(st, sizeof st, "2007%02d%02d0800", 1 + i % 12, 1 + i % 28);
      std::snprintf(ed, sizeof ed, "2007%02d%02d1130", 1 + i % 12, 1 + i % 28);
      auto job = std::make_unique<mirelo::TLinkNode>();
      job->ODR_ID = odr;
      job->DRW_ID = "D-1";
      job->CNT_ID = (i % 100) / 10 + 1;
      job->MNF_ID = i % 10;
      job->SPC_ID = spc;
      job->LNK_ID = lnk;
      job->MNF_CT = 5;
      job->MNF_TM = 12;
      job->RESGRP_ID = "G" + std::to_string(i % 10);
      job->RES_ID = "R" + std::to_string(i % 20);
      job->ST_TM = mirelo::TDateTimeEx::Parse(st);
      job->ED_TM = mirelo::TDateTimeEx::Parse(ed);
      job->REMARK = "備考 " + std::to_string(i);
      std::vector<std::string> values;
      for (const mirelo::TJobColumn& c : kJobColumns) values.push_back(mirelo::JobColumnSql(*job, c));
      inserts.push_back(mirelo::Format(format, std::vector<mirelo::FmtArg>(values.begin(), values.end())));
      jobs.push_back(std::move(job));
    }
  }
  ~Fixture() {
    sqlite3_finalize(insert);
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
      for (const mirelo::TJobColumn& column : kJobColumns) {
        std::string value = q.Fetch(column.name);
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
      for (int c = 0; c < static_cast<int>(kJobColumns.size()); ++c) {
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

// One save of the 20,000 jobs, in one transaction, each way.
void SaveThroughExports(Fixture& f) {
  if (!f.db.BeginTrans()) Fail("begin");
  mirelo::TQuery q(&f.db);
  for (const std::string& sql : f.inserts)
    if (!q.ExecuteSQL(sql)) Fail(q.GetLastError());
  q.CheckIndex();
  if (!f.db.CommitTrans()) Fail("commit");
}

void SaveThroughApi(Fixture& f) {
  f.RawExec("BEGIN IMMEDIATE");
  for (const std::string& sql : f.inserts) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(f.raw, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK ||
        sqlite3_step(stmt) != SQLITE_DONE)
      Fail(sqlite3_errmsg(f.raw));
    sqlite3_finalize(stmt);
  }
  f.RawExec("COMMIT");
}

// Texts and times bound as text (an empty one as NULL, as the insert texts
// have it), numbers as integers.
void SaveThroughPrepared(Fixture& f) {
  f.RawExec("BEGIN IMMEDIATE");
  for (const auto& job : f.jobs) {
    sqlite3_reset(f.insert);
    for (size_t i = 0; i < kJobColumns.size(); ++i) {
      const mirelo::TJobColumn& c = kJobColumns[i];
      const int index = static_cast<int>(i) + 1;
      const std::string text = mirelo::JobColumnText(*job, c);
      int rc;
      if (c.kind == mirelo::TJobColumn::kNumber || c.kind == mirelo::TJobColumn::kFlags)
        rc = sqlite3_bind_int64(f.insert, index, std::stoll(text));
      else if (text.empty())
        rc = sqlite3_bind_null(f.insert, index);
      else
        rc = sqlite3_bind_text(f.insert, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      if (rc != SQLITE_OK) Fail(sqlite3_errmsg(f.raw));
    }
    if (sqlite3_step(f.insert) != SQLITE_DONE) Fail(sqlite3_errmsg(f.raw));
  }
  f.RawExec("COMMIT");
}

// Every saved row, its values quoted as SQL literals (so NULL and '' differ).
std::string SavedRows(Fixture& f) {
  std::string select;
  for (const mirelo::TJobColumn& c : kJobColumns)
    select += std::string(select.empty() ? "" : " || ',' || ") + "quote(" + c.name + ")";
  const std::string sql = "SELECT " + select + " FROM T_MNFINFO WHERE ODR_ID LIKE 'W%' ORDER BY SPC_ID";
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(f.raw, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) Fail(sqlite3_errmsg(f.raw));
  std::string rows;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    rows += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    rows += '\n';
  }
  sqlite3_finalize(stmt);
  return rows;
}

// The three ways run in turn within every iteration (the first way changes
// each time), so that they share the state of the machine and of the file;
// timing them in separate benchmarks let the ratio swing with the load.
// Counters: each way's mean time per save and the library's ratio to the
// others. The iteration time is the three saves, not the deletes between.
void BM_SaveJobs(benchmark::State& state) {
  Fixture& f = F();
  using Clock = std::chrono::steady_clock;
  void (*const ways[])(Fixture&) = {SaveThroughExports, SaveThroughApi, SaveThroughPrepared};
  double total[3] = {};
  int round = 0;
  std::string rows[3];
  for (auto _ : state) {
    double iteration = 0;
    for (int k = 0; k < 3; ++k) {
      const int way = (round + k) % 3;
      const auto start = Clock::now();
      ways[way](f);
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      total[way] += seconds;
      iteration += seconds;
      if (round == 0) rows[way] = SavedRows(f);
      f.RawExec(kDeleteSaved);
    }
    state.SetIterationTime(iteration);
    if (round == 0 && (rows[0] != rows[1] || rows[0] != rows[2] || rows[0].empty()))
      Fail("the three ways saved different rows");
    ++round;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["library_ms"] = total[0] / n * 1e3;
  state.counters["c_api_ms"] = total[1] / n * 1e3;
  state.counters["prepared_ms"] = total[2] / n * 1e3;
  state.counters["library/c_api"] = total[0] / total[1];
  state.counters["library/prepared"] = total[0] / total[2];
  state.counters["jobs"] = static_cast<double>(f.inserts.size());
}

}  // namespace

BENCHMARK(BM_ReadJobs_TQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadJobs_SqliteApi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveJobs)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
