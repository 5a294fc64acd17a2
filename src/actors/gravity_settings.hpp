#pragma once
// Gravity of the on-foot character, which the kinematic controller does not
// get from the physics: a pull while airborne, a cap on the fall speed and a
// small constant push while grounded so that the controller keeps touching
// the ground (and notices when it no longer does).
#include "platform/core/fields.hpp"

namespace wh {

struct GravitySettings {
  float gravityStrength = 27;      // m/s² while not grounded
  float maxFallSpeed = 38;         // m/s
  float groundedGravityForce = 9;  // m/s downward while grounded

  float GravityStrength() const { return gravityStrength; }
  void set_GravityStrength(float v) { gravityStrength = v; }
  float MaxFallSpeed() const { return maxFallSpeed; }
  void set_MaxFallSpeed(float v) { maxFallSpeed = v; }
  float GroundedGravityForce() const { return groundedGravityForce; }
  void set_GroundedGravityForce(float v) { groundedGravityForce = v; }

  void describe(Fields& f) {
    f("gravityStrength", gravityStrength)("maxFallSpeed", maxFallSpeed)("groundedGravityForce",
                                                                        groundedGravityForce);
  }
};

}  // namespace wh
