// TJobIDGenerator: new job numbers (SPC_ID) from the seed row MRL_NUMBER_SEED
// of M_SYSTEM. Apart from the job set because every module that makes jobs
// (board, routing, actuals) draws numbers, each through its own client.
#pragma once
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/database.h"

namespace mirelo {

// What one draw gave: a number, or why there is none.
struct TJobIDResult {
  std::string id;     // "yy-AAAA" and so on; "" exactly when none was drawn
  std::string error;  // the reason (database text or a fixed text); "" with a number
  bool Ok() const { return !id.empty(); }
};

// What a draw of several numbers gave: all of them, or none and why.
struct TJobIDsResult {
  std::vector<std::string> ids;  // in drawing order; empty exactly when none was drawn
  std::string error;
  bool Ok() const { return !ids.empty(); }
};

// The counter after `counter`: the last letter steps on, a Z turns to A and
// carries to the letter before it, and a carry past the first letter puts
// an A in front ("ZZZ" -> "AAAA", "" -> "A").
std::string NextJobCounter(std::string counter);

class TJobIDGenerator {
 public:
  static constexpr const char* kSeedKey = "MRL_NUMBER_SEED";

  // The year of new numbers and the audit times come from `clock`, which
  // must outlive the generator.
  explicit TJobIDGenerator(const TClock& clock = SystemClock()) : clock_(clock) {}

  // Draws the next number, in a transaction of its own on `database`: the
  // seed's two-digit year, "-", and its letter counter after one step
  // (AAAZ -> AABA, ZZZZ -> AAAAA). The row is created on first use; a stored
  // year below this year's restarts the counter at AAAA, any other keeps
  // counting under the stored year. The number is handed out only once its
  // row is committed; on any failure the row is left as it was and the
  // result has no number. Must not be called while a transaction is open:
  // the draw would be part of it, and that transaction's rollback would hand
  // the number out again.
  [[nodiscard]] TJobIDResult GetID(TDatabase& database) const;
  // The next `count` numbers (at least 1) in one transaction: the very
  // numbers `count` calls of GetID would give, with one write of the seed
  // row instead of `count` (a split that makes a job per step of a lot waits
  // for the data file once). All or none, as GetID.
  [[nodiscard]] TJobIDsResult GetIDs(TDatabase& database, int count) const;

 private:
  const TClock& clock_;
};

}  // namespace mirelo
