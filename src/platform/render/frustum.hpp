#pragma once
// The six planes of a view-projection's clip volume, for culling bounding
// spheres on the CPU. Internal.
#include "platform/core/math.hpp"

namespace wh {

class Frustum {
 public:
  explicit Frustum(const Mat4& view_proj);
  bool sees(Vec3 centre, float radius) const;

 private:
  Vec4 planes_[6];
};

}  // namespace wh
