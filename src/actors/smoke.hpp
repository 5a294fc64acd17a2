#pragma once
// The exhaust: faster, darker and thicker smoke as the engine revs.
#include "platform/core/fields.hpp"
#include "platform/core/handle.hpp"
#include "platform/render/particle_emitter.hpp"

namespace wh {

class CarController;

struct Smoke {
  Ref<ParticleEmitter> exhaust;

  void describe(Fields& f) { f("exhaust", exhaust); }

  void Main(const CarController& controller);
};

}  // namespace wh
