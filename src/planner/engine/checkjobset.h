// CheckJobSet: the structure every operation on the plan must leave behind,
// checked on the job set: keys, job numbers and link ids, the lots'
// sequences, the resource chains, and link groups sharing one place.
// StepTotals: the pieces and minutes of
// every step of every order line, which the hand operations must keep.
// Tests, the soak and the benchmarks run both after every operation.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mirelo {

class TLinkNodeManager;

// The faults of the job set, one text each ("<job key>: what"), empty when
// there are none. The indexes must be current: rebuilt, or kept up by the
// engine's operations.
std::vector<std::string> CheckJobSet(const TLinkNodeManager& jobs);

struct TStepTotal {
  int64_t pieces = 0;   // the step's quantity over the lots (each lot's first part)
  int64_t minutes = 0;  // MNF_TM x MNF_CT over every part of every lot
  friend bool operator==(const TStepTotal&, const TStepTotal&) = default;
};
// By "ODR_ID,DRW_ID,MNF_ID".
using TStepTotals = std::map<std::string, TStepTotal>;
TStepTotals StepTotals(const TLinkNodeManager& jobs);
// The steps whose totals differ, as texts; empty when none.
std::vector<std::string> CompareStepTotals(const TStepTotals& before, const TStepTotals& after);

}  // namespace mirelo
