// The child of the new-resource kill trials:
//
//   resourcesaver check DATAFILE   writes one line once the file opened with
//                                  the key and passed the engine's integrity
//                                  check: "resources=N halves=H strays=S",
//                                  N the resources, H those that lack their
//                                  history row, frame, own group or
//                                  membership, S groups or memberships
//                                  without their resource; else what is
//                                  wrong.
//   resourcesaver save DATAFILE    the check's line; then "R", and saves new
//                                  resources one after another as the
//                                  screen's 保存 does, writing "S" after
//                                  each, until it is killed.
//
// The present moment is 2026-12-14 09:00. DATAFILE is relative to the test
// program folder.
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>

#include "childcheck.h"
#include "core/database.h"
#include "core/query.h"
#include "logic/resourcedata.h"

namespace {

using namespace mirelo;

const TDateTimeEx kNow = TDateTimeEx::FromParts(2026, 12, 14, 9, 0);

// The number the query's first row gives in V; -1 with the error.
int Count(TDatabase& db, const std::string& sql, std::string& error) {
  TQuery q(&db);
  if (!q.OpenRecordSet(sql)) {
    error = q.GetLastError();
    return -1;
  }
  return std::stoi(q.Fetch("V"));
}

// The line of the check, or "" with the error.
std::string Check(TDatabase& db, int& resources, std::string& error) {
  resources = Count(db, "SELECT COUNT(*) AS V FROM M_RESOURCE", error);
  const int halves = Count(db,
                           "SELECT COUNT(*) AS V FROM M_RESOURCE R WHERE "
                           "NOT EXISTS (SELECT 1 FROM M_RESDETAIL H WHERE H.RES_ID = R.RES_ID) OR "
                           "NOT EXISTS (SELECT 1 FROM M_RESFRAME F WHERE F.RES_ID = R.RES_ID) OR "
                           "NOT EXISTS (SELECT 1 FROM M_RESGROUP G WHERE G.RESGRP_ID = R.RES_ID) OR "
                           "NOT EXISTS (SELECT 1 FROM M_RESGRPDETAIL D WHERE D.RESGRP_ID = R.RES_ID AND "
                           "D.RES_ID = R.RES_ID)",
                           error);
  const int strays = Count(db,
                           "SELECT (SELECT COUNT(*) FROM M_RESGROUP G WHERE NOT EXISTS (SELECT 1 FROM M_RESOURCE R "
                           "WHERE R.RES_ID = G.RESGRP_ID)) + (SELECT COUNT(*) FROM M_RESGRPDETAIL D WHERE NOT EXISTS "
                           "(SELECT 1 FROM M_RESOURCE R WHERE R.RES_ID = D.RES_ID)) AS V",
                           error);
  if (resources < 0 || halves < 0 || strays < 0) return "";
  return "resources=" + std::to_string(resources) + " halves=" + std::to_string(halves) +
         " strays=" + std::to_string(strays);
}

}  // namespace

int main(int argc, char** argv) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives a trial that failed
  if (argc != 3 || (std::strcmp(argv[1], "check") != 0 && std::strcmp(argv[1], "save") != 0)) return 2;
  TDatabase db;
  int resources = 0;
  if (!test::WriteCheckLine(db, argv[2], [&](std::string& error) { return Check(db, resources, error); })) return 1;
  if (std::strcmp(argv[1], "check") == 0) return 0;

  const TFixedClock clock(kNow);
  const TDateTimeEx day = TDateTimeEx::FromParts(2025, 12, 14);
  if (write(1, "R", 1) != 1) return 1;
  for (int n = resources + 1;; ++n) {
    TFrameList frames(clock);
    frames.Add(TOpeFrame(0, day, day.AddMinutes(8 * 60), day.AddMinutes(17 * 60)));
    const std::string name = "R" + std::to_string(n);
    const resentry::TSaveResult r =
        resentry::SaveNewResource(db, {name, "備考", false, 0}, {"20251214", "G", "", 1500}, frames, clock);
    if (!r.Ok) {
      std::printf("\nresourcesaver: %s\n", r.Error.c_str());
      return 1;
    }
    if (write(1, "S", 1) != 1) return 1;
  }
}
