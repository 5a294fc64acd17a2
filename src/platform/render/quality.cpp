#include "platform/render/quality.hpp"

#include <algorithm>

namespace wh {

QualitySettings quality_settings(int level) {
  static constexpr QualitySettings LEVELS[6] = {
      {0.6f, 0, 0, 1, 0, 4},     {0.75f, 0, 0, 1, 0, 4},    {0.9f, 0, 0, 1, 0, 8},
      {1.0f, 0, 1024, 1, 50, 8}, {1.0f, 2, 2048, 4, 60, 8}, {1.0f, 4, 2048, 4, 70, 8},
  };
  return LEVELS[std::clamp(level, 0, 5)];
}

}  // namespace wh
