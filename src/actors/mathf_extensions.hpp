#pragma once
// Float helpers for movers. The speed helpers take the frame time `dt`.
namespace wh {

class MathfExtensions {
 public:
  // Brings the angle into [-360, 360] by whole turns, then clamps it to [min, max].
  static float ClampAngle(float angle, float min, float max);
  // One frame of falling: the speed drops by dt × gravity, never below -maxSpeed.
  static float ApplyGravity(float speed, float gravity, float maxSpeed, float dt);
  // Speeds up toward +maxSpeed (or toward -maxSpeed when `negative`).
  static float AccelerateSpeed(float speed, float acceleration, float maxSpeed, bool negative,
                               float dt);
  // Slows toward 0 from either side without crossing it.
  static float DecelerateSpeed(float speed, float deceleration, float dt);
};

}  // namespace wh
