// The routing screen on a default shopgen shop (20,000 open jobs with their
// history), read through dbbridge.so, on the real form. Timed: the first
// activation (the order-line list and the routing of its current line);
// the reload an activation runs after a moved stamp; and a click on the
// line with the most jobs (its routing read and the matrix painted); and
// 保存 of a line of 10 steps by 10 lots after a changed step time, with its
// stamps and the reload that follows (list and routing). That line is added
// for its benchmark and taken out again, so the list keeps the shop's lines.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <memory>
#include <string>

#include "actualsshop.h"
#include "components/stringgrid.h"
#include "core/database.h"
#include "core/query.h"
#include "core/sqlhelpers.h"
#include "core/textformat.h"
#include "frmmain.h"
#include "qtmain.h"

namespace {

using namespace mirelo;

using bench::Fail;

// One shop, one fixed clock and one activated form, shared by every benchmark through F(). The
// busiest line's keys and job count stay as the query's strings.
struct Fixture {
  TDatabase db;
  TFixedClock clock{bench::kTo.AddMinutes(9 * 60)};
  std::unique_ptr<routemaker::TFrmMain> form;
  std::string busiestOdr, busiestDrw, busiestJobs;

  Fixture() {
    bench::OpenShop(db, "bench-actuals-grid");
    TQuery q(&db);
    // Lines with D.RLT_FG = 0 ranked by their T_MNFINFO rows. Ties fall to ODR_ID then DRW_ID, so
    // every run picks the same line.
    if (!q.OpenRecordSet("SELECT M.ODR_ID, M.DRW_ID, COUNT(*) AS N FROM T_MNFINFO M, T_ODRDETAIL D "
                         "WHERE (M.ODR_ID = D.ODR_ID) AND (M.DRW_ID = D.DRW_ID) AND (D.RLT_FG = 0) "
                         "GROUP BY M.ODR_ID, M.DRW_ID ORDER BY N DESC, M.ODR_ID, M.DRW_ID LIMIT 1"))
      Fail(q.GetLastError());
    busiestOdr = q.Fetch("ODR_ID");
    busiestDrw = q.Fetch("DRW_ID");
    busiestJobs = q.Fetch("N");
    // Activated here so the reload and click benchmarks start from a loaded list.
    form = NewForm();
    form->Activate();
  }
  std::unique_ptr<routemaker::TFrmMain> NewForm() {
    auto made = std::make_unique<routemaker::TFrmMain>(nullptr, clock);
    // A fixed size keeps the painted area the same from run to run.
    made->resize(1002, 681);
    return made;
  }
  // The form goes first, while the database is open. Members alone would be destroyed only after
  // this body had closed it.
  ~Fixture() {
    form.reset();
    db.ForceCloseDatabase();
  }
};

// Made at the first use and released before the application goes.
Fixture& F() {
  return bench::KeptUntilExit([] { return std::make_unique<Fixture>(); });
}

// Row 0 is the header: the counts below subtract 1 and the scans start at row 1.
TStringGrid& Grid(routemaker::TFrmMain& form) { return *form.findChild<TStringGrid*>("SGT_ODRDETAIL"); }

// Building and releasing the form are untimed; only Activate is measured.
void BM_FirstActivation(benchmark::State& state) {
  Fixture& f = F();
  for (auto _ : state) {
    state.PauseTiming();
    auto form = f.NewForm();
    state.ResumeTiming();
    form->Activate();
    state.PauseTiming();
    if (form->CurrentLine().ODR_ID.empty()) Fail("no current line after the first activation");
    state.counters["lines"] = Grid(*form).RowCount() - 1;
    form.reset();
    state.ResumeTiming();
  }
}

void BM_ReloadAfterStamp(benchmark::State& state) {
  Fixture& f = F();
  for (auto _ : state) f.form->Reload(true);
  state.counters["lines"] = Grid(*f.form).RowCount() - 1;
}

void BM_ClickBusiestLine(benchmark::State& state) {
  Fixture& f = F();
  TStringGrid& grid = Grid(*f.form);
  // Matches the order in column 0 and the drawing in column 1.
  int row = -1;
  for (int r = 1; r < grid.RowCount() && row < 0; ++r)
    if (grid.Cell(0, r) == f.busiestOdr && grid.Cell(1, r) == f.busiestDrw) row = r;
  if (row < 0) Fail("the busiest line is not listed");
  QWidget* box = f.form->findChild<QWidget*>("GanttMainBox");
  QImage image(box->size(), QImage::Format_ARGB32_Premultiplied);
  // Selecting another row untimed makes each timed SetRow a real change of line. With the busiest
  // line on row 1, row 2 is used, so the list needs two rows.
  const int other = row == 1 ? 2 : 1;
  for (auto _ : state) {
    state.PauseTiming();
    grid.SetRow(other);
    state.ResumeTiming();
    grid.SetRow(row);  // the list's click processing
    // Renders the box into an offscreen image of its own size, so the paint is measured without
    // the screen.
    QPainter painter(&image);
    box->render(&painter);
  }
  if (f.form->CurrentLine().DRW_ID != f.busiestDrw) Fail("the click did not reach the busiest line");
  state.counters["jobs"] = std::stod(f.busiestJobs);
  state.SetLabel(f.busiestOdr + "/" + f.busiestDrw);
}


constexpr int kSteps = 10;
constexpr int kLots = 10;
const char* const kOrder = "BENCH-SCREEN";
const char* const kLine = "BENCH-SCREEN-LINE";

void Exec(TDatabase& db, const std::string& sql) {
  TQuery q(&db);
  if (!q.ExecuteSQL(sql)) Fail(q.GetLastError());
}

// Children first: job rows, then the line, then the order. Running it with no such rows deletes
// nothing.
void RemoveTenByTen(TDatabase& db) {
  for (const char* table : {"T_MNFINFO", "T_ODRDETAIL", "T_ORDER"})
    Exec(db, std::string("DELETE FROM ") + table + " WHERE ODR_ID = " + QuoteSql(kOrder));
}

// Clears leftovers of a stopped run first, so the inserts do not meet their own keys. The lowest
// RESGRP_ID serves every step.
void AddTenByTen(TDatabase& db) {
  RemoveTenByTen(db);
  const std::string group =
      bench::Value(db, "SELECT RESGRP_ID FROM M_RESGROUP ORDER BY RESGRP_ID", "RESGRP_ID");
  // All 102 rows go in one transaction.
  if (!db.BeginTrans()) Fail(db.GetLastError());
  Exec(db, Format("INSERT INTO T_ORDER (ODR_ID, PR_NM, STS_FG) VALUES (%s, 'bench', 0)", {QuoteSql(kOrder)}));
  Exec(db, Format("INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, QTY_CT, IND_FG, STS_FG, RLT_FG) VALUES (%s, %s, "
                  "'bench', %d, 1, 0, 0)",
                  {QuoteSql(kOrder), QuoteSql(kLine), kLots * 5}));
  for (int lot = 0; lot < kLots; ++lot)
    for (int step = 0; step < kSteps; ++step) {
      // Lot 3, step 7 gives "3-7": SPC_ID "BS-3-7" and LNK_ID "{BS-3-7}". CNT_ID is the lot and
      // MNF_ID the step.
      const std::string key = Format("%d-%d", {lot, step});
      Exec(db, Format("INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, "
                      "MNF_TM, RESGRP_ID, STS_FG, RLT_FG) VALUES (%s, %s, %d, %d, 0, %s, %s, 5, 30, %s, 0, 0)",
                      {QuoteSql(kOrder), QuoteSql(kLine), lot, step, QuoteSql("BS-" + key),
                       QuoteSql("{BS-" + key + "}"), QuoteSql(group)}));
    }
  if (!db.CommitTrans()) Fail(db.GetLastError());
}

void BM_SaveTenByTen(benchmark::State& state) {
  Fixture& f = F();
  AddTenByTen(f.db);
  routemaker::TFrmMain& form = *f.form;
  TStringGrid& grid = Grid(form);
  auto* minutes = form.findChild<QLineEdit*>("EdtMNF_TMTime");
  auto* change = form.findChild<QPushButton*>("BtnSaveDetail");
  auto* save = form.findChild<QPushButton*>("BtnSave");
  int edits = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The untimed reload lists the added line and drops the last save's state.
    form.Reload(true);
    int row = -1;
    for (int r = 1; r < grid.RowCount() && row < 0; ++r)
      if (grid.Cell(1, r) == kLine) row = r;
    if (row < 0) Fail("the 10 x 10 line is not listed");
    grid.SetRow(row);
    form.StartEditing();
    if (!form.Editing() || form.SelectedNode() == nullptr) Fail("no job to change");
    // 1 + (edits % 50) runs 2, 3 … 50, 1, 2. Each value differs from the previous one, so every
    // pass has a change to save.
    minutes->setText(QString::number(1 + ++edits % 50));
    change->click();
    if (!save->isEnabled()) Fail("nothing to save");
    state.ResumeTiming();
    // Only the save is timed, with its stamps and the reload it runs.
    save->click();
    state.PauseTiming();
    if (form.Editing()) Fail("the save did not end editing");
    state.ResumeTiming();
  }
  // Removed afterwards so the shop keeps only its own lines for later runs.
  RemoveTenByTen(f.db);
  state.counters["rows"] = kSteps * kLots;
}

}  // namespace

BENCHMARK(BM_FirstActivation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReloadAfterStamp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClickBusiestLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveTenByTen)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return mirelo::bench::RunWithApplication(argc, argv); }
