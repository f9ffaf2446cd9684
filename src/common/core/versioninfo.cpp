/*
 * Reads a module file's resource block and copies the ten version texts into the fields, but only
 * when the block holds a VERSION entry.
 */
#include "core/versioninfo.h"

#include <algorithm>

#include "core/qmxres.h"

namespace mirelo {

void TVersionInfo::Load(const std::string& path) {
  std::optional<qmxres::Block> block = qmxres::ReadFromFile(path);
  if (!block) return;
  const auto& entries = block->Entries();
  if (std::none_of(entries.begin(), entries.end(), [](const qmxres::Entry& e) { return e.type == "VERSION"; }))
    return;
  // The field order must match qmxres::kVersionNames, since each field takes the name at the same
  // index.
  std::string* fields[10] = {&CompanyName,     &FileDescription,  &FileVersion, &InternalName,   &LegalCopyright,
                             &LegalTrademarks, &OriginalFilename, &ProductName, &ProductVersion, &Comments};
  for (int i = 0; i < 10; ++i) *fields[i] = block->Version(qmxres::kVersionNames[i]);
}

}  // namespace mirelo
