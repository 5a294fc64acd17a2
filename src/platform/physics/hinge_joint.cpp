/*
 * Registers the hinge joint and adds axis and limit checks to those of Joint, whose message takes
 * precedence.
 */
#include "platform/physics/hinge_joint.hpp"

#include <cmath>

#include "platform/physics/internal/physics_impl.hpp"

namespace wh {

WH_REGISTER_COMPONENT(HingeJoint)

void HingeJoint::describe(Fields& f) {
  describe_joint(f);
  f("axis", axis)("useLimits", useLimits)("limits", limits);
}

std::string HingeJoint::check() const {
  std::string base = Joint::check();
  if (!base.empty()) return base;
  if (!detail::finite(axis) || glm::length(axis) < 1e-6f)
    return "HingeJoint: axis must not be zero";
  // Equal limits pass, NaN fails, and the limits go unchecked while `useLimits` is off.
  if (useLimits && !(limits.min <= limits.max))
    return "HingeJoint: limits.min must not be above limits.max";
  return {};
}

}  // namespace wh
