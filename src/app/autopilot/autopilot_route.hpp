#pragma once
// A route hint of a level for the autopilot: the vehicle to drive and the
// points to drive it through, in the world's coordinates. The autopilot only
// reads it; the game never does.
#include <vector>

#include "platform/core/component.hpp"

namespace wh {

class AutopilotRoute : public Component {
  WH_COMPONENT(AutopilotRoute)
 public:
  ObjRef vehicle;
  std::vector<Vec3> points;
  float cruiseSpeed = 14;  // metres a second on the straights
  float cornerSpeed = 7;   // metres a second into a sharp turn
  float arriveRadius = 6;  // metres: a point counts as reached

  void describe(Fields& f) override {
    f.required("vehicle", vehicle)("points", points)("cruiseSpeed", cruiseSpeed)(
        "cornerSpeed", cornerSpeed)("arriveRadius", arriveRadius);
  }
  std::string check() const override {
    if (points.empty()) return "an autopilot route needs at least one point";
    if (!(arriveRadius > 0)) return "arriveRadius must be above 0";
    return {};
  }
};

}  // namespace wh
