/*
 * Converts between Euler angles, quaternions and directions, and moves numbers, vectors and
 * rotations toward targets. The angle functions build on repeat and delta_angle, which take
 * differences the short way round the circle. The rotation functions allow for q and -q being the
 * same rotation, and inverse cosines are fed clamped values because rounding can push a cosine
 * just past 1.
 */
#include "platform/core/math.hpp"

#include <algorithm>
#include <cmath>

namespace wh::math {

Quat euler_to_quat(Vec3 d) {
  const Quat qx = glm::angleAxis(d.x * DEG2RAD, RIGHT);
  const Quat qy = glm::angleAxis(d.y * DEG2RAD, UP);
  const Quat qz = glm::angleAxis(d.z * DEG2RAD, FORWARD);
  // The rightmost factor acts first, so this order is roll, then pitch, then yaw; quat_to_euler
  // relies on it.
  return qy * qx * qz;
}

Vec3 quat_to_euler(Quat q) {
  // Inverse of qy * qx * qz: read pitch from the rotated forward axis.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // Column-major: m[c][r]. Element (row 1, col 2) = -sin(x).
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Near a pitch of 90 degrees either way, the elements read below all shrink toward zero with
  // cos(x) and no longer give usable angles.
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: fold the roll into the yaw.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  auto wrap = [](float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must become 0 to stay in
    // range.
    if (r >= 360.0f) r -= 360.0f;
    return r;
  };
  return {wrap(x * RAD2DEG), wrap(y * RAD2DEG), wrap(z * RAD2DEG)};
}

Quat look_rotation(Vec3 forward, Vec3 up) {
  const float len = glm::length(forward);
  // Too short to give a direction, so the result is no rotation.
  if (len < 1e-6f) return Quat(1, 0, 0, 0);
  const Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  // When up is parallel to forward their cross product vanishes, so another axis stands in: RIGHT
  // if forward is nearly vertical, otherwise UP.
  if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.y) < 0.9f ? UP : RIGHT, f);
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m;
  m[0] = r;
  m[1] = u;
  m[2] = f;
  return glm::normalize(glm::quat_cast(m));
}

float repeat(float t, float length) {
  // Floor makes negatives wrap upward: repeat(-30, 360) is 330. The clamp catches rounding at the
  // ends, so the result can equal length itself.
  return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float delta_angle(float from, float to) {
  float d = repeat(to - from, 360.0f);
  // From 350 to 10 the raw difference of -340 repeats to 20; from 10 to 350 it is 340, which
  // becomes -20.
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float move_towards(float current, float target, float max_delta) {
  // Returning the target itself on the last step avoids overshooting it.
  if (std::abs(target - current) <= max_delta) return target;
  return current + (target > current ? max_delta : -max_delta);
}

float clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}
float lerp(float a, float b, float t) {
  return a + (b - a) * clamp01(t);
}
float inverse_lerp(float a, float b, float v) {
  // An empty range gives 0 instead of dividing by zero.
  return a == b ? 0.0f : clamp01((v - a) / (b - a));
}
float lerp_angle(float a, float b, float t) {
  // The result is not wrapped: halfway from 350 to 10 is 360.
  return a + delta_angle(a, b) * clamp01(t);
}

float smooth_damp(float current, float target, float& velocity, float smooth_time, float dt,
                  float max_speed) {
  smooth_time = std::max(0.0001f, smooth_time);
  const float omega = 2.0f / smooth_time;
  const float x = omega * dt;
  // Approximates e^-x: a smooth_time of 0.5 and a dt of 0.1 give x = 0.4 and a factor of about
  // 0.670.
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float max_change = max_speed * smooth_time;
  // Limiting the gap limits the speed: a max_speed of 10 with a smooth_time of 0.5 lets the spring
  // see at most 5 units.
  const float change = std::clamp(current - target, -max_change, max_change);
  const float goal = current - change;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float out = goal + (change + temp) * exp;
  // Never overshoot the original target.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    velocity = dt > 0 ? (out - target) / dt : 0.0f;
  }
  return out;
}

float smooth_damp_angle(float current, float target, float& velocity, float smooth_time, float dt,
                        float max_speed) {
  // Moves the target to the equivalent angle nearest to current, so 350 heading for 10 aims at
  // 370.
  target = current + delta_angle(current, target);
  return smooth_damp(current, target, velocity, smooth_time, dt, max_speed);
}

Vec3 smooth_damp(Vec3 current, Vec3 target, Vec3& velocity, float smooth_time, float dt,
                 float max_speed) {
  Vec3 out;
  // Each axis is damped on its own, so max_speed limits each component, not the length of the
  // motion.
  for (int i = 0; i < 3; ++i)
    out[i] = smooth_damp(current[i], target[i], velocity[i], smooth_time, dt, max_speed);
  return out;
}

Quat slerp(Quat a, Quat b, float t) {
  if (glm::dot(a, b) < 0.0f) b = -b;
  return glm::normalize(glm::slerp(a, b, clamp01(t)));
}

float angle_between(Quat a, Quat b) {
  const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return 2.0f * std::acos(d) * RAD2DEG;
}

float angle_between(Vec3 a, Vec3 b) {
  const float den = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (den < 1e-15f) return 0.0f;
  return std::acos(std::clamp(glm::dot(a, b) / den, -1.0f, 1.0f)) * RAD2DEG;
}

Quat rotate_towards(Quat from, Quat to, float max_degrees) {
  const float angle = angle_between(from, to);
  // Also avoids dividing by zero below. Otherwise, 90 degrees apart with a limit of 30 gives a
  // third of the way.
  if (angle <= 0.0f) return to;
  return slerp(from, to, std::min(1.0f, max_degrees / angle));
}

}  // namespace wh::math
