/*
 * Records each plug-in's InternalName with a parallel flag, which is "1" only when the name has
 * exactly two comma items and the second is "1".
 */
#include "core/plugininfo.h"

#include "core/commatext.h"

namespace mirelo {

void TPluginInfo::Add(const std::string& internalName) {
  std::vector<std::string> items = FromCommaText(internalName);
  names_.push_back(internalName);
  flags_.push_back(items.size() == 2 && items[1] == "1" ? "1" : "0");
}

void TPluginInfo::Clear() {
  flags_.clear();
  names_.clear();
}

}  // namespace mirelo
