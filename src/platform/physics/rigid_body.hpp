#pragma once
// A rigid body: the object and everything below it moves as one under the simulation
// (or, kinematic, follows its node and pushes dynamic bodies aside). Its solid colliders
// are those on its object and below, up to the next RigidBody.
//
// Settings are plain fields: the next physics step picks up what the game changed. After
// each step `velocity` and `angularVelocity` hold the body's velocities; writing them sets
// the velocities for the next step.
#include <memory>
#include <string>

#include "platform/core/component.hpp"

namespace wh {

class Physics;

namespace detail {
struct BodyState;
}

// Freezes per world axis (`constraints` is a sum of these).
struct RigidbodyConstraints {
  static constexpr int None = 0;
  static constexpr int FreezePositionX = 2;
  static constexpr int FreezePositionY = 4;
  static constexpr int FreezePositionZ = 8;
  static constexpr int FreezeRotationX = 16;
  static constexpr int FreezeRotationY = 32;
  static constexpr int FreezeRotationZ = 64;
  static constexpr int FreezePosition = 14;
  static constexpr int FreezeRotation = 112;
  static constexpr int FreezeAll = 126;
};

enum class ForceMode {
  Force,           // newtons, over the next step
  Acceleration,    // metres per second squared, over the next step, whatever the mass
  Impulse,         // newton-seconds, at once
  VelocityChange,  // metres per second, at once, whatever the mass
};

class RigidBody : public Component {
  WH_COMPONENT(RigidBody)
 public:
  RigidBody();
  ~RigidBody() override;

  float mass = 1;  // kilograms, > 0
  float drag = 0;  // linear damping per second
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  int constraints = RigidbodyConstraints::None;
  // The centre of mass, in the object's local space. While `automaticCenterOfMass` is on it
  // is the volume centre of the solid colliders; assigning `centerOfMass` from code (or
  // setting automaticCenterOfMass false in the scene) fixes it where it is set.
  bool automaticCenterOfMass = true;
  Vec3 centerOfMass{0.0f};
  Vec3 velocity{0.0f};         // metres per second, world axes
  Vec3 angularVelocity{0.0f};  // radians per second, world axes

  void describe(Fields& f) override;
  std::string check() const override;
  void on_enable() override;
  void on_disable() override;

  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);
  // Kinematic: moves there during the next step, pushing what is in the way. Dynamic: placed
  // there before the next step.
  void MovePosition(Vec3 position);
  void MoveRotation(Quat rotation);
  Vec3 GetPointVelocity(Vec3 world_point) const;
  Vec3 worldCenterOfMass() const;
  void ResetCenterOfMass();
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  detail::BodyState* state() const { return state_.get(); }

 private:
  std::unique_ptr<detail::BodyState> state_;
  Physics* physics_ = nullptr;
};

}  // namespace wh
