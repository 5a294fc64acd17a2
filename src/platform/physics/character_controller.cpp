/*
 * Moves an upright capsule on request and records what the move achieved. `SimpleMove` turns a
 * horizontal speed and its own fall speed into a displacement for `Move`, which has
 * `move_character` sweep the capsule and then writes the result to the node and the Bullet object.
 * The `isGrounded` left by one move feeds the next, where it decides whether steps can be climbed
 * and whether the fall speed starts over.
 */
#include "platform/physics/character_controller.hpp"

#include <fmt/format.h>

#include <cmath>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/internal/character_motion.hpp"
#include "platform/physics/internal/physics_impl.hpp"
#include "platform/physics/physics.hpp"

namespace wh {

WH_REGISTER_COMPONENT(CharacterController)

void CharacterController::describe(Fields& f) {
  f("center", center)("radius", radius)("height", height)("slopeLimit", slopeLimit)(
      "stepOffset", stepOffset)("skinWidth", skinWidth)("minMoveDistance", minMoveDistance)(
      "isGrounded", isGrounded)("velocity", velocity);
}

std::string CharacterController::check() const {
  if (!std::isfinite(radius) || radius <= 0)
    return fmt::format("CharacterController: radius must be above 0 (got {})", radius);
  if (!std::isfinite(height) || height < 0)
    return fmt::format("CharacterController: height must not be negative (got {})", height);
  // Written as a negated range so that NaN, which fails both comparisons, is rejected too.
  if (!(slopeLimit >= 0 && slopeLimit <= 180))
    return "CharacterController: slopeLimit must be from 0 to 180 degrees";
  // The negated tests catch negatives and NaN; the finite sum catches an infinity in one of the
  // three.
  if (!(stepOffset >= 0) || !(skinWidth >= 0) || !(minMoveDistance >= 0) ||
      !std::isfinite(stepOffset + skinWidth + minMoveDistance))
    return "CharacterController: stepOffset, skinWidth and minMoveDistance must not be negative";
  if (!detail::finite(center)) return "CharacterController: center must be finite";
  return {};
}

void CharacterController::shape(detail::ShapeSpec& out) const {
  out = {};
  out.kind = detail::ShapeSpec::CAPSULE;
  out.center = center;
  out.radius = radius;
  out.height = height;
  out.direction = 1;
  // With `direction` 1 this keeps the capsule along the world's y axis even when the object is
  // tilted.
  out.upright = true;
}

int CharacterController::Move(Vec3 motion) {
  Physics* p = physics();
  if (!p || !active_and_enabled()) {
    Log::warning("CharacterController on '{}': Move on a controller that is switched off",
                 object().path());
    return CollisionFlags::None;
  }
  // A move that is too short or not finite leaves the node, `velocity` and `isGrounded` alone and
  // returns the flags of the last real move.
  if (!detail::finite(motion) || glm::length(motion) < minMoveDistance) return collisionFlags;
  detail::PhysicsImpl& impl = p->impl();
  impl.prepare();
  detail::ColliderState& c = *state();
  // The capsule starts where the node is now, wherever the game has put it.
  if (c.object) impl.place_lone(c, node().position(), node().rotation());
  // `isGrounded` still holds the previous move's result here; the step height applies only if that
  // was true and the motion has a horizontal part.
  const detail::MoveResult r =
      detail::move_character(impl, c, motion, stepOffset, slopeLimit, skinWidth, isGrounded);
  Node& n = node();
  const Vec3 before = n.position();
  n.set_position(before + r.displacement);
  if (c.object) impl.place_lone(c, n.position(), n.rotation());
  const float dt = time().delta_time();
  // Velocity comes from the distance covered, not the one asked for: 0.1 m in 0.02 s gives 5 m/s,
  // and a fully blocked move gives 0. With no time elapsed the old value stays.
  if (dt > 0) velocity = (n.position() - before) / dt;
  isGrounded = r.grounded;
  collisionFlags = r.flags;
  return collisionFlags;
}

bool CharacterController::SimpleMove(Vec3 speed) {
  const float dt = time().delta_time();
  const float g = physics() ? glm::length(physics()->gravity()) : 9.81f;
  // Off the ground the fall speed builds up per call: at 9.81 and a `dt` of 0.02 it is 0.196, then
  // 0.392 m/s. The magnitude of gravity is used, so the fall is along -y whatever its direction.
  fall_speed_ = isGrounded ? 0.0f : fall_speed_ + g * dt;
  Move(Vec3(speed.x, 0, speed.z) * dt + Vec3(0, -fall_speed_ * dt, 0));
  return isGrounded;
}

}  // namespace wh
