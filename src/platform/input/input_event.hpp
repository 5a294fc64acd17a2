#pragma once
// One change that reaches the input service from outside: a device event, a
// tap, or a change of the scripted source. Every source goes through these,
// so a run's input is the list of events each frame latched, and feeding the
// same list again before the same frames plays the run again. On-screen
// controls are not sources of their own: they follow the pointer events
// through the UI, so they replay with them.
#include <cstdint>
#include <string>

#include "platform/core/math.hpp"

namespace wh {

struct InputEvent {
  enum class Kind : uint8_t {
    Key,           // code: Key, down
    PadButton,     // pad, code: GamepadButton, down
    PadAxis,       // pad, code: AnalogAxis, value
    PadLost,       // pad: that gamepad went away, its buttons and axes let go
    MouseMotion,   // position, delta
    MouseButton,   // code: PointerButton, down, position
    MouseWheel,    // value (steps)
    Touch,         // finger, code: PointerPhase, position
    ReleaseAll,    // focus lost
    ScriptAxis,    // name, value
    ScriptButton,  // name, down
    ScriptPress,   // name
    ScriptClear,
    COUNT
  };
  Kind kind = Kind::Key;
  int code = 0;
  bool down = false;
  int64_t finger = 0;
  int pad = 0;  // which gamepad: SDL's instance id of the controller
  float value = 0;
  Vec2 position{0};
  Vec2 delta{0};
  std::string name;

  bool operator==(const InputEvent&) const = default;
};

}  // namespace wh
