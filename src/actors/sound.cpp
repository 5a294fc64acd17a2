/*
 * Sets the pitch and volume of the engine and turbine sources from their speeds. Engine pitch is
 * eased from the value the last call left on the source, whereas both volumes and the turbine
 * pitch are set directly.
 */
#include "actors/sound.hpp"

#include <algorithm>
#include <cmath>

#include "actors/car_controller.hpp"
#include "platform/core/world.hpp"

namespace wh {

void Sound::Main(CarController& controller) {
  engine_sound(controller);
  if (controller.engine.hasTurbine) turbo_sound(controller);
}

void Sound::engine_sound(CarController& controller) {
  Engine& engine = controller.engine;
  AudioSource* source = engine.sound.get();
  if (!source) return;
  World& w = controller.world();
  const float dt = Clock::FIXED_DELTA;
  // Zero at minRpm, but divided by the maximum and not by the span: with limits of 1000 and 6000,
  // full revs give about 0.83.
  const float rev = (engine.currentRpm - engine.minRpm) / engine.maxRpm;

  oldPitch = source->pitch;
  // The random part is drawn anew on each call, so the pitch wavers slightly even at steady revs.
  targetPitch = rev * 1.5f + 1.0f + w.random().range(-0.1f, 0.1f);
  targetPitch = std::min(targetPitch, 10.0f);
  float rate = 0;
  const float scale = w.clock().time_scale();
  if (scale < 0.9f) {
    // Slow motion lowers the engine with the rest of the world, and quickly.
    targetPitch *= scale;
    rate = 15;
  } else {
    // The pitch climbs faster than it drops.
    rate = oldPitch < targetPitch ? 8.0f : 5.0f;
  }
  // The clamp keeps a large step from overshooting the target.
  source->pitch = math::lerp(oldPitch, targetPitch, math::clamp01(dt * rate));

  // The throttle counts equally in both directions: full throttle with rev at 0.8 gives 0.1 + 0.3
  // + 0.16 = 0.56.
  targetVolume = std::fabs(controller.inputs.yAxis) * 0.1f + 0.3f + rev * 0.2f;
  source->volume = targetVolume;
}

void Sound::turbo_sound(CarController& controller) {
  const Turbine& turbine = controller.engine.turbine;
  AudioSource* source = turbine.sound.get();
  if (!source) return;
  const float spin = turbine.rpm / turbine.maxRpm;
  source->volume = spin * 0.1f;
  source->pitch = spin * 0.5f + 0.1f;
}

}  // namespace wh
