/*
 * Expands one seed into four state words, steps them with xoshiro256** and maps the output to
 * ranges.
 */
#include "platform/core/random.hpp"

namespace wh {
namespace {
uint64_t splitmix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::set_seed(uint64_t seed) {
  // Splitmix gives four different words, so even seed 0 avoids the all-zero state, which would
  // return 0 forever.
  for (uint64_t& s : s_) s = splitmix(seed);
}

uint64_t Random::next_u64() {  // xoshiro256**
  const uint64_t result = rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

int Random::range(int min, int max) {
  if (max <= min) return min;
  // Widened first, because max - min can overflow int.
  const uint64_t span = uint64_t(int64_t(max) - int64_t(min));
  return int(int64_t(min) + int64_t(next_u64() % span));
}

float Random::value() {
  // The top 24 bits fit a float exactly; 16777215 / 16777215 gives 1.
  return float(next_u64() >> 40) / float((1u << 24) - 1);
}

float Random::range(float min, float max) {
  return min + (max - min) * value();
}

}  // namespace wh
