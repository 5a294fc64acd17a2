#pragma once
// Turns a route and a vehicle's pose into the driving axes a person would
// push: steer toward the next point, hold a speed that suits the next turn,
// brake (hand brake) at the end, and keep a stopping distance behind the
// traffic ahead.
#include <cstddef>
#include <limits>

#include "platform/core/math.hpp"

namespace wh {

class AutopilotRoute;

struct DriveAxes {
  float horizontal = 0;  // steering, -1..1
  float vertical = 0;    // throttle, -1..1
  bool hand_brake = false;
};

class RouteDriver {
 public:
  void reset() { next_ = 0; }
  // `position`, `forward` of the vehicle; `speed` its forward speed in m/s;
  // `clear_ahead` the metres free in front of it (infinity: an open road).
  DriveAxes drive(const AutopilotRoute& route, Vec3 position, Vec3 forward, float speed,
                  float clear_ahead = std::numeric_limits<float>::infinity());
  // How far ahead to look for traffic at `speed`: room to stop and a margin.
  static float look_ahead(float speed);
  size_t next_point() const { return next_; }
  bool finished(const AutopilotRoute& route) const;

 private:
  float target_speed(const AutopilotRoute& route, Vec3 position, Vec3 forward) const;
  size_t next_ = 0;
};

}  // namespace wh
