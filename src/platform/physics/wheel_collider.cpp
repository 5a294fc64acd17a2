/*
 * Holds a wheel's settings and reports what the simulation last found for it. Enabling registers
 * the wheel's state record with the physics service, and ground contact, pose and attached body
 * are then read back from that record. Substep settings are kept on the wheel and also passed to
 * its vehicle body when one is linked.
 */
#include "platform/physics/wheel_collider.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/internal/physics_impl.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigid_body.hpp"

namespace wh {
namespace {

// The finite test is what stops infinity, which would pass the comparison alone.
bool non_negative(float v) {
  return std::isfinite(v) && v >= 0;
}

// Returns an empty string when the curve is good, which the caller takes as leave to go on; the
// name tells the two curves apart in the message.
std::string check_friction(const char* name, const WheelFrictionCurve& c) {
  if (!non_negative(c.extremumValue) || !non_negative(c.asymptoteValue) ||
      !non_negative(c.stiffness))
    return fmt::format("WheelCollider: {} values must not be negative", name);
  return {};
}

}  // namespace

WH_REGISTER_COMPONENT(WheelCollider)

WheelCollider::WheelCollider() : state_(std::make_unique<detail::WheelState>()) {
  state_->wheel = this;
}

WheelCollider::~WheelCollider() = default;

void WheelCollider::describe(Fields& f) {
  f("center", center)("radius", radius)("mass", mass)("wheelDampingRate", wheelDampingRate)(
      "suspensionDistance", suspensionDistance)("forceAppPointDistance", forceAppPointDistance)(
      "rollingResistance", rollingResistance)("suspensionSpring", suspensionSpring)(
      "forwardFriction", forwardFriction)("sidewaysFriction", sidewaysFriction)(
      "motorTorque", motorTorque)("brakeTorque", brakeTorque)("steerAngle", steerAngle)("rpm", rpm)(
      "isGrounded", isGrounded);
}

std::string WheelCollider::check() const {
  if (!std::isfinite(radius) || radius <= 0)
    return fmt::format("WheelCollider: radius must be above 0 (got {})", radius);
  if (!std::isfinite(mass) || mass <= 0)
    return fmt::format("WheelCollider: mass must be above 0 (got {})", mass);
  if (!non_negative(suspensionDistance) || !non_negative(wheelDampingRate) ||
      !non_negative(rollingResistance) || !non_negative(suspensionSpring.spring) ||
      !non_negative(suspensionSpring.damper))
    return "WheelCollider: suspensionDistance, wheelDampingRate, rollingResistance, spring and "
           "damper must not be negative";
  // Written as a negated range so that NaN, which fails both comparisons, is rejected as well.
  if (!(suspensionSpring.targetPosition >= 0 && suspensionSpring.targetPosition <= 1))
    return "WheelCollider: suspensionSpring.targetPosition must be from 0 to 1";
  if (auto m = check_friction("forwardFriction", forwardFriction); !m.empty()) return m;
  if (auto m = check_friction("sidewaysFriction", sidewaysFriction); !m.empty()) return m;
  if (!object().get_component_in_parent<RigidBody>())
    return "WheelCollider: needs a RigidBody (the vehicle body) on its object or an ancestor";
  return {};
}

void WheelCollider::on_enable() {
  physics_ = &world().system<Physics>();
  // The suspension starts fully extended, so the pose is sensible before a step has measured it.
  state_->length = suspensionDistance;
  physics_->impl().add_wheel(*state_);
}

void WheelCollider::on_disable() {
  if (physics_) physics_->impl().remove_wheel(*state_);
  // Contact is cleared in both the public field and the state, or a disabled wheel would go on
  // showing its last ground.
  isGrounded = false;
  state_->grounded = false;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  const detail::WheelState& w = *state_;
  // On false the caller's hit is left untouched, so its contents mean nothing unless true is
  // returned.
  if (!w.enabled || !w.grounded) return false;
  hit.point = w.point;
  hit.normal = w.normal;
  hit.forwardDir = w.forward;
  hit.sidewaysDir = w.sideways;
  hit.force = w.force;
  hit.forwardSlip = w.forward_slip;
  hit.sidewaysSlip = w.sideways_slip;
  hit.collider = static_cast<Collider*>(world().resolve_component(w.ground));
  return true;
}

void WheelCollider::GetWorldPose(Vec3& pos, Quat& quat) const {
  const Node& n = node();
  const Quat rot = n.rotation();
  const float length = state_->enabled ? state_->length : suspensionDistance;
  // The wheel hangs below its centre along the body's own down axis: on an upright node a length
  // of 0.3 puts it 0.3 lower.
  pos = n.transform_point(center) - rot * math::UP * length;
  // Read from right to left: the wheel rolls about its axle, is then steered about the up axis,
  // and last follows the body. Steering is in degrees and needs converting, while spin is already
  // in radians.
  quat = rot * glm::angleAxis(steerAngle * math::DEG2RAD, math::UP) *
         glm::angleAxis(state_->spin, math::RIGHT);
}

void WheelCollider::ConfigureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold,
                                             int stepsAboveThreshold) {
  detail::WheelState& w = *state_;
  w.substeps_set = true;
  // A threshold that is negative or not finite becomes 0, and step counts are held to 1 to 100, so
  // 0 steps becomes 1.
  w.substep_threshold = std::isfinite(speedThreshold) ? std::max(speedThreshold, 0.0f) : 0.0f;
  w.steps_below = std::clamp(stepsBelowThreshold, 1, 100);
  w.steps_above = std::clamp(stepsAboveThreshold, 1, 100);
  // The body has one set of these values, so among wheels sharing it the latest call replaces what
  // earlier ones wrote.
  if (detail::BodyState* b = w.body) {
    b->substep_threshold = w.substep_threshold;
    b->steps_below = w.steps_below;
    b->steps_above = w.steps_above;
  }
}

RigidBody* WheelCollider::attachedRigidbody() const {
  return state_->body ? state_->body->rb : nullptr;
}

}  // namespace wh
