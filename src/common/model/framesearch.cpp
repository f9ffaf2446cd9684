#include "model/framesearch.h"

#include "model/timenode.h"

namespace mirelo {

const TTimeNode* FindFrameAt(const TTimeNode* n, TDateTimeEx t) {
  while (n != nullptr) {
    if (n->GetEndTime() <= t) {
      if (n->Next() == nullptr) return n;
      n = n->Next();
    } else if (t < n->Start()) {
      const TTimeNode* prev = n->Prev();
      if (prev == nullptr || !(t < prev->GetEndTime())) return n;
      n = prev;
    } else {
      return n;
    }
  }
  return n;
}

const TTimeNode* FindFrameBefore(const TTimeNode* n, TDateTimeEx t) {
  while (n != nullptr) {
    const TDateTimeEx end = n->GetEndTime();
    if (n->Start() < t && t <= end) return n;
    if (end < t) {
      const TTimeNode* next = n->Next();
      if (next == nullptr || !(next->Start() < t)) return n;
      n = next;
    } else {
      if (n->Prev() == nullptr) return n;
      n = n->Prev();
    }
  }
  return n;
}

}  // namespace mirelo
