/*
 * Collects device events into live and pending state, and copies them into the per-frame arrays
 * when latch() runs. Gamepads are kept apart in pads_ and merged into the shared live state after
 * each report, so a merged button passes through set_control() like any key and gets its edges
 * there.
 */
#include "platform/input/device_state.hpp"

#include <algorithm>
#include <cmath>

namespace wh {
namespace {
bool is_movement(AnalogAxis a) {
  return a == AnalogAxis::MouseX || a == AnalogAxis::MouseY || a == AnalogAxis::MouseWheel;
}
}  // namespace

void DeviceState::set_control(Control c, bool down) {
  if (c >= CONTROL_COUNT || live_[c] == uint8_t(down)) return;  // key repeat, duplicates
  live_[c] = down;
  // Edges are stored apart from the live state, so a tap that begins and ends between two latches
  // still reads as went down and went up, though held is false.
  if (down)
    pending_down_[c] = 1;
  else
    pending_up_[c] = 1;
}

void DeviceState::add_analog(AnalogAxis a, float delta) {
  live_analog_[size_t(a)] += delta;
}

DeviceState::Pad& DeviceState::pad(int id) {
  for (Pad& p : pads_)
    if (p.id == id) return p;
  pads_.push_back(Pad{id, {}, {}});
  return pads_.back();
}

void DeviceState::set_pad_button(int id, GamepadButton b, bool down) {
  if (size_t(b) >= GAMEPAD_BUTTON_COUNT) return;
  pad(id).held[size_t(b)] = down;
  merge_button(size_t(b));
}

void DeviceState::set_pad_axis(int id, AnalogAxis a, float value) {
  if (size_t(a) >= AXIS_COUNT || is_movement(a)) return;
  pad(id).axes[size_t(a)] = value;
  merge_axis(size_t(a));
}

void DeviceState::release_pad(int id) {
  std::erase_if(pads_, [&](const Pad& p) { return p.id == id; });
  for (size_t b = 0; b < GAMEPAD_BUTTON_COUNT; ++b) merge_button(b);
  for (size_t a = 0; a < AXIS_COUNT; ++a)
    if (!is_movement(AnalogAxis(a))) merge_axis(a);
}

void DeviceState::merge_button(size_t b) {
  const bool held =
      std::any_of(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.held[b] != 0; });
  set_control(control_of(GamepadButton(b)), held);
}

void DeviceState::merge_axis(size_t a) {
  float furthest = 0;
  // Compares magnitudes but keeps the sign: pads at 0.4 and -0.9 give -0.9.
  for (const Pad& p : pads_)
    if (std::fabs(p.axes[a]) > std::fabs(furthest)) furthest = p.axes[a];
  live_analog_[a] = furthest;
}

void DeviceState::release_all() {
  // Forgetting the pads keeps a later report from one of them from bringing back buttons held
  // before the release.
  pads_.clear();
  for (Control c = 0; c < CONTROL_COUNT; ++c) set_control(c, false);
  for (size_t a = 0; a < AXIS_COUNT; ++a) live_analog_[a] = 0;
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
    // Movement starts again from 0 each frame; a stick's position stays until its pad reports a
    // new one.
    if (is_movement(AnalogAxis(a))) live_analog_[a] = 0;
  }
}

}  // namespace wh
