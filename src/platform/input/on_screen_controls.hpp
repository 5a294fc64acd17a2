#pragma once
// When the on-screen controls show (the driving buttons, the steering wheel,
// the sticks, the look areas and the action buttons): always, never, or
// automatically: shown after a touch, hidden after a key or a gamepad is
// used, and so on back and forth. The mouse changes nothing either way.
// Hidden controls are neither drawn nor hit (the UI leaves them out, see
// `AppSettings::on_screen_controls_shown`); a control held when they hide
// keeps its pointer until that is released. In the automatic mode the touch
// that brings them back lands where they were not yet, so it presses nothing.
//
// Without this service (it is made by the game's settings) they always show.
#include <cstdint>

#include "platform/core/system.hpp"

namespace wh {

class World;

class OnScreenControls : public System {
 public:
  enum class Mode : uint8_t { Automatic, Always, Never };
  // After the input service has read this frame's devices.
  static constexpr int ORDER = -99;

  explicit OnScreenControls(World& world);
  int order() const override { return ORDER; }
  void begin_frame() override;

  void set_mode(Mode mode);
  Mode mode() const { return mode_; }
  bool shown() const;

 private:
  void publish();

  World& world_;
  Mode mode_ = Mode::Automatic;
  bool touched_last_ = true;  // a phone's start: the controls are there
};

}  // namespace wh
