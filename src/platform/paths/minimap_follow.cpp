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

// The candidates change only with the scene's layout; their active flags are
// read every frame.
void MinimapFollow::collect_tagged() {
  std::vector<Candidate> found;
  std::vector<const Object*> stack(world().roots().rbegin(), world().roots().rend());
  while (!stack.empty()) {
    const Object* o = stack.back();
    stack.pop_back();
    if (o->compare_tag(follow_tag) && !o->components().empty()) {
      // Active at the first look: a baseline, not a newcomer. Later, one made
      // since the last look counts as newly active.
      Candidate c{const_cast<Object*>(o), !have_tagged_ && o->active_in_hierarchy()};
      for (const Candidate& old : tagged_)
        if (old.object == c.object) c.was_active = old.was_active;
      found.push_back(c);
    }
    stack.insert(stack.end(), o->children().rbegin(), o->children().rend());
  }
  tagged_ = std::move(found);
  tagged_layout_ = world().layout_version();
}

void MinimapFollow::find_tagged_target() {
  const bool first = !have_tagged_;
  if (first || tagged_layout_ != world().layout_version()) collect_tagged();
  have_tagged_ = true;
  Object* newcomer = nullptr;
  Object* last_active = nullptr;
  for (Candidate& c : tagged_) {
    Object* o = c.object.get();
    const bool active = o && o->active_in_hierarchy();
    if (active && !c.was_active && !first) newcomer = o;
    if (active) last_active = o;
    c.was_active = active;
  }
  if (newcomer) {
    target = newcomer;
    return;
  }
  const Object* t = target.get();
  const bool valid = t && t->active_in_hierarchy() && !t->components().empty();
  if (!valid && last_active) target = last_active;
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
