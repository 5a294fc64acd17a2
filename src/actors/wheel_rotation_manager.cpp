/*
 * Starting and stopping both go through spin, which writes one speed to every wheel's rotor;
 * stopping is simply a speed of zero, and `speed` itself is kept for the next start.
 */
#include "actors/wheel_rotation_manager.hpp"

#include "actors/heli_rotor_controller.hpp"
#include "platform/core/object.hpp"

namespace wh {

void WheelRotationManager::start() {
  if (stopWheelOnStart)
    StopWheel();
  else
    StartWheel();
}

void WheelRotationManager::StartWheel() {
  spin(speed);
}

void WheelRotationManager::StopWheel() {
  spin(0);
}

void WheelRotationManager::spin(float degrees_per_second) {
  // Entries that no longer resolve or have no rotor are skipped, so the others still turn.
  for (const ObjRef& ref : Wheels)
    if (Object* wheel = ref.get())
      if (auto* rotor = wheel->get_component<HeliRotorController>())
        rotor->_rotarSpeed = degrees_per_second;
}

WH_REGISTER_COMPONENT(WheelRotationManager)

}  // namespace wh
