/*
 * Each step closes a fraction of the gap between rpm and its target, so the turbo lags behind the
 * engine; at or below startRpm it drops straight to zero.
 */
#include "actors/turbine.hpp"

#include <algorithm>

#include "actors/engine.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/math.hpp"

namespace wh {

void Turbine::Main(const Engine& engine) {
  const float dt = Clock::FIXED_DELTA;
  if (engine.currentRpm > startRpm) {
    // An engine at half its maxRpm aims for 50000 with the default turbo maximum.
    const float target = engine.currentRpm * (maxRpm / engine.maxRpm);
    rpm = std::min(maxRpm, math::lerp(rpm, target, math::clamp01(dt * spinupSpeedMod)));
  } else {
    rpm = 0;
  }
}

}  // namespace wh
