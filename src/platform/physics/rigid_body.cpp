/*
 * Gathers what the game asks of a body and leaves it in a shared state record for the physics step
 * to use. Forces and target poses are only stored there, whereas sleeping and waking act on the
 * Bullet object at once. Enabling registers the record with the physics service and disabling
 * removes it. Queries fall back to the component's own fields while there is no Bullet object, or
 * while it is outside the simulation.
 */
#include "platform/physics/rigid_body.hpp"

#include <fmt/format.h>

#include <cmath>

#include "platform/core/world.hpp"
#include "platform/physics/internal/physics_impl.hpp"
#include "platform/physics/physics.hpp"

namespace wh {

WH_REGISTER_COMPONENT(RigidBody)

RigidBody::RigidBody() : state_(std::make_unique<detail::BodyState>()) {
  state_->rb = this;
}

RigidBody::~RigidBody() = default;

void RigidBody::describe(Fields& f) {
  f("mass", mass)("drag", drag)("angularDrag", angularDrag)("useGravity", useGravity)(
      "isKinematic", isKinematic)("constraints", constraints)(
      "automaticCenterOfMass", automaticCenterOfMass)("centerOfMass", centerOfMass)(
      "velocity", velocity)("angularVelocity", angularVelocity);
}

std::string RigidBody::check() const {
  // Zero is refused too, since Bullet treats a body of zero mass as static.
  if (!std::isfinite(mass) || mass <= 0)
    return fmt::format("RigidBody: mass must be above 0 (got {})", mass);
  if (!std::isfinite(drag) || drag < 0 || !std::isfinite(angularDrag) || angularDrag < 0)
    return "RigidBody: drag and angularDrag must not be negative";
  // Any bit outside the mask fails: 6 (X and Y position) passes, while 1 or 128 does not.
  if (constraints & ~RigidbodyConstraints::FreezeAll)
    return fmt::format("RigidBody: constraints {} is not a sum of the freeze flags (2 to 64)",
                       constraints);
  if (!detail::finite(centerOfMass) || !detail::finite(velocity) ||
      !detail::finite(angularVelocity))
    return "RigidBody: centerOfMass, velocity and angularVelocity must be finite";
  return {};
}

void RigidBody::on_enable() {
  physics_ = &world().system<Physics>();
  physics_->impl().add_body(*state_);
}

void RigidBody::on_disable() {
  if (physics_) physics_->impl().remove_body(*state_);
}

// Calls add up in two sums, one still to be divided by mass and one already a change of velocity.
// The continuous modes are multiplied by the fixed step first: with a step of 0.02, a Force of 10
// adds 0.2 to the impulse, while an Impulse of 10 adds 10.
void RigidBody::AddForce(Vec3 force, ForceMode mode) {
  const float dt = Clock::FIXED_DELTA;
  switch (mode) {
    case ForceMode::Force:
      state_->impulse += force * dt;
      break;
    case ForceMode::Acceleration:
      state_->delta_v += force * dt;
      break;
    case ForceMode::Impulse:
      state_->impulse += force;
      break;
    case ForceMode::VelocityChange:
      state_->delta_v += force;
      break;
  }
}

void RigidBody::AddRelativeForce(Vec3 force, ForceMode mode) {
  AddForce(node().transform_direction(force), mode);
}

void RigidBody::AddTorque(Vec3 torque, ForceMode mode) {
  const float dt = Clock::FIXED_DELTA;
  switch (mode) {
    case ForceMode::Force:
      state_->angular_impulse += torque * dt;
      break;
    case ForceMode::Acceleration:
      state_->delta_w += torque * dt;
      break;
    case ForceMode::Impulse:
      state_->angular_impulse += torque;
      break;
    case ForceMode::VelocityChange:
      state_->delta_w += torque;
      break;
  }
}

void RigidBody::AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode) {
  AddForce(force, mode);
  // The lever arm runs from the centre of mass, so a force through it adds no torque. An arm of
  // (1,0,0) with force (0,10,0) gives torque (0,0,10).
  AddTorque(glm::cross(position - worldCenterOfMass(), force), mode);
}

void RigidBody::MovePosition(Vec3 position) {
  state_->has_target_pos = true;
  state_->target_pos = position;
}

void RigidBody::MoveRotation(Quat rotation) {
  state_->has_target_rot = true;
  state_->target_rot = rotation;
}

Vec3 RigidBody::worldCenterOfMass() const {
  // The state's centre is used without scaling, but the field is in local space and must be
  // scaled: (0,1,0) at scale 2 lies 2 units from the position.
  const Vec3 com = state_->object ? state_->com : centerOfMass * node().lossy_scale();
  return node().position() + node().rotation() * com;
}

Vec3 RigidBody::GetPointVelocity(Vec3 world_point) const {
  const btRigidBody* o = state_->object.get();
  if (!o || !state_->in_world) return velocity;
  // Bullet adds the spin's share, angular velocity cross arm, to the linear velocity, so the arm
  // must start at the centre of mass.
  return detail::to_vec(
      o->getVelocityInLocalPoint(detail::to_bt(world_point) - o->getCenterOfMassPosition()));
}

void RigidBody::ResetCenterOfMass() {
  automaticCenterOfMass = true;
}

void RigidBody::Sleep() {
  btRigidBody* o = state_->object.get();
  if (!o || !state_->in_world || isKinematic) return;
  o->setLinearVelocity(btVector3(0, 0, 0));
  o->setAngularVelocity(btVector3(0, 0, 0));
  o->setActivationState(ISLAND_SLEEPING);
  // The fields and their seen copies are zeroed together, so they still agree with each other and
  // with Bullet.
  velocity = state_->seen_velocity = Vec3(0.0f);
  angularVelocity = state_->seen_angular = Vec3(0.0f);
}

void RigidBody::WakeUp() {
  // The true forces activation even on kinematic objects, which Bullet would otherwise skip.
  if (btRigidBody* o = state_->object.get()) o->activate(true);
}

bool RigidBody::IsSleeping() const {
  const btRigidBody* o = state_->object.get();
  return o && state_->in_world && !isKinematic && !o->isActive();
}

}  // namespace wh
