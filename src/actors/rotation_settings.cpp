/*
 * Each setter clears the other flag only when switching its own on, so both may be off but a call
 * never leaves both on.
 */
#include "actors/rotation_settings.hpp"

namespace wh {

void RotationSettings::set_OrientRotationToMovement(bool on) {
  orientRotationToMovement = on;
  if (on) useControlRotation = false;
}

void RotationSettings::set_UseControlRotation(bool on) {
  useControlRotation = on;
  if (on) orientRotationToMovement = false;
}

}  // namespace wh
