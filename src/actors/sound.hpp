#pragma once
// Engine and turbo sounds: the engine's pitch follows its rpm (with a little
// flutter) and its volume the throttle; the turbo whistles with its speed.
#include "platform/core/fields.hpp"

namespace wh {

class CarController;

struct Sound {
  float oldPitch = 0;
  float targetPitch = 0;
  float targetVolume = 0;

  void describe(Fields& f) {
    f("oldPitch", oldPitch)("targetPitch", targetPitch)("targetVolume", targetVolume);
  }

  void Main(CarController& controller);

 private:
  void engine_sound(CarController& controller);
  static void turbo_sound(CarController& controller);
};

}  // namespace wh
