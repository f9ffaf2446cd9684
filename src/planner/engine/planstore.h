// TPlanStore: what the hand operations of the board ask of the data file.
// A split makes jobs, and every new job needs a job number that is unique in
// the whole file and a lot number no row of its order line holds yet, also
// none of the rows the board did not load. The engine asks through this
// interface so that its operations stay testable without a data file.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/clock.h"
#include "model/jobidgenerator.h"

namespace mirelo {

class TDatabase;

class TPlanStore {
 public:
  virtual ~TPlanStore() = default;
  // `count` new job numbers (at least 1), all or none; on failure the
  // result has none and its error says why (shown to the user as it is).
  virtual TJobIDsResult NewJobIDs(int count) = 0;
  // The highest CNT_ID among the order line's rows of T_MNFINFO, whatever
  // their RLT_FG; 0 when it has none. False, with `error` set, when the file
  // cannot be read.
  virtual bool MaxStoredLot(std::string_view odrId, std::string_view drwId, int& lot, std::string& error) = 0;
  // The lot numbers held by the order line's rows that the plan does not
  // load (RLT_FG not 0), each once: a save keeps those rows, so no lot of
  // the plan may take their numbers. False, with `error` set, when the file
  // cannot be read.
  virtual bool HeldLots(std::string_view odrId, std::string_view drwId, std::vector<int>& lots,
                        std::string& error) = 0;
};

// The store over the module's data file: job numbers from TJobIDGenerator
// (all that one operation needs in one transaction), the highest lot by one
// query. Neither opens anything itself; both must
// not be asked while a transaction of the database is open (a number drawn
// inside it would be handed out again after its rollback).
class TDataFilePlanStore : public TPlanStore {
 public:
  static const char kMaxLotQuery[];
  static const char kHeldLotsQuery[];

  // `database` and `clock` must outlive the store.
  explicit TDataFilePlanStore(TDatabase& database, const TClock& clock = SystemClock());

  TJobIDsResult NewJobIDs(int count) override;
  bool MaxStoredLot(std::string_view odrId, std::string_view drwId, int& lot, std::string& error) override;
  bool HeldLots(std::string_view odrId, std::string_view drwId, std::vector<int>& lots, std::string& error) override;

 private:
  TDatabase& database_;
  TJobIDGenerator generator_;
};

}  // namespace mirelo
