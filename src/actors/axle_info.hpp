#pragma once
// One axle of a car: its two wheels, whether it is driven and steers, and
// the torque and speed the drive controller works out for it.
#include "actors/wheel_info.hpp"
#include "platform/core/fields.hpp"

namespace wh {

struct AxleInfo {
  WheelInfo leftWheel;
  WheelInfo rightWheel;
  bool motor = true;
  bool steering = false;
  float steerCoeff = 0;
  float torque = 0;
  float axleRpm = 0;
  bool axleSlip = false;  // kept for the content; nothing reads it

  void describe(Fields& f) {
    f("leftWheel", leftWheel)("rightWheel", rightWheel)("motor", motor)("steering", steering)(
        "steerCoeff", steerCoeff)("torque", torque)("axleRpm", axleRpm)("axleSlip", axleSlip);
  }
};

}  // namespace wh
