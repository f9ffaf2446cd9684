// The child of the retirement's kill trials:
//
//   retiresaver check DATAFILE    writes one line: the row counts of the
//                                 order and calendar tables and how many
//                                 orders are due on or before the limit day
//                                 a year back, once the file opened with
//                                 the key and passed the engine's integrity
//                                 check; else what is wrong.
//   retiresaver retire DATAFILE   the check's line; then lists the orders
//                                 due on or before the limit day, as the
//                                 screen's first activation does, writes
//                                 "R", retires them all in one transaction
//                                 and writes "D" and the microseconds it
//                                 took after the commit.
//
// The present moment is the shop's day, 2026-12-14 09:00. DATAFILE is
// relative to the test program folder.
#include <sys/prctl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "childcheck.h"
#include "core/database.h"
#include "logic/orderlist.h"
#include "logic/retire.h"
#include "model/entrytexts.h"

namespace {

using namespace mirelo;

const TDateTimeEx kNow = TDateTimeEx::FromParts(2026, 12, 14, 9, 0);

retirer::TListCriterion Criterion() {
  retirer::TListCriterion criterion;
  criterion.LimitDate = IncMonth(kNow, -12);
  return criterion;
}

// The line of the check, or "" with the error.
std::string Check(TDatabase& db, std::string& error) {
  std::string line;
  for (const char* table : {"T_ORDER", "T_ODRDETAIL", "T_MNFINFO", "T_MNFDATA", "M_CALENDAR", "M_RESCALENDAR",
                            "M_RESCALDETAIL"}) {
    const int n = retirer::CountRecords(db, std::string("SELECT COUNT(*) AS DATA_CNT FROM ") + table, error);
    if (n < 0) return "";
    line += std::string(table) + "=" + std::to_string(n) + " ";
  }
  const int due = retirer::CountRecords(
      db, "SELECT COUNT(*) AS DATA_CNT FROM T_ORDER O WHERE (1 = 1) " + retirer::ListCondition(Criterion()), error);
  if (due < 0) return "";
  return line + "due=" + std::to_string(due);
}

}  // namespace

int main(int argc, char** argv) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives a trial that failed
  if (argc != 3 || (std::strcmp(argv[1], "check") != 0 && std::strcmp(argv[1], "retire") != 0)) return 2;
  TDatabase db;
  if (!test::WriteCheckLine(db, argv[2], [&](std::string& error) { return Check(db, error); })) return 1;
  if (std::strcmp(argv[1], "check") == 0) return 0;

  std::vector<retirer::TOrderRow> rows;
  std::string error;
  if (!retirer::ReadOrderRows(db, retirer::ListSql(Criterion(), "O.ODR_ID", true), rows, error)) {
    std::printf("retiresaver: %s\n", error.c_str());
    return 1;
  }
  std::vector<std::string> ids;
  for (const retirer::TOrderRow& row : rows) ids.push_back(row[retirer::kOdrIdColumn]);
  if (write(1, "R", 1) != 1) return 1;
  TFixedClock clock(kNow);
  TLogControl log;
  const auto start = std::chrono::steady_clock::now();
  const retirer::TRetireOutcome outcome = retirer::RetireOrders(db, clock, ids, log);
  if (!outcome.Ok) {
    std::printf("\nretiresaver: %s\n", outcome.Error.c_str());
    return 1;
  }
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  std::printf("D %lld\n", static_cast<long long>(us.count()));
  return 0;
}
