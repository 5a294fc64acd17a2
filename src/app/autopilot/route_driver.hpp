#pragma once
// Turns a route and a vehicle's pose into the driving axes a person would
// push: steer toward the next point, hold a speed that suits the next turn,
// brake (hand brake) at the end.
#include <cstddef>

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
  // `position`, `forward` of the vehicle; `speed` its forward speed in m/s.
  DriveAxes drive(const AutopilotRoute& route, Vec3 position, Vec3 forward, float speed);
  size_t next_point() const { return next_; }
  bool finished(const AutopilotRoute& route) const;

 private:
  float target_speed(const AutopilotRoute& route, Vec3 position, Vec3 forward) const;
  size_t next_ = 0;
};

}  // namespace wh
