#pragma once
// The turbocharger of an engine: it spins up towards a speed proportional to
// the engine's, and its speed adds a share of torque and a whistle.
#include "platform/audio/audio_source.hpp"
#include "platform/core/fields.hpp"
#include "platform/core/handle.hpp"

namespace wh {

struct Engine;

struct Turbine {
  float rpm = 0;
  float spinupSpeedMod = 0.5f;
  float maxRpm = 100000;
  float startRpm = 0;          // engine rpm above which the turbo spins
  float powerModifier = 0.3f;  // torque gain at full turbo speed
  Ref<AudioSource> sound;

  void describe(Fields& f) {
    f("rpm", rpm)("spinupSpeedMod", spinupSpeedMod)("maxRpm", maxRpm)("startRpm", startRpm)(
        "powerModifier", powerModifier)("sound", sound);
  }

  // One physics step: follow the engine's speed, or stop below `startRpm`.
  void Main(const Engine& engine);
};

}  // namespace wh
