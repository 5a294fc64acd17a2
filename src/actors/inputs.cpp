/*
 * Reads the virtual axes and keys once per call and turns them into steering, throttle and a
 * direction sign kept here, plus drive, ABS and brake settings written straight to the controller.
 */
#include "actors/inputs.hpp"

#include <algorithm>

#include "actors/car_controller.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/input/virtual_input.hpp"

namespace wh {

void Inputs::Main(CarController& controller) {
  World& w = controller.world();
  const VirtualInput& controls = w.system<VirtualInput>();
  xAxis = std::clamp(controls.axis_value("Horizontal"), -1.0f, 1.0f);
  yAxis = std::clamp(controls.axis_value("Vertical"), -1.0f, 1.0f);
  // Throttle of any size gives a full sign: 0.3 becomes 1. The engine skips its load-driven speed
  // rise when this is 0.
  direction = yAxis > 0 ? 1.0f : (yAxis == 0 ? 0.0f : -1.0f);

  // Held, not pressed: the switches flip on every step while the key is down.
  const Input& devices = w.system<Input>();
  if (devices.get_key(Key::Q)) controller.awd = !controller.awd;
  if (devices.get_key(Key::E)) controller.abs = !controller.abs;

  // Braking is all or nothing: any positive value applies the full torque, and letting go clears
  // it on the next call.
  if (controls.axis_value("Jump") > 0) {
    controller.brake = true;
    controller.brakeTorque = controller.maxBrakeTorque;
  } else {
    controller.brake = false;
    controller.brakeTorque = 0;
  }
}

}  // namespace wh
