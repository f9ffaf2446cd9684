// TPluginInfo: the InternalName texts of the plug-ins a loader got as far
// as OpenPlugin, with the flag the second item carries. Kept apart from the
// loader because it is plain data without Qt.
#pragma once
#include <string>
#include <vector>

namespace mirelo {

class TPluginInfo {
 public:
  virtual ~TPluginInfo() = default;

  // Adds the whole InternalName comma text to Names and to Flags "1" when it
  // has exactly two items and the second is "1", else "0".
  void Add(const std::string& internalName);
  void Clear();

  const std::vector<std::string>& Names() const { return names_; }
  const std::vector<std::string>& Flags() const { return flags_; }

 private:
  std::vector<std::string> flags_;
  std::vector<std::string> names_;
};

}  // namespace mirelo
