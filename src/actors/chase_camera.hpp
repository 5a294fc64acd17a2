#pragma once
// A plain chase camera for driving: it stays behind and above its target,
// follows the target's heading with a little lag, and looks at a point just
// above the target.
#include "platform/core/component.hpp"

namespace wh {

class ChaseCamera : public Component {
  WH_COMPONENT(ChaseCamera)
 public:
  ObjRef target;
  float distance = 7;        // behind the target
  float height = 2.8f;       // above the target
  float lookHeight = 1.2f;   // the point looked at, above the target's origin
  float followTime = 0.12f;  // seconds to catch up with the target's position
  float turnTime = 0.35f;    // seconds to catch up with the target's heading

  void describe(Fields& f) override {
    f("target", target)("distance", distance)("height", height)("lookHeight", lookHeight)(
        "followTime", followTime)("turnTime", turnTime);
  }
  void start() override;
  void late_update() override;
  // Puts the camera at its resting place behind the target at once.
  void snap();

 private:
  Vec3 wanted_position(float yaw) const;
  float target_yaw() const;

  float yaw_ = 0;
  float yaw_velocity_ = 0;
  Vec3 velocity_{0};
};

}  // namespace wh
