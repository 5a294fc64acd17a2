#include "platform/paths/waypoint_mover.hpp"

#include <cmath>

#include "platform/core/log.hpp"
#include "platform/core/object.hpp"

namespace wh {
namespace {
constexpr float ARRIVED = 1e-5f;  // metres: closer than this is on the waypoint
}

std::string WaypointMover::check() const {
  if (speed < 0) return "speed must not be negative";
  if (start_waypoint < 0) return "start_waypoint must not be negative";
  return {};
}

void WaypointMover::set_speed(float metres_per_second) {
  speed = metres_per_second > 0 ? metres_per_second : 0;
}

void WaypointMover::set_start_waypoint(int index) {
  start_waypoint = index;
  if (started_) place_at(index);
}

void WaypointMover::start() {
  started_ = true;
  place_at(start_waypoint);
}

void WaypointMover::place_at(int index) {
  WaypointPath* p = path.get();
  if (!p || p->count() == 0) {
    target_ = -1;
    if (!warned_) Log::warning("{}: WaypointMover has no path to follow", object().path());
    warned_ = true;
    return;
  }
  const int at = p->normalise(index);
  node().set_position(p->waypoint(at));
  target_ = p->next(at);
  if (target_ >= 0 && face_direction) face(p->waypoint(target_) - p->waypoint(at));
}

void WaypointMover::update() {
  if (speed <= 0 || target_ < 0) return;
  const float distance = speed * time().delta_time();
  if (distance > 0) advance(distance);
}

// Walks `distance` along the path, carrying what is left at each waypoint
// on to the next segment so that corners cost no time.
void WaypointMover::advance(float distance) {
  WaypointPath* p = path.get();
  if (!p) return;
  Vec3 pos = node().position();
  Vec3 heading(0.0f);
  // A closed path of coincident points has no length: bound the walk.
  for (int hops = 0; distance > 0 && target_ >= 0 && hops <= 2 * p->count(); ++hops) {
    const Vec3 to = p->waypoint(target_) - pos;
    const float gap = glm::length(to);
    if (gap > ARRIVED) heading = to / gap;
    if (gap > distance) {
      pos += heading * distance;
      distance = 0;
    } else {
      pos = p->waypoint(target_);
      distance -= gap;
      target_ = p->next(target_);
    }
  }
  node().set_position(pos);
  if (face_direction && heading != Vec3(0.0f)) face(heading);
}

void WaypointMover::face(Vec3 direction) {
  const float horizontal = std::hypot(direction.x, direction.z);
  if (horizontal < ARRIVED && std::abs(direction.y) < ARRIVED) return;
  const Vec3 now = node().euler();
  const float yaw =
      horizontal < ARRIVED ? now.y : std::atan2(direction.x, direction.z) * math::RAD2DEG;
  // Pitch is positive nose down about +x.
  const float pitch =
      lock_rotation_x ? now.x : std::atan2(-direction.y, horizontal) * math::RAD2DEG;
  node().set_euler(Vec3(pitch, yaw, 0));
}

WH_REGISTER_COMPONENT(WaypointMover)

}  // namespace wh
