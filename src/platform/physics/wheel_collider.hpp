#pragma once
// A wheel of a vehicle. Each fixed step the wheel casts a ray down from the top of its
// suspension travel (its object's position plus `center`, along the object's down axis).
// On the ground, the spring-damper suspension carries its share of the body, and the tyre
// grips the ground: the wheel's spin and the body's motion at the contact are brought
// together within the friction limit (normal load times the friction coefficient), so
// motor torque drives the body, brake torque slows the wheel and through it the body, and
// a steered wheel turns the body. Off the ground the wheel spins freely under its torques.
//
// The wheel needs a RigidBody on its object or on an ancestor: the vehicle body.
#include <memory>
#include <string>

#include "platform/core/component.hpp"

namespace wh {

class Collider;
class Physics;
class RigidBody;

namespace detail {
struct WheelState;
}

struct JointSpring {
  float spring = 35000;         // newtons per metre of compression
  float damper = 4500;          // newton-seconds per metre
  float targetPosition = 0.5f;  // rest point along the travel: 0 fully out, 1 fully in
  void describe(Fields& f) {
    f("spring", spring)("damper", damper)("targetPosition", targetPosition);
  }
};

// The tyre's grip: `extremumValue` is the friction coefficient while the tyre holds, and
// `asymptoteValue` while it slides; both are multiplied by `stiffness`.
struct WheelFrictionCurve {
  float extremumValue = 1.0f;
  float asymptoteValue = 0.75f;
  float stiffness = 1.0f;
  void describe(Fields& f) {
    f("extremumValue", extremumValue)("asymptoteValue", asymptoteValue)("stiffness", stiffness);
  }
};

// The wheel's ground contact of the last step.
struct WheelHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  Vec3 forwardDir{0.0f};
  Vec3 sidewaysDir{0.0f};
  float force = 0;         // suspension force, newtons
  float forwardSlip = 0;   // tyre surface speed against the ground along forwardDir, m/s
  float sidewaysSlip = 0;  // sideways speed at the contact, m/s
  Collider* collider = nullptr;
};

class WheelCollider : public Component {
  WH_COMPONENT(WheelCollider)
 public:
  WheelCollider();
  ~WheelCollider() override;

  Vec3 center{0.0f};
  float radius = 0.5f;
  float mass = 20;
  float wheelDampingRate = 0.25f;  // newton-metres per radian per second of spin
  float suspensionDistance = 0.3f;
  // Tyre forces act this far above the contact point (0: at the contact).
  float forceAppPointDistance = 0;
  // Rolling resistance: the share of the wheel's load that resists its rolling.
  float rollingResistance = 0.012f;
  JointSpring suspensionSpring;
  WheelFrictionCurve forwardFriction{1.0f, 0.5f, 1.0f};
  WheelFrictionCurve sidewaysFriction{1.0f, 0.75f, 1.0f};

  // Inputs, read at every fixed step.
  float motorTorque = 0;  // newton-metres, positive drives forward
  float brakeTorque = 0;  // newton-metres, >= 0
  float steerAngle = 0;   // degrees about the wheel's up axis, positive turns right

  // Results of the last fixed step.
  float rpm = 0;  // positive rolling forward
  bool isGrounded = false;
  float sprungMass = 0;

  void describe(Fields& f) override;
  std::string check() const override;
  void on_enable() override;
  void on_disable() override;

  bool GetGroundHit(WheelHit& hit) const;
  // The wheel's centre and rotation now: the body's pose, the suspension, steer and spin.
  void GetWorldPose(Vec3& pos, Quat& quat) const;
  // Tyre sub-steps per fixed step for the whole vehicle: `stepsBelowThreshold` while the body
  // is slower than `speedThreshold` (m/s), `stepsAboveThreshold` otherwise.
  void ConfigureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold,
                                int stepsAboveThreshold);
  RigidBody* attachedRigidbody() const;

  detail::WheelState* state() const { return state_.get(); }

 private:
  std::unique_ptr<detail::WheelState> state_;
  Physics* physics_ = nullptr;
};

}  // namespace wh
