#pragma once
// One traffic group: its cars share one closed waypoint path and one speed.
// At start-up the cars are spread along the path, `WPDiff` waypoints apart,
// for as long as the spacing fits in `TotalWP`; cars past that keep what the
// scene gave them.
//
//   {"type": "TrafficManager", "Cars": ["Group/Car0", "Group/Car1"],
//    "TotalWP": 40, "WPDiff": 20, "StartSpeed": 8}
//
// A group without cars, a car without a mover on a path, a path of fewer
// than two points or a negative speed refuses the scene, naming the group.
#include <string>
#include <vector>

#include "platform/core/component.hpp"

namespace wh {

class TrafficManager : public Component {
  WH_COMPONENT(TrafficManager)
 public:
  std::vector<ObjRef> Cars;
  int TotalWP = 0;
  int WPDiff = 0;
  float StartSpeed = 0;

  void describe(Fields& f) override {
    f("Cars", Cars)("TotalWP", TotalWP)("WPDiff", WPDiff)("StartSpeed", StartSpeed);
  }
  std::string check() const override;
  // Before the movers start, so that they begin where the group puts them.
  void awake() override;
};

}  // namespace wh
