#pragma once
// The rear lights: brighter while reversing or braking.
#include "platform/core/fields.hpp"
#include "platform/core/handle.hpp"
#include "platform/render/light.hpp"

namespace wh {

class CarController;

struct Lighting {
  static constexpr float BRIGHT = 8;
  static constexpr float DIM = 4;

  Ref<Light> rearLeft;
  Ref<Light> rearRight;

  void describe(Fields& f) { f("rearLeft", rearLeft)("rearRight", rearRight); }

  void Main(const CarController& controller);
};

}  // namespace wh
