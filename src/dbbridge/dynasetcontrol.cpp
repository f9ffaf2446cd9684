/*
 * Keeps owned record sets and statements in one list of slots, and parameters in another. Add
 * fills the lowest empty slot before it grows the list, so a handle freed by Close is handed out
 * again by the next Add. Get and Param answer null for any number outside the list.
 */
#include "dynasetcontrol.h"

#include <limits>

namespace mirelo::bridge {

int32_t TDynasetControl::Add(std::unique_ptr<TDynaset> record) {
  for (size_t i = 0; i < sets_.size(); ++i) {
    if (!sets_[i]) {
      sets_[i] = std::move(record);
      return static_cast<int32_t>(i);
    }
  }
  // A handle must fit a non-negative int32_t, because -1 is the only failure answer.
  if (sets_.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max())) return -1;
  sets_.push_back(std::move(record));
  return static_cast<int32_t>(sets_.size() - 1);
}

TDynaset* TDynasetControl::Get(int32_t handle) const {
  if (handle < 0 || static_cast<size_t>(handle) >= sets_.size()) return nullptr;
  return sets_[static_cast<size_t>(handle)].get();
}

void TDynasetControl::Close(int32_t handle) {
  if (handle >= 0 && static_cast<size_t>(handle) < sets_.size()) sets_[static_cast<size_t>(handle)].reset();
}

TDbParam* TDynasetControl::Param(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= params_.size()) return nullptr;
  return params_[static_cast<size_t>(index)].get();
}

int32_t TDynasetControl::RemoveParams() {
  params_.clear();
  return 0;
}

void TDynasetControl::Clear() {
  sets_.clear();
  params_.clear();
}

}  // namespace mirelo::bridge
