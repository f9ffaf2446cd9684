/*
 * Orders priority keys by their compare form: code page 932 bytes with single-byte letters
 * lowered. It then stable-sorts the key positions by those bytes, starting from the positions
 * reversed.
 */
#include "engine/priorityorder.h"

#include <algorithm>

#include "core/asciicase.h"
#include "core/cp932.h"

namespace mirelo {

std::string PriorityForm(const std::string& key) {
  std::string form = ToCp932(key);
  for (size_t i = 0; i < form.size(); ++i) {
    const auto c = static_cast<unsigned char>(form[i]);
    // A trail byte of a double-byte character can fall in the ASCII letter range, so it is skipped
    // rather than lowered.
    if (IsCp932LeadByte(c))
      ++i;
    else
      form[i] = AsciiLower(form[i]);
  }
  return form;
}

std::vector<size_t> PriorityOrder(const std::vector<std::string>& keys) {
  std::vector<std::string> forms;
  forms.reserve(keys.size());
  for (const std::string& key : keys) forms.push_back(PriorityForm(key));
  // Later keys first, then a stable sort: equal keys end up latest first.
  std::vector<size_t> order(keys.size());
  // Positions start reversed, so three keys give 2,1,0. If keys 0 and 2 compare equal, the stable
  // sort keeps 2 ahead of 0.
  for (size_t i = 0; i < order.size(); ++i) order[i] = order.size() - 1 - i;
  std::stable_sort(order.begin(), order.end(), [&forms](size_t a, size_t b) { return forms[a] < forms[b]; });
  return order;
}

}  // namespace mirelo
