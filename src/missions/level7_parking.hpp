#pragma once
// The final parking of level 7: the vehicle stops and the level completes a
// second later. The countdown keeps running meanwhile, so a limit that runs
// out in that second fails the level first. Fires once.
#include "platform/core/component.hpp"
#include "platform/core/sequence.hpp"

namespace wh {

class Level7Parking : public Component {
  WH_COMPONENT(Level7Parking)
 public:
  ObjRef CurVehicle;

  void describe(Fields& f) override { f("CurVehicle", CurVehicle); }
  static void register_operations(Operations<Level7Parking>& ops) {
    ops.add("NextTask", &Level7Parking::NextTask);
  }
  void on_trigger_enter(Collider& other) override;

  // Waits a second, then completes the level.
  void NextTask();

 private:
  Sequence complete_later();
  bool disarmed_ = false;
};

}  // namespace wh
