/*
 * Each physics step turns the driven axles' speed into an engine rpm and the engine's torque into
 * wheel torque, and only then advances the shift timers and picks a gear. Both figures therefore
 * use the gear left by the step before. The gear rules share isShifting and isDisabled, which cut
 * the torque and hold back further shifts.
 */
#include "actors/transmission.hpp"

#include <cmath>

#include "actors/car_controller.hpp"
#include "platform/core/clock.hpp"

namespace wh {

namespace {
constexpr float RPM_TO_RAD_PER_S = 0.10472f;  // 2 pi / 60
}

void Transmission::Main(CarController& controller) {
  float driven_rpm = 0;
  for (const AxleInfo& axle : controller.axleInfos)
    if (axle.motor) driven_rpm += axle.axleRpm;
  const float ratio = ratio_of(gear);
  // Content is refused without a driven axle; one switched off from code
  // leaves the engine without wheels to follow.
  const int driven = controller.motorAxleCount;
  // The driven axles' average rpm goes through both ratios: 100 rpm in gear 2 gives 100 * 7 * 3.7
  // = 2590. In reverse the ratio is negative, so wheels turning backwards still give a positive
  // engine rpm.
  toEngineRpm = driven > 0 ? driven_rpm / float(driven) * ratio * finalGearRatio : 0.0f;

  // Reverse has no higher gear to change to, so its drive is cut once the wheels imply more than
  // the engine's top rpm.
  if (isShifting || (gear == REVERSE && std::fabs(toEngineRpm) > controller.engine.maxRpm))
    toWheelTorque = 0;
  else
    toWheelTorque = fromEngineTorque * finalGearRatio * ratio;

  run_timers(Clock::FIXED_DELTA);
  choose_gear(controller, controller.first_wheel_radius());
  settle(controller);
}

void Transmission::run_timers(float dt) {
  if (isShifting) {
    shiftTimer += dt;
    isDisabled = true;
    if (shiftTimer > shiftDuration) isShifting = false;
  } else {
    shiftTimer = 0;
    if (!isDisabled) {
      disableTimer = 0;
      return;
    }
  }
  // Counted from the start of a shift, so the lock outlasts the shift itself.
  disableTimer += dt;
  // With the default times the shift ends after 0.4 s, and the lock goes on counting until 0.7 s.
  if (disableTimer > shiftDisableDuration) isDisabled = false;
}

void Transmission::choose_gear(const CarController& controller, float wheel_radius) {
  const float d = controller.inputs.direction;
  if (d == 0 && controller.velocity < 0) {
    // Rolling backwards without throttle: reverse, then the reverse rule below.
    gear = REVERSE;
    isShifting = true;
  }
  if (gear == REVERSE) {
    if (d > 0) isShifting = ShiftUp();
  } else if (gear == NEUTRAL) {
    if (d > 0)
      isShifting = ShiftUp();
    else if (d < 0)
      isShifting = ShiftDown();
  } else if (d >= 0) {
    // Throttle at zero also comes here, so a coasting car still changes down as it slows.
    choose_forward_gear(controller, wheel_radius);
  } else if (controller.velocity < 0.4f) {
    // Reverse is set directly because ShiftDown never goes below the first forward gear; the speed
    // limit keeps it from engaging while the car still rolls forward.
    gear = REVERSE;
    isShifting = true;
  }
}

void Transmission::choose_forward_gear(const CarController& controller, float wheel_radius) {
  const float k = 1.0f + controller.engine.load / 10.0f;
  const float ratio = ratio_of(gear);
  // Road speed per engine rpm in this gear. With no load, ratio 7, final drive 3.7 and a wheel
  // radius of 0.5 it is about 0.00202, so the car shifts up above 5.46 and down below 2.83. Load
  // raises both limits: a load of 1 makes them a tenth higher.
  const float per_rpm = k / finalGearRatio / ratio * wheel_radius * RPM_TO_RAD_PER_S;
  const float up_speed = static_cast<float>(shiftUpRpm) * per_rpm;
  const float down_speed = static_cast<float>(shiftDownRpm) * per_rpm;
  const float s = controller.speed;
  // A refused shift also clears `isShifting`: the result is the new state.
  if (s > up_speed && s > 4)
    isShifting = ShiftUp();
  else if (s < down_speed)
    isShifting = ShiftDown();
}

void Transmission::settle(const CarController& controller) {
  const float d = controller.inputs.direction;
  if (gear != NEUTRAL && toEngineRpm < 400 && d == 0) {
    gear = NEUTRAL;
    isShifting = true;
  }
  // This is the way from neutral to reverse, since ShiftDown refuses in neutral.
  if (gear == NEUTRAL && d < 0 && controller.velocity < 1) {
    gear = REVERSE;
    isShifting = true;
  }
}

float Transmission::ratio_of(int g) const {
  return g >= 0 && g < int(gearRatios.size()) ? gearRatios[size_t(g)] : 0.0f;
}

bool Transmission::ShiftUp() {
  if (isShifting || isDisabled || gear >= static_cast<int>(gearRatios.size()) - 1) return false;
  ++gear;
  return true;
}

bool Transmission::ShiftDown() {
  // Gear 2 is the lowest forward gear, so only 3 and above can step down.
  if (isShifting || isDisabled || gear < 3) return false;
  --gear;
  return true;
}

}  // namespace wh
