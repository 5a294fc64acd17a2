#pragma once
// The jungle parking of level 2: the drive ends, the vehicle stands still,
// and the player goes on on foot with the tranquilliser gun. The countdown
// keeps running: the hunt is timed by the same limit. Fires once.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/sequence.hpp"

namespace wh {

class Level2Parking : public Component {
  WH_COMPONENT(Level2Parking)
 public:
  ObjRef CurVehicle;
  ObjRef VehicleCam;
  ObjRef ShootingObj;
  std::string Message;

  void describe(Fields& f) override {
    f("CurVehicle", CurVehicle)("VehicleCam", VehicleCam)("ShootingObj", ShootingObj)("Message",
                                                                                      Message);
  }
  static void register_operations(Operations<Level2Parking>& ops) {
    ops.add("NextTask", &Level2Parking::NextTask);
  }
  void on_trigger_enter(Collider& other) override;

  // Starts the hand-over to the shooter.
  void NextTask();

 private:
  Sequence hand_over();
  bool disarmed_ = false;
};

}  // namespace wh
