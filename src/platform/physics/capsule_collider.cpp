/*
 * Registers the capsule collider, checks its settings and copies them into a ShapeSpec. The copy
 * does no checking of its own, so bad values have to be caught by `check`.
 */
#include "platform/physics/capsule_collider.hpp"

#include <fmt/format.h>

#include <cmath>

#include "platform/physics/internal/physics_impl.hpp"

namespace wh {

WH_REGISTER_COMPONENT(CapsuleCollider)

void CapsuleCollider::describe(Fields& f) {
  f("isTrigger", isTrigger)("center", center)("radius", radius)("height", height)("direction",
                                                                                  direction);
}

std::string CapsuleCollider::check() const {
  if (!std::isfinite(radius) || radius <= 0)
    return fmt::format("CapsuleCollider: radius must be above 0 (got {})", radius);
  // Zero is accepted here, unlike for the radius; the height includes the caps, so it may also be
  // less than two radii.
  if (!std::isfinite(height) || height < 0)
    return fmt::format("CapsuleCollider: height must not be negative (got {})", height);
  if (direction < 0 || direction > 2)
    return fmt::format("CapsuleCollider: direction must be 0 (x), 1 (y) or 2 (z) (got {})",
                       direction);
  if (!detail::finite(center)) return "CapsuleCollider: center must be finite";
  return {};
}

void CapsuleCollider::shape(detail::ShapeSpec& out) const {
  // Resetting first keeps values from an earlier shape in `out` from surviving.
  out = {};
  out.kind = detail::ShapeSpec::CAPSULE;
  out.center = center;
  out.radius = radius;
  out.height = height;
  out.direction = direction;
}

}  // namespace wh
