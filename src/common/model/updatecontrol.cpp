#include "model/updatecontrol.h"

#include <algorithm>
#include <string_view>

namespace mirelo {

const std::vector<std::string>& TUpdateControl::ModelKeys() {
  static const std::vector<std::string> keys = {
      "M_RESOURCE_CHANGED", "M_RESGROUP_CHANGED",  "M_CALENDAR_CHANGED", "M_RESCALENDAR_CHANGED",
      "T_ORDER_CHANGED",    "T_ODRDETAIL_CHANGED", "T_MNFINFO_CHANGED",  "T_MNFDATA_CHANGED",
  };
  return keys;
}

TUpdateControl::TUpdateControl() : TUpdateControl(ModelKeys()) {}

TUpdateControl::TUpdateControl(std::vector<std::string> keys)
    : keys_(std::move(keys)), seen_(keys_.size(), std::string(kInitialStamp)) {}

bool TUpdateControl::IsLatest(TValStoreCall& store) { return MovedKeys(store).empty(); }

std::vector<std::string> TUpdateControl::MovedKeys(TValStoreCall& store) {
  std::vector<std::string> moved;
  for (size_t i = 0; i < keys_.size(); ++i) {
    std::string value = store.FindValue(keys_[i]);
    if (value != seen_[i]) moved.push_back(keys_[i]);
    seen_[i] = std::move(value);
  }
  return moved;
}

namespace {

// The instant of a stamp "yyyymmddhhnnss"; empty when the text is none.
TDateTimeEx StampInstant(std::string_view stamp) {
  if (stamp.size() != 14) return TDateTimeEx();
  for (char c : stamp)
    if (c < '0' || c > '9') return TDateTimeEx();
  auto part = [&](size_t at, size_t n) { return std::stoi(std::string(stamp.substr(at, n))); };
  return TDateTimeEx::FromParts(part(0, 4), part(4, 2), part(6, 2), part(8, 2), part(10, 2), part(12, 2));
}

}  // namespace

std::string TUpdateControl::NextStamp(std::string_view current, TDateTimeEx now) {
  std::string stamp = StampOf(now);
  // Stamps are compared as texts and have whole seconds: a second write in
  // the same second would look like no change to every other module.
  if (current >= stamp) {
    const TDateTimeEx last = StampInstant(current);
    if (!last.IsEmpty()) stamp = StampOf(TDateTimeEx::FromMs(last.Ms() + 1000));
  }
  return stamp;
}

std::string TUpdateControl::Publish(TValStoreCall& store, const std::string& key, TDateTimeEx now) {
  const std::string current = store.FindValue(key);
  std::string stamp = NextStamp(current, now);
  auto it = std::find(keys_.begin(), keys_.end(), key);
  std::string* seen = it == keys_.end() ? nullptr : &seen_[static_cast<size_t>(it - keys_.begin())];
  const bool unmoved = seen && current == *seen;
  store.SetValue(key, stamp);
  // What the store holds now (nothing without a value store) counts as seen.
  if (unmoved) *seen = store.FindValue(key);
  return stamp;
}

std::string TUpdateControl::StampOf(TDateTimeEx now) { return now.FormatString("yyyymmddhhnnss"); }

}  // namespace mirelo
