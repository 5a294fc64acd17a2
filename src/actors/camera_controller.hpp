#pragma once
// The on-foot third-person rig. The component sits on the camera; the
// camera's parent is the pivot (tilt) and the pivot's parent the rig (yaw and
// position). The rig follows the target with damping after everything else
// has moved this frame; rig and pivot turn toward the shared look input.
#include <string>

#include "platform/core/component.hpp"

namespace wh {

class CameraController : public Component {
  WH_COMPONENT(CameraController)
 public:
  static constexpr float MIN_CATCH_SPEED_DAMP = 0;
  static constexpr float MAX_CATCH_SPEED_DAMP = 1;
  static constexpr float MIN_ROTATION_SMOOTHING = 0;
  static constexpr float MAX_ROTATION_SMOOTHING = 30;

  ObjRef target;
  float catchSpeedDamp = 0;      // seconds of smoothing of the position follow
  float rotationSmoothing = 15;  // turn rate factor per second; 0 or less turns at once
  ObjRef rig;
  ObjRef pivot;
  Quat pivotTargetLocalRotation{1, 0, 0, 0};
  Quat rigTargetLocalRotation{1, 0, 0, 0};
  Vec3 cameraVelocity{0.0f};

  void describe(Fields& f) override;
  std::string check() const override;
  void start() override;
  void update() override;
  void late_update() override;

  void UpdateRotation(Quat controlRotation);
  void FollowTarget();
};

}  // namespace wh
