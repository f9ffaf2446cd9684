// Readable instants and chain dumps for the chain tests, so that a failure
// reads "12-14 08:30+90 [BA]" and not as day numbers.
#pragma once
#include <cstdio>
#include <string>

#include "core/datetimeex.h"
#include "model/timenode.h"

namespace mirelo::test {

inline TDateTimeEx At(int y, int mo, int d, int h = 0, int mi = 0) { return TDateTimeEx::FromParts(y, mo, d, h, mi); }

inline std::string Show(TDateTimeEx t) {
  if (t.Ms() == 0) return "no date";
  int y, mo, d, h, mi, s, ms;
  t.Decode(y, mo, d, h, mi, s, ms);
  char buf[48];
  if (s || ms)
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", y, mo, d, h, mi, s, ms);
  else
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d", y, mo, d, h, mi);
  return buf;
}

// "B" built, "S" split, "b" job before, "a" job after.
inline std::string ShowFlags(TBitFlag f) {
  std::string s;
  if (f.Has(TF_BUILT)) s += 'B';
  if (f.Has(TF_SPLIT)) s += 'S';
  if (f.Has(TF_JOB_BEFORE)) s += 'b';
  if (f.Has(TF_JOB_AFTER)) s += 'a';
  if (f.Value() & ~uint32_t(TF_BUILT | TF_SPLIT | TF_JOB_BEFORE | TF_JOB_AFTER)) s += '?';
  return s;
}

// The frames after the head as "hh:nn+len[flags]", days as "mm-dd".
template <class Node>
std::string Frames(const Node* head) {
  std::string out;
  for (const Node* n = head ? head->Next() : nullptr; n; n = n->Next()) {
    int y, mo, d, h, mi, s, ms;
    n->Start().Decode(y, mo, d, h, mi, s, ms);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%02d-%02d %02d:%02d+%d[%s]", out.empty() ? "" : " ", mo, d, h, mi,
                  n->Length(), ShowFlags(n->Flags()).c_str());
    out += buf;
  }
  return out;
}

}  // namespace mirelo::test
