#pragma once
// A walking route hint of a tour for the autopilot: the on-foot character to
// walk, the camera its movement input is relative to, and the points to walk
// it through, in the world's coordinates. The autopilot only reads it; the
// game never does.
#include <vector>

#include "platform/core/component.hpp"

namespace wh {

class AutopilotWalk : public Component {
  WH_COMPONENT(AutopilotWalk)
 public:
  ObjRef walker;
  ObjRef camera;  // unset: world axes
  std::vector<Vec3> points;
  float arriveRadius = 1.5f;  // metres: a point counts as reached

  void describe(Fields& f) override {
    f.required("walker", walker)("camera", camera)("points", points)("arriveRadius", arriveRadius);
  }
  std::string check() const override {
    if (points.empty()) return "an autopilot walk needs at least one point";
    if (!(arriveRadius > 0)) return "arriveRadius must be above 0";
    return {};
  }
};

}  // namespace wh
