/*
 * Inverts affine maps and builds rotations for placing UI boxes.
 */
#include "platform/ui/ui_box.hpp"

#include <cmath>

namespace wh {

Affine2 Affine2::inverse() const {
  const float det = x.x * y.y - y.x * x.y;
  if (std::abs(det) < 1e-12f) return {{0, 0}, {0, 0}, {0, 0}};
  const float inv = 1.0f / det;
  const Vec2 ix{y.y * inv, -x.y * inv};
  const Vec2 iy{-y.x * inv, x.x * inv};
  // From p = M q + o follows q = inverse(M) p - inverse(M) o, hence the negated origin.
  const Vec2 io = -(ix * origin.x + iy * origin.y);
  return {ix, iy, io};
}

Affine2 Affine2::rotate(float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {{c, s}, {-s, c}, {0, 0}};
}

}  // namespace wh
