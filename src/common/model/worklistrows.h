// What the work list's records and its manager share: the planned resource's colour and name, and the actual sums of
// one work gathered from its actuals row by row.
#pragma once
#include <string>

#include "core/datetimeex.h"

namespace mirelo {

class TDatabaseData;
class TQuery;
struct TSpcData;

// ResColor and ResName of the work's planned resource in the data model.
void SetResource(TSpcData& work, const TDatabaseData& data);

// The sums of one work's actuals, as the grouped queries of the system give
// them: the earliest ST_TM, the latest end (ED_TM, or ST_TM for an actual
// without one), the sum of MNF_SM, the count, and the newest actual (the
// latest ST_TM) for LastActualTime. Times stay "yyyymmddhhnn" texts, which
// order as the instants do, until they are applied.
class TActualSums {
 public:
  // One actual: a row with ST_TM, ED_TM, MNF_SM and STS_FG.
  void Add(const TQuery& row);
  // ActStart, ActEnd, ActMinutes, ActCount and ActLast of the work; all
  // zero when no actual was added.
  void ApplyTo(TSpcData& work) const;
  int Count() const { return count_; }

 private:
  std::string first_, last_;
  int minutes_ = 0, count_ = 0;
  std::string newestStart_, newestEnd_;
  int newestStatus_ = 0, newestMinutes_ = 0;
};

}  // namespace mirelo
