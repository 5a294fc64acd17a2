#pragma once
// The automatic gearbox: it picks reverse, neutral or a forward gear from the
// throttle and the road speed, and passes the engine's torque to the wheels
// through the gear and the final drive. A shift takes `shiftDuration` seconds
// without drive torque, and no new shift starts within `shiftDisableDuration`
// of the last one's start.
#include <vector>

#include "platform/core/fields.hpp"

namespace wh {

class CarController;

struct Transmission {
  static constexpr int REVERSE = 0;
  static constexpr int NEUTRAL = 1;

  float toEngineRpm = 0;  // engine rpm implied by the driven wheels
  int shiftUpRpm = 2700;
  int shiftDownRpm = 1400;
  // Index 0 reverse, 1 neutral, 2.. the forward gears.
  std::vector<float> gearRatios{-6, 0, 7, 5, 3.7f, 3, 2.6f};
  float finalGearRatio = 3.7f;
  int gear = 0;
  float shiftDuration = 0.4f;
  float shiftTimer = 0;
  bool isShifting = false;
  float shiftDisableDuration = 0.7f;
  float disableTimer = 0;
  bool isDisabled = false;
  float fromEngineTorque = 0;
  float toWheelTorque = 0;  // for all driven wheels together

  void describe(Fields& f) {
    f("toEngineRpm", toEngineRpm)("shiftUpRpm", shiftUpRpm)("shiftDownRpm", shiftDownRpm)(
        "gearRatios", gearRatios)("finalGearRatio", finalGearRatio)("gear", gear)(
        "shiftDuration", shiftDuration)("shiftTimer", shiftTimer)("isShifting", isShifting)(
        "shiftDisableDuration", shiftDisableDuration)("disableTimer", disableTimer)(
        "isDisabled", isDisabled)("fromEngineTorque", fromEngineTorque)("toWheelTorque",
                                                                        toWheelTorque);
  }

  // One physics step: engine rpm from the wheels, wheel torque, shift timers
  // and the choice of gear.
  void Main(CarController& controller);
  bool ShiftUp();
  bool ShiftDown();
  // The ratio of a gear; 0 for an index the table does not have.
  float ratio_of(int g) const;

 private:
  void run_timers(float dt);
  void choose_gear(const CarController& controller, float wheel_radius);
  void choose_forward_gear(const CarController& controller, float wheel_radius);
  void settle(const CarController& controller);
};

}  // namespace wh
