// TResourceQuery: a name=value text list read from a module resource, for
// settings that a module carries in its own resource block.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/qmxres.h"

namespace mirelo {

class TResourceQuery {
 public:
  // Replaces the list by the lines of the resource of that type and name of
  // a module loaded with dlopen. False, with the list left as it was, when the
  // module or the resource is missing.
  bool Open(void* module, std::string_view name, std::string_view type);
  bool Open(const qmxres::Block& block, std::string_view name, std::string_view type);

  // The value of the first line "name=value" whose name equals `name`, letter
  // case ignored (ASCII); "" when there is none.
  std::string Get(std::string_view name) const;

  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

}  // namespace mirelo
