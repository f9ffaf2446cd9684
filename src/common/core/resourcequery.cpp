/*
 * Splits a resource's bytes into lines and answers name lookups over them. The list is replaced
 * only once the resource is found.
 */
#include "core/resourcequery.h"

#include "core/asciicase.h"

namespace mirelo {

bool TResourceQuery::Open(void* module, std::string_view name, std::string_view type) {
  if (module == nullptr) return false;
  return Open(qmxres::FromLoadedModule(module), name, type);
}

bool TResourceQuery::Open(const qmxres::Block& block, std::string_view name, std::string_view type) {
  const std::string* data = block.Find(type, name);
  if (data == nullptr) return false;
  lines_.clear();
  std::string line;
  for (size_t i = 0; i < data->size(); ++i) {
    char c = (*data)[i];
    if (c == '\r' || c == '\n') {
      // CR LF counts as one break, and a lone CR or LF each ends a line, so "a\r\n\nb" gives "a",
      // "", "b".
      if (c == '\r' && i + 1 < data->size() && (*data)[i + 1] == '\n') ++i;
      lines_.push_back(std::move(line));
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines_.push_back(std::move(line));
  return true;
}

std::string TResourceQuery::Get(std::string_view name) const {
  for (const std::string& line : lines_) {
    size_t eq = line.find('=');
    // Only the first '=' counts, and it must sit right after a name of equal length: for
    // "Port=80", Get("port") compares 4 characters and gives "80".
    if (eq == std::string::npos || eq != name.size()) continue;
    if (EqualsIgnoringCaseAt(line, 0, name)) return line.substr(eq + 1);
  }
  return std::string();
}

}  // namespace mirelo
