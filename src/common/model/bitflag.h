// TBitFlag: the 32-bit flag word of the data model (frame flags of the
// operating-time chains, SC_FG and the pass marks of a job). Its own file
// because the frames and the job records both carry one.
#pragma once
#include <cstdint>

namespace mirelo {

// A plain value: bit n has the value 1 << n. Masks may name several bits.
class TBitFlag {
 public:
  constexpr TBitFlag() = default;
  constexpr explicit TBitFlag(uint32_t value) : value_(value) {}
  // The word with only bit number n set.
  static constexpr TBitFlag Bit(int n) { return TBitFlag(uint32_t{1} << n); }

  constexpr uint32_t Value() const { return value_; }
  // True when every bit of the mask is set.
  constexpr bool Has(uint32_t mask) const { return (value_ & mask) == mask; }
  constexpr void Set(uint32_t mask) { value_ |= mask; }
  constexpr void Clear(uint32_t mask) { value_ &= ~mask; }

  friend constexpr bool operator==(TBitFlag a, TBitFlag b) = default;

 private:
  uint32_t value_ = 0;
};

}  // namespace mirelo
