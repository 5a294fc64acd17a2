/*
 * Registers the box collider, rejects a box without finite, positive edges, and hands its settings
 * over as a ShapeSpec.
 */
#include "platform/physics/box_collider.hpp"

#include <fmt/format.h>

#include "platform/physics/internal/physics_impl.hpp"

namespace wh {

WH_REGISTER_COMPONENT(BoxCollider)

void BoxCollider::describe(Fields& f) {
  f("isTrigger", isTrigger)("center", center)("size", size);
}

std::string BoxCollider::check() const {
  // A NaN edge slips through `<= 0`, since comparisons with NaN are false, hence the separate
  // finiteness test.
  if (!detail::finite(center) || !detail::finite(size) || size.x <= 0 || size.y <= 0 || size.z <= 0)
    return fmt::format("BoxCollider: size must be above 0 on every axis (got [{}, {}, {}])", size.x,
                       size.y, size.z);
  return {};
}

void BoxCollider::shape(detail::ShapeSpec& out) const {
  out = {};
  out.kind = detail::ShapeSpec::BOX;
  out.center = center;
  out.size = size;
}

}  // namespace wh
