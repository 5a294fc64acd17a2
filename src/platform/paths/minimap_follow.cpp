#include "platform/paths/minimap_follow.hpp"

#include <cmath>

#include "platform/core/object.hpp"

namespace wh {

void MinimapFollow::set_target(Object* o) {
  target = o;
  if (o) follow(*o);
}

void MinimapFollow::late_update() {
  if (Object* t = target.get()) follow(*t);
}

void MinimapFollow::follow(const Object& t) {
  const Vec3 at = t.node().position();
  const Vec3 here = node().position();
  node().set_position(Vec3(at.x, here.y, at.z));
  if (!follow_heading) return;
  if (!have_tilt_) {
    tilt_ = node().rotation();
    have_tilt_ = true;
  }
  // The heading from the forward vector, not from Euler angles: a camera
  // looking straight down is where Euler angles lose the yaw.
  const Vec3 f = t.node().forward();
  if (std::hypot(f.x, f.z) < 1e-6f) return;
  const float yaw = std::atan2(f.x, f.z) * math::RAD2DEG;
  node().set_rotation(math::euler_to_quat(Vec3(0, yaw, 0)) * tilt_);
}

WH_REGISTER_COMPONENT(MinimapFollow)

}  // namespace wh
