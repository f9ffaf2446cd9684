// What the tests of the hand operations share: a small shop on the board's
// hours, a plan store that hands out numbers without a data file, the job
// set as the bytes of its text file and its links as text, and the
// structural checks after an operation.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/datetimeex.h"
#include "engine/checkjobset.h"
#include "engine/planstore.h"
#include "model/databasedata.h"
#include "shop.h"

namespace mirelo::test {

// Numbers "25-H0001", "25-H0002", ...; with failAt n a draw that would
// reach the n-th number (from 1) fails with `message` and gives none. The highest stored lot of a line comes from
// `storedLots` ("ODR_ID,DRW_ID"), 0 when not listed, the lots of rows the
// plan does not load from `heldLots`; with `lotError` set both questions
// fail with it.
class TFakeStore : public TPlanStore {
 public:
  TJobIDsResult NewJobIDs(int count) override;
  bool MaxStoredLot(std::string_view odrId, std::string_view drwId, int& lot, std::string& error) override;
  bool HeldLots(std::string_view odrId, std::string_view drwId, std::vector<int>& lots, std::string& error) override;

  int drawn = 0;
  int failAt = 0;
  std::string message = "作業番号を採番できません。\n\nテストの失敗";
  std::map<std::string, int> storedLots;
  std::map<std::string, std::vector<int>> heldLots;
  std::string lotError;
};

// R1, R2 (in house) and S1 (outside) working 08:00-12:00 and 13:00-17:00
// every day from 2025-03-03 to 2025-03-14; R1 also at night 22:00-24:00.
// Groups G (R1, then R2), G1 (R1 alone), GS (S1). Order line O1/D1 (and
// O2/D1) due 2025-03-14. No jobs.
TShop HandShop();

// A job of O1/D1 (or `odr`) placed on `res` from `st` to `ed`
// ("yyyymmddhhnn"; both "" for an unplaced job).
TShop::Job Placed(int cnt, int mnf, int dtl, int tm, int ct, const std::string& grp, const std::string& res,
                  const std::string& st, const std::string& ed, const std::string& odr = "O1");

// 2025-03-03 plus `day` days at hh:mm.
TDateTimeEx At(int day, int hh, int mm, int ss = 0);

// The job set as SaveToFile writes it (t/<folder>/jobs.txt), byte for byte.
std::string SavedBytes(const TDatabaseData& data, const std::string& folder);
// Every job's links (active, full and resource neighbours by key) and every
// resource chain's jobs in order, one line each. A chain left without jobs
// is not listed: whether its head is still there changes nothing.
std::string LinkText(const TDatabaseData& data);

TLinkNode* FindJob(const TDatabaseData& data, int cnt, int mnf, int dtl = 0, const std::string& odr = "O1");
// "R1 03-03 08:00-09:00 45x1" : resource, day, start, end, minutes per
// piece and pieces; "none" for a missing job.
std::string Show(const TDatabaseData& data, int cnt, int mnf, int dtl = 0, const std::string& odr = "O1");

// CheckJobSet's faults, and the step totals against `before`.
std::vector<std::string> Faults(const TDatabaseData& data, const TStepTotals& before);

}  // namespace mirelo::test
