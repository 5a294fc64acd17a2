#pragma once
// The one seeded random source of a world. Our own mapping from bits to
// ranges, so the same seed gives the same run with any standard library.
#include <cstdint>

namespace wh {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { set_seed(seed); }
  void set_seed(uint64_t seed);
  uint64_t next_u64();
  // Integer in [min, max) (max excluded; returns min when max <= min).
  int range(int min, int max);
  // Float in [min, max] (both included).
  float range(float min, float max);
  // Float in [0, 1].
  float value();

 private:
  uint64_t s_[4]{};
};

}  // namespace wh
