/*
 * The check returns the first problem found as text, or an empty string when the group can run. At
 * start-up, awake then walks the cars in list order and gives each one its waypoint, the shared
 * speed and a lock on x rotation.
 */
#include "actors/traffic_manager.hpp"

#include "platform/core/object.hpp"
#include "platform/paths/waypoint_mover.hpp"

namespace wh {

std::string TrafficManager::check() const {
  const std::string group = "traffic group '" + object().path() + "'";
  if (Cars.empty()) return group + " has no cars";
  if (StartSpeed < 0) return group + ": StartSpeed must not be negative";
  for (const ObjRef& ref : Cars) {
    const Object* car = ref.get();
    if (!car) return group + " lists a car that is not there";
    const auto* mover = car->get_component<WaypointMover>();
    const WaypointPath* path = mover ? mover->path.get() : nullptr;
    if (!path) return group + ": car '" + car->path() + "' has no path to follow";
    if (path->count() < 2)
      return group + ": the path '" + path->object().path() + "' has fewer than two points";
  }
  return {};
}

void TrafficManager::awake() {
  int sum = 0;
  for (const ObjRef& ref : Cars) {
    // With TotalWP 40 and WPDiff 20 the cars start at waypoints 0 and 20, and the third meets a
    // sum of 40 and ends the loop. A car skipped for want of a mover uses up no slot.
    if (sum >= TotalWP) break;
    Object* car = ref.get();
    auto* mover = car ? car->get_component<WaypointMover>() : nullptr;
    if (!mover) continue;
    mover->set_start_waypoint(sum);
    mover->set_speed(StartSpeed);
    mover->lock_rotation_x = true;
    sum += WPDiff;
  }
}

WH_REGISTER_COMPONENT(TrafficManager)

}  // namespace wh
