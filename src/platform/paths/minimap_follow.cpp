#include "platform/paths/minimap_follow.hpp"

#include <cmath>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/core/world.hpp"

namespace wh {

void MinimapFollow::set_target(Object* o) {
  target = o;
  if (o) follow(*o);
}

void MinimapFollow::late_update() {
  if (!follow_tag.empty()) find_tagged_target();
  if (Object* t = target.get()) follow(*t);
}

namespace {

// An empty placeholder (no component) is not something the player moves.
bool followable(const Object* o, const std::string& tag) {
  return o && o->active_in_hierarchy() && o->compare_tag(tag) && !o->components().empty();
}

}  // namespace

// The current target while it qualifies, else the last qualifying object in
// scene order: a level's own vehicles come after the shared roots.
void MinimapFollow::find_tagged_target() {
  if (followable(target.get(), follow_tag)) return;
  std::vector<Object*> tagged;
  world().find_with_tag(follow_tag, tagged);
  for (auto it = tagged.rbegin(); it != tagged.rend(); ++it)
    if (followable(*it, follow_tag)) {
      target = *it;
      return;
    }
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
