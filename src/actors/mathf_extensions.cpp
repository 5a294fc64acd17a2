#include "actors/mathf_extensions.hpp"

#include <algorithm>
#include <cmath>

namespace wh {

namespace {
// Beyond this the turn-by-turn loop would take too long, or make no progress
// at all once 360 is below the float's resolution.
constexpr float LOOP_LIMIT = 1.0e6f;
}  // namespace

float MathfExtensions::ClampAngle(float angle, float min, float max) {
  if (!std::isfinite(angle)) angle = 0;
  if (std::abs(angle) > LOOP_LIMIT) angle = std::fmod(angle, 360.0f);
  while (angle < -360.0f || angle > 360.0f) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
  }
  // Not std::clamp: limits given the wrong way round must not be undefined.
  if (angle < min) return min;
  if (angle > max) return max;
  return angle;
}

float MathfExtensions::ApplyGravity(float speed, float gravity, float maxSpeed, float dt) {
  return std::max(-maxSpeed, speed - dt * gravity);
}

float MathfExtensions::AccelerateSpeed(float speed, float acceleration, float maxSpeed,
                                       bool negative, float dt) {
  if (negative) return std::max(-maxSpeed, speed - dt * acceleration);
  return std::min(maxSpeed, speed + dt * acceleration);
}

float MathfExtensions::DecelerateSpeed(float speed, float deceleration, float dt) {
  if (speed > 0) return std::max(0.0f, speed - dt * deceleration);
  return std::min(0.0f, speed + dt * deceleration);
}

}  // namespace wh
