#pragma once
// The driving input of one car: steering and throttle from the driving
// controls, and the hand brake and the drive and anti-lock switches written
// into the car's controller.
#include "platform/core/fields.hpp"

namespace wh {

class CarController;

struct Inputs {
  float xAxis = 0;      // steering, -1..1
  float yAxis = 0;      // throttle, -1..1
  float direction = 0;  // sign of yAxis: 1, 0 or -1

  void describe(Fields& f) { f("xAxis", xAxis)("yAxis", yAxis)("direction", direction); }

  void Main(CarController& controller);
};

}  // namespace wh
