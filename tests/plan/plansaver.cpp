// The child of the kill trials: opens the data file and saves plan numbers
// v, v + 1, v + 2, ... of the shop one after the other until it is killed.
// It writes "R" once the file is open and the first plan built, and "S"
// after each save has been committed.
//
//   plansaver DATAFILE V     (DATAFILE relative to the test program folder)
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "core/database.h"
#include "shopplan.h"

int main(int argc, char** argv) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives a trial that failed
  if (argc != 3) return 2;
  mirelo::TDatabase db;
  std::string error = db.OpenDatabase(argv[1]);
  if (!error.empty()) {
    std::fprintf(stderr, "plansaver: %s\n", error.c_str());
    return 1;
  }
  int v = std::atoi(argv[2]);
  mirelo::TLinkNodeManager jobs;
  mirelo::test::MakeShopPlan(jobs, v);
  if (write(1, "R", 1) != 1) return 1;
  for (;;) {
    if (!jobs.Save(db, &error)) {
      std::fprintf(stderr, "plansaver: %s\n", error.c_str());
      return 1;
    }
    if (write(1, "S", 1) != 1) return 1;
    mirelo::test::MakeShopPlan(jobs, ++v);
  }
}
