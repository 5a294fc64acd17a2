/*
 * Ties a collider component to its state in the physics service: enabling registers the state,
 * disabling withdraws it, and destroying delivers the outstanding trigger exits. Tag and layer are
 * read from the object on each call.
 */
#include "platform/physics/collider.hpp"

#include "platform/core/world.hpp"
#include "platform/physics/internal/physics_impl.hpp"
#include "platform/physics/physics.hpp"

namespace wh {

Collider::Collider() : state_(std::make_unique<detail::ColliderState>()) {
  state_->collider = this;
}

// Defined here because the `unique_ptr` needs the complete ColliderState, which the header only
// declares.
Collider::~Collider() = default;

RigidBody* Collider::attachedRigidbody() const {
  return active_and_enabled() ? detail::live_body_above(object()) : nullptr;
}

const std::string& Collider::tag() const {
  return object().tag();
}

bool Collider::CompareTag(std::string_view t) const {
  return object().compare_tag(t);
}

int Collider::layer() const {
  return object().layer();
}

void Collider::on_enable() {
  physics_ = &world().system<Physics>();
  physics_->impl().add_collider(*state_);
}

void Collider::on_disable() {
  // Null if the collider was never enabled, in which case nothing was registered.
  if (physics_) physics_->impl().remove_collider(*state_);
}

void Collider::on_destroy() {
  // The exits of a collider that goes for good cannot wait for the next step.
  if (physics_) physics_->impl().triggers.deliver_exits_of(world(), *this);
}

}  // namespace wh
