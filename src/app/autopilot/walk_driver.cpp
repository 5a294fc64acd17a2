/*
 * Turns the next point of a walking route into stick axes relative to the camera, and picks the
 * route whose walker is active. The index of the next point lasts between calls and only moves
 * forward, so reset() has to come before a different route is walked.
 */
#include "app/autopilot/walk_driver.hpp"

#include <vector>

#include "app/autopilot/autopilot_walk.hpp"
#include "app/autopilot/scene_lookup.hpp"
#include "platform/core/world.hpp"

namespace wh {

StickAxes WalkDriver::walk(const AutopilotWalk& route, Vec3 position, Vec3 camera_forward) {
  const auto flat = [](Vec3 v) { return Vec2(v.x, v.z); };
  // The bound keeps next_ on the last point, so the index below is valid for any route that has
  // points.
  while (next_ + 1 < route.points.size() &&
         glm::length(flat(route.points[next_]) - flat(position)) < route.arriveRadius)
    ++next_;
  const Vec2 to = flat(route.points[next_]) - flat(position);
  // Standing on the point gives no direction, and normalizing a zero vector would give NaN axes.
  if (glm::length(to) < 1e-3f) return {};
  const Vec2 dir = glm::normalize(to);
  Vec2 forward = flat(camera_forward);
  forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : Vec2(0, 1);
  // With forward (0, 1), which is +z, this gives (1, 0), which is +x.
  const Vec2 right(forward.y, -forward.x);  // the camera's right on the ground
  return {glm::dot(dir, right), glm::dot(dir, forward)};
}

AutopilotWalk* active_walk(World& world) {
  // The hints are gathered once per layout; their flags are read each frame.
  for (AutopilotWalk* w : world.system<SceneLookup>().all<AutopilotWalk>()) {
    if (!w->object().active_in_hierarchy()) continue;
    Object* walker = w->walker.get();
    if (walker && walker->active_in_hierarchy()) return w;
  }
  return nullptr;
}

}  // namespace wh
