#pragma once
// One wheel of a vehicle: its physics wheel, the model that shows it, and
// what the drive controller gave it in the last step.
#include "platform/core/fields.hpp"
#include "platform/core/handle.hpp"
#include "platform/physics/wheel_collider.hpp"

namespace wh {

struct WheelInfo {
  Ref<WheelCollider> collider;
  ObjRef visual;
  float torque = 0;       // drive torque
  float brakeTorque = 0;  // brake torque
  bool slip = false;

  void describe(Fields& f) {
    f.required("collider", collider);
    f("visual", visual)("torque", torque)("brakeTorque", brakeTorque)("slip", slip);
  }
};

}  // namespace wh
