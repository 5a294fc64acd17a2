#pragma once
// Lays skid marks behind a wheel that slides sideways: one strip per slide,
// continued across short hops, ended when the wheel grips again.
#include "platform/core/component.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/physics/wheel_collider.hpp"

namespace wh {

class SkidMaker : public Component {
  WH_COMPONENT(SkidMaker)
 public:
  WheelHit wheelHitInfo;
  Ref<WheelCollider> myWheelCOl;
  Ref<RigidBody> myrigidbody;
  float SKID_FX_SPEED = 0;       // sideways speed from which marks are laid
  float MAX_SKID_INTENSITY = 0;  // sideways speed of the darkest mark
  int lastSkid = 0;              // the previous mark of this wheel's strip

  void describe(Fields& f) override {
    f("myWheelCOl", myWheelCOl)("myrigidbody", myrigidbody)("SKID_FX_SPEED", SKID_FX_SPEED)(
        "MAX_SKID_INTENSITY", MAX_SKID_INTENSITY)("lastSkid", lastSkid);
  }
  std::string check() const override;
  void start() override;
  void fixed_update() override;
};

}  // namespace wh
