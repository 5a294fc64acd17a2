/*
 * Eases the camera's heading and height toward the target's, then places the camera from the eased
 * values and aims it.
 */
#include "actors/smooth_follow.hpp"

#include "platform/core/object.hpp"

namespace wh {

WH_REGISTER_COMPONENT(SmoothFollow)

namespace {
constexpr float SET_TARGETS_DELAY = 0.6f;
}

void SmoothFollow::start() {
  invoke("SetCameraTargets", SET_TARGETS_DELAY);
}

void SmoothFollow::late_update() {
  const Object* t = target.get();
  if (!t) return;
  const float dt = time().delta_time();
  const Vec3 target_position = t->node().position();
  const float wanted_heading = t->node().euler().y;
  const float wanted_height = target_position.y + height;
  // Starts from the camera's own yaw, so no separate state is kept. With a damping of 3 and a
  // frame of 0.02 s, 6% of the remaining angle is closed.
  const float heading = math::lerp_angle(node().euler().y, wanted_heading, rotationDamping * dt);
  const float y = math::lerp(node().position().y, wanted_height, heightDamping * dt);
  Vec3 position = target_position - math::euler_to_quat({0, heading, 0}) * math::FORWARD * distance;
  // Height is eased on its own and replaces the y of the level offset behind the target.
  position.y = y;
  node().set_position(position);
  // Must follow the move, as the aim depends on the new position; the yaw it leaves is the next
  // frame's starting heading.
  node().look_at(target_position);
}

}  // namespace wh
