/*
 * Walks the time chains that TimeManager holds for each resource, the day chain (0) and then the
 * night chain (1), and turns each frame into a short text. The texts are grouped under a key made
 * of the resource and the base day, sorted by start and joined into one string per key.
 */
#include "builtframes.h"

#include <algorithm>
#include <tuple>

#include "model/databasedata.h"

namespace mirelo::test {

std::map<std::string, std::string> BuiltFrames(TDatabaseData& data, const std::vector<std::string>& resources) {
  std::map<std::string, std::vector<std::tuple<int64_t, int, std::string>>> found;
  for (const std::string& res : resources) {
    for (int dn : {0, 1}) {
      TTimeNode* head = data.TimeManager.GetChain(res, dn);
      // The chain head itself is skipped, so frames start at its Next. A resource without a chain
      // adds nothing.
      for (TTimeNode* n = head ? head->Next() : nullptr; n; n = n->Next()) {
        std::string day = n->Day.YYYYMMDD();
        std::string start = n->Start().YYYYMMDDHHNN();
        std::string text = std::string(dn ? "N " : "D ");
        // The start's month and day are added only when the start's first eight characters differ
        // from the base day. An example is a frame of the 04-01 chain starting at 04-02 00:00.
        if (start.compare(0, 8, day) != 0) text += start.substr(4, 2) + "-" + start.substr(6, 2) + " ";
        text += start.substr(8, 2) + ":" + start.substr(10, 2) + "+" + std::to_string(n->Length()) + " " +
                std::to_string(n->RES_CG) + "/" + n->TTL_ID;
        found[res + " " + day.substr(4, 2) + "-" + day.substr(6, 2)].emplace_back(n->Start().MinuteKey(), dn, text);
      }
    }
  }
  std::map<std::string, std::string> out;
  for (auto& [key, frames] : found) {
    // Tuples sort by minute key, then by kind, so a day frame comes before a night frame with the
    // same start. Ties after that fall to the text.
    std::sort(frames.begin(), frames.end());
    for (const auto& f : frames) out[key] += (out[key].empty() ? "" : ", ") + std::get<2>(f);
  }
  return out;
}

}  // namespace mirelo::test
