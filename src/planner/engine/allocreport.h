// What an automatic allocation could not do: the lots it could not place and
// the fixed or in-progress jobs that could not keep their time, each with its
// reason. The engine fills it; the board decides how to show it.
#pragma once
#include <string>
#include <vector>

namespace mirelo {

enum class TAllocFailReason {
  NoOrderLine,      // the lot's order line is not in the cache (finished or deleted)
  NoMember,         // no resource of the job's group (or its fixed resource) has operating time of any kind
  NoOperatingTime,  // the resources have operating time, but none is free at or after the earliest start
  LinkedLotFailed,  // a lot sharing a link group with this one could not be placed first
  LinkCycle,        // the link groups make the lot wait for itself
};

// The reason as the board shows it.
const char* AllocFailReasonText(TAllocFailReason reason);

struct TAllocFailure {
  // False: a lot, named by its first active job (MNF_ID and DTL_ID of that
  // job). True: a fixed or in-progress job that could not occupy its time
  // from its stored start; it lost its fixing and was planned like any other.
  bool FixedJob = false;
  std::string ODR_ID;
  std::string DRW_ID;
  int CNT_ID = 0;
  int MNF_ID = 0;
  int DTL_ID = 0;
  TAllocFailReason Reason = TAllocFailReason::NoOperatingTime;
};

struct TAllocReport {
  int LotsPlaced = 0;
  int LotsFailed = 0;
  // Fixed jobs in the order they were tried, then the lots in planning order.
  std::vector<TAllocFailure> Failures;
};

}  // namespace mirelo
