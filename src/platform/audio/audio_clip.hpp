#pragma once
// A sound clip: mono float samples at a sample rate.
#include <string>
#include <vector>

namespace wh {

struct AudioClip {
  static constexpr int RATE = 44100;  // every clip we make, and the mix, run at this rate

  std::string name;
  int sample_rate = RATE;
  std::vector<float> samples;  // -1..1

  float length_seconds() const { return float(samples.size()) / float(sample_rate); }
};

}  // namespace wh
