#pragma once
// Colliders: the shapes of an object for contacts, triggers and casts. A collider moves
// with the nearest enabled RigidBody on its object or above it; without one it is static
// scenery until its node moves, and from then on a kinematic object that follows its node
// at every fixed step. Switching a collider off takes it out of contacts, triggers and
// casts; an object it was inside gets the exit.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/component.hpp"

namespace wh {

class Physics;
class RigidBody;

namespace detail {
struct ColliderState;
struct PhysicsImpl;
struct ShapeSpec;
}  // namespace detail

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  // A trigger reports overlaps (enter, stay, exit) instead of touching.
  bool isTrigger = false;

  RigidBody* attachedRigidbody() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const;
  int layer() const;

  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

  // The shape in the object's own axes, before the object's scale.
  virtual void shape(detail::ShapeSpec& out) const = 0;
  detail::ColliderState* state() const { return state_.get(); }

 protected:
  Physics* physics() const { return physics_; }

 private:
  std::unique_ptr<detail::ColliderState> state_;
  Physics* physics_ = nullptr;
};

}  // namespace wh
