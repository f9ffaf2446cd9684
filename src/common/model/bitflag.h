// TBitFlag: the system's 32-bit flag word (bit n has the value 1 << n). It
// carries the scheduling flags and pass marks of a job and the frame flags of
// the operating-time chains, so it lives apart from both.
#pragma once
#include <cstdint>

namespace mirelo {

struct TBitFlag {
  uint32_t Value = 0;

  // Bit numbers outside 0..31 are never set: Has answers false, the setters do nothing.
  constexpr bool Has(int bit) const { return InRange(bit) && (Value >> bit & 1u) != 0; }
  constexpr void Set(int bit) { if (InRange(bit)) Value |= 1u << bit; }
  constexpr void Reset(int bit) { if (InRange(bit)) Value &= ~(1u << bit); }
  constexpr void Toggle(int bit) { if (InRange(bit)) Value ^= 1u << bit; }
  constexpr void Clear() { Value = 0; }

  friend constexpr bool operator==(TBitFlag a, TBitFlag b) { return a.Value == b.Value; }

 private:
  static constexpr bool InRange(int bit) { return bit >= 0 && bit < 32; }
};

}  // namespace mirelo
