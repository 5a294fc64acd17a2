#pragma once
// The device controls the input service knows: keyboard keys, pointer
// buttons, gamepad buttons (all "buttons": held or not) and the analog axes
// of the mouse and the gamepad. The input map names them in text
// ("left shift", "mouse 0", "pad a", "pad left x").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wh {

// Stored bindings keep a key's and a button's place in its list: new ones go
// at the end, before COUNT.
enum class Key : uint8_t {
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  Space,
  Escape,
  Return,
  Tab,
  Backspace,
  Up,
  Down,
  Left,
  Right,
  LeftShift,
  RightShift,
  LeftCtrl,
  RightCtrl,
  LeftAlt,
  RightAlt,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  COUNT
};

enum class PointerButton : uint8_t { Primary, Secondary, Middle, COUNT };

enum class GamepadButton : uint8_t {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  COUNT
};

// Analog sources: mouse movement (pixels this frame), wheel (steps this
// frame) and gamepad axes (-1..1; triggers 0..1).
enum class AnalogAxis : uint8_t {
  MouseX,
  MouseY,
  MouseWheel,
  PadLeftX,
  PadLeftY,
  PadRightX,
  PadRightY,
  PadLeftTrigger,
  PadRightTrigger,
  COUNT
};

// Every button of every device in one index space: keys, then pointer
// buttons, then gamepad buttons.
using Control = uint16_t;
inline constexpr Control KEY_COUNT = Control(Key::COUNT);
inline constexpr Control POINTER_BUTTON_COUNT = Control(PointerButton::COUNT);
inline constexpr Control GAMEPAD_BUTTON_COUNT = Control(GamepadButton::COUNT);
inline constexpr Control CONTROL_COUNT = KEY_COUNT + POINTER_BUTTON_COUNT + GAMEPAD_BUTTON_COUNT;

constexpr Control control_of(Key k) {
  return Control(k);
}
constexpr Control control_of(PointerButton b) {
  return Control(KEY_COUNT + Control(b));
}
constexpr Control control_of(GamepadButton b) {
  return Control(KEY_COUNT + POINTER_BUTTON_COUNT + Control(b));
}

// "a", "space", "left shift", "mouse 0", "pad start"; nothing for an unknown name.
std::optional<Control> control_from_name(std::string_view name);
std::string control_name(Control c);
// "mouse x", "mouse y", "mouse wheel", "pad left x", ..., "pad right trigger".
std::optional<AnalogAxis> analog_axis_from_name(std::string_view name);

}  // namespace wh
