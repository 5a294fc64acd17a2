#pragma once
// Raw device state with per-frame edges. Events arrive at any time between
// frames; latch() at the start of a frame fixes what the whole frame sees, so
// every fixed step and update of one frame reads the same "went down".
#include <array>
#include <cstdint>

#include "platform/input/controls.hpp"

namespace wh {

class DeviceState {
 public:
  // A device event: the control went down (true) or up (false).
  void set_control(Control c, bool down);
  // Gamepad axes report their position; mouse axes add up movement until the next latch.
  void set_analog(AnalogAxis a, float value);
  void add_analog(AnalogAxis a, float delta);
  // Lets go of everything (focus lost, gamepad removed): held controls go up.
  void release_all();
  void release_gamepad();

  void latch();

  bool held(Control c) const { return held_[c] != 0; }
  bool went_down(Control c) const { return down_[c] != 0; }
  bool went_up(Control c) const { return up_[c] != 0; }
  float analog(AnalogAxis a) const { return analog_[size_t(a)]; }

 private:
  static constexpr size_t AXIS_COUNT = size_t(AnalogAxis::COUNT);
  std::array<uint8_t, CONTROL_COUNT> live_{};  // physical state now
  std::array<uint8_t, CONTROL_COUNT> pending_down_{};
  std::array<uint8_t, CONTROL_COUNT> pending_up_{};
  std::array<uint8_t, CONTROL_COUNT> held_{};
  std::array<uint8_t, CONTROL_COUNT> down_{};
  std::array<uint8_t, CONTROL_COUNT> up_{};
  std::array<float, AXIS_COUNT> live_analog_{};
  std::array<float, AXIS_COUNT> analog_{};
};

}  // namespace wh
