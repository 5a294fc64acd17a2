/*
 * Registers a joint's state with the physics service on enable and withdraws it on disable, while
 * the constraint pointer in that state tells whether the joint holds.
 */
#include "platform/physics/joint.hpp"

#include "platform/core/world.hpp"
#include "platform/physics/internal/physics_impl.hpp"
#include "platform/physics/physics.hpp"

namespace wh {

Joint::Joint() : state_(std::make_unique<detail::JointState>()) {
  state_->joint = this;
}

// Defined here because the header only forward-declares JointState, and unique_ptr needs the
// complete type to delete it.
Joint::~Joint() = default;

void Joint::describe_joint(Fields& f) {
  f("connectedBody", connectedBody)("anchor", anchor)("autoConfigureConnectedAnchor",
                                                      autoConfigureConnectedAnchor)(
      "connectedAnchor", connectedAnchor)("enableCollision", enableCollision);
}

std::string Joint::check() const {
  const std::string name = type().name;
  // Comes before the next test, which compares body pointers and relies on this one not being
  // null.
  if (!object().get_component<RigidBody>()) return name + ": needs a RigidBody on its own object";
  if (connectedBody.get() == object().get_component<RigidBody>())
    return name + ": connectedBody is its own body";
  if (!detail::finite(anchor) || !detail::finite(connectedAnchor))
    return name + ": anchor and connectedAnchor must be finite";
  return {};
}

void Joint::on_enable() {
  physics_ = &world().system<Physics>();
  physics_->impl().add_joint(*state_);
}

void Joint::on_disable() {
  // physics_ is null until the first enable, so a joint that was never enabled has nothing to
  // withdraw.
  if (physics_) physics_->impl().remove_joint(*state_);
}

RigidBody* Joint::body() const {
  return object().get_component<RigidBody>();
}

bool Joint::connected() const {
  return state_->constraint != nullptr;
}

}  // namespace wh
