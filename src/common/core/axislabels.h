// The thinning of an axis's labels, shared by the graphs' scales and the
// board's hour header, so that both read alike: one decision for the whole
// axis, made from the label boxes themselves.
#pragma once

#include <algorithm>
#include <iterator>
#include <vector>

// Labels are left to right, each with its step number (from 1) and its box
// [left, right). When any two would come closer than `gap`, only the even
// steps stay, so that no odd label is left beside an even one; what still
// comes too close then gives way to the label right of it.
template <class Label>
void ThinAxisLabels(std::vector<Label>& labels, int gap) {
  const auto tooClose = [gap](const Label& a, const Label& b) { return b.left - a.right < gap; };
  bool crowded = false;
  for (size_t i = 1; i < labels.size(); ++i) crowded = crowded || tooClose(labels[i - 1], labels[i]);
  if (crowded) std::erase_if(labels, [](const Label& l) { return l.step % 2 != 0; });
  std::vector<Label> kept;
  for (auto it = labels.rbegin(); it != labels.rend(); ++it)
    if (kept.empty() || !tooClose(*it, kept.back())) kept.push_back(std::move(*it));
  labels.assign(std::make_move_iterator(kept.rbegin()), std::make_move_iterator(kept.rend()));
}
