#pragma once
// The on-foot controls: a camera-relative movement vector from the on-screen
// stick (or the keys and gamepad behind the same names), a look rotation
// accumulated from touch-drag or mouse movement, and three device buttons.
//
// The look angles are one pair for the whole program: every caller of
// GetMouseRotationInput advances them, and they carry over between scenes.
#include "platform/core/math.hpp"

namespace wh {

class Camera;

class PlayerInput {
 public:
  static inline float lookAngle = 0;  // yaw in degrees, inside (-360, 360)
  static inline float tiltAngle = 0;  // inside the caller's tilt limits

  // Movement relative to the camera's heading (world axes without a camera), at most 1 long.
  static Vec3 GetMovementInput(const Camera* relativeCamera);
  // Adds this frame's look input to the shared angles and returns the look rotation.
  static Quat GetMouseRotationInput(float mouseSensitivity, float minTiltAngle, float maxTiltAngle);
  static bool GetSprintInput();
  static bool GetJumpInput();
  static bool GetToggleWalkInput();
};

}  // namespace wh
