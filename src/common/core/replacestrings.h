// TReplaceStrings: the terminology replacement of the user interface (the
// pairs of REPLACE_STRINGS in the shared value store), applied to any text;
// and FilterPlugins, the plug-ins the user may load (USER_OPERATION). The
// part that walks a form's widgets is in common_qt (formreplace.h).
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace mirelo {

class TValStoreCall;

class TReplaceStrings {
 public:
  // Reads REPLACE_STRINGS through store: a comma text whose items are comma
  // texts "old,new"; an item of another size is skipped, and the first pair
  // of an old text wins. A null store (no shared-value client) gives an
  // empty map.
  explicit TReplaceStrings(TValStoreCall* store);
  virtual ~TReplaceStrings() = default;

  // Applies every pair in the byte order of the old texts in code page 932:
  // all occurrences, ASCII letters compared without regard to case; a later
  // pair also acts on what an earlier one produced. Empty old texts do
  // nothing; without pairs the text comes back as it is.
  std::string Replace(const std::string& text) const;

  // The pairs (old, new) in the order Replace applies them.
  std::vector<std::pair<std::string, std::string>> Pairs() const;

 private:
  // Keyed by the code page 932 bytes of the old text: that is the order.
  std::map<std::string, std::pair<std::string, std::string>> map_;
};

// Removes from the list of plug-in paths every one whose file name,
// upper-cased, is not among the upper-cased names of USER_OPERATION. No
// value, or a null store, removes every entry. The order of the kept paths
// is unchanged.
void FilterPlugins(std::vector<std::string>& paths, TValStoreCall* store);

}  // namespace mirelo
