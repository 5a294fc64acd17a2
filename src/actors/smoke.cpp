/*
 * Maps engine speed, as a share of its maximum, to the speed, colour and rate of the exhaust
 * particles.
 */
#include "actors/smoke.hpp"

#include "actors/car_controller.hpp"

namespace wh {

void Smoke::Main(const CarController& controller) {
  ParticleEmitter* emitter = exhaust.get();
  if (!emitter) return;
  const float q = controller.engine.currentRpm / controller.engine.maxRpm;
  // Falls from 0.6 at zero rpm to about 0.27 at full revs, while the alpha derived from it rises
  // from 0.4 to about 0.73.
  const float grey = 0.6f - q / 3.0f;
  emitter->startSpeed = 4.0f * q + 1.0f;
  emitter->startColor = Color(grey, grey, grey, 1.0f - grey);
  emitter->rateOverTime = 25.0f * q;
}

}  // namespace wh
