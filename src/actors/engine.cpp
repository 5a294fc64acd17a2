/*
 * Each step turns the gearbox's speed demand into a clamped engine speed, that into torque for the
 * gearbox, and finally works out the load, which feeds back into the engine speed. The turbine
 * runs first, so it sees the engine speed left by the previous step.
 */
#include "actors/engine.hpp"

#include <algorithm>
#include <cmath>

#include "actors/car_controller.hpp"

namespace wh {

float Engine::getPowerAtRpm(const std::vector<float>& powerArray, float rpm) {
  if (powerArray.empty()) return 0;
  // Written as a negation so that NaN also stops here instead of reaching the index conversion.
  if (!(rpm > 0)) return powerArray.front();
  const float thousands = rpm / 1000.0f;
  const auto i = static_cast<size_t>(std::floor(thousands));
  if (i + 1 >= powerArray.size()) return powerArray.back();
  // With the default curve, 2500 rpm lies halfway between entries 2 and 3 (60 and 80) and gives
  // 70.
  const float f = std::fmod(rpm, 1000.0f) / 1000.0f;
  return powerArray[i] + f * (powerArray[i + 1] - powerArray[i]);
}

void Engine::Main(CarController& controller) {
  Transmission& gearbox = controller.transmission;
  if (hasTurbine) turbine.Main(*this);

  currentRpm = std::fabs(gearbox.toEngineRpm);
  if (currentRpm < minRpm)
    currentRpm = minRpm;
  else if (currentRpm > maxRpm)
    currentRpm = maxRpm;

  const float power = getPowerAtRpm(powerArray, currentRpm);
  // The added 1 keeps the divisor above zero even at 0 rpm.
  gearbox.fromEngineTorque = power * 9549.0f / (currentRpm + 1.0f);
  if (hasTurbine)
    gearbox.fromEngineTorque *= (turbine.rpm / turbine.maxRpm) * turbine.powerModifier + 1.0f;

  // The torque is already set, so this drop does not alter it.
  if (gearbox.isShifting) currentRpm = minRpm;

  // The load falls while the car gains speed quickly, most at low engine speed.
  const float t =
      0.2f - (controller.speed - controller.previousSpeed) * (1.0f - currentRpm / maxRpm);
  // At steady speed t is 0.2 and the load equals the throttle; at t = 0.15 it is three quarters of
  // it. Negative throttle gives 0.
  load = std::max(0.0f, std::clamp(5.0f * t, 0.0f, 1.0f) * controller.inputs.yAxis);
  if (t > 0 && controller.inputs.direction != 0)
    currentRpm += load * 2000.0f / (controller.speed * controller.speed + 2.0f);
  // The load term may have pushed the speed past the limit again.
  if (currentRpm > maxRpm) currentRpm = maxRpm;
}

}  // namespace wh
