// The order of the lots in the automatic allocation: by their priority keys
// (latest start, order, order line, lot, step, part as a comma text),
// compared as texts without regard to the case of letters, so that lot "10"
// comes before lot "9"; a key equal to earlier ones comes in front of them.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace mirelo {

// The form in which a key compares: its code page 932 bytes with the
// letters of single-byte characters folded to lower case.
std::string PriorityForm(const std::string& key);

// The positions of `keys` in priority order (one stable sort).
std::vector<size_t> PriorityOrder(const std::vector<std::string>& keys);

}  // namespace mirelo
