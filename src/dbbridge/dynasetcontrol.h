// The handle table of the library: record-set and statement handles are
// positions in one list of slots (a closed slot is reused by the next open),
// parameters positions in another. One table serves every module of the
// process.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "recordset.h"

namespace mirelo::bridge {

// One record-set or statement handle. A failed statement keeps its slot with
// its error text, so the caller can ask for it.
struct TDynaset {
  std::unique_ptr<TRecordSet> records;  // null for statements and failures
  std::string error;                    // empty when the operation succeeded
  int32_t errorCode = 0;                // nothing sets it
  std::string sql;
  int32_t count = 0;                    // rows the statement changed
};

struct TDbParam {
  std::string name;
  std::string error;
  std::string value;
};

class TDynasetControl {
 public:
  // The first empty slot (or a new one at the end) takes the record; its
  // position is the handle. -1 when no handle is left.
  int32_t Add(std::unique_ptr<TDynaset> record);
  // The record of a handle; null when the handle is negative, past the list
  // or its slot is empty.
  TDynaset* Get(int32_t handle) const;
  // Frees the record and empties its slot; the list never shrinks.
  void Close(int32_t handle);

  TDbParam* Param(int32_t index) const;
  // Frees every parameter: 0 (or -1 when that failed).
  int32_t RemoveParams();

  void Clear();

 private:
  std::vector<std::unique_ptr<TDynaset>> sets_;
  std::vector<std::unique_ptr<TDbParam>> params_;
};

}  // namespace mirelo::bridge
