#include "platform/render/quality.hpp"

#include <algorithm>

namespace wh {

QualitySettings quality_settings(int level, bool software_gl) {
  // scale, MSAA samples, FXAA, shadow map size, its taps, its reach, point lights,
  // shadow depth bits
  static constexpr QualitySettings LEVELS[6] = {
      {0.6f, 0, false, 0, 1, 0, 4, 24},    {0.75f, 0, false, 0, 1, 0, 4, 24},
      {0.9f, 0, false, 0, 1, 0, 8, 24},    {1.0f, 0, false, 1024, 1, 50, 8, 24},
      {1.0f, 0, true, 2048, 4, 60, 8, 16}, {1.0f, 4, false, 2048, 4, 70, 8, 16},
  };
  QualitySettings q = LEVELS[std::clamp(level, 0, 5)];
  if (software_gl && q.msaa_samples > 0) {
    q.msaa_samples = 0;
    q.fxaa = true;
  }
  // Each shadow lookup costs it about as much as the rest of a pixel's light: one
  // filtered tap of the fine map stands in for four.
  if (software_gl) q.shadow_taps = std::min(q.shadow_taps, 1);
  return q;
}

}  // namespace wh
