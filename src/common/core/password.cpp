#include "core/password.h"

#include <cstdint>

#include "core/cp932.h"

namespace mirelo {

namespace {

// The additive feedback generator of the 4.3BSD random() of type 3 (degree
// 31, separation 3), seeded as that system's srandom() seeds it. Not the C
// library's random(): glibc seeds it differently.
class BsdRandom {
 public:
  explicit BsdRandom(uint32_t seed) {
    table_[0] = seed;
    for (int i = 1; i < kDegree; ++i) table_[i] = 1103515245u * table_[i - 1] + 12345u;
    for (int i = 0; i < 10 * kDegree; ++i) Next();
  }

  uint32_t Next() {
    table_[front_] += table_[rear_];
    uint32_t value = table_[front_] >> 1;
    front_ = (front_ + 1) % kDegree;
    rear_ = (rear_ + 1) % kDegree;
    return value;
  }

 private:
  static constexpr int kDegree = 31;
  uint32_t table_[kDegree];
  int front_ = 3;
  int rear_ = 0;
};

// IntToHex of a 32-bit integer: at least `digits` digits; a negative value
// gives the eight digits of its two's complement.
std::string IntToHex(int32_t value, int digits) {
  static const char kHex[] = "0123456789ABCDEF";
  auto v = static_cast<uint32_t>(value);
  std::string s;
  do {
    s.insert(s.begin(), kHex[v & 0xF]);
    v >>= 4;
  } while (v != 0);
  if (static_cast<int>(s.size()) < digits) s.insert(0, static_cast<size_t>(digits) - s.size(), '0');
  return s;
}

}  // namespace

TPassword::TPassword(std::string plain) : plain_(std::move(plain)) {
  std::string bytes = ToCp932(plain_);
  uint32_t sum = 0;  // wraps like the original's 32-bit integer
  for (char c : bytes) sum += static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
  encoded_ = IntToHex(static_cast<int32_t>(sum), 4);
  BsdRandom random(sum);
  for (char c : bytes) {
    int32_t part = static_cast<signed char>(c) + static_cast<int32_t>(random.Next() % 100);
    encoded_ += IntToHex(part, 2);
  }
}

}  // namespace mirelo
