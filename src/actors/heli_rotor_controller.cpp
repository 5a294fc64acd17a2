/*
 * Accumulates one angle per physics step and rebuilds the whole rotation from the recorded start
 * angles, so the other two axes cannot drift.
 */
#include "actors/heli_rotor_controller.hpp"

#include <cmath>

#include "platform/core/node.hpp"

namespace wh {

WH_REGISTER_COMPONENT(HeliRotorController)

std::string HeliRotorController::check() const {
  // The value later indexes a three-component vector.
  const int axis = static_cast<int>(RotateAxis);
  if (axis < 0 || axis > 2) return "HeliRotorController.RotateAxis must be 0 (X), 1 (Y) or 2 (Z)";
  return {};
}

void HeliRotorController::start() {
  OriginalRotate = node().local_euler();
}

void HeliRotorController::fixed_update() {
  // The wrap keeps the sign: 350 + 20 becomes 10, and -350 - 20 becomes -10.
  rotateDegree = std::fmod(rotateDegree + _rotarSpeed * time().fixed_delta_time(), 360.0f);
  const float angle = reverse ? -rotateDegree : rotateDegree;
  Vec3 euler = OriginalRotate;
  // Replaces the start angle on this axis rather than adding to it.
  euler[static_cast<int>(RotateAxis)] = angle;
  node().set_local_euler(euler);
}

}  // namespace wh
