#pragma once
// A camera that orbits its target at a fixed distance, turned directly by the
// look axes. Its pitch has no limit: it can pass over the top.
#include "platform/core/component.hpp"

namespace wh {

class OrbitalCamera : public Component {
  WH_COMPONENT(OrbitalCamera)
 public:
  ObjRef target;
  float xAxis = 0;  // yaw, degrees
  float yAxis = 0;  // pitch, degrees
  float distance = 10;
  float speed = 5;  // degrees per unit of axis

  void describe(Fields& f) override {
    f("target", target)("xAxis", xAxis)("yAxis", yAxis)("distance", distance)("speed", speed);
  }
  void update() override;
};

}  // namespace wh
