#pragma once
// One axle of a trailer: two free-rolling wheels that brake with the tractor.
#include "actors/wheel_info.hpp"
#include "platform/core/fields.hpp"

namespace wh {

struct TrailerAxleInfo {
  WheelInfo leftWheel;
  WheelInfo rightWheel;

  void describe(Fields& f) { f("leftWheel", leftWheel)("rightWheel", rightWheel); }
};

}  // namespace wh
