// TCp932Less: the order of the text keys of the in-memory tables, byte by
// byte in code page 932, for keys held as UTF-8. Apart from cp932.h because
// it is a comparator for ordered containers: ASCII keys never convert.
#pragma once
#include <string_view>

namespace mirelo {

// <0, 0 or >0 as the code page 932 forms of a and b compare byte by byte
// (a prefix first). Two different texts whose forms are equal (they differ
// only in characters that code page 932 lacks, each written as '?') are
// ordered by their UTF-8 bytes, so that distinct keys never merge; 0 only for
// equal texts.
int Cp932KeyCompare(std::string_view a, std::string_view b);

// Transparent, so that lookups by string_view build no key.
struct TCp932Less {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return Cp932KeyCompare(a, b) < 0; }
};

}  // namespace mirelo
