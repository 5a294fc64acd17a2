#pragma once
// The wheels of a traffic car: each spins (its HeliRotorController) at
// `speed` degrees a second while the car drives and stands while it waits.
#include <vector>

#include "platform/core/component.hpp"

namespace wh {

class WheelRotationManager : public Component {
  WH_COMPONENT(WheelRotationManager)
 public:
  std::vector<ObjRef> Wheels;
  float speed = 0;
  bool stopWheelOnStart = false;

  void describe(Fields& f) override {
    f("Wheels", Wheels)("speed", speed)("stopWheelOnStart", stopWheelOnStart);
  }
  static void register_operations(Operations<WheelRotationManager>& ops) {
    ops.add("StartWheel", &WheelRotationManager::StartWheel)
        .add("StopWheel", &WheelRotationManager::StopWheel);
  }
  void start() override;

  void StartWheel();
  void StopWheel();

 private:
  void spin(float degrees_per_second);
};

}  // namespace wh
