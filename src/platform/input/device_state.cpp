#include "platform/input/device_state.hpp"

namespace wh {
namespace {
bool is_movement(AnalogAxis a) {
  return a == AnalogAxis::MouseX || a == AnalogAxis::MouseY || a == AnalogAxis::MouseWheel;
}
}  // namespace

void DeviceState::set_control(Control c, bool down) {
  if (c >= CONTROL_COUNT || live_[c] == uint8_t(down)) return;  // key repeat, duplicates
  live_[c] = down;
  if (down)
    pending_down_[c] = 1;
  else
    pending_up_[c] = 1;
}

void DeviceState::set_analog(AnalogAxis a, float value) {
  live_analog_[size_t(a)] = value;
}

void DeviceState::add_analog(AnalogAxis a, float delta) {
  live_analog_[size_t(a)] += delta;
}

void DeviceState::release_all() {
  for (Control c = 0; c < CONTROL_COUNT; ++c) set_control(c, false);
  for (size_t a = 0; a < AXIS_COUNT; ++a) live_analog_[a] = 0;
}

void DeviceState::release_gamepad() {
  for (Control b = 0; b < GAMEPAD_BUTTON_COUNT; ++b)
    set_control(control_of(GamepadButton(b)), false);
  for (size_t a = 0; a < AXIS_COUNT; ++a)
    if (!is_movement(AnalogAxis(a))) live_analog_[a] = 0;
}

void DeviceState::latch() {
  for (Control c = 0; c < CONTROL_COUNT; ++c) {
    down_[c] = pending_down_[c];
    up_[c] = pending_up_[c];
    held_[c] = live_[c];
    pending_down_[c] = pending_up_[c] = 0;
  }
  for (size_t a = 0; a < AXIS_COUNT; ++a) {
    analog_[a] = live_analog_[a];
    if (is_movement(AnalogAxis(a))) live_analog_[a] = 0;
  }
}

}  // namespace wh
