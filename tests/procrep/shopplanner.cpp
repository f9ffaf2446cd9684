// A shop planned as the board plans it, for the end-to-end run of the
// schedule sheets:
//
//   shopplanner DATAFILE
//
// loads the board over DATAFILE at 2026-12-14 09:00, allocates every job
// (割付) and saves (保存); writes "planned N" with the number of jobs that
// have a place, or "error " and why.
#include <cstdio>

#include "board/planboard.h"
#include "core/database.h"
#include "model/databasedata.h"
#include "model/linknode.h"

using namespace mirelo;

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  TDatabase db;
  std::string error = db.OpenDatabase(argv[1]);
  if (!error.empty()) {
    std::printf("error open %s\n", error.c_str());
    return 1;
  }
  TFixedClock clock(TDateTimeEx::FromParts(2026, 12, 14, 9, 0));
  TPlanBoard board(clock);
  board.ReadSettings([](const std::string&) { return std::string(); });
  const TReloadOutcome outcome = board.Reload(db);
  if (!outcome.loaded) {
    std::printf("error reload %s\n", outcome.error.c_str());
    return 1;
  }
  board.AutoAllocate(nullptr);
  if (!board.Save(db, error)) {
    std::printf("error save %s\n", error.c_str());
    return 1;
  }
  int placed = 0;
  for (const auto& [key, job] : board.Data().LinkNodeManager.Jobs()) placed += !job->RES_ID.empty();
  std::printf("planned %d\n", placed);
  return 0;
}
