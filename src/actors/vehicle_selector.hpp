#pragma once
// Picks which of several vehicles the driver controls, for test drives: the
// chosen vehicle's drive controller runs and the chase camera follows it;
// the others are parked (no drive, brakes on) with their controllers off.
// Tab, the number keys or the gamepad's Y button choose; a UI button can
// call "Next".
#include <vector>

#include "actors/chase_camera.hpp"
#include "platform/core/component.hpp"

namespace wh {

class CarController;

class VehicleSelector : public Component {
  WH_COMPONENT(VehicleSelector)
 public:
  std::vector<ObjRef> vehicles;  // objects with a CarController
  Ref<ChaseCamera> chaseCamera;
  // The camera's distance behind each vehicle (metres; its height follows);
  // empty keeps the camera's own.
  std::vector<float> cameraDistances;
  int current = 0;

  void describe(Fields& f) override {
    f("vehicles", vehicles)("chaseCamera", chaseCamera)("cameraDistances", cameraDistances)(
        "current", current);
  }
  std::string check() const override;
  static void register_operations(Operations<VehicleSelector>& ops) {
    ops.add("Next", &VehicleSelector::Next).add("Select", &VehicleSelector::Select);
  }
  void start() override;
  void update() override;

  void Next();
  void Select(int index);

 private:
  static void park(CarController& car);
  bool pad_held_ = false;
};

}  // namespace wh
