// The child of the kill trials:
//
//   plansaver check DATAFILE   writes "plan N" when the file opens with the
//                              key, passes the engine's integrity check and
//                              holds exactly plan N of the shop ("plan none"
//                              when it holds no job), else what is wrong, on
//                              one line.
//   plansaver save DATAFILE    the check; then, when it passed, saves the
//                              plans after N one after the other until it is
//                              killed, writing "R" once the first plan is
//                              built and "S" after each save's commit.
//   plansaver resave DATAFILE  the same, but the plan is read from the file
//                              (ReadPlan) and each next plan made by changing
//                              its jobs in place, so that the saves write the
//                              changes only (a file without a plan gets its
//                              first one whole).
//
// DATAFILE is relative to the test program folder. The check of what a kill
// left is made by the next child, in a process of its own, since a process
// has one connection to the data file.
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/database.h"
#include "core/query.h"
#include "shopplan.h"

namespace {

using mirelo::TLinkNodeManager;

// "" and the plan number (-1: no job), or what is wrong.
std::string Check(mirelo::TDatabase& db, int& plan) {
  mirelo::TQuery check(&db);
  if (!check.OpenRecordSet("PRAGMA integrity_check")) return check.GetLastError();
  if (check.Fetch("integrity_check") != "ok") return "integrity check: " + check.Fetch("integrity_check");
  TLinkNodeManager read;
  std::string error;
  if (!read.ReadPlan(db, &error)) return error;
  plan = -1;
  if (read.Count() == 0) return std::string();
  if (read.Count() != static_cast<size_t>(mirelo::test::kShopJobs)) return std::to_string(read.Count()) + " jobs";
  // Each of the keys is held once, so a job for job match makes the set the plan.
  plan = mirelo::test::ShopPlanOf(*read.Jobs().begin()->second);
  for (const auto& [key, job] : read.Jobs()) {
    mirelo::TLinkNode expected;
    mirelo::test::FillShopJob(expected, mirelo::test::ShopJobOf(*job), plan);
    if (job->ToLine() != expected.ToLine()) return "plan " + std::to_string(plan) + " mixed: " + job->ToLine();
  }
  return std::string();
}

int Save(mirelo::TDatabase& db, int v) {
  TLinkNodeManager jobs;
  mirelo::test::MakeShopPlan(jobs, v);
  if (write(1, "R", 1) != 1) return 1;
  for (std::string error;;) {
    if (!jobs.Save(db, &error)) {
      std::printf("\nplansaver: %s\n", error.c_str());
      return 1;
    }
    if (write(1, "S", 1) != 1) return 1;
    mirelo::test::MakeShopPlan(jobs, ++v);
  }
}

int Resave(mirelo::TDatabase& db, int v) {
  TLinkNodeManager jobs;
  std::string error;
  auto fail = [&error]() {
    std::printf("\nplansaver: %s\n", error.empty() ? "the whole set was written" : error.c_str());
    return 1;
  };
  auto next = [&jobs](int plan) {
    for (const auto& [key, job] : jobs.Jobs()) mirelo::test::FillShopJob(*job, mirelo::test::ShopJobOf(*job), plan);
  };
  if (v == 0) {
    mirelo::test::MakeShopPlan(jobs, v);
    if (write(1, "R", 1) != 1) return 1;
    if (!jobs.Save(db, &error)) return fail();
    if (write(1, "S", 1) != 1) return 1;
    if (!jobs.ReadPlan(db, &error)) return fail();
    next(++v);
  } else {
    if (!jobs.ReadPlan(db, &error)) return fail();
    next(v);
    if (write(1, "R", 1) != 1) return 1;
  }
  for (;;) {
    if (!jobs.Save(db, &error) || !jobs.KnowsStoredRows()) return fail();
    if (write(1, "S", 1) != 1) return 1;
    next(++v);
  }
}

}  // namespace

int main(int argc, char** argv) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives a trial that failed
  const std::string mode = argc == 3 ? argv[1] : "";
  if (mode != "check" && mode != "save" && mode != "resave") return 2;
  mirelo::TDatabase db;
  std::string error = db.OpenDatabase(argv[2]);
  int plan = -1;
  if (error.empty()) error = Check(db, plan);
  if (!error.empty()) {
    std::printf("%s\n", error.c_str());
    return 1;
  }
  std::printf(plan < 0 ? "plan none\n" : "plan %d\n", plan);
  std::fflush(stdout);
  if (mode == "resave") return Resave(db, plan + 1);
  return mode == "save" ? Save(db, plan + 1) : 0;
}
