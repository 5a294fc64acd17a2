#pragma once
// Walks an on-foot character along an AutopilotWalk with the teacher's
// stick axes ("teachHor", "teachVert"), as a person holding the stick
// towards the next point would, relative to the camera the character's
// movement follows.
#include <cstddef>

#include "platform/core/math.hpp"

namespace wh {

class AutopilotWalk;
class World;

struct StickAxes {
  float horizontal = 0;
  float vertical = 0;
};

class WalkDriver {
 public:
  void reset() { next_ = 0; }
  // The stick for this frame; the last point is walked into, not stopped at.
  StickAxes walk(const AutopilotWalk& route, Vec3 position, Vec3 camera_forward);
  size_t next_point() const { return next_; }

 private:
  size_t next_ = 0;
};

// The walking route of the tour being played, when its walker is active.
AutopilotWalk* active_walk(World& world);

}  // namespace wh
