#pragma once
// Joints tie the RigidBody on their own object to `connectedBody` (or to the world when it is
// empty) at `anchor`, a point in the object's local space. A joint whose connected body is
// destroyed or switched off lets go. The connected body's anchor is
// taken where the two bodies are when the joint is made, unless
// `autoConfigureConnectedAnchor` is off; then `connectedAnchor` (in the connected body's
// local space) is used.
#include <memory>
#include <string>

#include "platform/core/component.hpp"
#include "platform/physics/rigid_body.hpp"

namespace wh {

class Physics;

namespace detail {
struct JointState;
}

class Joint : public Component {
 public:
  Joint();
  ~Joint() override;

  Ref<RigidBody> connectedBody;
  Vec3 anchor{0.0f};
  bool autoConfigureConnectedAnchor = true;
  Vec3 connectedAnchor{0.0f};
  bool enableCollision = false;  // the two bodies still collide with each other

  std::string check() const override;
  void on_enable() override;
  void on_disable() override;

  RigidBody* body() const;
  // Made in Bullet: both bodies are in the simulation.
  bool connected() const;

  enum class Kind { HINGE, BALL };
  virtual Kind kind() const = 0;

 protected:
  void describe_joint(Fields& f);

 private:
  std::unique_ptr<detail::JointState> state_;
  Physics* physics_ = nullptr;
};

}  // namespace wh
