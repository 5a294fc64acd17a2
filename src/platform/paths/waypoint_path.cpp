/*
 * Answers questions about a path whose waypoints are the listed points or, when there are none,
 * the object's children, counted afresh on each call.
 */
#include "platform/paths/waypoint_path.hpp"

#include <algorithm>

#include "platform/core/object.hpp"

namespace wh {

int WaypointPath::count() const {
  if (!points.empty()) return int(points.size());
  return int(object().children().size());
}

int WaypointPath::normalise(int index) const {
  const int n = count();
  if (n == 0) return 0;
  // The remainder keeps the sign of a negative index: with n = 4, -1 stays -1, and adding n makes
  // it 3.
  if (loop) return ((index % n) + n) % n;
  return std::clamp(index, 0, n - 1);
}

Vec3 WaypointPath::waypoint(int index) const {
  if (count() == 0) return Vec3(0.0f);
  const int i = normalise(index);
  if (!points.empty()) return node().transform_point(points[size_t(i)]);
  return object().children()[size_t(i)]->node().position();
}

int WaypointPath::next(int index) const {
  const int n = count();
  if (n == 0) return -1;
  if (index + 1 < n) return index + 1;
  // A loop of one point leads back to itself, so callers that walk it must bound their steps.
  return loop ? 0 : -1;
}

float WaypointPath::length() const {
  const int n = count();
  float total = 0;
  for (int i = 0; i + 1 < n; ++i) total += glm::distance(waypoint(i), waypoint(i + 1));
  if (loop && n > 1) total += glm::distance(waypoint(n - 1), waypoint(0));
  return total;
}

WH_REGISTER_COMPONENT(WaypointPath)

}  // namespace wh
