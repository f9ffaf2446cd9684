// loadrep_planshop FILE YYYYMMDDHHNN: plans the shop of the data file once
// by the engine at that moment and saves the plan (the file opened with the
// user and password of mirelo.conf beside this program).
#include <cstdio>
#include <string>

#include "plannedshop.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: loadrep_planshop FILE YYYYMMDDHHNN\n");
    return 2;
  }
  const mirelo::TDateTimeEx now = mirelo::TDateTimeEx::Parse(argv[2]);
  if (now.IsEmpty()) {
    std::fprintf(stderr, "no moment: %s\n", argv[2]);
    return 2;
  }
  mirelo::TDatabase db;
  std::string error = db.OpenDatabase(argv[1]);
  if (error.empty()) error = mirelo::test::PlanShop(db, now);
  db.ForceCloseDatabase();
  if (!error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}
