// TUpdateControl: a module's change watch. Every module that has changed a
// table publishes a change stamp under "<table>_CHANGED" in the shared value
// store; a module that shows tables remembers the stamps it last saw and
// reloads when one of them moved. Each screen watches its own list of keys.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/datetimeex.h"
#include "core/valstorecall.h"

namespace mirelo {

class TUpdateControl {
 public:
  // What every watch remembers before its first look: a text no module writes,
  // so the first IsLatest always finds a change.
  static constexpr std::string_view kInitialStamp = "00000000000000";

  // The eight tables of the data model (masters, calendars, orders, jobs,
  // actuals), in the order they are read.
  static const std::vector<std::string>& ModelKeys();

  // Watches ModelKeys().
  TUpdateControl();
  explicit TUpdateControl(std::vector<std::string> keys);

  // True when no watched stamp differs from the remembered one (older or
  // newer alike). Every key is read and remembered; an absent key, or a
  // missing value store, reads as "".
  bool IsLatest(TValStoreCall& store);
  // The same look, answering which watched keys moved, in watch order.
  std::vector<std::string> MovedKeys(TValStoreCall& store);

  // Writes the change stamp of `now` ("yyyymmddhhnnss") under key and
  // returns it; when the stamp the key holds is not older than that, one
  // second past it instead, so that every write moves the stamp. When the key is watched and nobody else had moved it since
  // this watch last looked, the stamp is remembered as seen, so that the
  // module does not reload for its own change; a foreign change of the key
  // stays visible to the next IsLatest.
  std::string Publish(TValStoreCall& store, const std::string& key, TDateTimeEx now);

  // The stamp text of an instant: "yyyymmddhhnnss".
  static std::string StampOf(TDateTimeEx now);
  // The stamp a write at `now` puts over `current`: StampOf(now), or one
  // second past `current` when that is a stamp not older than it.
  static std::string NextStamp(std::string_view current, TDateTimeEx now);

  const std::vector<std::string>& Keys() const { return keys_; }

 private:
  std::vector<std::string> keys_;
  std::vector<std::string> seen_;  // one per key
};

}  // namespace mirelo
