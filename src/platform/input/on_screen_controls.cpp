#include "platform/input/on_screen_controls.hpp"

#include <cmath>

#include "platform/core/world.hpp"
#include "platform/input/input.hpp"

namespace wh {
namespace {

// A stick pushed this far is a player at the gamepad, not a drifting stick.
constexpr float STICK_USED = 0.5f;

bool touched(const Input& input) {
  for (const PointerEvent& e : input.pointer_events())
    if (e.pointer != Input::MOUSE_POINTER && e.phase == PointerPhase::Down) return true;
  return false;
}

bool keys_or_gamepad_used(const Input& input) {
  for (Control k = 0; k < KEY_COUNT; ++k)
    if (input.get_key_down(Key(k))) return true;
  for (Control b = 0; b < GAMEPAD_BUTTON_COUNT; ++b)
    if (input.get_gamepad_button_down(GamepadButton(b))) return true;
  for (AnalogAxis a :
       {AnalogAxis::PadLeftX, AnalogAxis::PadLeftY, AnalogAxis::PadRightX, AnalogAxis::PadRightY,
        AnalogAxis::PadLeftTrigger, AnalogAxis::PadRightTrigger})
    if (std::fabs(input.get_analog(a)) > STICK_USED) return true;
  return false;
}

}  // namespace

OnScreenControls::OnScreenControls(World& world) : world_(world) {
  publish();
}

void OnScreenControls::set_mode(Mode mode) {
  mode_ = mode;
  publish();
}

bool OnScreenControls::shown() const {
  switch (mode_) {
    case Mode::Always:
      return true;
    case Mode::Never:
      return false;
    case Mode::Automatic:
      break;
  }
  return touched_last_;
}

void OnScreenControls::begin_frame() {
  const Input& input = world_.system<Input>();
  // Within one frame a touch wins: it is the last thing a player reaches for.
  if (keys_or_gamepad_used(input)) touched_last_ = false;
  if (touched(input)) touched_last_ = true;
  publish();
}

void OnScreenControls::publish() {
  world_.app().on_screen_controls_shown = shown();
}

}  // namespace wh
