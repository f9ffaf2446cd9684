// TBitFlag: the 32-bit flag word of the data model (frame flags of the
// operating-time chains, SC_FG and the pass marks of a job). Its own file
// because the frames and the job records both carry one.
#pragma once
#include <cstdint>

namespace mirelo {

// A plain value: bit n has the value 1 << n. The chains speak in masks
// (TF_BUILT, ...), the job record in bit numbers (SC_FIXED, pass numbers), so
// both forms are here under names that cannot be confused.
class TBitFlag {
 public:
  constexpr TBitFlag() = default;
  constexpr explicit TBitFlag(uint32_t value) : value_(value) {}
  // The word with only bit number n set.
  static constexpr TBitFlag Bit(int n) { return TBitFlag(InRange(n) ? uint32_t{1} << n : 0); }

  constexpr uint32_t Value() const { return value_; }
  constexpr void SetValue(uint32_t value) { value_ = value; }

  // Masks: Has is true when every bit of the mask is set.
  constexpr bool Has(uint32_t mask) const { return (value_ & mask) == mask; }
  constexpr void Set(uint32_t mask) { value_ |= mask; }
  constexpr void Clear(uint32_t mask) { value_ &= ~mask; }

  // Bit numbers; outside 0..31 a bit is never set and the setters do nothing.
  constexpr bool HasBit(int n) const { return InRange(n) && (value_ >> n & 1u) != 0; }
  constexpr void SetBit(int n) { value_ |= Bit(n).value_; }
  constexpr void ResetBit(int n) { value_ &= ~Bit(n).value_; }
  constexpr void ToggleBit(int n) { value_ ^= Bit(n).value_; }
  constexpr void ClearAll() { value_ = 0; }

  friend constexpr bool operator==(TBitFlag a, TBitFlag b) = default;

 private:
  static constexpr bool InRange(int n) { return n >= 0 && n < 32; }
  uint32_t value_ = 0;
};

}  // namespace mirelo
