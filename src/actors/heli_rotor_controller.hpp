#pragma once
// Spins a part (a rotor, a wheel) about one of its local axes at a rate other
// components set, keeping its other two angles as they were at start-up.
#include "platform/core/component.hpp"

namespace wh {

class HeliRotorController : public Component {
  WH_COMPONENT(HeliRotorController)
 public:
  enum class Axis : int { X = 0, Y = 1, Z = 2 };

  Axis RotateAxis = Axis::X;
  float _rotarSpeed = 0;  // degrees per second
  bool reverse = false;
  float rotateDegree = 0;  // kept in (-360, 360)
  Vec3 OriginalRotate{0};

  void describe(Fields& f) override {
    f("RotateAxis", RotateAxis)("_rotarSpeed", _rotarSpeed)("reverse", reverse)(
        "rotateDegree", rotateDegree)("OriginalRotate", OriginalRotate);
  }
  std::string check() const override;
  void start() override;
  void fixed_update() override;
};

}  // namespace wh
