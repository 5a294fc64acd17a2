#pragma once
// Raw device state with per-frame edges. Events arrive at any time between
// frames; latch() at the start of a frame fixes what the whole frame sees, so
// every fixed step and update of one frame reads the same "went down".
#include <array>
#include <cstdint>
#include <vector>

#include "platform/input/controls.hpp"

namespace wh {

class DeviceState {
 public:
  // A device event: the control went down (true) or up (false).
  void set_control(Control c, bool down);
  // Mouse axes add up movement until the next latch.
  void add_analog(AnalogAxis a, float delta);
  // Each gamepad reports under its own id. A pad button reads held while any
  // pad holds it; a pad axis reads the pad that deflects it furthest.
  void set_pad_button(int pad, GamepadButton b, bool down);
  void set_pad_axis(int pad, AnalogAxis a, float value);
  // One pad went away: what it held lets go, unless another pad still holds it.
  void release_pad(int pad);
  // Lets go of everything (focus lost): held controls go up.
  void release_all();

  void latch();

  bool held(Control c) const { return held_[c] != 0; }
  bool went_down(Control c) const { return down_[c] != 0; }
  bool went_up(Control c) const { return up_[c] != 0; }
  float analog(AnalogAxis a) const { return analog_[size_t(a)]; }

 private:
  static constexpr size_t AXIS_COUNT = size_t(AnalogAxis::COUNT);
  struct Pad {
    int id = 0;
    std::array<uint8_t, GAMEPAD_BUTTON_COUNT> held{};
    std::array<float, AXIS_COUNT> axes{};  // only the pad's own axes are used
  };
  Pad& pad(int id);
  // The control or axis as all pads together have it now.
  void merge_button(size_t b);
  void merge_axis(size_t a);

  std::vector<Pad> pads_;  // the pads that reported something, in order of arrival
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
