#include "app/autopilot/route_driver.hpp"

#include <algorithm>
#include <cmath>

#include "app/autopilot/autopilot_route.hpp"
#include "app/autopilot/traffic_watch.hpp"

namespace wh {
namespace {

Vec2 flat(Vec3 v) {
  return {v.x, v.z};
}

// Signed angle in degrees from `a` to `b` about +y (positive turns right).
float heading_to(Vec3 forward, Vec3 to) {
  const Vec2 f = flat(forward), t = flat(to);
  if (glm::length(f) < 1e-4f || glm::length(t) < 1e-4f) return 0;
  const float cross = f.y * t.x - f.x * t.y;
  const float dot = f.x * t.x + f.y * t.y;
  return std::atan2(cross, dot) * math::RAD2DEG;
}

}  // namespace

bool RouteDriver::finished(const AutopilotRoute& route) const {
  return next_ >= route.points.size();
}

float RouteDriver::target_speed(const AutopilotRoute& route, Vec3 position, Vec3 forward) const {
  const Vec3 next = route.points[next_];
  const float distance = glm::length(flat(next - position));
  if (next_ + 1 >= route.points.size()) {
    // Come to rest on the last point: slow down over the last 30 metres.
    return std::clamp(distance * 0.4f, 2.0f, route.cruiseSpeed);
  }
  // How sharp is the turn at the next point?
  const float turn = std::abs(heading_to(next - position, route.points[next_ + 1] - next));
  const float corner = turn > 30 ? route.cornerSpeed : route.cruiseSpeed;
  // Ease down toward the corner speed within 40 metres of it.
  const float blend = std::clamp((distance - 10.0f) / 40.0f, 0.0f, 1.0f);
  const float steer_limit =
      std::abs(heading_to(forward, next - position)) > 45 ? route.cornerSpeed : route.cruiseSpeed;
  return std::min(math::lerp(corner, route.cruiseSpeed, blend), steer_limit);
}

float RouteDriver::look_ahead(float speed) {
  const float v = std::max(speed, 0.0f);
  return FollowRule::STOP_GAP + v * FollowRule::GAP_PER_MS + v * v / 8.0f + 10.0f;
}

DriveAxes RouteDriver::drive(const AutopilotRoute& route, Vec3 position, Vec3 forward, float speed,
                             float clear_ahead) {
  DriveAxes axes;
  while (next_ < route.points.size() &&
         glm::length(flat(route.points[next_] - position)) < route.arriveRadius)
    ++next_;
  if (finished(route)) {
    axes.hand_brake = true;
    return axes;
  }
  const float angle = heading_to(forward, route.points[next_] - position);
  axes.horizontal = std::clamp(angle / 25.0f, -1.0f, 1.0f);
  const float follow = FollowRule::speed_for(clear_ahead);
  const float target = std::min(target_speed(route, position, forward), follow);
  if (follow < 0.5f) {
    // Stand behind the vehicle in front: brake to a halt and wait.
    axes.vertical = speed > 0.3f ? -1.0f : 0.0f;
    return axes;
  }
  if (speed < target - 0.5f)
    axes.vertical = std::clamp((target - speed) / 3.0f, 0.3f, 1.0f);
  else if (speed > target + (follow < target + 0.01f ? 0.5f : 2.0f))
    axes.vertical = follow < speed * 0.6f ? -1.0f : -0.6f;  // pulling back while rolling brakes
  return axes;
}

}  // namespace wh
