/*
 * Checks a sphere's size and centre, then describes it to the physics code in unscaled local
 * units.
 */
#include "platform/physics/sphere_collider.hpp"

#include <fmt/format.h>

#include <cmath>

#include "platform/physics/internal/physics_impl.hpp"

namespace wh {

WH_REGISTER_COMPONENT(SphereCollider)

void SphereCollider::describe(Fields& f) {
  f("isTrigger", isTrigger)("center", center)("radius", radius);
}

std::string SphereCollider::check() const {
  if (!std::isfinite(radius) || radius <= 0)
    return fmt::format("SphereCollider: radius must be above 0 (got {})", radius);
  if (!detail::finite(center)) return "SphereCollider: center must be finite";
  return {};
}

void SphereCollider::shape(detail::ShapeSpec& out) const {
  // Resets the whole spec first, so a reused one keeps nothing from an earlier shape, such as mesh
  // pointers.
  out = {};
  out.kind = detail::ShapeSpec::SPHERE;
  out.center = center;
  out.radius = radius;
}

}  // namespace wh
