#pragma once
// A chase camera for a vehicle: it stays `distance` behind and `height` above
// its target, catching up with the target's heading and height at the
// damping rates, and looks at the target.
#include "platform/core/component.hpp"

namespace wh {

class SmoothFollow : public Component {
  WH_COMPONENT(SmoothFollow)
 public:
  ObjRef target;
  float distance = 10;
  float height = 5;
  float heightDamping = 2;    // per second
  float rotationDamping = 3;  // per second
  int currentCamera = 0;

  void describe(Fields& f) override {
    f("target", target)("distance", distance)("height", height)("heightDamping", heightDamping)(
        "rotationDamping", rotationDamping)("currentCamera", currentCamera);
  }
  static void register_operations(Operations<SmoothFollow>& ops) {
    ops.add("SetCameraTargets", &SmoothFollow::SetCameraTargets);
  }
  void start() override;
  void late_update() override;
  // Scheduled at start-up; the targets come with the scene, so there is nothing to do.
  void SetCameraTargets() {}
};

}  // namespace wh
