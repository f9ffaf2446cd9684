/*
 * Keeps the frames as (sort key, frame) pairs in a vector. Editing works by index, and Sort orders
 * the pairs by key. SortAndMarkEnds records the first and last frame, which saving clips against
 * the neighbouring days. BasicMinutes and BasicCount count DN_FG 0 only.
 */
#include "model/framelist.h"

#include <algorithm>

#include "core/commatext.h"

namespace mirelo {

int TFrameList::Add(const TOpeFrame& frame) {
  Frames.emplace_back(frame.SortKey(), frame);
  return Count() - 1;
}

void TFrameList::Insert(int index, const TOpeFrame& frame) {
  if (index < 0 || index >= Count()) {
    Add(frame);
    return;
  }
  Frames.emplace(Frames.begin() + index, frame.SortKey(), frame);
}

void TFrameList::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  Frames.erase(Frames.begin() + index);
}

void TFrameList::Replace(int index, const TOpeFrame& frame) {
  // At the last index the delete makes the index equal to the count, and Insert appends, which is
  // the same place; an index out of range only appends.
  Delete(index);
  Insert(index, frame);
}

void TFrameList::Sort() {
  // Stable, so that frames of one start keep the order they were entered in.
  std::stable_sort(Frames.begin(), Frames.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

bool TFrameList::Find(const std::string& key, int& index) const {
  for (int i = 0; i < Count(); ++i) {
    if (Frames[static_cast<size_t>(i)].first == key) {
      index = i;
      return true;
    }
  }
  index = -1;
  return false;
}

int TFrameList::TotalMinutes() const {
  int total = 0;
  for (const auto& [key, frame] : Frames) total += frame.Length();
  return total;
}

int TFrameList::BasicMinutes() const {
  int total = 0;
  for (const auto& [key, frame] : Frames)
    if (frame.DN_FG == 0) total += frame.Length();
  return total;
}

int TFrameList::BasicCount() const {
  return static_cast<int>(
      std::count_if(Frames.begin(), Frames.end(), [](const auto& f) { return f.second.DN_FG == 0; }));
}

int TFrameList::SpanMinutes() const {
  if (Frames.empty()) return 0;
  // Both ends come from the current order, so the result is a span only after Sort.
  return Frames.back().second.EndMinutes() - Frames.front().second.StartMinutes();
}

void TFrameList::Assign(const TFrameList& source) {
  // Without this check, Clear would empty the source before its frames are copied.
  if (&source == this) return;
  Clear();
  for (const auto& [key, frame] : source.Frames) Add(frame);
}

bool TFrameList::SortAndMarkEnds() {
  Sort();
  // On an empty list, First and Last keep what they held.
  if (Frames.empty()) return true;
  First = Frames.front().second;
  Last = Frames.back().second;
  return true;
}

void TFrameList::SetEditDates(std::string_view commaText) {
  Dates = FromCommaText(commaText);
  SortAndMarkEnds();
}

}  // namespace mirelo
