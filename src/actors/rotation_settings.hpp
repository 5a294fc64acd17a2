#pragma once
// How the on-foot character turns: toward where it walks, or with the yaw of
// the look input (one or the other, never both).
#include "platform/core/fields.hpp"

namespace wh {

struct RotationSettings {
  float rotationSmoothing = 15;  // turn rate factor per second; 0 or less turns at once
  bool orientRotationToMovement = true;
  bool useControlRotation = false;

  float RotationSmoothing() const { return rotationSmoothing; }
  void set_RotationSmoothing(float v) { rotationSmoothing = v; }
  bool OrientRotationToMovement() const { return orientRotationToMovement; }
  // Switching one facing rule on switches the other off.
  void set_OrientRotationToMovement(bool on);
  bool UseControlRotation() const { return useControlRotation; }
  void set_UseControlRotation(bool on);

  void describe(Fields& f) {
    f("rotationSmoothing", rotationSmoothing)("orientRotationToMovement", orientRotationToMovement)(
        "useControlRotation", useControlRotation);
  }
};

}  // namespace wh
