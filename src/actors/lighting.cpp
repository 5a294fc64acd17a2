/*
 * Gives both rear lights one intensity per call, 8 when the gear is below neutral or the brake is
 * on and 4 otherwise; if either light is missing, neither changes.
 */
#include "actors/lighting.hpp"

#include "actors/car_controller.hpp"

namespace wh {

void Lighting::Main(const CarController& controller) {
  Light* left = rearLeft.get();
  Light* right = rearRight.get();
  if (!left || !right) return;
  const bool bright = controller.transmission.gear < Transmission::NEUTRAL || controller.brake;
  const float intensity = bright ? BRIGHT : DIM;
  left->intensity = intensity;
  right->intensity = intensity;
}

}  // namespace wh
