// The child of the kill trials, in two parts:
//
//   plansaver save DATAFILE V   opens the data file and saves plan numbers
//                               V, V + 1, ... of the shop one after the other
//                               until it is killed; writes "R" once the file
//                               is open and the first plan built, and "S"
//                               after each save has been committed.
//   plansaver check DATAFILE    writes "plan N" when the file opens with the
//                               key, passes the engine's integrity check and
//                               holds exactly plan N; else what is wrong.
//
// DATAFILE is relative to the test program folder. Each trial's check runs
// in a process of its own, since a process has one connection.
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/database.h"
#include "core/query.h"
#include "shopplan.h"

namespace {

using mirelo::TLinkNodeManager;

int Save(mirelo::TDatabase& db, int v) {
  TLinkNodeManager jobs;
  mirelo::test::MakeShopPlan(jobs, v);
  if (write(1, "R", 1) != 1) return 1;
  for (std::string error;;) {
    if (!jobs.Save(db, &error)) {
      std::printf("plansaver: %s\n", error.c_str());
      return 1;
    }
    if (write(1, "S", 1) != 1) return 1;
    mirelo::test::MakeShopPlan(jobs, ++v);
  }
}

// "" and the plan number, or what is wrong.
std::string Check(mirelo::TDatabase& db, int& plan) {
  mirelo::TQuery check(&db);
  if (!check.OpenRecordSet("PRAGMA integrity_check")) return check.GetLastError();
  if (check.Fetch("integrity_check") != "ok") return "integrity check: " + check.Fetch("integrity_check");
  TLinkNodeManager read;
  std::string error;
  if (!read.ReadPlan(db, &error)) return error;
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

}  // namespace

int main(int argc, char** argv) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives a trial that failed
  const bool save = argc == 4 && std::strcmp(argv[1], "save") == 0;
  if (!save && !(argc == 3 && std::strcmp(argv[1], "check") == 0)) return 2;
  mirelo::TDatabase db;
  std::string error = db.OpenDatabase(argv[2]);
  if (!error.empty()) {
    std::printf("the file does not open: %s\n", error.c_str());
    return 1;
  }
  if (save) return Save(db, std::atoi(argv[3]));
  int plan = -1;
  error = Check(db, plan);
  db.ForceCloseDatabase();
  if (!error.empty()) {
    std::printf("%s\n", error.c_str());
    return 1;
  }
  std::printf("plan %d\n", plan);
  return 0;
}
