#pragma once
// What the autopilot sees of the traffic in front of it: the distance to
// the nearest traffic car (or other vehicle) across its path, as a driver
// would judge it through the windscreen. It reads the physics with one
// sphere cast; it moves nothing.
#include <limits>

#include "platform/core/math.hpp"

namespace wh {

class Object;
class World;

class TrafficWatch {
 public:
  static constexpr float NOTHING = std::numeric_limits<float>::infinity();
  static constexpr float LOOK_RADIUS = 1.1f;  // metres: a lane's worth round the path
  static constexpr float NOSE = 3.2f;         // metres from the vehicle's origin to look from

  // Metres from the vehicle's nose to the nearest vehicle ahead of it within
  // `reach`, or NOTHING. Its own parts (a trailer) never count.
  static float clear_ahead(World& world, const Object& vehicle, float reach);
};

// Turns the gap to the vehicle ahead into the speed to hold behind it.
struct FollowRule {
  static constexpr float STOP_GAP = 5;       // metres: stand still this far behind
  static constexpr float GAP_PER_MS = 0.9f;  // extra metres of gap per m/s of speed
  // The highest speed that still leaves room to stop behind what is ahead.
  static float speed_for(float gap);
};

}  // namespace wh
