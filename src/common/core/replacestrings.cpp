/*
 * Reads two comma-text settings of the shared value store. REPLACE_STRINGS is read once in the
 * TReplaceStrings constructor into a map that Replace and Pairs walk in key order. USER_OPERATION
 * is read on each FilterPlugins call.
 */
#include "core/replacestrings.h"

#include <algorithm>
#include <set>

#include "core/asciicase.h"
#include "core/commatext.h"
#include "core/cp932.h"
#include "core/modulepath.h"
#include "core/valstorecall.h"

namespace mirelo {

TReplaceStrings::TReplaceStrings(TValStoreCall* store) {
  if (store == nullptr) return;
  for (const std::string& item : FromCommaText(store->FindValue("REPLACE_STRINGS"))) {
    std::vector<std::string> pair = FromCommaText(item);
    if (pair.size() != 2) continue;
    // emplace keeps the existing entry for a repeated key, so with "a,b" then "a,c" only a to b is
    // used.
    map_.emplace(ToCp932(pair[0]), std::make_pair(pair[0], pair[1]));
  }
}

std::string TReplaceStrings::Replace(const std::string& text) const {
  std::string result = text;
  // Each pass works on the previous result, so pairs chain in map order.
  for (const auto& [key, pair] : map_) result = ReplaceIgnoringCase(result, pair.first, pair.second);
  return result;
}

std::vector<std::pair<std::string, std::string>> TReplaceStrings::Pairs() const {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const auto& [key, pair] : map_) pairs.push_back(pair);
  return pairs;
}

void FilterPlugins(std::vector<std::string>& paths, TValStoreCall* store) {
  std::set<std::string> allowed;
  if (store != nullptr)
    for (const std::string& name : FromCommaText(AsciiUpper(store->FindValue("USER_OPERATION"))))
      allowed.insert(name);
  // An empty allowed set removes every path. Only the upper-cased file name is compared, so
  // folders play no part.
  std::erase_if(paths, [&](const std::string& path) { return !allowed.count(AsciiUpper(FileNameOf(path))); });
}

}  // namespace mirelo
