// The generator's random source: xoshiro256** seeded through splitmix64, with
// integer-only draws, so that one seed gives the same shop with every
// compiler and library (the standard distributions may differ between them).
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

namespace mirelo::shopgen {

class TShopRandom {
 public:
  explicit TShopRandom(uint64_t seed) {
    for (uint64_t& word : s_) {
      seed += 0x9E3779B97F4A7C15ull;
      uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      word = z ^ (z >> 31);
    }
  }

  uint64_t Next() {
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
  }

  // 0 .. n-1 (0 for n below 2).
  int Below(int n) { return n < 2 ? 0 : static_cast<int>((Next() >> 11) % static_cast<uint64_t>(n)); }
  // lo .. hi, both included.
  int Between(int lo, int hi) { return hi <= lo ? lo : lo + Below(hi - lo + 1); }
  // True with the given chance in per mille.
  bool Permille(int chance) { return Below(1000) < chance; }
  // An index drawn by integer weights.
  int Weighted(const std::vector<int>& weights) {
    int total = 0;
    for (int w : weights) total += w;
    int x = Below(total);
    for (size_t i = 0; i < weights.size(); ++i) {
      if (x < weights[i]) return static_cast<int>(i);
      x -= weights[i];
    }
    return static_cast<int>(weights.size()) - 1;
  }
  // Roughly normal around 0 with the given spread (sum of four uniforms).
  int Bell(int spread) {
    int sum = 0;
    for (int i = 0; i < 4; ++i) sum += Between(-spread, spread);
    return sum / 2;
  }
  template <class T>
  void Shuffle(std::vector<T>& items) {
    for (size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[static_cast<size_t>(Below(static_cast<int>(i)))]);
  }

 private:
  static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  uint64_t s_[4];
};

}  // namespace mirelo::shopgen
