/*
 * Eases the camera's heading toward the target's, then eases its position toward the point behind
 * the target at that eased heading, and finally aims it. The smoothing velocities carry over from
 * frame to frame, so snap clears them when it jumps.
 */
#include "actors/chase_camera.hpp"

#include <cmath>

#include "platform/core/object.hpp"

namespace wh {

WH_REGISTER_COMPONENT(ChaseCamera)

void ChaseCamera::start() {
  snap();
}

void ChaseCamera::snap() {
  if (!target) return;
  yaw_ = target_yaw();
  yaw_velocity_ = 0;
  velocity_ = Vec3(0);
  node().set_position(wanted_position(yaw_));
  node().look_at(target->node().position() + Vec3(0, lookHeight, 0));
}

float ChaseCamera::target_yaw() const {
  // Yaw 0 faces +Z and 90 faces +X. wanted_position uses the same convention: at yaw 90 and
  // distance 7 the offset is -7 on X.
  const Vec3 forward = target->node().forward();
  return std::atan2(forward.x, forward.z) * math::RAD2DEG;
}

Vec3 ChaseCamera::wanted_position(float yaw) const {
  const float r = yaw * math::DEG2RAD;
  const Vec3 behind(-std::sin(r) * distance, height, -std::cos(r) * distance);
  return target->node().position() + behind;
}

void ChaseCamera::late_update() {
  Object* t = target.get();
  if (!t) return;
  const float dt = time().delta_time();
  // A frame without elapsed time leaves the pose and the smoothing state untouched.
  if (dt <= 0) return;
  yaw_ = math::smooth_damp_angle(yaw_, target_yaw(), yaw_velocity_, turnTime, dt);
  const Vec3 position =
      math::smooth_damp(node().position(), wanted_position(yaw_), velocity_, followTime, dt);
  node().set_position(position);
  node().look_at(t->node().position() + Vec3(0, lookHeight, 0));
}

}  // namespace wh
