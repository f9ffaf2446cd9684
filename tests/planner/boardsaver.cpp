// The board's save in a process of its own, for what a test may not do to
// its own process (a file size limit):
//
//   boardsaver DATAFILE
//
// loads the board over DATAFILE (relative to the test program folder) at
// 2026-12-14 10:00, gives every job a remark of 1,000 characters, saves, and
// writes "saved" or "error " and the save's error text. A write
// past the limit fails as an error instead of ending the process.
#include <csignal>
#include <cstdio>

#include "board/planboard.h"
#include "core/database.h"
#include "model/databasedata.h"
#include "model/linknode.h"

using namespace mirelo;

int main(int argc, char** argv) {
  signal(SIGXFSZ, SIG_IGN);
  if (argc != 2) return 2;
  TDatabase db;
  std::string error = db.OpenDatabase(argv[1]);
  if (!error.empty()) {
    std::printf("open %s\n", error.c_str());
    return 1;
  }
  TFixedClock clock(TDateTimeEx::FromParts(2026, 12, 14, 10, 0));
  TPlanBoard board(clock);
  board.ReadSettings([](const std::string&) { return std::string(); });
  const TReloadOutcome outcome = board.Reload(db);
  if (!outcome.loaded) {
    std::printf("reload %s\n", outcome.error.c_str());
    return 1;
  }
  std::string remark;
  for (int i = 0; i < 200; ++i) remark += "備考欄です";
  for (const auto& [key, job] : board.Data().LinkNodeManager.Jobs()) job->REMARK = remark;
  board.MarkChanged();
  if (board.Save(db, error))
    std::printf("saved\n");
  else
    std::printf("error %s\n", error.c_str());
  return 0;
}
